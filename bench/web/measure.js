// The browser version measured: the site's size, page load to the first menu frame, key press
// and tap to the frame that shows it, the processor time of the browser's processes while the
// menu waits, and how soon the demo starts typing after a game is chosen. Prints rows of the
// performance table (docs/performance.md). Run by `make web-bench`,
// which passes PELLARUNE_SITE and PELLARUNE_EXPECT as for the browser test.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const kSite = process.env.PELLARUNE_SITE;
const kExpect = process.env.PELLARUNE_EXPECT;
const kFloorPage = path.join(__dirname, 'floor.html');  // the floor beside the game
const kRounds = 3;  // the game and the floor measured alternately, medians of the rounds
const kLoads = 10;
const kTips = 100;
const kKeyGapMs = 20;
const kIdleMs = 10000;
const kSettleMs = 1500;  // after the audio graph is suspended (a second of silence), before idling
const kSeed = 5;
const kDemoGames = 5;  // of each size, one run of the demo
const kTicksPerSecond = 100;  // /proc/<pid>/stat counts in clock ticks
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json'};
const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

function Row(figure, value, target, how) {
  console.log('| ' + figure + ' | ' + value + ' | ' + target + ' | `' + how + '` |');
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function Percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
}

// Installed in the page before it runs: the page tells it of every frame, key, wait for a key
// and timed wait, and it keeps the figures measured here.
function InstallProbe() {
  const kMostKeysTimed = 10000;
  let keyDownMs = -1;
  let waitedSinceFrame = true;
  window.pellaruneProbe = {
    framesShown: 0,
    lastFrameMs: -1,
    menuShownMs: -1,   // the frame shown when the program first asked for a key
    keyToFrameMs: [],  // for each key or tap read: from its event to the last frame shown before the next read
    longestDrawGapMs: 0,  // between two frames with no wait between them: while the program draws
    markMs: -1,        // when the game that is timed was chosen
    demoStartMs: -1,   // from then to the first timed wait: the demo's first key, paced
    demoShownMs: -1,   // from then to the program going on once the dealt board is on the screen
    markDemo(now) {
      this.markMs = now;
      this.demoStartMs = -1;
      this.demoShownMs = -1;
    },
    shown() {
      if (this.markMs >= 0 && this.demoShownMs < 0) this.demoShownMs = performance.now() - this.markMs;
    },
    keyRects: [],      // for each key pressed, the rectangles put on the canvas for it (for the floor)
    blinkRect: null,   // the rectangle of the menu's first blink once it was shown
    frame(now, rects) {
      if (!waitedSinceFrame) this.longestDrawGapMs = Math.max(this.longestDrawGapMs, now - this.lastFrameMs);
      waitedSinceFrame = false;
      this.framesShown++;
      this.lastFrameMs = now;
      if (rects && this.keyRects.length) this.keyRects[this.keyRects.length - 1].push(...rects);
      if (rects && this.menuShownMs >= 0 && !this.blinkRect && rects.length === 1) this.blinkRect = rects[0];
    },
    deliveryMs: [],    // for each tap: from its event's time stamp to the page's handling of it
    keyDown(timeStamp) {
      keyDownMs = timeStamp;
      if (this.keyRects.length < kMostKeysTimed) this.keyRects.push([]);
    },
    pressDown(timeStamp) {
      keyDownMs = timeStamp;
      if (this.deliveryMs.length < kMostKeysTimed) this.deliveryMs.push(performance.now() - timeStamp);
    },
    waitingForKey() {
      if (this.menuShownMs < 0) this.menuShownMs = this.lastFrameMs;
      waitedSinceFrame = true;
      if (keyDownMs >= 0 && this.lastFrameMs >= keyDownMs && this.keyToFrameMs.length < kMostKeysTimed) {
        this.keyToFrameMs.push(this.lastFrameMs - keyDownMs);
      }
      keyDownMs = -1;
    },
    waiting() {
      waitedSinceFrame = true;
      if (this.markMs >= 0 && this.demoStartMs < 0) this.demoStartMs = performance.now() - this.markMs;
    },
  };
}

function SiteSize() {
  let raw = 0, packed = 0;
  for (const entry of fs.readdirSync(kSite, {recursive: true, withFileTypes: true})) {
    if (!entry.isFile()) continue;
    const bytes = fs.readFileSync(path.join(entry.path, entry.name));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, packed};
}

// `isolated`: the pages' clock counts in microseconds (the browser coarsens it to a tenth of a
// millisecond for other pages, as coarse as the figures below a millisecond measured here); the
// page loads as it does on any server otherwise.
function Serve(isolated) {
  const kIsolation = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/\/$/, '/index.html');
    const file = name === '/floor.html' ? kFloorPage : path.join(kSite, path.normalize(name));
    if ((file !== kFloorPage && !file.startsWith(kSite)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) return response.writeHead(404).end();
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             ...(isolated ? kIsolation : {})});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The browser's processes by kind, found under the browser's own process.
function Processes(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) { /* gone meanwhile */ }
  }
  const kinds = {renderer: [], audio: [], gpu: [], other: []};
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    let command = '';
    try { command = fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8'); } catch (error) { continue; }
    if (command.includes('--type=renderer')) kinds.renderer.push(pid);
    else if (command.includes('audio.mojom.AudioService')) kinds.audio.push(pid);
    else if (command.includes('--type=gpu-process')) kinds.gpu.push(pid);
    else kinds.other.push(pid);
    stack.push(...(children.get(pid) || []));
  }
  return kinds;
}

function CpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch (error) { /* gone meanwhile */ }
  }
  return ticks;
}

// Per cent of one core that the renderer, the GPU process and the audio service use over the
// menu's wait.
async function IdleCpu(rootPid) {
  const kinds = Processes(rootPid);
  const before = {};
  for (const kind of Object.keys(kinds)) before[kind] = CpuTicks(kinds[kind]);
  const began = Date.now();
  await new Promise((resolve) => setTimeout(resolve, kIdleMs));
  const seconds = (Date.now() - began) / 1000;
  const percent = {};
  for (const kind of Object.keys(kinds)) percent[kind] = (CpuTicks(kinds[kind]) - before[kind]) / kTicksPerSecond / seconds * 100;
  // The page's drawing costs in both: the renderer puts it on the canvas, the GPU process shows it.
  percent.shown = percent.renderer + percent.gpu;
  return percent;
}
function ShownCpu(percent) {
  const shown = (value) => value.toFixed(2) + ' %';
  return shown(percent.shown) + ' (' + shown(percent.renderer) + ' / ' + shown(percent.gpu) + ') / ' + shown(percent.audio);
}

// "game / floor unit (ratio×)".
function BesideFloor(game, floor, decimals, unit) {
  return game.toFixed(decimals) + ' / ' + floor.toFixed(decimals) + ' ' + unit + ' (' + (game / floor).toFixed(2) + '×)';
}

// Presses `keys` `kKeyGapMs` apart into `page` waiting for them, until the probe has timed
// `count` keys: each key's time to its frame, the rectangles put for each key, and the
// processor time of the renderer and the GPU process per key, the idle rate `idle` apart.
async function TimedKeys(page, rootPid, keys, count, idle) {
  await page.evaluate(() => { pellaruneProbe.keyToFrameMs = []; pellaruneProbe.keyRects = []; });
  const kinds = Processes(rootPid);
  const shownPids = [...kinds.renderer, ...kinds.gpu];
  const ticks = CpuTicks(shownPids);
  const began = Date.now();
  for (const key of keys) {
    await page.keyboard.press(key);
    await new Promise((resolve) => setTimeout(resolve, kKeyGapMs));
  }
  await page.waitForFunction((wanted) => pellaruneProbe.keyToFrameMs.length >= wanted, count, {timeout: 60000});
  const seconds = (Date.now() - began) / 1000;
  const cpuSeconds = (CpuTicks(shownPids) - ticks) / kTicksPerSecond - idle.shown / 100 * seconds;
  return {latencies: await page.evaluate(() => pellaruneProbe.keyToFrameMs),
          rects: await page.evaluate(() => pellaruneProbe.keyRects), cpuPerKeyMs: cpuSeconds / keys.length * 1000};
}

// One round of the game: the menu's idle, then a Mini game's tips. `options`: more of the
// address's options (the page as players get it without).
async function GameRound(browser, rootPid, origin, tips, options = '') {
  const page = await browser.newPage();
  await page.addInitScript(InstallProbe);
  await page.goto(origin + '/?seed=' + kSeed + options);
  await page.waitForFunction(() => window.pellarune && pellarune.state.waitingForKey);
  await new Promise((resolve) => setTimeout(resolve, kSettleMs));
  const idle = await IdleCpu(rootPid);
  const blink = await page.evaluate(() => pellaruneProbe.blinkRect);
  const size = await page.evaluate(() => {
    const rect = document.getElementById('screen').getBoundingClientRect();
    return {width: Math.round(rect.width), height: Math.round(rect.height)};
  });
  await page.keyboard.press('F2');
  await page.waitForFunction(() => pellarune.state.waitingForKey, null, {timeout: 60000});
  const keys = await TimedKeys(page, rootPid, tips, tips.length, idle);
  await page.close();
  return {idle, blink, size, ...keys};
}

// One round of the floor: the same idle, the same keys, the same rectangles.
async function FloorRound(browser, rootPid, origin, game, tips) {
  const page = await browser.newPage();
  await page.addInitScript(InstallProbe);
  await page.goto(origin + '/floor.html?w=' + game.size.width + '&h=' + game.size.height + '&blink=' + game.blink.join(','));
  await page.evaluate((rects) => { window.floorRects = rects; }, game.rects);
  await new Promise((resolve) => setTimeout(resolve, kSettleMs));
  const idle = await IdleCpu(rootPid);
  const keys = await TimedKeys(page, rootPid, tips, game.rects.filter((rects) => rects.length).length, idle);
  await page.close();
  return {idle, ...keys};
}

// Navigation start to the first frame put on the canvas (the game's menu, the floor's canvas),
// and for the game where the time went: the program's wasm received, the program compiled and
// its runtime ready to run.
async function Load(browser, address) {
  const loading = await browser.newPage();
  await loading.addInitScript(InstallProbe);
  await loading.goto(address);
  await loading.waitForFunction(() => window.pellaruneProbe.menuShownMs >= 0);
  const load = await loading.evaluate(() => {
    const wasm = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('.wasm'));
    return {ms: pellaruneProbe.menuShownMs, wasmMs: wasm ? wasm.responseEnd : -1,
            readyMs: pellaruneProbe.programReady === undefined ? -1 : pellaruneProbe.programReady};
  });
  await loading.close();
  return load;
}

// The processor, its threads and the load average: which machine, how busy.
function Machine() {
  const os = require('node:os');
  const load = () => os.loadavg().map((value) => value.toFixed(2)).join(' ');
  return os.cpus()[0].model + ', ' + os.cpus().length + ' threads; load average ' + load();
}

(async () => {
  console.log('Measured on ' + Machine() + ' at the start\n');
  const size = SiteSize();
  Row('web: the site (index.html, pellarune.js and .wasm, speaker.js, synth.wasm, the manifest, its four icons, ' +
      'the service worker), raw / gzip -9',
      (size.raw / 1024).toFixed(1) + ' kB / ' + (size.packed / 1024).toFixed(1) + ' kB', '< 300 kB gzipped',
      'make web-bench');

  // The keys, taps and idle on isolated pages (the game's and the floor's alike); the loads and
  // the demo as served anywhere.
  const server = await Serve(true);
  const origin = 'http://127.0.0.1:' + server.address().port;
  const plainServer = await Serve(false);
  const plainOrigin = 'http://127.0.0.1:' + plainServer.address().port;
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const launched = await chromium.launchServer({executablePath, args});
  const browser = await chromium.connect(launched.wsEndpoint());

  const rootPid = launched.process().pid;
  const tips = execFileSync(kExpect, ['tips', kSeed, kTips], {encoding: 'utf8'}).trim().split(/\s+/);
  // The game and the floor, one after the other, each round.
  // And the game under ?original=1 (no comforts: no status line, no counters), which pays only
  // what the exact game pays.
  const games = [], floors = [], originals = [];
  for (let round = 0; round < kRounds; ++round) {
    games.push(await GameRound(browser, rootPid, origin, tips));
    if (!games[0].blink) throw new Error('the menu\'s cursor did not blink');
    floors.push(await FloorRound(browser, rootPid, origin, games[0], tips));
    originals.push(await GameRound(browser, rootPid, origin, tips, '&original=1'));
  }
  const rounds = ', medians of ' + kRounds + ' alternating runs';
  const medianOf = (list, figure) => Median(list.map(figure));
  Row('web: CPU while the menu waits 10 s, before any key (no audio graph): renderer + GPU process, beside the floor (a ' +
      'page of one canvas blinking the cursor\'s ' + games[0].blink.join(',') + ')' + rounds + '; in brackets the ' +
      'first run\'s (renderer / GPU process) / audio service',
      BesideFloor(medianOf(games, (g) => g.idle.shown), medianOf(floors, (f) => f.idle.shown), 2, '% of one core') +
      ' (' + ShownCpu(games[0].idle) + ')', '<= 1.1× the floor', 'make web-bench');
  Row('web: keydown to the canvas frame that shows it, median / 99th percentile over ' + games[0].latencies.length +
      ' keys of ' + kTips + ' Mini tips, ' + kKeyGapMs + ' ms apart (--seed ' + kSeed + '), beside the floor putting ' +
      'the same rectangles for the same keys' + rounds,
      BesideFloor(medianOf(games, (g) => Median(g.latencies)), medianOf(floors, (f) => Median(f.latencies)), 2, 'ms') +
      ' / ' + BesideFloor(medianOf(games, (g) => Percentile(g.latencies, 0.99)),
                          medianOf(floors, (f) => Percentile(f.latencies, 0.99)), 2, 'ms'),
      '<= 1.2× the floor', 'make web-bench');
  Row('web: processor time of the renderer and the GPU process per key over the same keys, beyond idle, beside the ' +
      'floor' + rounds,
      BesideFloor(medianOf(games, (g) => g.cpuPerKeyMs), medianOf(floors, (f) => f.cpuPerKeyMs), 2, 'ms'),
      '<= 1.1× the floor', 'make web-bench');
  Row('web: the same keys under ?original=1 (no status line, no counters), beside the same floor: keydown to the ' +
      'canvas frame, median / 99th percentile; processor time of the renderer and the GPU process per key' + rounds,
      BesideFloor(medianOf(originals, (g) => Median(g.latencies)), medianOf(floors, (f) => Median(f.latencies)), 2, 'ms') +
      ' / ' + BesideFloor(medianOf(originals, (g) => Percentile(g.latencies, 0.99)),
                          medianOf(floors, (f) => Percentile(f.latencies, 0.99)), 2, 'ms') + '; ' +
      BesideFloor(medianOf(originals, (g) => g.cpuPerKeyMs), medianOf(floors, (f) => f.cpuPerKeyMs), 2, 'ms'),
      '', 'make web-bench');

  const page = await browser.newPage();
  await page.addInitScript(InstallProbe);
  await page.goto(origin + '/?seed=' + kSeed);
  await page.waitForFunction(() => window.pellarune && pellarune.state.waitingForKey);

  // Counted from the key on: the cursor's blinks in the menu are frames too.
  await page.evaluate(() => { pellaruneProbe.framesShown = 0; pellaruneProbe.longestDrawGapMs = 0; });
  await page.keyboard.press('F5');
  await page.waitForFunction(() => pellarune.state.waitingForKey, null, {timeout: 60000});
  const building = await page.evaluate(() => ({gap: pellaruneProbe.longestDrawGapMs, frames: pellaruneProbe.framesShown}));
  Row('web: a Maxi DoubleSided board drawn: frames put on the canvas meanwhile, longest stretch of drawing between two',
      building.frames + ' frames, ' + building.gap.toFixed(1) + ' ms', '< 16 ms (plus one stroke)', 'make web-bench');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => pellarune.state.waitingForKey, null, {timeout: 60000});

  // A game with a few tips (the audio graph made at the first key), then the menu's idle once
  // the graph is suspended.
  await page.keyboard.press('F2');
  await page.waitForFunction(() => pellarune.state.waitingForKey, null, {timeout: 60000});
  for (const key of tips.slice(0, 2)) await page.keyboard.press(key);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => pellarune.state.waitingForKey && pellarune.audioState() === 'suspended',
                             null, {timeout: 60000});
  await new Promise((resolve) => setTimeout(resolve, kSettleMs));
  const idleAudio = await IdleCpu(rootPid);
  Row('web: CPU while the menu waits 10 s after a game (audio graph suspended): renderer + GPU process, beside the ' +
      'floor\'s median above; in brackets (renderer / GPU process) / audio service',
      BesideFloor(idleAudio.shown, medianOf(floors, (f) => f.idle.shown), 2, '% of one core') + ' (' +
      ShownCpu(idleAudio) + ')', '<= 1.1× the floor', 'make web-bench');

  await page.close();
  // The same tips as taps on a phone: a tap on the stone stands for its arrow and Return.
  const phone = await browser.newPage(kPhone);
  await phone.addInitScript(InstallProbe);
  await phone.goto(origin + '/?seed=' + kSeed);
  await phone.waitForFunction(() => window.pellarune && pellarune.state.waitingForKey);
  // Where the canvas lies: in a game the page shows the board alone, turned a quarter clockwise
  // on a phone held upright (the frame's top along the canvas box's right edge).
  const Place = () => phone.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    const transform = getComputedStyle(canvas).transform;
    const turned = transform !== 'none' && new DOMMatrix(transform).b > 0.5;
    return {left: rect.left, top: rect.top, right: rect.right, scale: (turned ? rect.height : rect.width) / 640, turned};
  });
  let box = await Place();
  const tapAt = (x, y) => phone.touchscreen.tap(box.turned ? box.right - (y + 0.5) * box.scale : box.left + (x + 0.5) * box.scale,
                                                box.turned ? box.top + (x + 0.5) * box.scale : box.top + (y + 0.5) * box.scale);
  const kMiniLine = {x: 500, y: 201};  // "minipellarune", text row 11
  await tapAt(kMiniLine.x, kMiniLine.y);
  // The first tap starts the audio graph, which holds the page up for a moment: not while timed.
  await phone.waitForFunction(() => pellarune.state.waitingForKey && pellarune.state.presses === 1 &&
                                    pellarune.audioStatus() === 'ready', null, {timeout: 60000});
  box = await Place();
  await phone.evaluate(() => { pellaruneProbe.keyToFrameMs = []; pellaruneProbe.deliveryMs = []; });
  const taps = execFileSync(kExpect, ['taps', kSeed, kTips], {encoding: 'utf8'}).trim().split('\n');
  for (const tap of taps) {
    const [x, y] = tap.split(' ').map(Number);
    await tapAt(x, y);
    await new Promise((resolve) => setTimeout(resolve, kKeyGapMs));
  }
  await phone.waitForFunction((count) => pellaruneProbe.keyToFrameMs.length >= count, taps.length, {timeout: 60000});
  const tapLatencies = await phone.evaluate(() => pellaruneProbe.keyToFrameMs);
  const deliveries = await phone.evaluate(() => pellaruneProbe.deliveryMs);
  Row('web: a tap to the canvas frame that shows it, median / 99th percentile over ' + tapLatencies.length +
      ' taps of ' + kTips + ' Mini tips, ' + kKeyGapMs + ' ms apart, on a phone of 390 x 844 at 3 (--seed ' + kSeed +
      '); in brackets the browser\'s part, from the touch\'s time stamp to the page\'s handler',
      Median(tapLatencies).toFixed(2) + ' ms / ' + Percentile(tapLatencies, 0.99).toFixed(2) + ' ms (' +
      Median(deliveries).toFixed(2) + ' ms / ' + Percentile(deliveries, 0.99).toFixed(2) + ' ms)', '< 16 ms',
      'make web-bench');
  await phone.close();

  const gameLoads = [], floorLoads = [];
  for (let i = 0; i < kLoads; ++i) {
    gameLoads.push(await Load(browser, plainOrigin + '/?seed=' + kSeed));
    floorLoads.push((await Load(browser, plainOrigin + '/floor.html')).ms);
  }
  const loads = gameLoads.map((load) => load.ms);
  Row('web: page load (navigation start) to the first menu frame on the canvas, median / max of ' + kLoads +
      ', beside the floor (a page of one canvas) loaded alternately',
      BesideFloor(Median(loads), Median(floorLoads), 1, 'ms') + ' / ' +
      BesideFloor(Math.max(...loads), Math.max(...floorLoads), 1, 'ms'), '< 300 ms, <= 2× the floor', 'make web-bench');
  Row('web: where the page\'s load goes, medians of the same ' + kLoads + ' loads: the wasm received / the program ' +
      'compiled and ready to run / its first menu frame, from the navigation\'s start',
      Median(gameLoads.map((load) => load.wasmMs)).toFixed(1) + ' / ' +
      Median(gameLoads.map((load) => load.readyMs)).toFixed(1) + ' / ' + Median(loads).toFixed(1) + ' ms', '',
      'make web-bench');

  // The demo: each game of a run is chosen, and given up as soon as the computer starts typing.
  const demo = await browser.newPage();
  await demo.addInitScript(InstallProbe);
  await demo.goto(plainOrigin + '/?demo=1&seed=' + kSeed);
  await demo.waitForFunction(() => window.pellarune && pellarune.state.waitingForKey);
  const shownMs = [];
  for (const [key, name] of [['F2', 'Mini'], ['F3', 'Maxi'], ['F4', 'Mini DoubleSided'], ['F5', 'Maxi DoubleSided']]) {
    const starts = [], shown = [];
    for (let game = 0; game < kDemoGames; ++game) {
      await demo.evaluate(() => pellaruneProbe.markDemo(performance.now()));
      await demo.keyboard.press(key);
      await demo.waitForFunction(() => pellaruneProbe.demoStartMs >= 0, null, {timeout: 60000});
      starts.push(await demo.evaluate(() => pellaruneProbe.demoStartMs));
      shown.push(await demo.evaluate(() => pellaruneProbe.demoShownMs));
      await demo.keyboard.press('Escape');
      await demo.waitForFunction(() => pellarune.state.waitingForKey, null, {timeout: 60000});
    }
    Row('web: ' + name + ' game chosen with --demo (' + key + ') to the demo\'s first key, median / max of ' +
        kDemoGames + ' games (--seed ' + kSeed + ')',
        Median(starts).toFixed(0) + ' ms / ' + Math.max(...starts).toFixed(0) + ' ms', '< 1 s', 'make web-bench');
    if (shown.some((ms) => ms < 0)) throw new Error('measure: the demo\'s ' + name + ' game went on without showing its board');
    shownMs.push(Median(shown));
  }
  Row('web: of the demo\'s start, the F key to the program going on once the dealt board is on the screen, medians of ' +
      'the same games, Mini / Maxi / Mini DoubleSided / Maxi DoubleSided',
      shownMs.map((ms) => ms.toFixed(1)).join(' / ') + ' ms', '', 'make web-bench');
  await demo.close();

  await browser.close();
  await launched.close();
  server.close();
  plainServer.close();
  console.log('\nLoad average at the end: ' + Machine().split('load average ')[1]);
})().catch((error) => {
  console.error('web bench: ' + error.message);
  process.exit(1);
});
