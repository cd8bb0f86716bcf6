// The page on a phone and by mouse: taps and clicks on the canvas equal the keys they stand for
// (the headless machine's frames and samples for those keys), the layout for a phone held
// either way, the buttons, and presses that must do nothing.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  Start, Stop, Expect, Taps, OpenPage, Press, Settle, PagePoint, PointIn, CanvasPlace, CellPixel, Tap, TapAhead,
  CanvasPixels, AssertFrame, AssertNoProblems, StartRecording, RecordedSound, AssertSoundOf, PlayedAgainWhenHeldUp, ExpectedTones, kSampleRate,
  kSettleMs, kWinnableFrom,
} = require('./harness.js');

const kSeed = 5;
const kPortrait = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'de-DE'};
const kLandscape = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: 'de-DE'};
// The menu's lines: "minipellarune" and "maxidouble" on rows 11 and 14, from column 59 to 79.
const kMiniLine = CellPixel(62, 11);
const kMaxiDoubleLine = CellPixel(62, 14);
const kHelpLine = CellPixel(62, 10);
// The Mini start Gap (7, 4) at (301, 306), Up: its neighbours left, right and below.
const kLeftOfStart = {x: 276, y: 306};
const kRightOfStart = {x: 326, y: 306};

before(Start);
after(Stop);

// Where the page's parts lie, and whether anything can be scrolled or has been zoomed.
async function Layout(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const rect = document.getElementById(id).getBoundingClientRect();
      return {left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, width: rect.width,
              height: rect.height, shown: getComputedStyle(document.getElementById(id)).display !== 'none'};
    };
    const line = document.getElementById('line');
    return {
      canvas: box('screen'), view: box('view'), stage: box('stage'), buttons: box('buttons'), line: box('line'),
      rules: box('rules'), menu: box('menu-buttons'), giveUp: box('give-up'),
      rulesOpen: document.getElementById('rules').open, lineCut: line.scrollWidth > line.clientWidth,
      scrollable: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      scrolled: scrollX !== 0 || scrollY !== 0, zoom: visualViewport.scale, width: innerWidth, height: innerHeight,
      lineText: line.innerText,
    };
  });
}

function Inside(inner, width, height) {
  return inner.left >= 0 && inner.top >= 0 && inner.right <= width + 0.01 && inner.bottom <= height + 0.01;
}

test('on a phone held either way the canvas is as large as fits, the buttons beside it, the line whole', async () => {
  for (const [screen, landscape] of [[kPortrait, false], [kLandscape, true]]) {
    const what = landscape ? 'landscape' : 'portrait';
    const page = await OpenPage('?seed=' + kSeed, null, screen);
    const layout = await Layout(page);
    assert.ok(Math.abs(layout.canvas.width / layout.canvas.height - 4 / 3) < 0.01, what + ': 4:3');
    // As large as its room allows: one side of the room filled, to a device pixel.
    const fills = Math.max(layout.canvas.width / layout.stage.width, layout.canvas.height / layout.stage.height);
    assert.ok(fills > 1 - 1 / (3 * Math.min(layout.stage.width, layout.stage.height)), what + ': as large as fits');
    for (const part of ['canvas', 'buttons', 'line']) {
      assert.ok(layout[part].shown && Inside(layout[part], layout.width, layout.height), what + ': the ' + part + ' shown');
    }
    if (landscape) {
      assert.ok(layout.buttons.left >= layout.canvas.right && layout.canvas.height === layout.height,
                what + ': the buttons beside the canvas, which is as high as the screen');
    } else {
      assert.ok(layout.buttons.top >= layout.canvas.bottom && layout.canvas.width === layout.width,
                what + ': the buttons below the canvas, which is as wide as the screen');
    }
    assert.ok(!layout.lineCut && /[Tt]ippe auf einen Stein/.test(layout.lineText), what + ': the line says how to play by touch');
    assert.equal(layout.rulesOpen, false, what + ': the rules folded away');
    assert.equal(layout.scrollable, false, what + ': nothing to scroll');
    AssertNoProblems(page);
    await page.close();
  }
});

test('taps on a menu line and on stones act as their keys; taps elsewhere do nothing; nothing scrolls or zooms',
     async () => {
  const page = await OpenPage('?seed=' + kSeed, null, kPortrait);
  await Tap(page, kMiniLine.x, kMiniLine.y);
  const keys = ['F2'];
  await AssertFrame(page, kSeed, keys, 'the board after a tap on minipellarune');
  for (const tap of Taps(Expect('taps', kSeed, 4))) {
    await Tap(page, tap.x, tap.y);
    keys.push(...tap.keys);
    await AssertFrame(page, kSeed, keys, 'after tapping ' + tap.x + ', ' + tap.y);
  }

  // A stone far from the Gap, the title, and beside the canvas: no key, no beep.
  await page.waitForFunction(() => pellarune.audioStatus() === 'ready', null, {timeout: kSettleMs});
  const tones = await page.evaluate(() => pellarune.state.tones);
  const before = await CanvasPixels(page);
  await Tap(page, 101, 426);
  await Tap(page, 80, 62);  // the title
  const layout = await Layout(page);
  await page.touchscreen.tap(layout.width / 2, (layout.view.bottom + layout.buttons.top) / 2);
  await page.touchscreen.tap(layout.width / 2, layout.view.top / 2);
  await Settle(page);
  assert.ok((await CanvasPixels(page)).equals(before), 'the taps changed nothing');
  assert.equal(await page.evaluate(() => pellarune.state.tones), tones, 'no beep');

  // A double tap on the canvas zooms nothing, the taps scrolled nothing.
  const neighbour = await PagePoint(page, 301, 426);
  await page.touchscreen.tap(neighbour.x, neighbour.y);
  await page.touchscreen.tap(neighbour.x, neighbour.y);
  page.pressed += 2;
  await Settle(page);
  const after = await Layout(page);
  assert.equal(after.scrolled, false, 'not scrolled');
  assert.equal(after.zoom, 1, 'not zoomed');

  // Give up asks, and a second Give up is Esc.
  await page.tap('#give-up');
  await page.tap('#give-up');
  page.pressed += 2;
  await Settle(page);
  await Tap(page, kMiniLine.x, kMiniLine.y);
  await AssertFrame(page, kSeed, ['F2', 'Escape', 'F2'], 'the menu after Give up, and the next game');
  AssertNoProblems(page);
  await page.close();
});

test('a Mini game won by taps alone: the melody sample for sample, then two taps bring the menu back', () => PlayedAgainWhenHeldUp(async () => {
  const lines = Expect('win-taps', kWinnableFrom).trim().split('\n');
  const seed = Number(lines[0]);
  const taps = Taps(lines.slice(1).join('\n'));
  assert.ok(taps.some((tap, i) => i % 5 === 4 && (tap.x % 25 !== 1 || tap.y % 40 !== 26)), 'some taps off centre');
  const page = await OpenPage('?seed=' + seed, null, kLandscape);
  await Tap(page, kMiniLine.x, kMiniLine.y);
  await Settle(page);  // the board shown, and the page laid out for it
  // All but the last tapped ahead at once: each is read from the state that its turn finds.
  await TapAhead(page, taps.slice(0, -1));
  await Settle(page);
  await StartRecording(page);
  await Tap(page, taps[taps.length - 1].x, taps[taps.length - 1].y);
  const keys = taps.flatMap((tap) => tap.keys);
  const melody = ExpectedTones(seed, ['F2', ...keys.slice(0, -2)], keys.slice(-2));
  assert.equal(melody.tones.length, 5, 'the melody has five notes');
  await AssertSoundOf(page, await RecordedSound(page, kSampleRate / 10), melody.samples, 'the melody');
  assert.equal(await page.textContent('#news'), 'Gewonnen: jede Eckregion h\u00e4lt nur die Farbe ihrer Ecke.');
  await Tap(page, 301, 200);
  await Tap(page, 101, 426);
  await AssertFrame(page, seed, ['F2', ...keys, 'Enter', 'Enter'], 'the menu after the win');
  AssertNoProblems(page);
  await page.close();
}));

// Installed before the page runs: once armed with taps (frame pixels), the page's first frame
// of the graphics screen makes them, while the program is still drawing the board (as taps
// come in during the drawing, which takes the program less than a frame's time).
function TapWhileDrawn() {
  const kFinger = {pointerId: 4, pointerType: 'touch', isPrimary: true, bubbles: true, cancelable: true};
  const noop = () => {};
  window.pellaruneProbe = {
    keyDown: noop, pressDown: noop, waitingForKey: noop, waiting: noop,
    frame() {
      const canvas = document.getElementById('screen');
      const graphics = canvas.getContext('2d').getImageData(620, 200, 1, 1).data[2] === 0;  // the menu box is gone
      if (!window.tapsWhileDrawn || !graphics) return;
      const box = canvas.getBoundingClientRect();
      for (const tap of window.tapsWhileDrawn) {
        const at = {clientX: box.left + (tap.x + 0.5) * box.width / 640, clientY: box.top + (tap.y + 0.5) * box.height / 480};
        canvas.dispatchEvent(new PointerEvent('pointerdown', {...kFinger, ...at}));
        canvas.dispatchEvent(new PointerEvent('pointerup', {...kFinger, ...at}));
      }
      window.tappedWhileDrawing = !pellarune.state.waitingForKey;
      window.tapsWhileDrawn = null;
    },
  };
}

test('a second finger is ignored while the first is down; a tap and a key at once, and taps while a board is drawn, are all read in order',
     async () => {
  const page = await OpenPage('?seed=' + kSeed, TapWhileDrawn, kPortrait);
  const touch = await page.context().newCDPSession(page);
  const help = await PagePoint(page, kHelpLine.x, kHelpLine.y);
  const quit = await PagePoint(page, ...Object.values(CellPixel(62, 15)));
  const finger = (id, point) => ({x: point.x, y: point.y, id: id});
  await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [finger(0, help)]});
  await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [finger(0, help), finger(1, quit)]});
  await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  page.pressed++;
  await AssertFrame(page, kSeed, ['F1'], 'the help, and the program still runs');

  // Left, and at once a tap on the stone right of the Gap: Right back onto the Gap, Right, Return.
  await Tap(page, kMiniLine.x, kMiniLine.y);
  await Settle(page);
  const right = await PagePoint(page, kRightOfStart.x, kRightOfStart.y);
  await page.evaluate((right) => {
    const kFinger = {pointerId: 3, pointerType: 'touch', isPrimary: true, bubbles: true, cancelable: true};
    window.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowLeft', code: 'ArrowLeft'}));
    const canvas = document.getElementById('screen');
    canvas.dispatchEvent(new PointerEvent('pointerdown', {...kFinger, clientX: right.x, clientY: right.y}));
    canvas.dispatchEvent(new PointerEvent('pointerup', {...kFinger, clientX: right.x, clientY: right.y}));
  }, right);
  page.typed++;
  page.pressed++;
  const keys = ['F1', 'F2', 'ArrowLeft', 'ArrowRight', 'ArrowRight', 'Enter'];
  await AssertFrame(page, kSeed, keys, 'the key, then the tap');
  await page.tap('#give-up');
  await page.tap('#give-up');
  page.pressed += 2;
  keys.push('Escape');
  await Settle(page);

  // Maxi DoubleSided: taps made while its board is drawn wait, and are read once it is there.
  // Its start Gap (10, 5) at (301, 334) is Down: a tap on (11, 5) right of it tips that stone,
  // one on (10, 5) then tips it back from the left.
  // The tap on the menu line is made and lifted before the program reads it, as fingers do.
  const tapped = [{x: 321, y: 334}, {x: 301, y: 334}];
  await page.evaluate((tapped) => { window.tapsWhileDrawn = tapped; }, tapped);
  await TapAhead(page, [kMaxiDoubleLine]);
  page.pressed += tapped.length;
  keys.push('F5', 'ArrowRight', 'Enter', 'ArrowLeft', 'Enter');
  await AssertFrame(page, kSeed, keys, 'the taps made while the board was drawn');
  assert.equal(await page.evaluate(() => window.tappedWhileDrawing), true, 'the taps came while the board was drawn');
  AssertNoProblems(page);
  await page.close();
});

test('on the desktop a click on a menu line and on stones works the same; two right clicks give up', async () => {
  const page = await OpenPage('?seed=' + kSeed);
  const click = async (x, y, button = 'left') => {
    const point = await PagePoint(page, x, y);
    await page.mouse.click(point.x, point.y, {button: button});
    page.pressed++;
  };
  await click(kMiniLine.x, kMiniLine.y);
  await AssertFrame(page, kSeed, ['F2'], 'the board after a click on minipellarune');
  await click(kLeftOfStart.x, kLeftOfStart.y);
  await AssertFrame(page, kSeed, ['F2', 'ArrowLeft', 'Enter'], 'the stone tipped');
  await click(10, 10, 'right');
  await AssertFrame(page, kSeed, ['F2', 'ArrowLeft', 'Enter'], 'one right click asks and gives nothing up');
  await click(12, 12, 'right');
  await AssertFrame(page, kSeed, ['F2', 'ArrowLeft', 'Enter', 'Escape'], 'the menu after a second right click');
  const layout = await Layout(page);
  assert.ok(!layout.menu.shown && !layout.giveUp.shown, 'no menu buttons on the desktop, and Give up only in a game');
  assert.ok(/F1 Hilfe/.test(layout.lineText), 'the line names the keys');
  assert.equal(layout.rulesOpen, true, 'the rules shown beside the game');
  AssertNoProblems(page);
  await page.close();
});

// ---- The board as large as fits, the taps a finger makes, the menu's buttons -------------------
const kTablet = {viewport: {width: 820, height: 1180}, deviceScaleFactor: 2, hasTouch: true, isMobile: true};
const kDesktop = {viewport: {width: 1000, height: 800}, deviceScaleFactor: 1};
// A stone's width on the frame (two half widths), and the board's rectangle with its corners.
const kGames = [
  {key: 'F2', name: 'Mini', stoneWidth: 50, board: {left: 51, top: 46, right: 551, bottom: 446}},
  {key: 'F3', name: 'Maxi', stoneWidth: 40, board: {left: 21, top: 30, right: 581, bottom: 478}},
];

// The frame's scale on the page (CSS pixels a frame pixel), and whether all of `box` is shown.
async function Shown(page, box) {
  const place = await page.evaluate(CanvasPlace);
  const layout = await Layout(page);
  const view = layout.view;
  const scale = (place.turned ? place.height : place.width) / 640;
  const corners = [PointIn(place, box.left, box.top), PointIn(place, box.right, box.bottom)];
  const within = (point) => point.x >= view.left && point.x <= view.right && point.y >= view.top && point.y <= view.bottom;
  return {scale, turned: place.turned, whole: corners.every(within) && Inside(view, layout.width, layout.height)};
}

async function Choose(page, key, touch) {
  if (touch) {
    await page.tap('#menu-buttons [data-key="' + key + '"]');
    page.typed++;
  } else {
    await Press(page, [key]);
  }
}

async function Shot(page, name) {
  if (process.env.PELLARUNE_SHOTS) await page.screenshot({path: require('node:path').join(process.env.PELLARUNE_SHOTS, name), scale: 'css'});
}

test('in a game on a touch screen the board fills the screen either way round; the canvas keeps the exact frame',
     async () => {
  const screens = [
    // In English, as the README that shows the pictures.
    {name: 'phone upright', screen: {...kPortrait, locale: 'en-GB'}, least: {Mini: 40, Maxi: 32}, shots: 'phone-upright'},
    {name: 'phone sideways', screen: {...kLandscape, locale: 'en-GB'}, least: {Mini: 40.6, Maxi: 32.5},
     shots: 'phone-sideways'},
    {name: 'tablet', screen: kTablet},
    {name: 'desktop', screen: kDesktop},
  ];
  for (const {name, screen, least, shots} of screens) {
    const page = await OpenPage('?seed=' + kSeed, null, screen);
    const touch = Boolean(screen.hasTouch);
    const menu = await Shown(page, {left: 0, top: 0, right: 639, bottom: 479});
    assert.ok(menu.whole && !menu.turned, name + ': the menu shows the whole frame');
    if (shots) await Shot(page, shots + '-menu.png');
    const keys = [];
    for (const game of kGames) {
      await Choose(page, game.key, touch);
      keys.push(game.key);
      await AssertFrame(page, kSeed, keys, name + ': ' + game.name);
      const shown = await Shown(page, game.board);
      const stone = game.stoneWidth * shown.scale;
      assert.ok(shown.whole, name + ': all of the ' + game.name + ' board is shown');
      // As large as named, else no smaller than with the whole frame.
      const wanted = least ? least[game.name] : game.stoneWidth * menu.scale;
      assert.ok(stone >= wanted - 1e-9, name + ': a ' + game.name + ' stone is ' + stone.toFixed(1) + ' px wide, not ' + wanted);
      if (!touch) assert.ok(Math.abs(shown.scale - menu.scale) < 1e-9, name + ': the whole frame as before');
      if (shots && game.name === 'Mini') await Shot(page, shots + '-game.png');
      await page.click('#give-up');
      await page.click('#give-up');
      page.pressed += 2;
      keys.push('Escape');
    }
    await AssertFrame(page, kSeed, keys, name + ': the menu again');
    assert.ok((await Shown(page, {left: 0, top: 0, right: 639, bottom: 479})).whole, name + ': the whole menu again');
    AssertNoProblems(page);
    await page.close();
  }
});

// Counts the calls of the vibration.
function CountVibrations() {
  window.vibrations = 0;
  Object.defineProperty(Navigator.prototype, 'vibrate', {configurable: true, value() { window.vibrations++; return true; }});
}

// Repeatable draws from [0, 1).
function Draws(seed) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

test('held upright, taps near a stone next to the Gap tip that stone, the Gap\'s own cell included; each tip vibrates',
     async () => {
  const kTaps = 60;
  const kReachPx = 16;
  // The start Gaps and their neighbours, and how many of the taps must tip the stone aimed at.
  const starts = {
    Mini: {gap: {x: 301, y: 306}, stones: [{x: 276, y: 306}, {x: 326, y: 306}, {x: 301, y: 346}], least: 59},
    Maxi: {gap: {x: 301, y: 334}, stones: [{x: 281, y: 334}, {x: 321, y: 334}, {x: 301, y: 302}], least: 57},
  };
  const page = await OpenPage('?seed=' + kSeed, CountVibrations, kPortrait);
  const draw = Draws(kSeed);
  const black = (pixel) => pixel[0] === 0 && pixel[1] === 0 && pixel[2] === 0;
  const pixels = (points) => page.evaluate((points) => {
    const context = document.getElementById('screen').getContext('2d');
    return points.map((point) => Array.from(context.getImageData(point.x, point.y, 1, 1).data));
  }, points);
  for (const game of kGames) {
    const start = starts[game.name];
    await Choose(page, game.key, true);
    await Settle(page);
    let right = 0, wrong = 0;
    for (let i = 0; i < kTaps; ++i) {
      const aimed = i % start.stones.length;
      const centre = await PagePoint(page, start.stones[aimed].x, start.stones[aimed].y);
      const angle = 2 * Math.PI * draw(), reach = kReachPx * Math.sqrt(draw());
      await page.touchscreen.tap(centre.x + reach * Math.cos(angle), centre.y + reach * Math.sin(angle));
      page.pressed++;
      await Settle(page);
      const shown = await pixels([start.gap, ...start.stones]);
      const tipped = start.stones.findIndex((stone, at) => black(shown[at + 1]));
      if (tipped < 0) continue;
      if (tipped === aimed) right++;
      else wrong++;
      await Tap(page, start.gap.x, start.gap.y);  // tipped back
      await Settle(page);
      assert.ok(black((await pixels([start.gap]))[0]), 'the stone tipped back');
    }
    assert.equal(wrong, 0, game.name + ': taps that tipped another stone');
    assert.ok(right >= start.least, game.name + ': ' + right + ' of ' + kTaps + ' taps tipped the stone aimed at');
    const tips = await page.evaluate(() => pellarune.state.tips);
    assert.equal(await page.evaluate(() => window.vibrations), tips, game.name + ': a vibration for each tip');

    // Between two equally near stones (the Gap's centre, as near its left as its right): nothing.
    const before = await CanvasPixels(page);
    await Tap(page, start.gap.x, start.gap.y);
    await Settle(page);
    assert.ok((await CanvasPixels(page)).equals(before), game.name + ': the tap on the Gap\'s centre changed nothing');
    assert.equal(await page.evaluate(() => window.vibrations), tips, game.name + ': no vibration without a tip');
    await page.tap('#give-up');
    await page.tap('#give-up');
    page.pressed += 2;
    await Settle(page);
  }

  // Off in the settings, for this visit and the next.
  await page.tap('#settings-button');
  await page.tap('#vibrate');
  await page.tap('#settings-done');
  await Choose(page, 'F2', true);
  await Settle(page);
  const vibrations = await page.evaluate(() => window.vibrations);
  await Tap(page, starts.Mini.stones[0].x, starts.Mini.stones[0].y);
  await Settle(page);
  assert.ok(black((await pixels([starts.Mini.stones[0]]))[0]), 'tipped');
  assert.equal(await page.evaluate(() => window.vibrations), vibrations, 'a vibration though the setting is off');
  await page.reload();
  assert.equal(await page.isChecked('#vibrate'), false, 'the setting is forgotten');
  await page.close();
});

test('on a touch screen the menu\'s entries are buttons a finger can hit; the controls show where they mean something; ' +
     'the page says what happens', async () => {
  for (const screen of [kPortrait, kLandscape]) {
    const page = await OpenPage('?seed=' + kSeed, null, screen);
    const buttons = () => page.evaluate(() => Array.from(document.querySelectorAll('button')).map((button) => {
      const box = button.getBoundingClientRect();
      return {text: button.textContent, shown: button.offsetParent !== null, height: box.height,
              inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight};
    }));
    const shownTexts = async () => (await buttons()).filter((button) => button.shown).map((button) => button.text);
    const menu = (await buttons()).filter((button) => ['info', 'minipellarune', 'maxipellarune', 'doublesided',
                                                        'maxidouble'].includes(button.text));
    assert.equal(menu.length, 5);
    for (const button of menu) {
      assert.ok(button.shown && button.inside && button.height >= 44, button.text + ': ' + JSON.stringify(button));
    }
    assert.deepEqual(await shownTexts(), ['minipellarune', 'maxipellarune', 'doublesided', 'maxidouble', 'info',
                                          'Einstellungen', 'Vollbild'], 'in the menu (in German, the browser\'s)');
    await Choose(page, 'F1', true);
    await AssertFrame(page, kSeed, ['F1'], 'the help from its button');
    await Choose(page, 'F5', true);
    await AssertFrame(page, kSeed, ['F1', 'F5'], 'maxidouble from its button');
    assert.deepEqual(await shownTexts(), ['Aufgeben', 'Brett vorlesen', 'Ecken', 'R\u00fcckg\u00e4ngig', 'Wiederholen', 'Tipp',
                                          'Neu beginnen', 'Einstellungen', 'Vollbild'], 'in a game');
    assert.ok((await buttons()).every((button) => !button.shown || (button.inside && button.height >= 44)));
    assert.equal(await page.textContent('#news'), 'Ein Spiel hat begonnen.');
    await page.tap('#read-board');
    assert.match(await page.textContent('#news'), new RegExp('^Der Cursor steht auf der L\u00fccke\\. Zu Hause: linke Ecke ' +
                 '\\((Rot|Blau|Gelb|Gr\u00fcn)\\) [0-9]+ von 48, rechte Ecke .* von 48, obere Ecke .* von 48\\.$'));
    // Corners: the corner regions' borders over the board until the next key.
    const board = await CanvasPixels(page);
    await page.tap('#corners');
    page.typed++;
    await Settle(page);
    assert.ok(!(await CanvasPixels(page)).equals(board), 'the corner regions are shown');
    await page.tap('#give-up');
    await page.tap('#give-up');
    page.pressed += 2;
    await AssertFrame(page, kSeed, ['F1', 'F5', 'c', 'Escape'], 'the menu after Give up');
    assert.equal(await page.textContent('#news'), 'Das Spiel ist aufgegeben.');
    assert.ok((await shownTexts()).includes('Zur\u00fcckholen'), 'Take back after a game given up');
    assert.equal((await shownTexts())[0], 'minipellarune', 'the menu\'s buttons again');
    AssertNoProblems(page);
    await page.close();
  }
});

test('Tab leaves the game for the page\'s controls with a visible focus ring and comes back; the game keeps its keys',
     async () => {
  const page = await OpenPage('?seed=' + kSeed);
  const focus = () => page.evaluate(() => {
    const element = document.activeElement;
    const ringed = element.id === 'screen' ? document.getElementById('view') : element;
    return {id: element.id || element.tagName, ring: getComputedStyle(ringed).outlineStyle};
  });
  assert.equal((await focus()).id, 'screen', 'the game has the focus at the start');
  const visited = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Tab');
    visited.push(await focus());
  }
  assert.ok(visited.every((control) => control.id !== 'screen' && control.ring !== 'none'), JSON.stringify(visited));
  assert.ok(visited.some((control) => control.id === 'settings-button'), 'the settings are reached');
  // A key the game has goes to the game from a control too.
  await Press(page, ['F2']);
  await AssertFrame(page, kSeed, ['F2'], 'F2 with a control focused');
  // Back past the controls, Give up among them now.
  let back = await focus();
  for (let i = 0; i < 16 && back.id !== 'screen'; ++i) {
    await page.keyboard.press('Shift+Tab');
    page.typed++;  // the Shift key's own keydown, which the game is handed (Tab is not)
    back = await focus();
  }
  assert.equal(back.id, 'screen', 'back to the game');
  assert.notEqual(back.ring, 'none', 'the game\'s focus ring');
  await Press(page, ['ArrowLeft', 'Enter']);
  await AssertFrame(page, kSeed, ['F2', 'ArrowLeft', 'Enter'], 'the keys after Tab are the game\'s');
  AssertNoProblems(page);
  await page.close();
});

test('?original=1 takes the comforts away: the whole frame in a game, no Read the board nor Corners, C draws nothing, ' +
     'no vibration, nothing said', async () => {
  const page = await OpenPage('?seed=' + kSeed + '&original=1', CountVibrations, kPortrait);
  await Choose(page, 'F2', true);
  await AssertFrame(page, kSeed, ['--original', 'F2'], 'the board');
  const shown = await Shown(page, {left: 0, top: 0, right: 639, bottom: 479});
  assert.ok(shown.whole && !shown.turned, 'the whole frame, unturned');
  const comforts = await page.evaluate(() => ['read-board', 'corners'].map((id) => document.getElementById(id).offsetParent));
  assert.deepEqual(comforts, [null, null], 'Read the board and Corners are not shown');
  assert.ok(await page.isVisible('#give-up'), 'Give up is');
  await Press(page, ['c']);
  await AssertFrame(page, kSeed, ['--original', 'F2'], 'C drew something');
  await Tap(page, kLeftOfStart.x, kLeftOfStart.y);
  await AssertFrame(page, kSeed, ['--original', 'F2', 'ArrowLeft', 'Enter'], 'the tap tipped the stone');
  assert.equal(await page.evaluate(() => window.vibrations), 0, 'a vibration');
  assert.equal(await page.textContent('#news'), '', 'something was said');
  AssertNoProblems(page);
  await page.close();
});
