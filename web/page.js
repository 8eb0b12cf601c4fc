// The page around the piece: it downloads the program and data/ with a progress bar,
// starts the program (zentrivo.js, zentrivo.wasm) and is what the program's browser
// backend draws on (platform/web/library.js, audio/web/library.js call `page`): the
// question and the other boxes, the gesture that lets sound start, fullscreen, notes,
// the messages that end a run and the offer to play again. Every path ends in a message
// or the piece: never a blank page.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const canvas = $('canvas');

  // The answers of message_box.h and its button sets.
  const kAnswerOk = 1, kAnswerYes = 6, kAnswerNo = 7, kBoxYesNo = 0x4;

  // ---- messages in the page ---------------------------------------------------------

  function showMessage(title, text, buttons) {
    $('progress').hidden = true;
    $('box').hidden = true;
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    const row = $('message-buttons');
    row.textContent = '';
    for (const [label, action] of buttons || []) {
      const button = document.createElement('button');
      button.textContent = label;
      button.className = 'default';
      button.addEventListener('click', action);
      row.appendChild(button);
      button.focus();
    }
    $('message').hidden = false;
  }

  // Notes over the bottom of the picture, each for a while, one line each.
  function showNote(text, seconds) {
    if (page.still) return;  // a still shows its picture and nothing over it
    const note = $('note');
    const line = document.createElement('div');
    line.textContent = text;
    note.appendChild(line);
    note.hidden = false;
    setTimeout(() => {
      line.remove();
      note.hidden = note.childElementCount === 0;
    }, seconds * 1000);
  }

  function progress(text, share) {
    $('progress-text').textContent = text;
    $('progress-bar').style.width = Math.round(share * 100) + '%';
  }

  function megabytes(bytes) { return (bytes / 1e6).toFixed(1) + ' MB'; }

  // ---- the box: the question and the program's other boxes ---------------------------

  // True while the page holds the viewer's gesture: a browser lets sound start (and
  // fullscreen) only then. Escape gives none.
  function gestureHeld() {
    return navigator.userActivation ? navigator.userActivation.isActive : false;
  }

  let boxKeys = null;
  document.addEventListener('keydown', (event) => {
    if (boxKeys && boxKeys(event)) {
      event.preventDefault();
      event.stopPropagation();
    }
  }, true);

  // Shows the box with its buttons ([label, answer, isDefault]) and the keys that answer;
  // `answered(answer)` runs inside the click or key event that answered.
  function openBox(title, text, buttons, keyAnswer, answered) {
    $('progress').hidden = true;
    $('box-title').textContent = title;
    $('box-text').textContent = text;
    const row = $('box-buttons');
    row.textContent = '';
    const finish = (answer) => {
      $('box').hidden = true;
      boxKeys = null;
      answered(answer);
    };
    for (const [label, answer, isDefault] of buttons) {
      const button = document.createElement('button');
      button.textContent = label;
      if (isDefault) button.className = 'default';
      button.addEventListener('click', () => finish(answer));
      row.appendChild(button);
    }
    boxKeys = (event) => {
      const answer = keyAnswer(event);
      if (answer === 0) return false;
      finish(answer);
      return true;
    };
    $('box').hidden = false;
    const first = row.querySelector('.default') || row.firstChild;
    if (first) first.focus();
  }

  // A gesture first where the answer came without one (Escape, a link's answer): one
  // click or key.
  function afterGesture(go) {
    if (gestureHeld()) {
      go();
      return;
    }
    openBox('Zentrivo', 'The piece plays with sound.', [['Play', kAnswerOk, true]],
            (event) => (event.key === 'Escape' ? 0 : kAnswerOk), () => go());
  }

  // ---- the page object the program's backend calls ----------------------------------

  const page = {
    still: false,
    audioContext: null,
    answer: 0,          // the question's answer in this run
    answeredAt: -1,     // performance time of the answer, for the benchmark
    firstFrameAt: -1,   // the first frame shown after it
    frames: 0,          // frames shown in this run
    trace: [],          // the program's standard output, line by line
    fragment: location.hash,
    waiter: null,
    ended: false,

    link() { return this.fragment; },

    ask(text, title, flags, wakeUp) {
      if ((flags & 0xF) !== kBoxYesNo) {
        openBox(title, text, [['OK', kAnswerOk, true]],
                (event) => (event.key === 'Enter' || event.key === 'Escape' ? kAnswerOk : 0),
                () => wakeUp(kAnswerOk));
        return;
      }
      const keyAnswer = (event) => {
        if (event.key === 'Enter') {
          // Return on a focused No is that button's own click.
          return event.target && event.target.textContent === 'No' ? 0 : kAnswerYes;
        }
        if (event.key === 'Escape' || event.key === 'n' || event.key === 'N') return kAnswerNo;
        return 0;
      };
      openBox(title, text, [['Yes', kAnswerYes, true], ['No', kAnswerNo, false]], keyAnswer,
              (answer) => {
                page.answer = answer;
                const go = () => { page.answeredAt = performance.now(); wakeUp(answer); };
                if (page.still) go();  // a still has no sound to start
                else afterGesture(go);
              });
    },

    gesture(wakeUp) {
      afterGesture(() => { page.answeredAt = performance.now(); wakeUp(); });
    },

    nextFrame(wakeUp) {
      if (page.wokeAt >= 0) page.programMs += performance.now() - page.wokeAt;
      requestAnimationFrame(() => {
        ++page.frames;
        if (page.firstFrameAt < 0 && page.answeredAt >= 0) page.firstFrameAt = performance.now();
        page.wokeAt = performance.now();
        wakeUp();
      });
    },
    wokeAt: -1,         // when the program last woke for a frame
    programMs: 0,       // the program's own time in its frames (the benchmark's)

    waitForEvent(wakeUp) { page.waiter = wakeUp; },

    wake() {
      const waiter = page.waiter;
      page.waiter = null;
      if (waiter) setTimeout(waiter, 0);
    },

    fullscreen(on) {
      const refused = () => setTimeout(() => page.module._zentrivo_web_fullscreen_refused(), 0);
      if (!on) {
        if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
        return;
      }
      if (!stage.requestFullscreen || !document.fullscreenEnabled) {
        refused();
        return;
      }
      stage.requestFullscreen().then(() => {
        showNote('Escape leaves fullscreen here; Escape again ends the piece. F1: fullscreen or the page.', 6);
      }, refused);
    },

    cursor(shown) { stage.style.cursor = shown ? '' : 'none'; },

    wakeLock: null,
    keepAwake(on) {
      if (on && navigator.wakeLock && !page.wakeLock) {
        navigator.wakeLock.request('screen').then((lock) => { page.wakeLock = lock; }, () => {});
      } else if (!on && page.wakeLock) {
        page.wakeLock.release().catch(() => {});
        page.wakeLock = null;
      }
    },

    holdStill() { page.still = true; },

    endingText: '',
    ending(text) {
      page.endingText += text;
      showMessage('Error', page.endingText.trim());
    },

    soundFailed(reason) {
      page.soundProblem = reason;
      showNote('No sound: ' + reason + '. The piece plays silently, on time.', 8);
    },
    soundProblem: '',

    runEnded(status) {
      page.ended = true;
      page.status = status;
      if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
      stage.style.cursor = '';
      $('note').hidden = true;
      $('note').textContent = '';
      if (page.endingText) return;  // the message that ended it stays in view
      showMessage('Zentrivo', 'The piece has ended.', [['Play again', playAgain]]);
    },
  };
  window.zentrivoPage = page;  // for the tests and benchmarks

  // ---- loading and starting ----------------------------------------------------------

  // Reads a response whole, counting its bytes as they come.
  async function readCounting(response, counted) {
    if (!response.body || !response.body.getReader) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      counted(bytes.length);
      return bytes;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      counted(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  let compiled = null;   // the program, compiled once
  let dataFiles = [];    // [name, bytes] of every data file that was there

  async function load() {
    if (!window.WebAssembly) throw new Error('this browser runs no WebAssembly');
    if (!document.createElement('canvas').getContext('webgl')) {
      showMessage('Zentrivo', 'Zentrivo draws with WebGL, which this browser does not offer ' +
                  '(or has turned off).');
      return false;
    }
    const list = await fetch('files.json', { cache: 'no-cache' });
    if (!list.ok) throw new Error('files.json: ' + list.status + ' ' + list.statusText);
    const files = await list.json();
    const total = files.reduce((sum, f) => sum + f.size, 0);
    let loaded = 0;
    const counted = (n) => {
      loaded += n;
      progress('Downloading ' + megabytes(loaded) + ' of ' + megabytes(total),
               0.9 * Math.min(1, loaded / total));
    };
    const fetched = await Promise.all(files.map(async (f) => {
      const response = await fetch(f.name);
      if (!response.ok) {
        counted(f.size);  // a missing data file: the program names it, as on the desktop
        return [f.name, null];
      }
      return [f.name, await readCounting(response, counted)];
    }));
    const program = new Map(fetched);
    const wasm = program.get('zentrivo.wasm');
    const script = program.get('zentrivo.js');
    if (!wasm || !script) throw new Error('the program (zentrivo.js, zentrivo.wasm) is missing');
    progress('Preparing the program', 0.95);
    compiled = await WebAssembly.compile(wasm);
    dataFiles = fetched.filter(([name, bytes]) => name.startsWith('data/') && bytes);
    await new Promise((resolve, reject) => {
      const element = document.createElement('script');
      element.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
      element.onload = resolve;
      element.onerror = () => reject(new Error('zentrivo.js could not be run'));
      document.head.appendChild(element);
    });
    return true;
  }

  function start() {
    $('message').hidden = true;
    page.ended = false;
    page.endingText = '';
    page.answeredAt = -1;
    page.firstFrameAt = -1;
    page.frames = 0;
    page.trace = [];
    page.still = false;  // the program says so again for a still (holdStill)
    const settings = {
      page,
      canvas,
      // The program's standard output, the mesh trace of the desktop builds, is kept here
      // (zentrivoPage.trace) rather than sent to the console line by line, which costs a
      // second of start-up with the browser's tools listening.
      print: (line) => page.trace.push(line),
      printErr: (line) => console.warn(line),
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled),
                                                         failed);
        return {};
      },
      preRun: [(module) => {
        $('progress').hidden = true;
        module.FS.mkdir('/data');
        for (const [name, bytes] of dataFiles) module.FS.writeFile('/' + name, bytes);
      }],
      onAbort: (what) => failed(new Error(String(what))),
    };
    // The program attaches its exported calls to the object it is given.
    page.module = settings;
    window.createZentrivo(settings).catch(failed);
  }

  // A new run of the piece from its beginning, with the answer of the last one: the click
  // on "Play again" is the gesture.
  function playAgain() {
    page.fragment = page.answer === kAnswerNo ? '#mono' : '#anaglyph';
    start();
  }

  function failed(error) {
    if (page.endingText) return;
    console.error(error);
    showMessage('Error', 'The piece could not go on: ' + (error && error.message ? error.message : error));
  }

  load().then((ready) => { if (ready) start(); }, failed);
})();
