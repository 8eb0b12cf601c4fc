// The cost of a frame of each scene, mono and anaglyph, against an empty frame (the
// frame's clear, render-target copies and overlays with no scene) on the same
// renderer. Frames step through each scene's stretch at 60 fps from its start, so
// stateful scenes run as they do in the piece; each frame is finished (glFinish).
//
//   bench_frame_cost                    the table
//   bench_frame_cost --scene NAME [--frames N] [--mono]
//                                       N frames of one scene only, for a profiler
//                                       (counting starts after start-up)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/demo_harness.h"

namespace {

constexpr int kFramesPerScene = 120;
constexpr int kEmptyFrames = 120;

// Median milliseconds of the empty frame.
double emptyFrameMs() {
  std::vector<double> ms;
  for (int i = 0; i < kEmptyFrames; ++i) {
    double begin = bench::now();
    bench::emptyFrame();
    ms.push_back((bench::now() - begin) * 1000.0);
  }
  return bench::median(ms);
}

// Median milliseconds of frames through a scene's stretch from its start.
double sceneFrameMs(const bench::SceneStretch& scene, int frames) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    double t = scene.from + 0.001 + i / 60.0;
    double begin = bench::now();
    bench::demoFrame(t);
    ms.push_back((bench::now() - begin) * 1000.0);
  }
  return bench::median(ms);
}

// One scene (or "empty") for a profiler: start-up is not counted.
int profileScene(const char* name, int frames, bool anaglyph) {
  bench::openDemo(anaglyph);
  if (std::strcmp(name, "empty") == 0) {
    bench::emptyFrame();
    bench::profilerControl("enable");
    for (int i = 0; i < frames; ++i) bench::emptyFrame();
    bench::profilerControl("disable");
    return 0;
  }
  for (const bench::SceneStretch& scene : bench::sceneStretches()) {
    if (std::strcmp(scene.name, name) != 0) continue;
    bench::demoFrame(scene.from + 0.001);   // the scene's first frame outside the count
    bench::profilerControl("enable");
    for (int i = 0; i < frames; ++i) bench::demoFrame(scene.from + 0.001 + (i + 1) / 60.0);
    bench::profilerControl("disable");
    return 0;
  }
  std::fprintf(stderr, "bench_frame_cost: no scene '%s'\n", name);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* scene = nullptr;
  int frames = kFramesPerScene;
  bool anaglyph = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) scene = argv[++i];
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--mono") == 0) anaglyph = false;
  }
  if (scene != nullptr) return profileScene(scene, frames, anaglyph);

  bench::openDemo(true);
  // Warm up: the first frames of a context compile the renderer's shaders.
  for (int i = 0; i < 10; ++i) bench::emptyFrame();
  struct Row {
    double ms[2];
  };
  std::vector<Row> rows(bench::sceneStretches().size());
  double empty[2] = {0, 0};
  for (int mode = 0; mode < 2; ++mode) {
    bench::setAnaglyph(mode == 1);
    for (int i = 0; i < 10; ++i) bench::emptyFrame();
    empty[mode] = emptyFrameMs();
    for (size_t s = 0; s < rows.size(); ++s) {
      rows[s].ms[mode] = sceneFrameMs(bench::sceneStretches()[s], frames);
    }
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::fprintf(bench::out(), "frame cost: median of %d frames per scene at 60 fps steps, llvmpipe threads %s\n",
              frames, threads != nullptr ? threads : "(default)");
  std::fprintf(bench::out(), "%-18s %10s %8s %10s %8s\n", "scene", "mono ms", "x empty", "anaglyph", "x empty");
  std::fprintf(bench::out(), "%-18s %10.2f %8.2f %10.2f %8.2f\n", "empty frame", empty[0], 1.0, empty[1], 1.0);
  for (size_t s = 0; s < rows.size(); ++s) {
    std::fprintf(bench::out(), "%-18s %10.2f %8.2f %10.2f %8.2f\n", bench::sceneStretches()[s].name,
                rows[s].ms[0], rows[s].ms[0] / empty[0], rows[s].ms[1], rows[s].ms[1] / empty[1]);
  }
  return 0;
}
