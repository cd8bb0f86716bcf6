// The page around the program: the address's options, the canvas, the keyboard and the
// pointer, the layout for touch screens, the waits that suspend the program, the speaker's
// audio graph, and the service worker that keeps the site for playing offline. Runs before the
// program starts.
'use strict';

var PellarunePage = (function () {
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

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const line = document.getElementById('line');
  const rules = document.getElementById('rules');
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
    ended: false,
  };
  // A measurement (the bench's) may install window.pellaruneProbe before the page runs: it is
  // told of every frame shown, key pressed, wait for a key and timed wait.
  const probe = window.pellaruneProbe || null;

  // ---- The address: ?seed=N, ?mute=1, ?new=1, ?demo=1, ?demo-speed=K and ?lang=L become the
  // program's options. Whether it takes a value is the program's to say, once it has loaded: an
  // option it would refuse is left out with a line on the console, and the game plays without it.
  const query = new URLSearchParams(location.search);
  const muted = query.get('mute') === '1';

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
  function programArguments() {
    const args = [];
    addChecked(args, 'seed', '--seed', 'the boards are dealt from the clock');
    if (muted) args.push('--mute');
    if (query.get('new') === '1') args.push('--new');
    if (query.get('demo') === '1') {
      args.push('--demo');
      addChecked(args, 'demo-speed', '--demo-speed', 'the computer types at its usual pace');
    }
    addChecked(args, 'lang', '--lang', 'the rules are the original\'s');
    return args;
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
    link.href = '?lang=' + languages[next].code;
    link.textContent = 'The rules of the help screen (F1) in ' + languages[next].name +
                       (next === 0 ? ', as the original has them' : '');
    link.hidden = false;
  }

  // ---- The canvas: as large as fits, 4:3, on whole device pixels --------------------------
  function fit() {
    const room = stage.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.min(room.width / kFrameWidth, room.height / kFrameHeight);
    const width = Math.max(1, Math.floor(kFrameWidth * scale * ratio)) / ratio;
    canvas.style.width = width + 'px';
    canvas.style.height = (width * kFrameHeight / kFrameWidth) + 'px';
  }
  window.addEventListener('resize', fit);
  // The room changes with the layout too: the buttons, the rules opened or folded.
  if (window.ResizeObserver) new ResizeObserver(fit).observe(stage);

  // ---- Touch: on a touch screen, until a keyboard is used, buttons and the line for touch --
  const kCoarse = window.matchMedia ? window.matchMedia('(pointer: coarse)').matches : false;
  function useTouchLayout(touch) {
    if (document.body.classList.contains('touch') === touch) return;
    document.body.classList.toggle('touch', touch);
    fit();
  }
  useTouchLayout(kCoarse);
  fit();
  // The rules shown with the game on a desktop; on a phone folded away until asked for.
  rules.open = !kCoarse;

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
    if (probe) probe.frame(performance.now());
  }

  // ---- Waits: the program is suspended until a promise resolves ---------------------------
  const channel = new MessageChannel();
  const afterMessage = [];
  channel.port1.onmessage = function () { afterMessage.shift()(); };
  function onNextTask(callback) {
    afterMessage.push(callback);
    channel.port2.postMessage(0);
  }

  let keyWaiter = null;
  function waitForKey(timeoutMs) {
    return new Promise(function (resolve) {
      const timer = timeoutMs >= 0 ? setTimeout(function () { wake(); }, timeoutMs) : 0;
      function wake() {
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
      function check() {
        const left = deadlineMs - performance.now();
        if (left <= 0) resolve();
        else if (left > kTimerClampMs + 1) setTimeout(check, left - 1);
        else onNextTask(check);
      }
      check();
    });
  }

  function yieldToBrowser() { return new Promise(onNextTask); }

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

  // Keys typed while the program loads are kept and handed on once it runs.
  let earlyKeys = [];
  window.addEventListener('keydown', function (event) {
    speaker.start();
    if (state.ended || event.isComposing) return;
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
    const box = canvas.getBoundingClientRect();
    const scale = Math.min(box.width / kFrameWidth, box.height / kFrameHeight);
    const x = Math.floor((clientX - box.left - (box.width - kFrameWidth * scale) / 2) / scale);
    const y = Math.floor((clientY - box.top - (box.height - kFrameHeight * scale) / 2) / scale);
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

  // The buttons for touch screens: Give up is Esc.
  document.getElementById('give-up').addEventListener('click', function () {
    speaker.start();
    if (state.ended) return;
    state.keysDown++;
    if (earlyKeys) earlyKeys.push(['Escape', 'Escape', 0, false]);
    else keyDown('Escape', 'Escape', 0, false);
  });
  document.getElementById('full-screen').addEventListener('click', function () {
    toggleFullscreen(document.documentElement);
  });

  // ---- The speaker: Web Audio, started by the first key or press -----------------------------
  // Its module and synthesiser are fetched with the page, so that a connection lost later does
  // not leave the game silent.
  const soundFiles = muted ? null : Promise.all([
    fetched('synth.wasm').then(function (response) { return response.arrayBuffer(); }),
    fetched('speaker.js').then(function (response) { return response.text(); }),
  ]);
  if (soundFiles) soundFiles.catch(function () {});  // reported when the sound is wanted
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
      const [bytes, source] = await soundFiles;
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
  const store = {
    storage: null,
    key: '',
    value: null,  // what the record holds, null when nothing is kept

    async claim(name) {
      let storage = null;
      try {
        storage = window.localStorage;
        if (storage) storage.getItem(name);
      } catch (error) {
        return 'this page may not use its storage (' + error.name + ')';
      }
      if (!storage) return 'this browser gives the page no storage';
      const key = 'pellarune ' + location.pathname + ' ' + name;
      if (navigator.locks) {
        const held = await new Promise(function (resolve) {
          navigator.locks.request(key, {ifAvailable: true}, function (lock) {
            resolve(lock !== null);
            return lock ? new Promise(function () {}) : undefined;
          }).catch(function () { resolve(true); });
        });
        if (!held) return 'another tab of this page keeps its game';
      }
      this.storage = storage;
      this.key = key;
      this.value = storage.getItem(key);
      return '';
    },
    length() { return this.value === null ? -1 : this.value.length; },
    copy(heap, bytes) {
      for (let i = 0; i < this.value.length; ++i) {
        const code = this.value.charCodeAt(i);
        heap[bytes + i] = code < 256 ? code : 63;  // a character no record holds: '?'
      }
    },
    Set(value) {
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
      this.storage.removeItem(this.key);
      this.value = null;
    },
    setAside() {
      for (let number = 1; number <= 1000; ++number) {
        const aside = this.key + ' set aside ' + number;
        if (this.storage.getItem(aside) !== null) continue;
        try {
          this.storage.setItem(aside, this.value || '');
        } catch (error) {
          return {reason: 'the page\'s storage refused it (' + error.name + ')'};
        }
        this.discard();
        return {key: aside};
      }
      return {reason: 'there are too many set aside'};
    },
  };

  // ---- The end -----------------------------------------------------------------------------
  function ended() {
    state.ended = true;
    line.textContent = 'The game has ended. Reload the page to play again.';
    line.className = 'ended';
  }

  // The program's normal end leaves an ExitStatus behind: that is no error.
  window.addEventListener('unhandledrejection', function (event) {
    if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
  });

  // The program is started once it has loaded and said which of the address's options it takes.
  Module['noInitialRun'] = true;
  Module['onRuntimeInitialized'] = function () {
    const args = programArguments();
    showLanguages(args);
    runtimeReady();
    callMain(args);
  };

  // For the tests: the page's state, and what the speaker rendered.
  window.pellarune = {
    state: state,
    audioStatus: function () { return speaker.status; },
    audioState: function () { return speaker.graph ? speaker.graph.state : 'none'; },
    recordAudio: function (on) {
      speaker.recording = on ? [] : null;
      if (speaker.node && speaker.node.port) speaker.node.port.postMessage({record: on});
    },
    recordedAudio: function () { return speaker.recording; },
  };

  return {showFrame, waitForKey, sleep, yieldToBrowser, speaker, store, ended};
})();
