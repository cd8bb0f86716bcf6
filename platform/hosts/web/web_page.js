// The page around the program: the address's options, the canvas, the keyboard and the
// pointer, the layout for touch screens (the board as large as fits in a game, the menu's
// buttons), the page's controls and what it says of play, the waits that suspend the program,
// the speaker's audio graph, the kept game's storage, and the service worker that keeps the
// site for playing offline. Runs before the program starts; when the program is started again
// in the page (Play again), its script runs again and finds the page already there.
'use strict';

var PellarunePage = typeof PellarunePage !== 'undefined' ? PellarunePage : (function () {
  const kFrameWidth = 640;
  const kFrameHeight = 480;
  const kPixelBytes = 4;
  const kRectInts = 4;  // a rectangle's x, y, width, height (web_page.h)
  const kKeyRepeat = 1;
  // Modifiers as the program takes them (platform/hosts/web/web_keys.h).
  const kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kAltGraph = 16, kNumLock = 32;
  const kVerdictGame = 1, kVerdictFullscreen = 2;
  // Of the last millisecond or so of a wait, timers are not precise enough: it is finished
  // on message tasks instead (timers nested in timers are clamped to 4 ms).
  const kTimerClampMs = 4;
  const kSilenceBeforeSuspendMs = 1000;
  const kWantedSampleRate = 48000;
  // The samples rendered at a time, of which a tone after silence is stamped two ahead: the
  // worklet renders 128 at a time, but its commands come by message, which the audio thread
  // takes between its buffers of some hundreds of samples.
  const kWorkletBufferSamples = 512;
  const kFallbackBufferSamples = 2048;  // ScriptProcessor buffers
  // In a game on a touch screen the page shows the board alone (and the title, when that costs
  // it at most a twentieth of its size), turned a quarter when that makes it larger.
  const kTitleCost = 0.95;
  const kTurnGain = 1.01;
  const kTipVibrationMs = 15;
  // The news of play in the program's order (GameNews, platform.h), and what each says.
  const kNews = ['started', 'resumed', 'tipped', 'won', 'given up'];
  const kSettingsKey = 'pellarune settings';

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const view = document.getElementById('view');
  const line = document.getElementById('line');
  const rules = document.getElementById('rules');
  const newsLine = document.getElementById('news');
  const messages = document.getElementById('messages');
  // Desynchronized: the canvas goes to the screen without waiting for the page's compositing,
  // which halves what a cursor blink costs the idle page.
  const context2d = canvas.getContext('2d', {alpha: false, desynchronized: true});
  let frameImage = null;

  // What tests look at: whether the program waits for a key, the keys pressed, the presses
  // handed to it, the tones it sounded, the end.
  const state = {
    waitingForKey: false,
    keysDown: 0,
    presses: 0,
    tones: 0,
    tips: 0,   // stones tipped, as the program tells
    runs: 1,   // programs started in the page
    shownNow: 0,  // the screen shown at once before work that draws nothing (the demo's solving)
    ended: false,
    heldUpMs: 0,  // the latest a timed wait woke after its time, since the speaker's recording began
  };
  // A measurement (the bench's) may install window.pellaruneProbe before the page runs: it is
  // told of every frame shown, key pressed, wait for a key and timed wait (and, if it asks, of
  // the screen shown at once).
  const probe = window.pellaruneProbe || null;

  // ---- The address: ?seed=N, ?mute=1, ?new=1, ?original=1, ?demo=1, ?demo-speed=K and ?lang=L
  // become the program's options. Whether it takes a value is the program's to say, once it has loaded: an
  // option it would refuse is left out with a line on the console, and the game plays without it.
  const query = new URLSearchParams(location.search);
  const muted = query.get('mute') === '1';
  // ?original=1 is --original: every comfort off, the page's too (the board shown alone, the
  // vibration, the words read aloud, Read the board and Corners).
  const original = query.get('original') === '1';

  // Why the program would refuse `option` with `value`; empty when it takes it.
  function refusalOf(option, value) {
    const text = option + '=' + value;
    if (lengthBytesUTF8(text) >= Module._pellarune_option_text_bytes()) return option + ' is given too long a value';
    stringToUTF8(text, Module._pellarune_option_text(), Module._pellarune_option_text_bytes());
    return UTF8ToString(Module._pellarune_option_refusal());
  }
  // The address's value of `name` as the program's `option`, unless it is refused: then what
  // happens without it, `otherwise`, is said.
  function addChecked(args, name, option, otherwise) {
    const value = query.get(name);
    if (value === null) return;
    const refusal = refusalOf(option, value);
    if (refusal) {
      console.warn('pellarune: ' + refusal + ': ' + otherwise);
    } else {
      args.push(option, value);
    }
  }
  // The rules' language for the browser's languages, by the program's rule.
  function browserLanguage() {
    const preferences = (navigator.languages && navigator.languages.length ? navigator.languages
                                                                            : [navigator.language || '']).join(':');
    stringToUTF8(preferences, Module._pellarune_option_text(), Module._pellarune_option_text_bytes());
    return UTF8ToString(Module._pellarune_language_of_browser());
  }
  function programArguments() {
    const args = [];
    addChecked(args, 'seed', '--seed', 'the boards are dealt from the clock');
    if (muted) args.push('--mute');
    if (original) args.push('--original');
    if (query.get('new') === '1') args.push('--new');
    if (query.get('demo') === '1') {
      args.push('--demo');
      addChecked(args, 'demo-speed', '--demo-speed', 'the computer types at its usual pace');
    }
    addChecked(args, 'lang', '--lang', 'the rules are in the browser\'s language');
    // Without a language of its own the page speaks the one chosen in its settings, else the
    // browser's (the original's German under ?original=1, which takes no comfort).
    if (args.indexOf('--lang') < 0 && !original) {
      args.push('--lang', settings.lang && !refusalOf('--lang', settings.lang) ? settings.lang : browserLanguage());
    }
    if (settings.marks && !original) args.push('--marks');
    return args;
  }

  // This page's address with `name` set to `value` (none: left out), its other options kept.
  function addressWith(name, value) {
    const options = new URLSearchParams(location.search);
    if (value === null) options.delete(name);
    else options.set(name, value);
    return '?' + options.toString();
  }

  // The help's languages as the program has them, the original's first: the page names the one
  // chosen and links to the next.
  function showLanguages(args) {
    const languages = UTF8ToString(Module._pellarune_help_languages()).split('\n').filter(Boolean).map(function (line) {
      const blank = line.indexOf(' ');
      return {code: line.slice(0, blank), name: line.slice(blank + 1)};
    });
    const given = args.indexOf('--lang');
    const chosen = Math.max(0, given < 0 ? 0 : languages.findIndex(function (language) {
      return language.code === args[given + 1];
    }));
    const next = (chosen + 1) % languages.length;
    document.getElementById('help-language').textContent = ' (in ' + languages[chosen].name + ')';
    const link = document.getElementById('language');
    link.href = addressWith('lang', languages[next].code);
    link.textContent = 'The rules of the help screen (F1) in ' + languages[next].name +
                       (next === 0 ? ', as the original has them' : '');
    link.hidden = false;
    // The settings' choice of language: the page loads again in it, the address's other options
    // kept (the game in play is kept over the reload).
    const choice = document.getElementById('language-setting');
    choice.replaceChildren(...languages.map(function (language) { return new Option(language.name, language.code); }));
    choice.value = languages[chosen].code;
    choice.onchange = function () {
      settings.lang = choice.value;
      saveSettings();
      location.replace(addressWith('lang', null));
    };
  }

  // ---- What the program shows: the screen's mode, the game's board ---------------------------
  let graphicsShown = false;
  let boardBoxes = null;  // the board's and the title's rectangle while a game is played
  let touchLayout = false;
  const kWholeFrame = {left: 0, top: 0, right: kFrameWidth, bottom: kFrameHeight};

  // ---- The canvas: the frame, or in a game on a touch screen the board, as large as fits ----
  // The view shows a rectangle of the frame (right and bottom exclusive) at `scale` CSS pixels
  // a frame pixel, turned a quarter clockwise or not: the frame's top is then the view's right.
  let shown = Object.assign({turned: false, scale: 1}, kWholeFrame);
  let seen = null;  // what was painted last: `shown`, and the view's box then

  function scaleToFit(room, box, turned) {
    const width = box.right - box.left, height = box.bottom - box.top;
    return turned ? Math.min(room.width / height, room.height / width) : Math.min(room.width / width, room.height / height);
  }
  function unionOf(a, b) {
    return {left: Math.min(a.left, b.left), top: Math.min(a.top, b.top), right: Math.max(a.right, b.right),
            bottom: Math.max(a.bottom, b.bottom)};
  }
  function partShown(room) {
    if (!touchLayout || !graphicsShown || !boardBoxes || original) {
      return Object.assign({turned: false, scale: scaleToFit(room, kWholeFrame, false)}, kWholeFrame);
    }
    const board = boardBoxes.board;
    const turned = scaleToFit(room, board, true) > scaleToFit(room, board, false) * kTurnGain;
    const alone = scaleToFit(room, board, turned);
    const titled = unionOf(board, boardBoxes.title);
    const withTitle = scaleToFit(room, titled, turned);
    return withTitle >= alone * kTitleCost ? Object.assign({turned: turned, scale: withTitle}, titled)
                                           : Object.assign({turned: turned, scale: alone}, board);
  }

  function fit() {
    const room = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const part = partShown(room);
    // The whole frame on whole device pixels.
    const scale = Math.max(1, Math.floor(kFrameWidth * part.scale * ratio)) / (kFrameWidth * ratio);
    const width = (part.right - part.left) * scale, height = (part.bottom - part.top) * scale;
    view.style.width = (part.turned ? height : width) + 'px';
    view.style.height = (part.turned ? width : height) + 'px';
    canvas.style.width = kFrameWidth * scale + 'px';
    canvas.style.height = kFrameHeight * scale + 'px';
    canvas.style.transform = part.turned ? 'translate(' + part.bottom * scale + 'px, ' + -part.left * scale + 'px) rotate(90deg)'
                                         : 'translate(' + -part.left * scale + 'px, ' + -part.top * scale + 'px)';
    shown = Object.assign({}, part, {scale: scale});
    // A press is read against the layout the player saw: the one of the frame painted last, which
    // a key in the same moment may have changed since.
    if (!seen) seen = {shown: shown, box: view.getBoundingClientRect()};
    requestAnimationFrame(function () { seen = {shown: shown, box: view.getBoundingClientRect()}; });
    document.body.classList.toggle('board-only', part.right - part.left < kFrameWidth || part.bottom - part.top < kFrameHeight);
  }
  window.addEventListener('resize', fit);
  // The room changes with the layout too: the buttons, the rules opened or folded.
  if (window.ResizeObserver) new ResizeObserver(fit).observe(stage);

  // The controls that mean something now: the game's in a game, the menu's in the menu; the
  // comforts' none under ?original=1.
  document.body.classList.toggle('original', original);
  function showControls() {
    document.body.classList.toggle('in-game', graphicsShown && boardBoxes !== null);
    document.body.classList.toggle('in-menu', !graphicsShown && !state.ended);
  }

  // ---- Touch: on a touch screen, until a keyboard is used, buttons and the line for touch --
  const kCoarse = window.matchMedia ? window.matchMedia('(pointer: coarse)').matches : false;
  function useTouchLayout(touch) {
    if (touchLayout === touch) return;
    touchLayout = touch;
    document.body.classList.toggle('touch', touch);
    fit();
  }
  useTouchLayout(kCoarse);
  showControls();
  fit();
  canvas.focus({preventScroll: true});
  // The rules shown with the game on a desktop; on a phone folded away until asked for.
  rules.open = !kCoarse;
  // The page's language, before the program has loaded: the address's, else the browser's first
  // of German and English, else English (the rule the program applies to the rules).
  const addressLanguage = query.get('lang');
  const preferredLanguage = (navigator.languages || [navigator.language || '']).map(function (tag) {
    return String(tag).slice(0, 2).toLowerCase();
  }).find(function (code) { return code === 'de' || code === 'en'; });
  document.documentElement.lang = addressLanguage === 'de' || addressLanguage === 'en' ? addressLanguage
                                                                                         : preferredLanguage || 'en';

  // Puts the frame's changed rectangles on the canvas: `count` of them at `rects`, four ints
  // each (x, y, width, height).
  function showFrame(rgba, rects, count) {
    if (!frameImage || frameImage.data.buffer !== HEAPU8.buffer || frameImage.pointer !== rgba) {
      frameImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, kFrameWidth * kFrameHeight * kPixelBytes),
                                 kFrameWidth, kFrameHeight);
      frameImage.pointer = rgba;
    }
    for (let i = 0, at = rects >> 2; i < count; ++i, at += kRectInts) {
      context2d.putImageData(frameImage, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
    }
    if (probe) {
      const put = [];
      for (let i = 0, at = rects >> 2; i < count; ++i, at += kRectInts) put.push(Array.from(HEAP32.subarray(at, at + 4)));
      probe.frame(performance.now(), put);
    }
  }

  // ---- Waits: the program is suspended until a promise resolves ---------------------------
  const channel = new MessageChannel();
  const afterMessage = [];
  channel.port1.onmessage = function () { afterMessage.shift()(); };
  function onNextTask(callback) {
    afterMessage.push(callback);
    channel.port2.postMessage(0);
  }

  // The program run now: a wait of one started before it (and given up) never ends.
  let run = 0;

  let keyWaiter = null;
  function waitForKey(timeoutMs) {
    const mine = run;
    return new Promise(function (resolve) {
      const timer = timeoutMs >= 0 ? setTimeout(function () { wake(); }, timeoutMs) : 0;
      function wake() {
        if (mine !== run) return;
        clearTimeout(timer);
        keyWaiter = null;
        state.waitingForKey = false;
        resolve();
      }
      keyWaiter = wake;
      state.waitingForKey = true;
      if (probe) probe.waitingForKey();
    });
  }

  function sleep(milliseconds) {
    const deadlineMs = performance.now() + milliseconds;
    if (probe) probe.waiting();
    return new Promise(function (resolve) {
      const mine = run;
      function check() {
        if (mine !== run) return;
        const left = deadlineMs - performance.now();
        if (left <= 0) {
          state.heldUpMs = Math.max(state.heldUpMs, -left);
          resolve();
        }
        else if (left > kTimerClampMs + 1) setTimeout(check, left - 1);
        else onNextTask(check);
      }
      check();
    });
  }

  function yieldToBrowser() {
    const mine = run;
    return new Promise(function (resolve) { onNextTask(function () { if (mine === run) resolve(); }); });
  }

  // Until the canvas has been painted: the browser paints after its animation frame's
  // callbacks, so the task after one comes once it has. A tab that paints nothing (hidden) has
  // no animation frames: a moment's timer ends the wait then.
  const kLongestShowWaitMs = 50;
  function yieldUntilShown() {
    return new Promise(function (resolve) {
      let done = false;
      function shown() {
        if (done) return;
        done = true;
        state.shownNow++;
        if (probe && probe.shown) probe.shown();
        resolve();
      }
      requestAnimationFrame(function () { onNextTask(shown); });
      setTimeout(shown, kLongestShowWaitMs);
    });
  }

  // ---- Keys --------------------------------------------------------------------------------
  function modifiersOf(event) {
    return (event.shiftKey ? kShift : 0) | (event.ctrlKey ? kCtrl : 0) | (event.altKey ? kAlt : 0) |
           (event.metaKey ? kMeta : 0) | (isHeld(event, 'AltGraph') ? kAltGraph : 0) | (isHeld(event, 'NumLock') ? kNumLock : 0);
  }
  function isHeld(event, modifier) {
    return event.getModifierState ? event.getModifierState(modifier) : false;
  }

  // Alt+Enter puts the canvas alone in full screen; the button the whole page, with its buttons.
  function toggleFullscreen(element) {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (element.requestFullscreen) {
      element.requestFullscreen().catch(function () {});
    }
  }

  const kKeyTextBytes = 64;
  // The key for the program; its verdict says whether the game or the browser has it.
  function keyDown(code, key, modifiers, repeat) {
    stringToUTF8(code || '', Module._pellarune_key_code(), kKeyTextBytes);
    stringToUTF8(key || '', Module._pellarune_key_text(), kKeyTextBytes);
    const verdict = Module._pellarune_key_down(modifiers, repeat ? kKeyRepeat : 0);
    if (keyWaiter) keyWaiter();
    return verdict;
  }

  // Tab leaves the game for the page's controls (and comes back to the canvas); a control that
  // has the focus keeps the keys that work it. Every other key is the game's, wherever the focus.
  const kControlKeys = ['Tab', 'Enter', ' ', 'Escape'];
  function isForTheControls(event) {
    if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) return true;
    const target = event.target;
    const onControl = target instanceof Element && target !== canvas && target !== document.body &&
                      target !== document.documentElement;
    return onControl && kControlKeys.includes(event.key);
  }

  // Keys typed while the program loads are kept and handed on once it runs.
  let earlyKeys = [];
  window.addEventListener('keydown', function (event) {
    speaker.start();
    if (state.ended || event.isComposing || isForTheControls(event)) return;
    useTouchLayout(false);
    state.keysDown++;
    if (probe) probe.keyDown(event.timeStamp);
    if (earlyKeys) {
      earlyKeys.push([event.code, event.key, modifiersOf(event), event.repeat]);
      return;
    }
    const verdict = keyDown(event.code, event.key, modifiersOf(event), event.repeat);
    if (verdict === kVerdictGame || verdict === kVerdictFullscreen) event.preventDefault();
    if (verdict === kVerdictFullscreen) toggleFullscreen(canvas);
  });
  function runtimeReady() {
    const keys = earlyKeys;
    earlyKeys = null;
    for (const key of keys) keyDown(key[0], key[1], key[2], key[3]);
  }

  // ---- Presses: mouse, touch and pen on the canvas ----------------------------------------
  const kMouseMain = 0, kMouseSecondary = 2;
  const kPrimaryPress = 0, kSecondaryPress = 1;
  // The pixel of the frame under a point of the page; none on the bars a full screen canvas has.
  function framePixel(clientX, clientY) {
    let x, y;
    if (document.fullscreenElement === canvas) {
      // The browser shows the whole frame, unturned, between bars.
      const box = canvas.getBoundingClientRect();
      const scale = Math.min(box.width / kFrameWidth, box.height / kFrameHeight);
      x = Math.floor((clientX - box.left - (box.width - kFrameWidth * scale) / 2) / scale);
      y = Math.floor((clientY - box.top - (box.height - kFrameHeight * scale) / 2) / scale);
    } else {
      const part = seen.shown, box = seen.box;
      const across = (clientX - box.left) / part.scale, down = (clientY - box.top) / part.scale;
      x = Math.floor(part.left + (part.turned ? down : across));
      y = part.turned ? Math.ceil(part.bottom - across) - 1 : Math.floor(part.top + down);
      if (x < part.left || x >= part.right || y < part.top || y >= part.bottom) return null;
    }
    return x >= 0 && x < kFrameWidth && y >= 0 && y < kFrameHeight ? {x: x, y: y} : null;
  }
  canvas.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    speaker.start();
    // A second finger is not the primary pointer: it is ignored while the first is down.
    if (!event.isPrimary || state.ended) return;
    if (event.pointerType === 'mouse' && event.button !== kMouseMain && event.button !== kMouseSecondary) return;
    if (event.pointerType !== 'mouse') useTouchLayout(true);
    const pixel = framePixel(event.clientX, event.clientY);
    // Before the program runs there is nothing on the canvas to press.
    if (!pixel || earlyKeys) return;
    state.presses++;
    if (probe) probe.pressDown(event.timeStamp);
    Module._pellarune_press(pixel.x, pixel.y, event.button === kMouseSecondary ? kSecondaryPress : kPrimaryPress);
    if (keyWaiter) keyWaiter();
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // The buttons that are keys: the menu's entries are its function keys, Corners is C (the
  // corner regions' borders until the next key), Undo, Redo and Hint u, r and h, Restart Home,
  // Take back u in the menu. After a click the focus goes back to the game, as if the key had
  // been typed.
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', function () {
      speaker.start();
      if (state.ended) return;
      const code = button.dataset.key, key = button.dataset.text || code;
      state.keysDown++;
      if (earlyKeys) earlyKeys.push([code, key, 0, false]);
      else keyDown(code, key, 0, false);
      if (!touchLayout) canvas.focus();
    });
  }
  // Give up is a secondary press, as the right button is: the game asks first.
  document.getElementById('give-up').addEventListener('click', function () {
    speaker.start();
    if (state.ended || earlyKeys) return;
    state.presses++;
    Module._pellarune_press(0, 0, kSecondaryPress);
    if (keyWaiter) keyWaiter();
    if (!touchLayout) canvas.focus();
  });

  // ---- The program's questions, beside the canvas, for as long as it asks -------------------
  const question = document.getElementById('question');
  let questionTimer = null;
  function ask(text, milliseconds) {
    question.textContent = text;
    clearTimeout(questionTimer);
    if (text) questionTimer = setTimeout(function () { question.textContent = ''; }, milliseconds);
    fit();
  }

  document.getElementById('full-screen').addEventListener('click', function () {
    toggleFullscreen(document.documentElement);
  });

  // ---- Settings: kept in the page's storage ------------------------------------------------
  // The sound (m, or the Sound control), the rules' language and the vibration; ?original=1
  // offers and applies none of them.
  const settings = {vibrate: true, sound: true, lang: '', marks: false};
  try {
    Object.assign(settings, JSON.parse(localStorage.getItem(kSettingsKey) || '{}'));
  } catch (error) { /* no storage, or not ours: the defaults */ }
  function saveSettings() {
    try {
      localStorage.setItem(kSettingsKey, JSON.stringify(settings));
    } catch (error) { /* kept for this visit only */ }
  }
  const settingsPanel = document.getElementById('settings');
  const vibrateBox = document.getElementById('vibrate');
  vibrateBox.checked = settings.vibrate;
  vibrateBox.addEventListener('change', function () {
    settings.vibrate = vibrateBox.checked;
    saveSettings();
  });
  const soundBox = document.getElementById('sound');
  soundBox.checked = settings.sound !== false;
  soundBox.addEventListener('change', function () {
    settings.sound = soundBox.checked;
    saveSettings();
    if (!state.ended && Module._pellarune_set_sound) Module._pellarune_set_sound(soundBox.checked ? 1 : 0);
  });
  // The marks' box types k, which turns them on or off on the board in play too.
  const marksBox = document.getElementById('marks');
  marksBox.checked = settings.marks === true;
  marksBox.addEventListener('change', function () {
    if (state.ended) {
      settings.marks = marksBox.checked;
      saveSettings();
      return;
    }
    if (earlyKeys) earlyKeys.push(['KeyK', 'k', 0, false]);
    else keyDown('KeyK', 'k', 0, false);
  });
  for (const comfort of settingsPanel.querySelectorAll('.comfort')) comfort.hidden = original;
  // The program asks for the kept sound at its start and says when m changes it.
  function soundKept() { return settings.sound !== false; }
  function soundChanged(on) {
    settings.sound = on;
    soundBox.checked = on;
    saveSettings();
  }
  function marksChanged(on) {
    settings.marks = on;
    marksBox.checked = on;
    saveSettings();
  }
  document.getElementById('settings-button').addEventListener('click', function () {
    settingsPanel.hidden = !settingsPanel.hidden;
    if (!settingsPanel.hidden) vibrateBox.focus();
  });
  function closeSettings() {
    settingsPanel.hidden = true;
    document.getElementById('settings-button').focus();
  }
  document.getElementById('settings-done').addEventListener('click', closeSettings);
  settingsPanel.addEventListener('keydown', function (event) { if (event.key === 'Escape') closeSettings(); });

  // ---- The speaker: Web Audio, started by the first key or press -----------------------------
  // Its module and synthesiser are fetched with the page (once it has loaded: the program's own
  // files first), so that a connection lost later does not leave the game silent.
  let soundFiles = null;
  function fetchSoundFiles() {
    if (soundFiles || muted) return soundFiles;
    soundFiles = Promise.all([
      fetched('synth.wasm').then(function (response) { return response.arrayBuffer(); }),
      fetched('speaker.js').then(function (response) { return response.text(); }),
    ]);
    soundFiles.catch(function () {});  // reported when the sound is wanted
    return soundFiles;
  }
  if (document.readyState === 'complete') fetchSoundFiles();
  else window.addEventListener('load', fetchSoundFiles);
  function fetched(file) {
    return fetch(file).then(function (response) {
      if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
      return response;
    });
  }

  const speaker = {
    status: 'off',  // off, starting, ready, none
    graph: null,
    node: null,     // the worklet
    synth: null,    // the synthesiser on this page, where there is no worklet
    recording: null,
    started: false,  // the graph has run
    idleTimer: 0,
    lastTone: 0,
    lastStamp: 0,

    start() {
      // A browser that made the graph suspended, for want of a gesture then, lets a key start it.
      if (this.status === 'ready' && !this.started && this.graph.state === 'suspended') this.graph.resume();
      if (this.status !== 'off' || muted) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        this.status = 'none';
        console.warn('pellarune: this browser has no Web Audio: the game is silent');
        return;
      }
      this.status = 'starting';
      // Starting the audio service holds up the page for a moment: after this key's frame.
      setTimeout(() => this.open(Context).catch((error) => {
        this.status = 'none';
        console.warn('pellarune: no sound: ' + error);
      }), 0);
    },

    async open(Context) {
      let graph;
      try {
        graph = new Context({sampleRate: kWantedSampleRate});
      } catch (error) {
        graph = new Context();
      }
      this.graph = graph;
      this.started = graph.state === 'running';
      graph.addEventListener('statechange', () => { if (graph.state === 'running') this.started = true; });
      const [bytes, source] = await fetchSoundFiles();
      const module = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      if (graph.audioWorklet && window.AudioWorkletNode) {
        await graph.audioWorklet.addModule(module);
        this.node = new AudioWorkletNode(graph, 'pellarune-speaker', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1], processorOptions: {wasm: bytes},
        });
        this.node.port.onmessage = (event) => { if (this.recording) this.recording.push(event.data); };
        this.node.connect(graph.destination);
      } else {
        await loadScript(module);
        this.synth = new PellaruneSynth(await WebAssembly.compile(bytes), graph.sampleRate);
        const processor = graph.createScriptProcessor(kFallbackBufferSamples, 0, 1);
        // Its buffers follow one another without a gap: the synthesiser's count is their clock.
        processor.onaudioprocess = (event) => {
          const frame = this.synth.rendered();
          const samples = this.synth.render(event.outputBuffer.getChannelData(0), frame);
          if (this.recording) this.recording.push({frame: frame, samples: samples.slice()});
        };
        processor.connect(graph.destination);
        this.node = processor;
      }
      this.status = 'ready';
      this.SuspendWhenIdle();
    },

    rate() { return this.status === 'ready' ? this.graph.sampleRate : 0; },
    rendered() {
      if (this.synth) return this.synth.rendered();
      return Math.round(this.graph.currentTime * this.graph.sampleRate);
    },
    bufferSamples() { return this.synth ? kFallbackBufferSamples : kWorkletBufferSamples; },

    Post(message) {
      if (this.synth) this.synth.command(message);
      else this.node.port.postMessage(message);
    },

    tone(stamp, hertz) {
      if (hertz !== 0) state.tones++;
      this.Post({tone: [stamp, hertz]});
      this.lastTone = hertz;
      this.lastStamp = stamp;
      // Resuming takes the browser a moment: not while the program times its tone, but once
      // it waits (a wait counts as asked, the time outside waits as it passes).
      if (hertz !== 0 && this.graph.state === 'suspended') queueMicrotask(() => this.graph.resume());
      this.SuspendWhenIdle();
    },
    silence() {
      this.Post({silence: true});
      this.lastTone = 0;
      this.lastStamp = 0;
      this.SuspendWhenIdle();
    },

    // A second after the last tone has ended, the audio graph is suspended: it costs nothing
    // then. Suspended, its clock stands still, so the next tone starts as stamped once resumed.
    SuspendWhenIdle() {
      clearTimeout(this.idleTimer);
      if (this.lastTone !== 0) return;
      const silentFor = () => (this.rendered() - this.lastStamp) / this.graph.sampleRate * 1000;
      const check = () => {
        if (this.lastTone !== 0 || this.recording || this.graph.state !== 'running') return;
        const left = kSilenceBeforeSuspendMs - silentFor();
        if (left <= 0) this.graph.suspend();
        else this.idleTimer = setTimeout(check, left);
      };
      this.idleTimer = setTimeout(check, kSilenceBeforeSuspendMs);
    },
  };

  function loadScript(source) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = function () { reject(new Error('cannot load ' + source)); };
      document.head.appendChild(script);
    });
  }

  // ---- Offline: the service worker keeps every file of the site ---------------------------
  // A page it serves plays without a network, its address's options too. When a visit finds a
  // new version of the site, the worker fetches it whole and takes over; a page that nobody
  // has played on yet is loaded again at once, to show the new version.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    const updating = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (updating && state.keysDown === 0 && state.presses === 0) location.reload();
    });
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('pellarune: the site cannot be kept for playing offline: ' + error);
      });
    });
  }

  // ---- The kept game: the page's own storage, under the page's address ----------------------
  // A record is one item of localStorage, its bytes one character each, written whole at every
  // change: the browser stores an item whole or not at all. A tab of the page holds the record
  // it claimed with a lock of the browser's for as long as it lives, so that a second tab at the
  // same address neither resumes the game nor keeps one.
  function recordKey(name) { return 'pellarune ' + location.pathname + ' ' + name; }
  const store = {
    storage: null,
    key: '',
    value: null,  // what the record holds, null when nothing is kept
    heldKey: '',  // the record whose lock this tab holds
    release: null,  // lets the lock go
    wanted: '',   // the record another tab keeps
    // Why nothing more is written: another tab took the game over, or a record that could not
    // be set aside stays where it is.
    refusal: '',
    channel: null,  // to the other tabs of the page: a tab that asks for the game

    async claim(name) {
      let storage = null;
      try {
        storage = window.localStorage;
        if (storage) storage.getItem(name);
      } catch (error) {
        return 'this page may not use its storage (' + error.name + ')';
      }
      if (!storage) return 'this browser gives the page no storage';
      const key = recordKey(name);
      if (navigator.locks && this.heldKey !== key) {
        const early = earlyLock && earlyLock.key === key && !earlyLock.claimed ? earlyLock : null;
        if (early) early.claimed = true;
        const held = early ? this.adopt(key, await early.held) : await this.requestLock(key);
        if (!held) {
          this.wanted = key;
          takeOver.hidden = false;
          return 'another tab of this page keeps its game';
        }
      }
      this.storage = storage;
      this.key = key;
      this.refusal = '';
      this.value = storage.getItem(key);
      return '';
    },
    // Asks for the browser's lock on record `key`, not waiting for it: whether this tab has it.
    requestLock(key) {
      return new Promise((resolve) => {
        navigator.locks.request(key, {ifAvailable: true}, (lock) => {
          resolve(lock !== null);
          return lock ? this.hold(key) : undefined;
        }).catch(function () { resolve(true); });
      });
    },
    // Holds the lock of record `key` until another tab asks for the game.
    hold(key) { return new Promise((resolve) => { this.adopt(key, resolve); }); },
    // The lock of record `key` as the page's head asked for it: this tab's (`release` lets it go),
    // another tab's (null), or none to be had (true). Whether this tab may keep the record.
    adopt(key, release) {
      if (typeof release !== 'function') return release !== null;
      this.heldKey = key;
      if (window.BroadcastChannel && !this.channel) {
        this.channel = new BroadcastChannel(key);
        this.channel.onmessage = (event) => { if (event.data === 'take over') this.letTheGameGo(); };
      }
      this.release = release;
      return true;
    },
    letTheGameGo() {
      if (!this.release) return;
      this.refusal = kTakenOverReason;
      this.release();
      this.release = null;
      this.heldKey = '';
      showMessage(texts.takenOver);
    },
    // This tab asks the one that keeps the game for it, and once it has the lock plays it here.
    takeTheGameOver() {
      const key = this.wanted;
      takeOver.hidden = true;
      if (window.BroadcastChannel) new BroadcastChannel(key).postMessage('take over');
      navigator.locks.request(key, (lock) => {
        const held = this.hold(key);
        runProgramAgain();
        return held;
      });
    },
    length() { return this.value === null ? -1 : this.value.length; },
    copy(heap, bytes) {
      for (let i = 0; i < this.value.length; ++i) {
        const code = this.value.charCodeAt(i);
        heap[bytes + i] = code < 256 ? code : 63;  // a character no record holds: '?'
      }
    },
    Set(value) {
      if (this.refusal) return this.refusal;
      try {
        this.storage.setItem(this.key, value);
      } catch (error) {
        return 'the page\'s storage refused it (' + error.name + ')';
      }
      this.value = value;
      return '';
    },
    write(text) { return this.Set(text); },
    append(text) { return this.Set((this.value || '') + text); },
    discard() {
      if (this.refusal) return;
      this.storage.removeItem(this.key);
      this.value = null;
    },
    besideValue: null,  // the record beside it last read
    readBeside(name) {
      this.besideValue = this.storage.getItem(recordKey(name));
      return this.besideValue === null ? -1 : this.besideValue.length;
    },
    copyBeside(heap, bytes) {
      for (let i = 0; i < this.besideValue.length; ++i) {
        const code = this.besideValue.charCodeAt(i);
        heap[bytes + i] = code < 256 ? code : 63;
      }
    },
    writeBeside(name, text) {
      try {
        this.storage.setItem(recordKey(name), text);
      } catch (error) {
        return 'the page\'s storage refused it (' + error.name + ')';
      }
      return '';
    },
    // Numbered on from the newest; of them only the newest `kept` stay, this one included.
    setAside(kept) {
      if (this.refusal) return {reason: this.refusal};
      const prefix = this.key + ' set aside ';
      const numbers = [];
      for (let i = 0; i < this.storage.length; ++i) {
        const key = this.storage.key(i);
        if (key.startsWith(prefix) && /^[0-9]+$/.test(key.slice(prefix.length))) numbers.push(Number(key.slice(prefix.length)));
      }
      numbers.sort(function (a, b) { return b - a; });
      const aside = prefix + ((numbers[0] || 0) + 1);
      try {
        this.storage.setItem(aside, this.value || '');
      } catch (error) {
        // Left where it is, and written over by no other game.
        this.refusal = kLeftInPlace;
        return {reason: 'the page\'s storage refused it (' + error.name + '): ' + kLeftInPlace};
      }
      this.discard();
      for (const old of numbers.slice(kept - 1)) this.storage.removeItem(prefix + old);
      showMessage(texts.setAside + aside);
      return {key: aside};
    },
  };
  // The lock on the record the program will claim, asked for by the page's head as it loaded.
  const earlyLock = window.pellaruneEarlyLock || null;
  // A page hidden or left may never run again: the program keeps what it keeps at once.
  function keepNow() {
    if (!state.ended && Module._pellarune_keep_now) Module._pellarune_keep_now();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keepNow();
  });
  window.addEventListener('pagehide', keepNow);
  const takeOver = document.getElementById('take-over');
  takeOver.addEventListener('click', function () { store.takeTheGameOver(); });

  // ---- What the page says: the news of play, the program's own lines --------------------------
  // In the page's language; the program's own lines stay as it writes them.
  const kTexts = {
    en: {
      started: 'A game has started.',
      resumed: 'The game left unfinished is resumed where it was.',
      won: 'Won: each corner region holds only its corner\'s colour.',
      givenUp: 'The game is given up.',
      ended: 'The game has ended.',
      takenOver: 'Another tab has taken this game over: it is not kept here any more.',
      setAside: 'The kept game is set aside as ',
      noGame: 'No game is being played.',
      cursorOnGap: 'The cursor is on the gap.',
      cursorOn: 'The cursor is on a stone of ',
      back: ', its back ',
      colours: ['none', 'red', 'blue', 'yellow', 'green'],
      atHome: 'At home: ',
      corners: ['left corner', 'right corner', 'top corner'],
      of: ' of ',
    },
    de: {
      started: 'Ein Spiel hat begonnen.',
      resumed: 'Das unbeendete Spiel geht weiter, wo es war.',
      won: 'Gewonnen: jede Eckregion h\u00e4lt nur die Farbe ihrer Ecke.',
      givenUp: 'Das Spiel ist aufgegeben.',
      ended: 'Das Spiel ist beendet.',
      takenOver: 'Ein anderer Tab hat dieses Spiel \u00fcbernommen: hier wird es nicht mehr aufbewahrt.',
      setAside: 'Das aufbewahrte Spiel ist beiseitegelegt als ',
      noGame: 'Es wird kein Spiel gespielt.',
      cursorOnGap: 'Der Cursor steht auf der L\u00fccke.',
      cursorOn: 'Der Cursor steht auf einem Stein in ',
      back: ', R\u00fcckseite ',
      colours: ['keiner', 'Rot', 'Blau', 'Gelb', 'Gr\u00fcn'],
      atHome: 'Zu Hause: ',
      corners: ['linke Ecke', 'rechte Ecke', 'obere Ecke'],
      of: ' von ',
    },
  };
  const texts = kTexts[document.documentElement.lang] || kTexts.en;
  // The refusals the program is handed, in its own language.
  const kTakenOverReason = 'another tab has taken this game over';
  const kLeftInPlace = 'the kept game is left where it is, and no game is kept until it is resumed';
  // The page's own words in German where it is German: each element that has them says so.
  if (document.documentElement.lang === 'de') {
    for (const element of document.querySelectorAll('[data-de]')) element.textContent = element.dataset.de;
  }
  function say(text) { if (!original) newsLine.textContent = text; }
  // A line for the player (the program's, or the page's own) in the page, not only on the console.
  function showMessage(text) {
    const item = document.createElement('p');
    item.textContent = text;
    messages.appendChild(item);
    messages.hidden = false;
  }
  function programLine(text) {
    console.warn(text);
    if (text.startsWith('pellarune: ')) showMessage(text.slice('pellarune: '.length));
  }

  // Where play stands, said when the player asks.
  let playSituation = null;
  function situation(told) { playSituation = told; }
  function situationInWords() {
    if (!playSituation) return texts.noGame;
    const front = playSituation[0], back = playSituation[1], cells = playSituation[8];
    const corners = playSituation.slice(2, 5), home = playSituation.slice(5, 8);
    let words = front === 0 ? texts.cursorOnGap
                            : texts.cursorOn + texts.colours[front] + (back ? texts.back + texts.colours[back] : '') + '.';
    words += ' ' + texts.atHome + texts.corners.map((corner, i) =>
        corner + ' (' + texts.colours[corners[i]] + ') ' + home[i] + texts.of + cells).join(', ') + '.';
    return words;
  }
  document.getElementById('read-board').addEventListener('click', function () { say(situationInWords()); });

  // The part of the frame shown follows the mode and the game only in a touch screen's layout;
  // elsewhere it is the whole frame, and what the controls shown change of the room reaches fit()
  // by the observer: the program's start lays nothing out on the way to its first frame.
  function fitPart() {
    if (touchLayout || !window.ResizeObserver) fit();
  }
  function mode(graphics) {
    graphicsShown = graphics;
    if (!graphics) {
      boardBoxes = null;
      playSituation = null;
    }
    showControls();
    fitPart();
  }
  function boxOf(ints, at) {
    return {left: ints[at], top: ints[at + 1], right: ints[at + 2] + 1, bottom: ints[at + 3] + 1};
  }
  function news(kind, boxes) {
    switch (kNews[kind]) {
      case 'started':
        document.body.classList.remove('given-up');
        boardBoxes = {board: boxOf(boxes, 0), title: boxOf(boxes, 4)};
        graphicsShown = true;
        say(texts.started);
        break;
      case 'resumed':
        say(texts.resumed);
        break;
      case 'tipped':
        // A tip changes neither the controls nor the layout: nothing of the page is laid out
        // anew on the way to its frame.
        if (touchLayout && settings.vibrate && navigator.vibrate && !original) navigator.vibrate(kTipVibrationMs);
        state.tips++;
        return;
      case 'won':
        say(texts.won);
        break;
      case 'given up':
        // Told at the start too, of a game given up before the page was loaded: nothing to say.
        if (boardBoxes) say(texts.givenUp);
        document.body.classList.add('given-up');
        break;
    }
    showControls();
    fitPart();
  }

  // ---- The player's status line under the canvas: the counters, the win in words, news --------
  const statusLine = document.getElementById('status');
  // Its text is written only when it changes (each change lays out and paints the page's line
  // anew), and the clock ticks at the played time's whole seconds.
  const kMillisPerSecond = 1000;
  const status = {before: '', after: '', startedMs: null, timer: null, text: ''};
  function PlayedClock(milliseconds) {
    const seconds = Math.floor(milliseconds / kMillisPerSecond);
    const minutes = Math.floor(seconds / 60), hours = Math.floor(minutes / 60);
    const two = function (n) { return String(n).padStart(2, '0'); };
    return hours > 0 ? hours + ':' + two(minutes % 60) + ':' + two(seconds % 60) : minutes + ':' + two(seconds % 60);
  }
  function ShowStatusNow() {
    const playedMs = status.startedMs === null ? 0 : performance.now() - status.startedMs;
    const text = status.before + (status.startedMs === null ? '' : PlayedClock(playedMs)) + status.after;
    if (statusLine && text !== status.text) statusLine.textContent = text;
    status.text = text;
    return playedMs;
  }
  function TickClock() {
    const playedMs = ShowStatusNow();
    status.timer = setTimeout(TickClock, kMillisPerSecond - playedMs % kMillisPerSecond);
  }
  function showStatus(before, playedMs, after) {
    status.before = before;
    status.after = after;
    status.startedMs = playedMs < 0 ? null : performance.now() - playedMs;
    const running = status.timer !== null;
    if (status.startedMs === null) {
      clearTimeout(status.timer);
      status.timer = null;
      ShowStatusNow();
    } else if (!running) {
      TickClock();
    } else {
      ShowStatusNow();
    }
  }

  // ---- The end, and the program started again -------------------------------------------------
  const endedPanel = document.getElementById('ended');
  function ended() {
    state.ended = true;
    showControls();
    endedPanel.hidden = false;
    document.getElementById('play-again').focus();
    say(texts.ended);
  }

  // Gives up the program that runs (or has ended) and starts it afresh: its script once more,
  // which finds this page and hands it the new program.
  function runProgramAgain() {
    ++run;
    keyWaiter = null;
    state.waitingForKey = false;
    if (speaker.status === 'ready') speaker.silence();
    earlyKeys = [];
    frameImage = null;
    graphicsShown = false;
    boardBoxes = null;
    state.ended = false;
    state.runs++;
    endedPanel.hidden = true;
    showControls();
    fit();
    window.Module = {};
    // The runtime's one flag that its script declares without a value, and so would keep.
    window.calledRun = undefined;
    const script = document.createElement('script');
    script.src = 'pellarune.js';
    document.body.appendChild(script);
    canvas.focus();
  }
  document.getElementById('play-again').addEventListener('click', runProgramAgain);

  // The program's normal end leaves an ExitStatus behind: that is no error.
  window.addEventListener('unhandledrejection', function (event) {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
  });

  // The program's start, for each program the page runs: once it has loaded and said which of
  // the address's options it takes.
  function attach(module) {
    module['noInitialRun'] = true;
    // The program compiled by the page's head as it loaded (and again for each program after it).
    if (window.pellaruneCompiled) {
      module['instantiateWasm'] = function (imports, receive) {
        pellaruneCompiled.then(function (compiled) {
          return WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
        }).catch(function (error) { programLine('pellarune: the program cannot be loaded: ' + error); });
        return {};
      };
    }
    module['printErr'] = programLine;
    module['onRuntimeInitialized'] = function () {
      if (probe) probe.programReady = performance.now();
      const args = programArguments();
      showLanguages(args);
      runtimeReady();
      callMain(args);
    };
  }

  // For the tests: the page's state, and what the speaker rendered.
  window.pellarune = {
    state: state,
    audioStatus: function () { return speaker.status; },
    audioState: function () { return speaker.graph ? speaker.graph.state : 'none'; },
    recordAudio: function (on) {
      speaker.recording = on ? [] : null;
      state.heldUpMs = 0;
      if (speaker.node && speaker.node.port) speaker.node.port.postMessage({record: on});
    },
    recordedAudio: function () { return speaker.recording; },
  };

  return {showFrame, waitForKey, sleep, yieldToBrowser, yieldUntilShown, speaker, store, ended, mode, news, situation,
          attach, soundKept, soundChanged, ask, marksChanged, showStatus};
})();
PellarunePage.attach(Module);
