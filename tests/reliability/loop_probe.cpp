// The wrapped pass calls: frame counting, GL error checks and memory figures.
#include "tests/reliability/loop_probe.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/app_window.h"
#include "app/entry.h"
#include "platform/messages.h"

namespace reliability {
namespace {
// The demo's own calls, kept so that the wrappers can forward to them.
app::PassCalls demoCalls;
FrameScript currentScript;
// Points at runLoop's local result and is set only while the loop runs; both wrappers use it
// unchecked.
LoopRecord* record = nullptr;
long frameInPass = 0;
char instance;

bool initializeWrapped() {
  const bool ok = demoCalls.initializeDemo();
  // Counted whether or not start-up succeeded, and before any drawing, so the script sees the
  // first pass as 1.
  ++record->passes;
  frameInPass = 0;
  return ok;
}

bool drawWrapped() {
  if (frameInPass == 0) record->residentKb.push_back(residentKb());
  if (currentScript) currentScript(record->passes, frameInPass);
  const bool ended = demoCalls.drawFrame();
  // glGetError hands back one recorded error and clears it, so it is called until none is left.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    char line[96];
    std::snprintf(line, sizeof line, "pass %d frame %ld: 0x%04x", record->passes, frameInPass,
                  error);
    record->glErrors.push_back(line);
  }
  ++frameInPass;
  ++record->frames;
  return ended;
}
}  // namespace

std::string buildFolder() { return ZENTRIVO_BUILD_DIR; }

LoopRecord runLoop(const FrameScript& script) {
  LoopRecord result;
  // The folder change lasts beyond this run. On failure the record keeps exit code -1 and no
  // passes.
  if (chdir(buildFolder().c_str()) != 0) return result;
  record = &result;
  currentScript = script;
  demoCalls = app::demoPassCalls();
  app::PassCalls calls = demoCalls;
  calls.initializeDemo = initializeWrapped;
  calls.drawFrame = drawWrapped;
  result.exitCode = app::runDemoWith(&instance, calls);
  record = nullptr;
  return result;
}

void pressKey(uintptr_t virtualKey) {
  platform::postMessage(app::demoWindow().window, platform::kMessageKeyDown, virtualKey, 0);
}

long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind from position 0 matches only at the line's start; atol skips the blanks after the
    // six-character label and stops before the unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

}  // namespace reliability
