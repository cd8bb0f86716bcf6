// What the browser tests share: the site served from 127.0.0.1, the headless Chromium, the
// headless machine's answers (pellarune_web_expect), and the page driven by keys and taps, its
// canvas and its speaker read back.
//
// The tests are run by `make web-test`, which passes PELLARUNE_SITE (the built site) and
// PELLARUNE_EXPECT (the native pellarune_web_expect).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const kSite = process.env.PELLARUNE_SITE;
const kExpect = process.env.PELLARUNE_EXPECT;
const kFrameWidth = 640;
const kFrameHeight = 480;
const kFrameBytes = kFrameWidth * kFrameHeight * 4;
const kSampleRate = 48000;
const kSettleMs = 60000;  // a deadline only: every wait below ends on a condition
const kWinnableFrom = 11;  // the seeds tried for a Mini game the solver wins begin here
// Text mode shows 25 rows of 16 scanlines over the frame's 480 rows, 80 columns of 8 pixels.
const kGlyphWidth = 8;
const kTextScanlines = 400;
const kGlyphHeight = 16;

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json'};

// ---- The site on a free port of 127.0.0.1, the browser -------------------------------------
const harness = {server: null, origin: null, browser: null, siteRoot: kSite, scratch: null};

// Serves `harness.siteRoot` (the built site, unless a test serves another).
async function Start() {
  assert.ok(kSite && fs.existsSync(path.join(kSite, 'index.html')), 'PELLARUNE_SITE names the built site');
  assert.ok(kExpect && fs.existsSync(kExpect), 'PELLARUNE_EXPECT names pellarune_web_expect');
  harness.scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pellarune-web-'));
  harness.server = http.createServer((request, response) => {
    const root = harness.siteRoot;
    const name = new URL(request.url, 'http://x').pathname.replace(/\/$/, '/index.html');
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => harness.server.listen(0, '127.0.0.1', resolve));
  harness.origin = 'http://127.0.0.1:' + harness.server.address().port;
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  harness.browser = await chromium.launch({executablePath, args});
}

async function Stop() {
  if (harness.browser) await harness.browser.close();
  if (harness.server) harness.server.close();
  if (harness.scratch) fs.rmSync(harness.scratch, {recursive: true, force: true});
}

// ---- The headless machine's answers --------------------------------------------------------
function Expect(...args) { return execFileSync(kExpect, args.map(String), {encoding: 'utf8'}); }

function ExpectedFrames(seed, keys) {
  const file = path.join(harness.scratch, 'frames.rgba');
  Expect('frames', seed, file, ...keys);
  const bytes = fs.readFileSync(file);
  return [bytes.subarray(0, kFrameBytes), bytes.subarray(kFrameBytes)];
}

function ExpectedTones(seed, before, keys) {
  const file = path.join(harness.scratch, 'tones.s16');
  const lines = Expect('tones', seed, file, ...before, '--', ...keys).trim().split('\n');
  const bytes = fs.readFileSync(file);
  return {tones: lines, samples: new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2)};
}

function Words(text) { return text.trim().split(/\s+/).filter((word) => word.length > 0); }

// Tap lines of pellarune_web_expect ("X Y KEY KEY"): the frame pixel and the keys it stands for.
function Taps(text) {
  return text.trim().split('\n').filter((row) => row.length > 0).map((row) => {
    const words = Words(row);
    return {x: Number(words[0]), y: Number(words[1]), keys: words.slice(2)};
  });
}

// ---- The page ------------------------------------------------------------------------------
// A German browser, unless a test says otherwise: the rules are then the original's, as the
// headless machine draws them without --lang.
const kDesktop = {viewport: {width: 1000, height: 800}, deviceScaleFactor: 1, locale: 'de-DE'};

// Opens the page in a context of its own (`screen`: Playwright's context options, a desktop
// window unless given); `before` runs in it before the page's own scripts (to take a browser
// feature away).
async function OpenPage(query, before, screen = kDesktop) {
  return Load(await harness.browser.newPage(screen), query, before);
}

// A tab of `context` (a browser profile: its storage lives as long as it does), opened as
// OpenPage opens a page; `argument` is handed to `before`.
async function OpenTab(context, query, before, argument) {
  return Load(await context.newPage(), query, before, argument);
}

// The page loaded again, as it was or at `query`, and settled; the keys and presses counted anew.
async function Reload(page, query) {
  if (query === undefined) await page.reload();
  else await page.goto(harness.origin + '/' + query);
  page.typed = 0;
  page.pressed = 0;
  await Settle(page);
}

async function Load(page, query, before, argument) {
  if (before) await page.addInitScript(before, argument);
  page.problems = [];
  page.warnings = [];
  page.on('pageerror', (error) => page.problems.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push('console error: ' + message.text());
    if (message.type() === 'warning') page.warnings.push(message.text());
  });
  await page.goto(harness.origin + '/' + query);
  page.typed = 0;
  page.pressed = 0;
  await Settle(page);
  return page;
}

async function Press(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    page.typed++;
  }
}

// Hands the page's keyboard handler thousands of key events at once, faster than real key
// presses can come (the solver's keys are named as the browser names them: arrows and Enter,
// whose code is their name).
async function TypeAhead(page, keys) {
  await page.evaluate((keys) => {
    for (const key of keys) window.dispatchEvent(new KeyboardEvent('keydown', {key: key, code: key}));
  }, keys);
  page.typed += keys.length;
}

// Waits until the program has read every key typed and every press made, and waits for the next.
async function Settle(page) {
  await page.waitForFunction(([typed, pressed]) => window.pellarune && pellarune.state.keysDown === typed &&
                                                   pellarune.state.presses === pressed && pellarune.state.waitingForKey,
                             [page.typed, page.pressed], {timeout: kSettleMs, polling: 10});
}

// Where the canvas lies on the page: its box, and whether it is turned a quarter clockwise (the
// frame's top along the box's right edge, its left edge along the box's top).
function CanvasPlace() {
  const canvas = document.getElementById('screen');
  const rect = canvas.getBoundingClientRect();
  const transform = getComputedStyle(canvas).transform;
  const turned = transform !== 'none' && new DOMMatrix(transform).b > 0.5;
  return {left: rect.left, top: rect.top, width: rect.width, height: rect.height, turned: turned};
}

// The page's point (CSS pixels) at the middle of frame pixel (x, y), for a canvas at `place`.
function PointIn(place, x, y) {
  if (place.turned) {
    return {x: place.left + place.width - (y + 0.5) * place.width / kFrameHeight,
            y: place.top + (x + 0.5) * place.height / kFrameWidth};
  }
  return {x: place.left + (x + 0.5) * place.width / kFrameWidth, y: place.top + (y + 0.5) * place.height / kFrameHeight};
}

async function PagePoint(page, x, y) { return PointIn(await page.evaluate(CanvasPlace), x, y); }

// The frame pixel in the middle of text cell (column, row).
function CellPixel(column, row) {
  const scanline = (row - 1) * kGlyphHeight + kGlyphHeight / 2;
  return {x: (column - 1) * kGlyphWidth + kGlyphWidth / 2, y: Math.floor(scanline * kFrameHeight / kTextScanlines)};
}

// A tap of the touch screen on frame pixel (x, y), one a program reads.
async function Tap(page, x, y) {
  const point = await PagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
  page.pressed++;
}

// Hands the canvas thousands of taps (pointer events as a finger makes them) at once, where the
// canvas lies now.
async function TapAhead(page, taps) {
  const place = await page.evaluate(CanvasPlace);
  await page.evaluate((points) => {
    const canvas = document.getElementById('screen');
    const kFinger = {pointerId: 2, pointerType: 'touch', isPrimary: true, bubbles: true, cancelable: true};
    for (const point of points) {
      const at = {clientX: point.x, clientY: point.y};
      canvas.dispatchEvent(new PointerEvent('pointerdown', {...kFinger, ...at}));
      canvas.dispatchEvent(new PointerEvent('pointerup', {...kFinger, ...at}));
    }
  }, taps.map((tap) => PointIn(place, tap.x, tap.y)));
  page.pressed += taps.length;
}

async function CanvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    const kChunk = 0x8000;
    for (let i = 0; i < data.length; i += kChunk) text += String.fromCharCode.apply(null, data.subarray(i, i + kChunk));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// The canvas shows the headless machine's frame for the same keys, the cursor on or off.
async function AssertFrame(page, seed, keys, what) {
  await Settle(page);
  const shown = await CanvasPixels(page);
  const frames = ExpectedFrames(seed, keys);
  if (frames.some((frame) => frame.equals(shown))) return;
  let differing = 0;
  for (let i = 0; i < kFrameBytes; i += 4) if (shown.readUInt32LE(i) !== frames[0].readUInt32LE(i)) differing++;
  assert.fail(what + ': the canvas differs from the headless frame in ' + differing + ' pixels');
}

function AssertNoProblems(page) { assert.deepEqual(page.problems, []); }

// ---- The speaker: what the worklet rendered ----------------------------------------------
// Records once the audio graph is there and, after a second of silence, suspended.
async function StartRecording(page) {
  await page.waitForFunction(() => pellarune.audioStatus() === 'ready' && pellarune.audioState() === 'suspended',
                             null, {timeout: kSettleMs});
  await page.evaluate(() => pellarune.recordAudio(true));
}

// Waits until the recording holds a sound and `trailing` silent samples after it; gives the
// sound from its first sample that is not silent, and checks that no block went missing.
async function RecordedSound(page, trailing) {
  const handle = await page.waitForFunction((trailing) => {
    const blocks = pellarune.recordedAudio();
    let start = -1, lastLoud = -1, total = 0;
    for (const block of blocks) {
      for (let i = 0; i < block.samples.length; ++i) {
        if (block.samples[i] === 0) continue;
        if (start < 0) start = total + i;
        lastLoud = total + i;
      }
      total += block.samples.length;
    }
    if (start < 0 || total - lastLoud - 1 < trailing) return null;
    const samples = [];
    for (const block of blocks) for (const sample of block.samples) samples.push(sample);
    const gaps = blocks.filter((block, i) => i > 0 && block.frame !== blocks[i - 1].frame + blocks[i - 1].samples.length);
    return {sound: samples.slice(start, lastLoud + 1 + trailing), gaps: gaps.length};
  }, trailing, {timeout: kSettleMs, polling: 50});
  const recorded = await handle.jsonValue();
  assert.equal(recorded.gaps, 0, 'the worklet rendered every block');
  return recorded.sound;
}

// The first Mini game from kWinnableFrom on that the solver wins: its seed and winning keys.
function WinnableMiniGame() {
  const solved = Words(Expect('win', kWinnableFrom));
  return {seed: Number(solved[0]), winning: solved.slice(1)};
}

// Types the winning keys but the last ahead, then the last one: the melody that it sets off
// sounds sample for sample as the headless machine's after `before` and the winning keys.
async function AssertWinningMelody(page, seed, before, winning) {
  await TypeAhead(page, winning.slice(0, -1));
  await Settle(page);
  await StartRecording(page);
  await Press(page, winning.slice(-1));
  const melody = ExpectedTones(seed, [...before, ...winning.slice(0, -1)], winning.slice(-1));
  assert.equal(melody.tones.length, 5, 'the melody has five notes');
  await AssertSoundOf(page, await RecordedSound(page, kSampleRate / 10), melody.samples, 'the melody');
}

// How the recorded sound differs from the expected samples followed by silence; empty when not.
function SoundDifference(recorded, expected) {
  const sound = recorded.slice(0, expected.length);
  let first = -1;
  for (let i = 0; i < expected.length && first < 0; ++i) if (sound[i] !== expected[i]) first = i;
  if (first >= 0) return 'the samples differ from sample ' + first + ' on';
  const loudAfter = recorded.slice(expected.length).findLastIndex((sample) => sample !== 0) + 1;
  return loudAfter > 0 ? 'silence after it (' + loudAfter + ' samples are not)' : '';
}

// A page held up past a timed wait's end while a tone sounds lengthens the tone, as a slow PC
// did; a sound heard on such a page is heard again, a few times at most.
const kHeldUpMs = 1;
const kBeepHearings = 3;

// A sound that differs from what was expected on a page that was held up while it sounded.
class HeldUp extends Error {
  constructor(message, page) {
    super(message);
    this.page = page;
  }
}

// `page`'s recorded sound is `expected` followed by silence; when it is not on a page that was
// held up, throws HeldUp, for PlayedAgainWhenHeldUp to play the whole again.
async function AssertSoundOf(page, recorded, expected, what) {
  const heldUpMs = await page.evaluate(() => pellarune.state.heldUpMs);
  const difference = SoundDifference(recorded, expected);
  if (!difference) return;
  const message = what + ': ' + difference + (heldUpMs ? ' (the page was held up ' + heldUpMs.toFixed(1) + ' ms)' : '');
  if (heldUpMs >= kHeldUpMs) throw new HeldUp(message, page);
  assert.fail(message);
}

// Runs `play` (which opens its own page), again when a sound it checks was heard on a page held
// up (its page closed first), a few times at most; the last time a difference fails.
async function PlayedAgainWhenHeldUp(play) {
  for (let playing = 1; ; ++playing) {
    try {
      return await play();
    } catch (error) {
      if (!(error instanceof HeldUp)) throw error;
      await error.page.close();
      if (playing >= kBeepHearings) assert.fail(error.message);
    }
  }
}

// `key`, refused after `before`, beeps 25 ms at 440 Hz, the synthesiser's very samples; gives the
// keys typed, `before` and the key once for each hearing.
async function AssertRefusalBeep(page, seed, before, key, what) {
  const keys = [...before];
  for (let hearing = 1; ; ++hearing) {
    await Settle(page);
    await StartRecording(page);
    await Press(page, [key]);
    const beep = ExpectedTones(seed, keys, [key]);
    assert.deepEqual(beep.tones, ['440 25'], what + ': one beep');
    const recorded = await RecordedSound(page, kSampleRate / 10);
    const heldUpMs = await page.evaluate(() => pellarune.state.heldUpMs);
    await page.evaluate(() => pellarune.recordAudio(false));
    keys.push(key);
    const difference = SoundDifference(recorded, beep.samples);
    if (difference && heldUpMs >= kHeldUpMs && hearing < kBeepHearings) continue;
    assert.equal(difference, '', what + ': ' + difference + (heldUpMs ? ' (the page was held up ' + heldUpMs.toFixed(1) + ' ms)' : ''));
    return keys;
  }
}

module.exports = {
  harness, Start, Stop, Expect, ExpectedFrames, ExpectedTones, Words, Taps, OpenPage, OpenTab, Reload, Press, TypeAhead, Settle,
  PagePoint, PointIn, CanvasPlace, CellPixel, Tap, TapAhead, CanvasPixels, AssertFrame, AssertNoProblems, StartRecording, RecordedSound,
  AssertSoundOf, PlayedAgainWhenHeldUp, AssertRefusalBeep, WinnableMiniGame, AssertWinningMelody, kSampleRate, kSettleMs, kWinnableFrom, kFrameWidth, kFrameHeight,
};
