// The sound output on Windows: WASAPI where it gives a device, waveOut otherwise.
// ZENTRIVO_AUDIO=waveout asks for waveOut alone (to compare the two, or where a system's
// WASAPI misbehaves).
#include <cstdlib>
#include <cstring>

#include "audio/windows/outputs.h"

namespace audio::output {
namespace {
const Backend* active = nullptr;  // the output opened, null while none is

bool waveOutAsked() {
  const char* asked = std::getenv("ZENTRIVO_AUDIO");
  return asked != nullptr && std::strcmp(asked, "waveout") == 0;
}
}  // namespace

bool open(int rate, FillFunction fill, std::string& why) {
  // The feeder ends before the outputs' own objects do at exit (the demo never closes).
  static const bool closedAtExit = std::atexit(close) == 0;
  (void)closedAtExit;
  std::string wasapiWhy;
  if (!waveOutAsked()) {
    if (kWasapi.open(rate, fill, wasapiWhy)) {
      active = &kWasapi;
      return true;
    }
    wasapiWhy += "; ";
  }
  if (kWaveOut.open(rate, fill, why)) {
    active = &kWaveOut;
    return true;
  }
  why = wasapiWhy + why;
  return false;
}

void start() {
  if (active != nullptr) active->start();
}

void close() {
  if (active == nullptr) return;
  active->close();
  active = nullptr;
}

void lock() {
  if (active != nullptr) active->lock();
}

void unlock() {
  if (active != nullptr) active->unlock();
}

int64_t heardFrames() { return active != nullptr ? active->heardFrames() : 0; }

int64_t deliveredFrames() { return active != nullptr ? active->deliveredFrames() : 0; }

int64_t stepFrames() { return active != nullptr ? active->stepFrames() : 0; }

}  // namespace audio::output
