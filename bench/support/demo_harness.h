// What the benchmarks share: the demo started headless on the manual clock over the
// build's generated data, the stretches of the piece each scene plays in, an empty
// frame (the frame's clear, copies and overlays without a scene) and a timer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// One scene's stretch of the music: [from, to).
struct SceneStretch {
  const char* name;
  double from;
  double to;
};

// The scenes in schedule order (the landscape's two windows count as two).
const std::vector<SceneStretch>& sceneStretches();

// Changes to the build folder (where data/ is), makes a headless 800x600 GL context
// and runs the demo's start-up in the given mode. Ends the process with a message on failure.
void openDemo(bool anaglyph);

// Switches between mono and anaglyph after start-up (the frame and camera follow).
void setAnaglyph(bool anaglyph);

// One demo frame at music time t (drawFrame), finished (glFinish); true once the piece
// is due to end.
bool demoFrame(double t);

// One empty frame: drawFrame at time 0 around passes that only apply the camera (so
// each sets its eye's colour mask, as a scene does) and draw nothing. Finished.
void emptyFrame();

// Where the figures go: the process's standard output as it was before openDemo,
// which sends the demo's mesh trace (printed on standard output) to /dev/null.
FILE* out();

// Seconds on a steady clock.
double now();

// Median of a list of values (the list is reordered).
double median(std::vector<double> values);

// Where the build's generated data lives.
std::string buildDir();

// Tells a waiting profiler (perf record --control) to start or stop counting, when
// ZENTRIVO_PERF_CONTROL names its control fifo.
void profilerControl(const char* command);

}  // namespace bench
