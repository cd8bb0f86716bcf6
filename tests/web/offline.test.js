// The page as an app: installable, and once loaded it plays with no network at all, sound and
// address options included; a new build served replaces the one kept.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {
  harness, Start, Stop, Reload, Press, AssertFrame, AssertNoProblems, AssertRefusalBeep, OpenPage, WinnableMiniGame,
  AssertWinningMelody, PlayedAgainWhenHeldUp, kSettleMs,
} = require('./harness.js');

const kPollMs = 50;

before(Start);
after(Stop);

// Waits for `check` to be true of the page, across the page loading itself again.
async function Eventually(page, check, what) {
  const deadline = Date.now() + kSettleMs;
  for (;;) {
    try {
      if (await page.evaluate(check)) return;
    } catch (error) { /* the page is being loaded again */ }
    if (Date.now() > deadline) assert.fail(what);
    await new Promise((resolve) => setTimeout(resolve, kPollMs));
  }
}

// A copy of the site as the next build would make it: a changed page, and a service worker of
// another version.
function NextBuild() {
  const next = path.join(harness.scratch, 'next');
  fs.cpSync(harness.siteRoot, next, {recursive: true});
  const page = path.join(next, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', '<head>\n<meta name="build" content="next">'));
  const worker = path.join(next, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const kVersion = '[^']*';/, "const kVersion = 'next';"));
  return next;
}

test('the site can be installed: a manifest with its icons, and a favicon', async () => {
  const page = await OpenPage('');
  const session = await page.context().newCDPSession(page);
  const manifest = await session.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest parses');
  const app = JSON.parse(manifest.data);
  assert.equal(app.name, 'Pellarune');
  assert.ok(['fullscreen', 'standalone'].includes(app.display));
  assert.ok(app.theme_color && app.background_color && app.short_name);
  // Each icon is served, a PNG of the size it claims (its header's width and height).
  const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const bytes = new DataView(await (await fetch(icon.src)).arrayBuffer());
    return {claimed: icon.sizes, purpose: icon.purpose || 'any', real: bytes.getUint32(16) + 'x' + bytes.getUint32(20)};
  })), app.icons);
  for (const icon of sizes) assert.equal(icon.real, icon.claimed);
  assert.deepEqual(sizes.map((icon) => icon.claimed + ' ' + icon.purpose).sort(),
                   ['192x192 any', '512x512 any', '512x512 maskable']);
  await Eventually(page, () => navigator.serviceWorker.controller !== null, 'the service worker never took over');
  // A test's browser context is like a private window, where nothing is installed.
  const installability = await session.send('Page.getInstallabilityErrors');
  const errors = installability.installabilityErrors.map((error) => error.errorId);
  assert.deepEqual(errors.filter((error) => error !== 'in-incognito'), [], 'Chromium would install it');
  const favicon = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=icon]').href)).status);
  assert.equal(favicon, 200);
  AssertNoProblems(page);
  await page.close();
});

test('loaded once, the page plays offline, with sound and its address options; a new build replaces it', () => PlayedAgainWhenHeldUp(async () => {
  const {seed, winning} = WinnableMiniGame();
  const page = await OpenPage('?seed=' + seed);
  await Eventually(page, () => navigator.serviceWorker.controller !== null, 'the service worker never took over');

  await page.context().setOffline(true);
  await Reload(page);
  await Press(page, ['F2']);
  await AssertWinningMelody(page, seed, ['F2'], winning);
  await Press(page, ['Enter', 'Enter']);
  await AssertFrame(page, seed, ['F2', ...winning, 'Enter', 'Enter'], 'the menu after the win, offline');

  await Reload(page, '?seed=' + seed + '&lang=en');
  await Press(page, ['F1']);
  await AssertFrame(page, seed, ['--lang', 'en', 'F1'], 'the English rules, offline');

  // The next build: the page that a visit finds loads itself again, once the new version is kept.
  await page.context().setOffline(false);
  harness.siteRoot = NextBuild();
  try {
    await page.reload();
    await Eventually(page, () => document.querySelector('meta[name=build]') !== null, 'the new build never showed');
    await Eventually(page, async () => (await caches.keys()).length === 1, 'the old version is still kept');
    await page.context().setOffline(true);
    await Reload(page);
    assert.ok(await page.evaluate(() => document.querySelector('meta[name=build]') !== null), 'offline, the new build');
  } finally {
    harness.siteRoot = process.env.PELLARUNE_SITE;
  }
  AssertNoProblems(page);
  await page.close();
}));

test('the sound comes with the page: a connection lost before the first key leaves the game its sound', async () => {
  // No service worker here: only what the page fetched when it loaded.
  const page = await OpenPage('?seed=5', null, {viewport: {width: 1000, height: 800}, serviceWorkers: 'block', locale: 'de-DE'});
  const failed = [];
  page.on('requestfailed', (request) => failed.push(new URL(request.url()).pathname));
  await page.context().setOffline(true);
  await Press(page, ['F2', 'ArrowLeft']);
  await AssertRefusalBeep(page, 5, ['F2', 'ArrowLeft'], 'ArrowLeft', 'the refusal beep, offline');
  // The browser may fetch the favicon only now, and fail: that is its own, and the one.
  assert.ok(failed.every((file) => file === '/icons/32.png'), 'only the favicon failed: ' + failed.join(' '));
  const lost = page.problems.filter((problem) => problem.includes('ERR_INTERNET_DISCONNECTED'));
  assert.ok(lost.length <= failed.length);
  page.problems = page.problems.filter((problem) => !lost.includes(problem));
  AssertNoProblems(page);
  await page.close();
});
