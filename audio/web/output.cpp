// The sound output in the browser: our decoder's samples played through Web Audio
// (library.js). The music is decoded a few seconds ahead of what is heard, in buffers of
// 2048 frames that the page's audio context plays back to back at exact sample times;
// the pump (called by the page every 50 ms, also in a hidden tab) tops that up. What is
// heard is the context's output time (getOutputTimestamp, less outputLatency where the
// browser reports it), counted from the context time the first buffer starts at.
// Where the context never starts playing (no gesture, no sound output) the page says so
// and the heard position runs on in real time: the piece plays silently, on time.
// A stream that starts (start) is heard at once: what was queued and not yet heard is
// dropped, and counts as heard (it no longer waits in the device).
#include "audio/output.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" {
// Makes the page's audio context at that rate; false (the reason kept for
// zentrivo_audio_why, malloc'ed, which the caller frees) where the browser offers none.
int zentrivo_audio_open(int rate);
char* zentrivo_audio_why();
// Resumes the context; drops what is queued and not yet heard.
void zentrivo_audio_start();
void zentrivo_audio_close();
// Plays `frames` stereo frames of 16-bit samples after those queued before.
void zentrivo_audio_queue(const int16_t* samples, int frames);
// Frames of those queued that were heard (or dropped): all but those still waiting.
double zentrivo_audio_heard_frames();
}

namespace audio::output {
namespace {
constexpr int kBufferFrames = 2048;     // 46 ms, as the desktop's SDL output takes
constexpr double kAheadSeconds = 3.0;   // decoded ahead of what is heard: hidden tabs
                                        // run the pump once a second at worst

FillFunction filler = nullptr;
int sampleRate = 44100;
bool opened = false;
bool started = false;
int64_t delivered = 0;  // frames handed to the context
std::vector<int16_t> buffer(2 * kBufferFrames);
}  // namespace

bool open(int rate, FillFunction fill, std::string& why) {
  if (zentrivo_audio_open(rate) == 0) {
    char* text = zentrivo_audio_why();
    why = text;
    std::free(text);
    return false;
  }
  filler = fill;
  sampleRate = rate;
  delivered = 0;
  opened = true;
  return true;
}

void start() {
  if (!opened) return;
  started = true;
  zentrivo_audio_start();
}

void close() {
  if (!opened) return;
  zentrivo_audio_close();
  opened = false;
  started = false;
}

// One thread: nothing to keep out.
void lock() {}
void unlock() {}

int64_t heardFrames() {
  if (!opened) return 0;
  return std::clamp<int64_t>(static_cast<int64_t>(zentrivo_audio_heard_frames()), 0, delivered);
}

int64_t deliveredFrames() { return delivered; }

int64_t stepFrames() { return kBufferFrames; }

// Tops the queue up to kAheadSeconds past what is heard. While no stream plays nothing is
// queued, so that the first buffer of a stream is heard at once.
void pump() {
  if (!started) return;
  const auto ahead = static_cast<int64_t>(kAheadSeconds * sampleRate);
  while (delivered - heardFrames() < ahead) {
    const bool playing = filler(buffer.data(), kBufferFrames);
    if (!playing) return;
    zentrivo_audio_queue(buffer.data(), kBufferFrames);
    delivered += kBufferFrames;
  }
}

}  // namespace audio::output

extern "C" EMSCRIPTEN_KEEPALIVE void zentrivo_audio_pump() { audio::output::pump(); }
