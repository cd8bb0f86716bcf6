// The web page in a real headless Chromium, served from 127.0.0.1: what it shows and sounds
// equals what the headless machine works out for the same seed and keys (pellarune_web_expect).
//
// Run by `make web-test`, which passes PELLARUNE_SITE (the built site) and PELLARUNE_EXPECT
// (the native pellarune_web_expect).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  Start, Stop, Expect, ExpectedFrames, Words, OpenPage, Press, Settle, CanvasPixels, AssertFrame,
  AssertNoProblems, WinnableMiniGame, AssertRefusalBeep, AssertWinningMelody, PlayedAgainWhenHeldUp,
  kSettleMs,
} = require('./harness.js');

const kSeed = 5;

before(Start);
after(Stop);

// ---- The tests -------------------------------------------------------------------------------
test('menu, help, a Mini game with tips and the menu again show the headless frames', async () => {
  const page = await OpenPage('?seed=' + kSeed);
  const keys = [];
  await AssertFrame(page, kSeed, keys, 'the menu');
  const steps = [['F1'], ['F2'], Words(Expect('tips', kSeed, 3)), ['Escape']];
  for (const step of steps) {
    await Press(page, step);
    keys.push(...step);
    await AssertFrame(page, kSeed, keys, 'after ' + keys.join(' '));
  }
  const fit = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return {ratio: box.width / box.height, style: getComputedStyle(canvas).imageRendering};
  });
  assert.ok(Math.abs(fit.ratio - 4 / 3) < 0.01, 'the canvas keeps 4:3');
  assert.equal(fit.style, 'pixelated');
  AssertNoProblems(page);
  await page.close();
});

test('a refused key beeps and a won game plays the melody, sample for sample', () => PlayedAgainWhenHeldUp(async () => {
  const {seed, winning} = WinnableMiniGame();
  const page = await OpenPage('?seed=' + seed);
  // A refused key in the Mini game, though the audio graph was suspended when the key came.
  await Press(page, ['F2', 'ArrowLeft']);
  const before = [...await AssertRefusalBeep(page, seed, ['F2', 'ArrowLeft'], 'ArrowLeft', 'the refusal beep'), 'ArrowRight'];
  await Press(page, ['ArrowRight']);
  await AssertWinningMelody(page, seed, before, winning);

  await Press(page, ['Enter', 'Enter']);
  await AssertFrame(page, seed, [...before, ...winning, 'Enter', 'Enter'], 'the menu after the win');
  AssertNoProblems(page);
  await page.close();
}));

test('without audio worklets a ScriptProcessor plays the same beep; without Web Audio the game is silent', async () => {
  const fallback = await OpenPage('?seed=' + kSeed, () => { delete window.AudioWorkletNode; });
  await Press(fallback, ['F2', 'ArrowLeft']);
  await AssertRefusalBeep(fallback, kSeed, ['F2', 'ArrowLeft'], 'ArrowLeft', 'the refusal beep without worklets');
  AssertNoProblems(fallback);
  await fallback.close();

  const silent = await OpenPage('?seed=' + kSeed, () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  await Press(silent, ['F2', 'ArrowLeft', 'ArrowLeft', 'Escape']);
  await AssertFrame(silent, kSeed, ['F2', 'ArrowLeft', 'ArrowLeft', 'Escape'], 'the menu after a silent beep');
  assert.equal(silent.warnings.filter((line) => line.includes('Web Audio')).length, 1);
  AssertNoProblems(silent);
  await silent.close();
});

test('F5, F1, F3 and ";" reach the game, not the browser; Alt+Enter is full screen; F8 ends the program', async () => {
  const page = await OpenPage('?seed=' + kSeed);
  await page.evaluate(() => { window.loadedOnce = true; });
  // Alt+Enter: the canvas in full screen and back, no key for the game.
  await page.keyboard.press('Alt+Enter');
  page.typed += 2;  // the Alt key's own keydown, and Enter's
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen'), null,
                             {timeout: kSettleMs});
  await page.keyboard.press('Alt+Enter');
  page.typed += 2;  // the Alt key's own keydown, and Enter's
  await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: kSettleMs});
  const keys = [];
  const steps = [['F5'], ['Escape'], ['F1'], ['F3'], ['Escape'], [';'], ['B']];
  for (const step of steps) {
    await Press(page, step);
    keys.push(...step);
    if (step[0] === 'B') break;
    await AssertFrame(page, kSeed, keys, 'after ' + keys.join(' '));
  }
  await page.waitForFunction(() => pellarune.state.ended, null, {timeout: kSettleMs});
  assert.equal(await page.evaluate(() => window.loadedOnce), true, 'the page was not reloaded');
  assert.ok(await page.isVisible('#ended'), 'the page says the game has ended');
  assert.match(await page.textContent('#ended'), /Das Spiel ist beendet/);  // the page is German
  const shown = await CanvasPixels(page);
  assert.ok(ExpectedFrames(kSeed, keys).some((frame) => frame.equals(shown)), 'the last text screen stays');

  // Play again: the program from its start, in the same page, as a fresh run with the same seed.
  await page.click('#play-again');
  await AssertFrame(page, kSeed, [], 'the menu of the program started again');
  assert.equal(await page.isVisible('#ended'), false);
  await Press(page, ['F2', 'ArrowLeft', 'Enter']);
  await AssertFrame(page, kSeed, ['F2', 'ArrowLeft', 'Enter'], 'a game of the program started again');
  assert.equal(await page.evaluate(() => window.loadedOnce && pellarune.state.runs), 2, 'the page was not reloaded');
  AssertNoProblems(page);
  await page.close();
});

test('keys typed ahead while the board is drawn are all read, through resizes', async () => {
  const page = await OpenPage('?seed=' + kSeed);
  const keys = ['F2', ...Words(Expect('tips', kSeed, 140))];
  assert.ok(keys.length > 256);
  for (let i = 0; i < keys.length; ++i) {
    await page.keyboard.press(keys[i]);
    page.typed++;
    if (i % 50 === 0) await page.setViewportSize({width: 500 + i, height: 400 + i / 2});
  }
  await AssertFrame(page, kSeed, keys, 'after ' + keys.length + ' keys typed ahead');
  AssertNoProblems(page);
  await page.close();
});

test('?demo=1 has the computer win the game that F2 starts and brings the menu back', async () => {
  const page = await OpenPage('?seed=' + kSeed + '&demo=1&demo-speed=1000&mute=1');
  await Press(page, ['F2']);
  await AssertFrame(page, kSeed, [], 'the menu after the computer won the game');
  AssertNoProblems(page);
  await page.close();
});

test('the program checks the address\'s options: each it refuses gets one line and is left out; the page names the rules\' language', async () => {
  const cases = [
    // A refused language leaves the browser's; the link keeps every other option.
    {query: '?seed=' + kSeed + '&demo=1&demo-speed=0&lang=fr', refused: ['--demo-speed', '--lang'], shown: ' (in German)',
     link: ['?seed=' + kSeed + '&demo=1&demo-speed=0&lang=en&mute=1', 'in English']},
    {query: '?seed=' + kSeed + '&lang=en', refused: [], shown: ' (in English)',
     link: ['?seed=' + kSeed + '&lang=de&mute=1', 'in German, as the original has them']},
    // No language in the address: the browser's, German for German, English for any other.
    {query: '?seed=' + kSeed, refused: [], shown: ' (in English)', locale: 'fr-FR',
     link: ['?seed=' + kSeed + '&mute=1&lang=de', 'in German, as the original has them']},
    {query: '?seed=' + kSeed, refused: [], shown: ' (in German)', locale: 'de-AT',
     link: ['?seed=' + kSeed + '&mute=1&lang=en', 'in English']},
  ];
  for (const c of cases) {
    const page = await OpenPage(c.query + '&mute=1', null, c.locale ? {viewport: {width: 1000, height: 800}, locale: c.locale} : undefined);
    await AssertFrame(page, kSeed, [], 'the menu of ' + c.query);
    await Press(page, ['F1']);
    await AssertFrame(page, kSeed, c.shown === ' (in English)' ? ['--lang', 'en', 'F1'] : ['F1'], 'the rules of ' + c.query);
    for (const option of ['--seed', '--demo-speed', '--lang']) {
      assert.equal(page.warnings.filter((line) => line.includes(option)).length, c.refused.includes(option) ? 1 : 0,
                   option + ' in ' + c.query);
    }
    const texts = await page.evaluate(() => [document.getElementById('help-language').textContent,
                                             document.getElementById('language').getAttribute('href'),
                                             document.getElementById('language').textContent]);
    assert.equal(texts[0], c.shown);
    assert.equal(texts[1], c.link[0]);
    assert.ok(texts[2].endsWith(c.link[1]), texts[2]);
    AssertNoProblems(page);
    await page.close();
  }
});

// The dealt board is on the screen while the computer works out its keys. The browser's
// screencast sends what the screen shows as it changes, also while the page's script is busy;
// the canvas's part of the last picture sent from before the demo's first timed wait (its first
// key, at one key a second) is the screen's once the page is idle again, not the menu's, and
// the canvas then holds the dealt board.
test('?demo=1 shows the dealt board on the screen before the computer works out its keys', async () => {
  const page = await OpenPage('?seed=' + kSeed + '&demo=1&demo-speed=1&mute=1', () => {
    const noop = () => {};
    window.pellaruneProbe = {
      frame: noop, keyDown: noop, pressDown: noop, waitingForKey: noop,
      waiting() { if (pellarune.state.shownNow > 0 && !window.typingFrom) window.typingFrom = Date.now(); },
    };
  });
  const screencast = await page.context().newCDPSession(page);
  const pictures = [];
  screencast.on('Page.screencastFrame', (picture) => {
    pictures.push({at: picture.metadata.timestamp * 1000, png: picture.data});
    screencast.send('Page.screencastFrameAck', {sessionId: picture.sessionId}).catch(() => {});
  });
  await screencast.send('Page.startScreencast', {format: 'png'});
  await Settle(page);
  const box = await page.evaluate(() => {
    const shown = document.getElementById('screen').getBoundingClientRect();
    const x = Math.ceil(shown.left), y = Math.ceil(shown.top);
    return {x, y, width: Math.floor(shown.right) - x, height: Math.floor(shown.bottom) - y};
  });
  // The canvas's part of a picture, as a digest of its pixels.
  const part = (picture) => page.evaluate(async ([png, box]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = new OffscreenCanvas(box.width, box.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, -box.x, -box.y);
    const digest = await crypto.subtle.digest('SHA-256', context.getImageData(0, 0, box.width, box.height).data);
    return Array.from(new Uint8Array(digest)).join(',');
  }, [picture.png, box]);
  for (let waited = 0; !pictures.length && waited < kSettleMs; waited += 10) await page.waitForTimeout(10);
  const menu = pictures.at(-1);
  const pressedAt = Date.now();
  await Press(page, ['F3']);
  await page.waitForFunction(() => window.typingFrom > 0, null, {timeout: kSettleMs, polling: 10});
  const typingFrom = await page.evaluate(() => window.typingFrom);
  const working = pictures.filter((picture) => picture.at >= pressedAt && picture.at < typingFrom).at(-1);
  assert.ok(working, 'a picture of the screen from while the computer worked out its keys');
  // The page idle, the first key not yet typed (the canvas still holds the dealt board after it).
  const idle = {png: (await screencast.send('Page.captureScreenshot', {format: 'png'})).data};
  const board = await CanvasPixels(page);
  const [workingPart, idlePart, menuPart] = [await part(working), await part(idle), await part(menu)];
  assert.notEqual(idlePart, menuPart, 'the game screen is not the menu');
  assert.equal(workingPart, idlePart, 'the screen showed the dealt board while the computer worked');
  assert.ok(ExpectedFrames(kSeed, ['F3']).some((frame) => frame.equals(board)), 'the board is the dealt board');
  AssertNoProblems(page);
  await page.close();
});

test('unknown address parameters are ignored, a bad seed with one line; a high-density display', async () => {
  // 1001 CSS pixels at 2.5 device pixels each: filling the width would be 2502.5 of them.
  const page = await OpenPage('?seed=12x&colour=red&mute=1', null, {viewport: {width: 1001, height: 2000}, deviceScaleFactor: 2.5, locale: 'de-DE'});
  await AssertFrame(page, kSeed, [], 'the menu');
  const devicePixels = await page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return [box.width * devicePixelRatio, box.height * devicePixelRatio];
  });
  // Layout keeps sixty-fourths of a CSS pixel.
  assert.ok(Math.abs(devicePixels[0] - Math.round(devicePixels[0])) < 0.05, 'the canvas is whole device pixels wide');
  assert.equal(page.warnings.filter((line) => line.includes('seed')).length, 1);
  await Press(page, ['F2']);
  await Settle(page);
  assert.equal(await page.evaluate(() => pellarune.audioStatus()), 'off', 'muted: no audio graph');
  AssertNoProblems(page);
  await page.close();
});

test('"How to play" and the page\'s buttons are in the page\'s language, with the game\'s own pictures of a tip',
     async () => {
  const cases = [
    {locale: 'de-DE', query: '', summary: 'So wird gespielt', lang: 'de'},
    {locale: 'en-GB', query: '', summary: 'How to play', lang: 'en'},
    {locale: 'fr-FR', query: '', summary: 'How to play', lang: 'en'},
    {locale: 'en-GB', query: '?lang=de', summary: 'So wird gespielt', lang: 'de'},
  ];
  for (const {locale, query, summary, lang} of cases) {
    const page = await OpenPage(query, null, {viewport: {width: 1000, height: 800}, locale: locale});
    const rules = await page.evaluate(() => {
      const shown = (element) => element.getClientRects().length > 0;
      const text = Array.from(document.querySelectorAll('#rules .text')).find(shown);
      return {
        lang: document.documentElement.lang,
        summary: Array.from(document.querySelectorAll('#rules summary span')).filter(shown).map((span) => span.textContent),
        textLang: text.lang,
        pictures: Array.from(text.querySelectorAll('img')).map((img) => img.complete && img.naturalWidth),
        settings: document.getElementById('settings-button').textContent,
      };
    });
    assert.deepEqual(rules, {lang: lang, summary: [summary], textLang: lang, pictures: [150, 150],
                             settings: lang === 'de' ? 'Einstellungen' : 'Settings'}, locale + query);
    await Press(page, ['F2']);
    await Settle(page);
    assert.equal(await page.textContent('#news'), lang === 'de' ? 'Ein Spiel hat begonnen.' : 'A game has started.');
    AssertNoProblems(page);
    await page.close();
  }
});

test('the line under the canvas counts the tips, the time and the stones at home, then says the win', async () => {
  const dash = ' \u2014 ';
  const statusOf = (page) => page.evaluate(() => document.getElementById('status').textContent);
  const tips = Words(Expect('tips', kSeed, 3));
  const counting = await OpenPage('?seed=' + kSeed);
  await Press(counting, ['F2', ...tips]);
  await Settle(counting);
  const counted = await statusOf(counting);
  assert.match(counted, new RegExp('^minipellarune' + dash + '3 tips' + dash + '\\d+:\\d\\d' + dash + '\\d+ of 72 home$'));
  await Press(counting, ['Escape']);
  await Settle(counting);
  assert.equal(await statusOf(counting), '', 'the menu shows no counters');
  await counting.close();

  const {seed, winning} = WinnableMiniGame();
  const page = await OpenPage('?seed=' + seed);
  await Press(page, ['F2', ...winning]);
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('The computer\'s way: '),
                             null, {timeout: 60000});
  const tipsWon = winning.filter((key) => key === 'Enter').length;
  const words = await statusOf(page);
  assert.ok(words.startsWith('minipellarune' + dash + 'Solved in ' + tipsWon.toLocaleString('en').replace(/,/g, '\u202f') +
                             ' tips and '), words);
  assert.match(words, /no way is shorter than \d/);
  assert.match(words, / A best! Fewest tips /, 'the best result is kept in the page\'s storage');
  AssertNoProblems(page);
  await page.close();
});
