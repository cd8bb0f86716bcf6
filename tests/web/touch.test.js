// The page on a phone and by mouse: taps and clicks on the canvas equal the keys they stand for
// (the headless machine's frames and samples for those keys), the layout for a phone held
// either way, the buttons, and presses that must do nothing.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  Start, Stop, Expect, Taps, OpenPage, Settle, PagePoint, CellPixel, Tap, TapAhead, CanvasPixels, AssertFrame,
  AssertNoProblems, StartRecording, RecordedSound, AssertSamples, ExpectedTones, kSampleRate, kSettleMs, kWinnableFrom,
} = require('./harness.js');

const kSeed = 5;
const kPortrait = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const kLandscape = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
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
    assert.ok(!layout.lineCut && /[Tt]ap a stone/.test(layout.lineText), what + ': the line says how to play by touch');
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

  // Give up is Esc.
  await page.tap('#give-up');
  page.typed++;
  await Settle(page);
  await Tap(page, kMiniLine.x, kMiniLine.y);
  await AssertFrame(page, kSeed, ['F2', 'Escape', 'F2'], 'the menu after Give up, and the next game');
  AssertNoProblems(page);
  await page.close();
});

test('a Mini game won by taps alone: the melody sample for sample, then two taps bring the menu back', async () => {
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
  AssertSamples(await RecordedSound(page, kSampleRate / 10), melody.samples, 'the melody');
  assert.equal(await page.textContent('#news'), 'Won: each corner region holds only its corner\'s colour.');
  await Tap(page, 301, 200);
  await Tap(page, 101, 426);
  await AssertFrame(page, seed, ['F2', ...keys, 'Enter', 'Enter'], 'the menu after the win');
  AssertNoProblems(page);
  await page.close();
});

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
  page.typed++;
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

test('on the desktop a click on a menu line and on stones works the same; the right button gives up', async () => {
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
  await AssertFrame(page, kSeed, ['F2', 'ArrowLeft', 'Enter', 'Escape'], 'the menu after a right click');
  const layout = await Layout(page);
  assert.ok(!layout.menu.shown && !layout.giveUp.shown, 'no menu buttons on the desktop, and Give up only in a game');
  assert.ok(/F1 help/.test(layout.lineText), 'the line names the keys');
  assert.equal(layout.rulesOpen, true, 'the rules shown beside the game');
  AssertNoProblems(page);
  await page.close();
});
