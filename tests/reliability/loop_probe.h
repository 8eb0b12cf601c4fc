// Runs the demo's real restart loop headless, with the demo's own pass calls wrapped:
// after every frame the GL error state is read, at every start-up the resident memory,
// and a script may press keys (post key messages to the window) or set the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace reliability {

// What one run of the loop saw.
struct LoopRecord {
  int exitCode = -1;
  int passes = 0;                     // start-ups
  long frames = 0;                    // frames drawn in all passes
  std::vector<long> residentKb;       // VmRSS at the start of each pass's first frame
  std::vector<std::string> glErrors;  // "pass P frame F: 0x0502", one per error found
};

// Called before each frame with the pass number (1 up) and the frame number in the
// pass (0 up); may post messages to the demo window or set the manual clock.
using FrameScript = std::function<void(int pass, long frame)>;

// Runs runDemoWith over the demo's calls from the build folder, with the script.
LoopRecord runLoop(const FrameScript& script);

// Posts a key going down to the demo window (the window procedure records it).
void pressKey(uintptr_t virtualKey);

// The process's resident memory in kB (VmRSS), -1 when unknown.
long residentKb();

// The build folder, holding data/ (the demo reads its files from there).
std::string buildFolder();

}  // namespace reliability
