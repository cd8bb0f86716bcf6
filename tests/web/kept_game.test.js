// The kept game on the page: a game left by a reload or a closed tab comes back as it was, in
// the page's storage under its address; ?new=1 discards it, a second tab keeps nothing, a
// damaged record is set aside with one line, and without storage the game plays as ever.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  harness, Start, Stop, Expect, Words, OpenPage, OpenTab, Press, Settle, AssertFrame, AssertNoProblems, kSettleMs,
} = require('./harness.js');

const kSeed = 5;

before(Start);
after(Stop);

const kKeptKey = 'pellarune / kept-game-seed-' + kSeed;
// The program's own lines on the console (the browser has warnings of its own).
function ProgramLines(page) { return page.warnings.filter((line) => line.startsWith('pellarune:')); }

test('a game left by a reload or a closed tab is resumed as it was; ?new=1 discards it', async () => {
  const context = await harness.browser.newContext({viewport: {width: 1000, height: 800}, locale: 'de-DE'});
  const tips = Words(Expect('tips', kSeed, 12));
  const first = ['F2', ...tips.slice(0, 12)];
  const page = await OpenTab(context, '?seed=' + kSeed);
  await Press(page, first);
  await AssertFrame(page, kSeed, first, 'the game before the reload');
  assert.ok((await page.evaluate((key) => localStorage.getItem(key), kKeptKey)).startsWith('pellarune kept game'));

  await page.reload();
  page.typed = 0;
  page.pressed = 0;
  await AssertFrame(page, kSeed, first, 'the game after the reload');
  await Press(page, tips.slice(12));
  await AssertFrame(page, kSeed, ['F2', ...tips], 'the tips after the reload');
  await page.close();

  const again = await OpenTab(context, '?seed=' + kSeed);
  await AssertFrame(again, kSeed, ['F2', ...tips], 'the game in a tab opened again');
  await again.close();

  const anew = await OpenTab(context, '?seed=' + kSeed + '&new=1');
  await AssertFrame(anew, kSeed, [], 'the menu with ?new=1');
  assert.equal(await anew.evaluate((key) => localStorage.getItem(key), kKeptKey), null, '?new=1 discarded the game');
  for (const tab of [page, again, anew]) AssertNoProblems(tab);
  assert.deepEqual([page, again, anew].flatMap(ProgramLines), []);
  await context.close();
});

test('after a reload Take back is shown while a game given up can be taken back, and not with ?original=1', async () => {
  const context = await harness.browser.newContext({viewport: {width: 1000, height: 800}});
  const keys = ['F2', ...Words(Expect('tips', kSeed, 4))];
  const takeBackShown = (page) => page.isVisible('#take-back');
  const page = await OpenTab(context, '?seed=' + kSeed);
  await AssertFrame(page, kSeed, [], 'the menu');
  assert.ok(!(await takeBackShown(page)), 'Take back with nothing to take back');
  await Press(page, [...keys, 'Escape']);
  await AssertFrame(page, kSeed, [...keys, 'Escape'], 'the menu after the give-up');
  assert.ok(await takeBackShown(page), 'Take back before the reload');

  await page.reload();
  page.typed = 0;
  page.pressed = 0;
  await AssertFrame(page, kSeed, [], 'the menu after the reload');
  assert.ok(await takeBackShown(page), 'no Take back after the reload');
  assert.equal(await page.textContent('#news'), '', 'news of a give-up at the start');
  await page.click('#take-back');
  page.typed++;
  await AssertFrame(page, kSeed, keys, 'the game taken back after the reload');
  assert.ok(!(await takeBackShown(page)), 'Take back in the game taken back');
  await Press(page, ['Escape']);
  await Settle(page);
  await page.close();

  const original = await OpenTab(context, '?seed=' + kSeed + '&original=1');
  await AssertFrame(original, kSeed, ['--original'], 'the menu with ?original=1');
  assert.ok(!(await takeBackShown(original)), 'Take back with ?original=1');
  for (const tab of [page, original]) AssertNoProblems(tab);
  await context.close();
});

test('a game resumed after a reload goes on counting its time played from where it was', async () => {
  const context = await harness.browser.newContext({viewport: {width: 1000, height: 800}});
  const statusOf = (page) => page.evaluate(() => document.getElementById('status').textContent);
  const secondsOf = (status) => {
    const clock = / \u2014 (\d+):(\d\d) \u2014 /.exec(status);
    assert.ok(clock, status);
    return Number(clock[1]) * 60 + Number(clock[2]);
  };
  const page = await OpenTab(context, '?seed=' + kSeed);
  await Press(page, ['F2', ...Words(Expect('tips', kSeed, 3))]);
  await page.waitForFunction(() => / \u2014 0:0[3-9] \u2014 /.test(document.getElementById('status').textContent), null,
                             {timeout: 20000});
  const left = secondsOf(await statusOf(page));
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('resumed at tip 3'), null,
                             {timeout: 20000});
  const resumed = await statusOf(page);
  assert.ok(secondsOf(resumed) >= left, 'the clock started again: ' + resumed);
  AssertNoProblems(page);
  await context.close();
});

test('a second tab neither resumes nor keeps; a damaged game is set aside; without storage the game plays', async () => {
  const context = await harness.browser.newContext({viewport: {width: 1000, height: 800}, locale: 'de-DE'});
  const keys = ['F2', ...Words(Expect('tips', kSeed, 4))];
  const first = await OpenTab(context, '?seed=' + kSeed);
  await Press(first, keys);
  await Settle(first);
  const kept = await first.evaluate((key) => localStorage.getItem(key), kKeptKey);
  const second = await OpenTab(context, '?seed=' + kSeed);
  await AssertFrame(second, kSeed, [], 'the menu in the second tab');
  assert.deepEqual(ProgramLines(second), ['pellarune: games are not kept: another tab of this page keeps its game']);
  await Press(second, ['F2', 'ArrowLeft', 'Enter']);
  await Settle(second);
  assert.equal(await second.evaluate((key) => localStorage.getItem(key), kKeptKey), kept, 'the second tab changed it');
  await second.close();
  await first.close();

  // The record damaged: one line, and it is kept aside as it was.
  const damaged = await OpenTab(context, '?seed=' + kSeed, (key) => {
    if (!sessionStorage.getItem('damaged')) localStorage.setItem(key, 'pellarune kept game, record 9\n');
    sessionStorage.setItem('damaged', '1');
  }, kKeptKey);
  await AssertFrame(damaged, kSeed, [], 'the menu after a damaged game');
  assert.deepEqual(ProgramLines(damaged), ['pellarune: not resuming the kept game, which was kept by a newer Pellarune ' +
                                      '(record 9; this one reads record 2); it is set aside as ' + kKeptKey + ' set aside 1']);
  assert.equal(await damaged.evaluate((key) => localStorage.getItem(key + ' set aside 1'), kKeptKey),
               'pellarune kept game, record 9\n');
  AssertNoProblems(damaged);
  await damaged.close();
  await context.close();

  const none = await OpenPage('?seed=' + kSeed, () => {
    Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('denied', 'SecurityError'); }});
  });
  await Press(none, keys);
  await AssertFrame(none, kSeed, keys, 'a game without storage');
  assert.deepEqual(ProgramLines(none), ['pellarune: games are not kept: this page may not use its storage (SecurityError)']);
  AssertNoProblems(none);
  await none.close();
});

test('a second tab may take the game over: it resumes it, and the first says so and keeps nothing more', async () => {
  const context = await harness.browser.newContext({viewport: {width: 1000, height: 800}});
  const tips = Words(Expect('tips', kSeed, 8));
  const keys = ['F2', ...tips.slice(0, 4)];
  const first = await OpenTab(context, '?seed=' + kSeed);
  await Press(first, keys);
  await Settle(first);
  const second = await OpenTab(context, '?seed=' + kSeed);
  assert.match(await second.textContent('#messages'), /another tab of this page keeps its game/);
  await second.click('#take-over');
  await second.waitForFunction(() => pellarune.state.runs === 2, null, {timeout: kSettleMs});
  await AssertFrame(second, kSeed, keys, 'the game resumed in the second tab');
  assert.equal(await second.textContent('#news'), 'The game left unfinished is resumed where it was.');
  assert.match(await first.textContent('#messages'), /Another tab has taken this game over/);
  const taken = await second.evaluate((key) => localStorage.getItem(key), kKeptKey);

  // The first tab plays on, unkept; the second keeps its tips.
  await Press(first, ['Escape', 'F3', 'ArrowLeft', 'Enter']);
  await Settle(first);
  assert.equal(await first.evaluate((key) => localStorage.getItem(key), kKeptKey), taken, 'the first tab wrote the record');
  await Press(second, tips.slice(4));
  await AssertFrame(second, kSeed, ['F2', ...tips], 'the tips in the second tab');
  await second.close();
  const third = await OpenTab(context, '?seed=' + kSeed);
  await first.close();
  await third.reload();
  third.typed = 0;
  third.pressed = 0;
  await AssertFrame(third, kSeed, ['F2', ...tips], 'the game as the second tab left it');
  for (const tab of [first, second, third]) AssertNoProblems(tab);
  await context.close();
});

test('of the records set aside the newest few stay; one that cannot be set aside stays where it is', async () => {
  const kDamaged = 'pellarune kept game, record 9\n';
  const context = await harness.browser.newContext({viewport: {width: 1000, height: 800}});
  const aside = (number) => kKeptKey + ' set aside ' + number;
  const page = await OpenTab(context, '?seed=' + kSeed, ([key, damaged]) => {
    if (sessionStorage.getItem('set up')) return;
    sessionStorage.setItem('set up', '1');
    for (let number = 1; number <= 5; ++number) localStorage.setItem(key + ' set aside ' + number, 'old ' + number);
    localStorage.setItem(key, damaged);
  }, [kKeptKey, kDamaged]);
  const kept = await page.evaluate((keys) => keys.map((key) => localStorage.getItem(key)), [1, 2, 6].map(aside));
  assert.deepEqual(kept, [null, 'old 2', kDamaged], 'the oldest gone, the newest set aside');
  assert.match(await page.textContent('#messages'), /set aside as .* set aside 6/);
  await page.close();

  // The storage full: the record is left as it is, and no game is kept over it.
  const full = await OpenTab(context, '?seed=' + kSeed, ([key, damaged]) => {
    localStorage.setItem(key, damaged);
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (name, value) {
      if (name !== key && name.startsWith(key)) throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, name, value);
    };
  }, [kKeptKey, kDamaged]);
  assert.match(await full.textContent('#messages'), /could not be set aside.*QuotaExceededError/);
  await Press(full, ['F2', 'ArrowLeft', 'Enter', 'Escape', 'F2', 'ArrowLeft', 'Enter']);
  await AssertFrame(full, kSeed, ['F2', 'ArrowLeft', 'Enter', 'Escape', 'F2', 'ArrowLeft', 'Enter'], 'the games played');
  assert.equal(await full.evaluate((key) => localStorage.getItem(key), kKeptKey), kDamaged, 'the record was written over');
  AssertNoProblems(full);
  await context.close();
});
