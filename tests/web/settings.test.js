// The page's settings panel: the sound (and m), the stone marks (and k) and the rules' language kept in the page's
// storage across reloads; under ?original=1 neither is offered nor applied.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { harness, Start, Stop, OpenTab, Reload, Press, Settle, AssertFrame, AssertNoProblems, kSettleMs } = require('./harness.js');

const kSeed = 5;

before(Start);
after(Stop);

// The panel's controls as the page shows them.
function Panel(page) {
  return page.evaluate(() => ({
    sound: document.getElementById('sound').checked,
    language: document.getElementById('language-setting').value,
    marks: document.getElementById('marks').checked,
    offered: !document.getElementById('sound').closest('label').hidden,
    shown: document.getElementById('help-language').textContent,
  }));
}

async function WaitForPanel(page, expected, what) {
  const deadline = Date.now() + kSettleMs;
  for (;;) {
    let panel = null;
    try {
      panel = await Panel(page);
    } catch (error) { /* the page is loading again */ }
    if (panel && Object.keys(expected).every((name) => panel[name] === expected[name])) return;
    if (Date.now() > deadline) assert.fail(what + ': the panel shows ' + JSON.stringify(panel));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test('the sound and the rules\' language of the settings panel are kept across reloads; m changes the sound there', async () => {
  const context = await harness.browser.newContext({viewport: {width: 1000, height: 800}, locale: 'de-DE'});
  const page = await OpenTab(context, '?seed=' + kSeed + '&mute=1');
  await WaitForPanel(page, {sound: true, language: 'de', offered: true, shown: ' (in German)'}, 'the defaults');

  await page.click('#settings-button');
  await page.uncheck('#sound');
  await page.selectOption('#language-setting', 'en');  // the page loads again in English
  await WaitForPanel(page, {sound: false, language: 'en', shown: ' (in English)'}, 'after the reload');
  page.typed = 0;
  await Settle(page);
  assert.equal(new URL(page.url()).search, '?seed=' + kSeed + '&mute=1', 'the address keeps its options');
  await Press(page, ['F1']);
  await AssertFrame(page, kSeed, ['--lang', 'en', 'F1'], 'the English rules from the settings');

  // m turns the sound on again, and the panel shows it and keeps it.
  await Press(page, ['m']);
  await WaitForPanel(page, {sound: true}, 'after m');
  await Reload(page);
  await WaitForPanel(page, {sound: true, language: 'en'}, 'after m and a reload');

  // The stone marks: the box types k, and they are kept for the next load's games.
  await page.click('#settings-button');
  await page.check('#marks');
  await WaitForPanel(page, {marks: true}, 'after the marks\' box');
  await Reload(page);
  await WaitForPanel(page, {marks: true}, 'the marks after a reload');
  await Press(page, ['F4']);
  await AssertFrame(page, kSeed, ['--lang', 'en', 'k', 'F4'], 'a DoubleSided board with its marks');
  await Press(page, ['k']);
  await WaitForPanel(page, {marks: false}, 'after k');
  await AssertFrame(page, kSeed, ['--lang', 'en', 'k', 'F4', 'k'], 'the board without its marks');

  // The address's language still comes first.
  await Reload(page, '?seed=' + kSeed + '&mute=1&lang=de');
  await WaitForPanel(page, {language: 'de', shown: ' (in German)'}, 'with ?lang=de');

  // The original's page offers neither, and its rules are German whatever was chosen.
  await Reload(page, '?seed=' + kSeed + '&mute=1&original=1');
  await WaitForPanel(page, {offered: false, shown: ' (in German)'}, 'with ?original=1');
  AssertNoProblems(page);
  await context.close();
});
