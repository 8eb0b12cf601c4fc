// The page's side of the browser's sound output (audio/web/output.cpp): one audio context
// at the music's rate, which plays each queued buffer right after the one before, at
// exact sample times, and tells what has been heard.
mergeInto(LibraryManager.library, {
  $zentrivoAudio: {
    context: null,
    why: '',
    rate: 44100,
    margin: 0.05,      // seconds from now that a new run of buffers starts at
    base: 0,           // frames heard or dropped before the current run
    origin: -1,        // context time of the current run's first frame (-1: none yet)
    run: 0,            // frames queued in the current run
    sources: [],       // the run's buffers not yet ended
    silentSince: -1,   // performance time the silent clock runs from (-1: not silent)
    silentBase: 0,     // frames heard when it began
    startTimer: 0,
    pumpTimer: 0,

    // The context's output time: the sample leaving for the speaker now.
    heardTime: function() {
      var c = zentrivoAudio.context;
      if (c.state !== 'running') return -1;
      var time = c.currentTime;
      if (c.getOutputTimestamp) {
        var stamp = c.getOutputTimestamp();
        if (stamp.contextTime > 0 && stamp.performanceTime > 0) {
          time = stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
        }
      }
      if (typeof c.outputLatency === 'number' && c.outputLatency > 0) time -= c.outputLatency;
      return time;
    },

    // The context never started: the music goes on as a real-time clock, silent.
    silence: function(reason) {
      var a = zentrivoAudio;
      if (a.silentSince >= 0) return;
      a.silentBase = a.base + a.playedOfRun();
      a.dropRun();
      a.silentSince = performance.now();
      Module.page.soundFailed(reason);
    },

    playedOfRun: function() {
      var a = zentrivoAudio;
      if (a.origin < 0) return 0;
      var time = a.heardTime();
      if (time < 0) return 0;
      return Math.max(0, Math.min(a.run, Math.floor((time - a.origin) * a.rate)));
    },

    // Ends the current run: what it still had waiting is dropped and counts as heard.
    dropRun: function() {
      var a = zentrivoAudio;
      a.base += a.run;
      a.sources.forEach(function(s) { try { s.stop(); } catch (e) {} });
      a.sources = [];
      a.origin = -1;
      a.run = 0;
    },
  },

  zentrivo_audio_open__deps: ['$zentrivoAudio', 'zentrivo_audio_heard_frames'],
  zentrivo_audio_open: function(rate) {
    var a = zentrivoAudio;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      a.why = 'this browser offers no Web Audio';
      Module.page.soundFailed(a.why);
      return 0;
    }
    try {
      a.context = new Context({sampleRate: rate, latencyHint: 'interactive'});
    } catch (e) {
      try {
        a.context = new Context();
      } catch (e2) {
        a.why = 'the audio context could not be made (' + e2 + ')';
        Module.page.soundFailed(a.why);
        return 0;
      }
    }
    a.rate = rate;
    // For the page's tests and benchmarks: the context, and what it has played.
    Module.page.audioContext = a.context;
    Module.page.heardSeconds = function() { return _zentrivo_audio_heard_frames() / a.rate; };
    return 1;
  },

  zentrivo_audio_why__deps: ['$zentrivoAudio', 'malloc'],
  zentrivo_audio_why: function() {
    var size = lengthBytesUTF8(zentrivoAudio.why) + 1;
    var copy = _malloc(size);
    stringToUTF8(zentrivoAudio.why, copy, size);
    return copy;
  },

  zentrivo_audio_start__deps: ['$zentrivoAudio'],
  zentrivo_audio_start: function() {
    var a = zentrivoAudio;
    if (a.silentSince < 0) a.dropRun();
    var resumed = a.context.resume();
    if (resumed && resumed.catch) {
      resumed.catch(function(e) { a.silence('the browser did not let sound start (' + e + ')'); });
    }
    // A context the browser holds back (no gesture, no output) never runs.
    clearTimeout(a.startTimer);
    a.startTimer = setTimeout(function() {
      if (a.context.state !== 'running') a.silence('the browser did not let sound start');
    }, 2000);
    if (!a.pumpTimer) {
      a.pumpTimer = setInterval(function() { Module['_zentrivo_audio_pump'](); }, 50);
    }
  },

  zentrivo_audio_close__deps: ['$zentrivoAudio'],
  zentrivo_audio_close: function() {
    var a = zentrivoAudio;
    clearInterval(a.pumpTimer);
    clearTimeout(a.startTimer);
    a.pumpTimer = 0;
    a.dropRun();
    a.context.close();
  },

  zentrivo_audio_queue__deps: ['$zentrivoAudio'],
  zentrivo_audio_queue: function(samples, frames) {
    var a = zentrivoAudio;
    if (a.silentSince >= 0) return;  // the silent clock runs without them
    var c = a.context;
    // A run whose queue has run dry goes on as a new run from now.
    if (a.origin >= 0 && a.origin + a.run / a.rate < c.currentTime + 0.01) {
      a.base += a.run;
      a.origin = -1;
      a.run = 0;
      a.sources = [];
    }
    if (a.origin < 0) a.origin = Math.ceil((c.currentTime + a.margin) * a.rate) / a.rate;
    var buffer = c.createBuffer(2, frames, a.rate);
    var left = buffer.getChannelData(0);
    var right = buffer.getChannelData(1);
    var at = samples >> 1;
    for (var i = 0; i < frames; ++i) {
      left[i] = HEAP16[at + 2 * i] / 32768;
      right[i] = HEAP16[at + 2 * i + 1] / 32768;
    }
    var source = c.createBufferSource();
    source.buffer = buffer;
    source.connect(c.destination);
    source.start(a.origin + a.run / a.rate);
    source.onended = function() {
      var k = a.sources.indexOf(source);
      if (k >= 0) a.sources.splice(k, 1);
    };
    a.sources.push(source);
    a.run += frames;
  },

  zentrivo_audio_heard_frames__deps: ['$zentrivoAudio'],
  zentrivo_audio_heard_frames: function() {
    var a = zentrivoAudio;
    if (a.silentSince >= 0) {
      return a.silentBase + (performance.now() - a.silentSince) / 1000 * a.rate;
    }
    return a.base + a.playedOfRun();
  },
});
