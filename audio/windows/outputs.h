// The two sound outputs of Windows behind audio/output.h: WASAPI (audio/wasapi/, Windows
// Vista and later), whose clock is the audio engine's own, and waveOut (audio/winmm/),
// the fallback where WASAPI is missing or gives no device. audio/windows/output.cpp picks
// one when the device opens. Not for code outside audio/.
#pragma once

#include <cstdint>
#include <string>

#include "audio/output.h"

namespace audio::output {

// One output's function set, as audio/output.h describes each.
struct Backend {
  bool (*open)(int rate, FillFunction fill, std::string& why);
  void (*start)();
  void (*close)();
  void (*lock)();
  void (*unlock)();
  int64_t (*heardFrames)();
  int64_t (*deliveredFrames)();
  int64_t (*stepFrames)();
};

extern const Backend kWasapi;
extern const Backend kWaveOut;

}  // namespace audio::output
