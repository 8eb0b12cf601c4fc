/*
 * Runs the demo without a window on a clock set by hand, so a caller can draw and time the frame
 * of any chosen music time. openDemo comes first, as it makes the GL context and runs the start-up
 * the frames rely on. The frame functions then set the time, draw and wait for GL.
 */
#include "bench/support/demo_harness.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/anaglyph_mode.h"
#include "demo/frame.h"
#include "demo/startup.h"
#include "platform/window.h"
#include "render/demo_context.h"
#include "services/music_clock.h"

namespace bench {

namespace {
FILE* figures = nullptr;
platform::OffscreenGL gl;
}  // namespace

const std::vector<SceneStretch>& sceneStretches() {
  // Stretches meet end to end: landscape stops at 72.0, where landscape+trails starts.
  static const std::vector<SceneStretch> stretches = {
      {"intro", 0.0, 27.4168},         {"tunnel", 27.4168, 58.243},
      {"landscape", 58.243, 72.0},     {"landscape+trails", 72.0, 113.146},
      {"ring", 113.146, 140.548},      {"greetings", 140.548, 168.0},
      {"finale", 168.0, 186.1},
  };
  return stretches;
}

std::string buildDir() { return ZENTRIVO_BUILD_DIR; }

FILE* out() {
  if (figures == nullptr) {
    // Text still buffered must leave before the redirect, and descriptor 1 must be duplicated
    // before freopen, or the figures would go to /dev/null too.
    std::fflush(stdout);
    figures = fdopen(dup(1), "w");
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::exit(1);
  }
  return figures;
}

void openDemo(bool anaglyph) {
  out();
  if (chdir(ZENTRIVO_BUILD_DIR) != 0 || access("data", F_OK) != 0) {
    std::fprintf(stderr, "bench: no data/ in %s (build the datagen target)\n", ZENTRIVO_BUILD_DIR);
    std::exit(1);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!platform::createOffscreenGL(gl, 800, 600)) {
    std::fprintf(stderr, "bench: no headless GL context: %s\n", platform::lastError());
    std::exit(1);
  }
  demo::anaglyphMode = anaglyph ? 1 : 0;
  services::setManualMusicTime(0.0);
  services::startMusic();
  demo::initializeDemo();
  services::playMusic();
}

void setAnaglyph(bool anaglyph) {
  demo::anaglyphMode = anaglyph ? 1 : 0;
  render::demoContext().setStereo(anaglyph);
}

bool demoFrame(double t) {
  services::setManualMusicTime(t);
  const bool ended = demo::drawFrame();
  // Waits for the rendering, so a time taken around this call covers more than queuing commands.
  glFinish();
  return ended;
}

namespace {
// A pass that draws nothing: the camera's apply sets its eye's mask, as every scene's does.
void applyCameraOnly(const demo::ScheduledScene&, render::DemoContext& context, render::Eye eye) {
  context.camera.apply(eye);
}
}  // namespace

void emptyFrame() {
  services::setManualMusicTime(0.0);
  demo::drawFrameWith(applyCameraOnly);
  glFinish();
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  // Only the middle element needs its sorted place. An even count gives the upper middle: of 120
  // values, index 60, the 61st smallest.
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void profilerControl(const char* command) {
  const char* fifo = std::getenv("ZENTRIVO_PERF_CONTROL");
  if (fifo == nullptr) return;
  // Opening a fifo for writing blocks until a reader has it open.
  int fd = open(fifo, O_WRONLY);
  if (fd < 0) return;
  std::string line = std::string(command) + "\n";
  (void)!write(fd, line.data(), line.size());
  close(fd);
  // Waiting for the reply keeps the caller's next frame from starting before the profiler has
  // acted.
  const char* ack = std::getenv("ZENTRIVO_PERF_ACK");
  if (ack != nullptr) {
    int in = open(ack, O_RDONLY);
    char buffer[8];
    if (in >= 0) {
      (void)!read(in, buffer, sizeof buffer);
      close(in);
    }
  }
}

}  // namespace bench
