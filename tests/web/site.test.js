// The web page in a real headless Chromium, served from 127.0.0.1: what it shows and sounds
// equals what the headless machine works out for the same seed and keys (pellarune_web_expect).
//
// Run by `make web-test`, which passes PELLARUNE_SITE (the built site) and PELLARUNE_EXPECT
// (the native pellarune_web_expect).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const kSite = process.env.PELLARUNE_SITE;
const kExpect = process.env.PELLARUNE_EXPECT;
const kFrameBytes = 640 * 480 * 4;
const kSampleRate = 48000;
const kSettleMs = 60000;  // a deadline only: every wait below ends on a condition
const kSeed = 5;
const kWinnableFrom = 11;

// ---- The site on a free port of 127.0.0.1 -------------------------------------------------
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
let server;
let origin;
let browser;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pellarune-web-'));

before(async () => {
  assert.ok(kSite && fs.existsSync(path.join(kSite, 'index.html')), 'PELLARUNE_SITE names the built site');
  assert.ok(kExpect && fs.existsSync(kExpect), 'PELLARUNE_EXPECT names pellarune_web_expect');
  server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(kSite, path.normalize(name));
    if (!file.startsWith(kSite) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = 'http://127.0.0.1:' + server.address().port;
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({executablePath, args});
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(scratch, {recursive: true, force: true});
});

// ---- The headless machine's answers --------------------------------------------------------
function Expect(...args) { return execFileSync(kExpect, args.map(String), {encoding: 'utf8'}); }

function ExpectedFrames(seed, keys) {
  const file = path.join(scratch, 'frames.rgba');
  Expect('frames', seed, file, ...keys);
  const bytes = fs.readFileSync(file);
  return [bytes.subarray(0, kFrameBytes), bytes.subarray(kFrameBytes)];
}

function ExpectedTones(seed, before, keys) {
  const file = path.join(scratch, 'tones.s16');
  const lines = Expect('tones', seed, file, ...before, '--', ...keys).trim().split('\n');
  const bytes = fs.readFileSync(file);
  return {tones: lines, samples: new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2)};
}

function Words(text) { return text.trim().split(/\s+/).filter((word) => word.length > 0); }

// ---- The page ------------------------------------------------------------------------------
// Opens the page; `before` runs in it before the page's own scripts (to take a browser
// feature away).
async function OpenPage(query, before, screen = {width: 1000, height: 800, deviceScaleFactor: 1}) {
  const page = await browser.newPage({viewport: {width: screen.width, height: screen.height},
                                      deviceScaleFactor: screen.deviceScaleFactor});
  if (before) await page.addInitScript(before);
  page.problems = [];
  page.warnings = [];
  page.on('pageerror', (error) => page.problems.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push('console error: ' + message.text());
    if (message.type() === 'warning') page.warnings.push(message.text());
  });
  await page.goto(origin + '/' + query);
  page.typed = 0;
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

// Waits until the program has read every key typed and waits for the next.
async function Settle(page) {
  await page.waitForFunction((typed) => window.pellarune && pellarune.state.keysDown === typed &&
                                        pellarune.state.waitingForKey, page.typed, {timeout: kSettleMs, polling: 10});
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

// A refused key in the Mini game: one 25 ms beep at 440 Hz, the synthesiser's very samples,
// though the audio graph was suspended when the key came.
async function AssertRefusalBeep(page, seed) {
  await Press(page, ['F2', 'ArrowLeft']);
  await Settle(page);
  await StartRecording(page);
  await Press(page, ['ArrowLeft']);
  const beep = ExpectedTones(seed, ['F2', 'ArrowLeft'], ['ArrowLeft']);
  assert.deepEqual(beep.tones, ['440 25']);
  AssertSamples(await RecordedSound(page, kSampleRate / 10), beep.samples, 'the refusal beep');
  await page.evaluate(() => pellarune.recordAudio(false));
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

function AssertSamples(recorded, expected, what) {
  const sound = recorded.slice(0, expected.length);
  let first = -1;
  for (let i = 0; i < expected.length && first < 0; ++i) if (sound[i] !== expected[i]) first = i;
  assert.equal(first, -1, what + ': the samples differ from sample ' + first + ' on');
  const loudAfter = recorded.slice(expected.length).findLastIndex((sample) => sample !== 0) + 1;
  assert.equal(loudAfter, 0, what + ': silence after it');
}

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

test('a refused key beeps and a won game plays the melody, sample for sample', async () => {
  const solved = Words(Expect('win', kWinnableFrom));
  const seed = Number(solved[0]);
  const winning = solved.slice(1);
  const page = await OpenPage('?seed=' + seed);
  await AssertRefusalBeep(page, seed);

  const before = ['F2', 'ArrowLeft', 'ArrowLeft', 'ArrowRight', ...winning.slice(0, -1)];
  await Press(page, ['ArrowRight']);
  await TypeAhead(page, winning.slice(0, -1));
  await Settle(page);
  await page.evaluate(() => pellarune.recordAudio(true));
  await Press(page, winning.slice(-1));
  const melody = ExpectedTones(seed, before, winning.slice(-1));
  assert.equal(melody.tones.length, 5, 'the melody has five notes');
  AssertSamples(await RecordedSound(page, kSampleRate / 10), melody.samples, 'the melody');

  await Press(page, ['Enter', 'Enter']);
  await AssertFrame(page, seed, [...before, ...winning.slice(-1), 'Enter', 'Enter'], 'the menu after the win');
  AssertNoProblems(page);
  await page.close();
});

test('without audio worklets a ScriptProcessor plays the same beep; without Web Audio the game is silent', async () => {
  const fallback = await OpenPage('?seed=' + kSeed, () => { delete window.AudioWorkletNode; });
  await AssertRefusalBeep(fallback, kSeed);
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
  assert.match(await page.textContent('#line'), /has ended.*[Rr]eload/);
  const shown = await CanvasPixels(page);
  assert.ok(ExpectedFrames(kSeed, keys).some((frame) => frame.equals(shown)), 'the last text screen stays');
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

test('unknown address parameters are ignored, a bad seed with one line; a high-density display', async () => {
  // 1001 CSS pixels at 2.5 device pixels each: filling the width would be 2502.5 of them.
  const page = await OpenPage('?seed=12x&colour=red&mute=1', null, {width: 1001, height: 2000, deviceScaleFactor: 2.5});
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
