// The comforts' controls on the page, in a desktop window and on a phone: each types the keys a
// player could have typed (the headless machine's frames for those keys), Give up and a right
// click ask beside the canvas before they give up, and Take back brings a game given up back.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  Start, Stop, OpenPage, Press, Settle, PagePoint, CellPixel, Tap, AssertFrame, AssertNoProblems,
} = require('./harness.js');

const kSeed = 5;
const kDesktop = {viewport: {width: 1000, height: 800}, deviceScaleFactor: 1};
const kPortrait = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

before(Start);
after(Stop);

async function Question(page) { return page.evaluate(() => document.getElementById('question').textContent); }

for (const [screen, layout] of [[kDesktop, 'desktop'], [kPortrait, 'phone']]) {
  test(layout + ': Undo, Redo, Hint and Restart type their keys; Give up asks; Take back brings the game back', async () => {
    const page = await OpenPage('?seed=' + kSeed, null, screen);
    const phone = layout === 'phone';
    // The controls by the keys they type, whatever the page's language.
    const kControls = {Undo: '.game-only[data-key="KeyU"]', Redo: '[data-key="KeyR"]', Hint: '[data-key="KeyH"]',
                       Restart: '[data-key="Home"]', 'Take back': '#take-back'};
    const control = async (name) => {
      const button = page.locator(kControls[name]);
      if (phone) await button.tap(); else await button.click();
      page.typed++;
    };
    // A right click on the desktop, the Give up button on the phone: a secondary press.
    const giveUp = async () => {
      if (phone) {
        await page.tap('#give-up');
      } else {
        const point = await PagePoint(page, 10, 10);
        await page.mouse.click(point.x, point.y, {button: 'right'});
      }
      page.pressed++;
    };
    // On the phone by taps alone (a key would take the touch layout away): the menu's line, and
    // the stone left of the Gap, which the Mini start Gap (7, 4) at (301, 306) has at (276, 306),
    // the next Gap (6, 4) at (251, 306).
    const start = async () => {
      if (phone) {
        const line = CellPixel(62, 11);
        await Tap(page, line.x, line.y);
      } else {
        await Press(page, ['F2']);
      }
    };
    const tipLeft = async (x) => {
      if (phone) await Tap(page, x, 306); else await Press(page, ['ArrowLeft', 'Enter']);
    };
    const keys = ['F2', 'ArrowLeft', 'Enter', 'ArrowLeft', 'Enter'];
    await start();
    await tipLeft(276);
    await tipLeft(251);
    await AssertFrame(page, kSeed, keys, 'two tips');
    for (const [name, key] of [['Undo', 'u'], ['Undo', 'u'], ['Redo', 'r'], ['Hint', 'h']]) {
      await control(name);
      keys.push(key);
      await AssertFrame(page, kSeed, keys, name);
    }
    await control('Restart');
    keys.push('Home');
    await Settle(page);
    assert.equal(await Question(page), 'Restart this game?');
    await control('Restart');
    keys.push('Home');
    await AssertFrame(page, kSeed, keys, 'restarted');
    await tipLeft(276);
    keys.push('ArrowLeft', 'Enter');

    await giveUp();
    await Settle(page);
    assert.equal(await Question(page), 'Give up this game?');
    await AssertFrame(page, kSeed, keys, 'one Give up gives nothing up');
    await giveUp();
    await AssertFrame(page, kSeed, [...keys, 'Escape'], 'two give the game up');
    assert.equal(await Question(page), '');
    await control('Take back');
    await AssertFrame(page, kSeed, keys, 'the game taken back as it was');
    AssertNoProblems(page);
    await page.close();
  });
}

test('?original=1: no comforts\' controls, and one right click gives up at once', async () => {
  const page = await OpenPage('?seed=' + kSeed + '&original=1');
  await Press(page, ['F2', 'u', 'h']);
  const shown = await page.evaluate(() => Array.from(document.querySelectorAll('#buttons .comfort'))
                                                .filter((button) => getComputedStyle(button).display !== 'none').length);
  assert.equal(shown, 0, 'comforts\' controls shown');
  await AssertFrame(page, kSeed, ['--original', 'F2'], 'u and h ignored');
  const point = await PagePoint(page, 10, 10);
  await page.mouse.click(point.x, point.y, {button: 'right'});
  page.pressed++;
  await AssertFrame(page, kSeed, ['--original', 'F2', 'Escape'], 'given up');
  AssertNoProblems(page);
  await page.close();
});
