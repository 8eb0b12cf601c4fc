// Where a frame's time goes, per scene, mono and anaglyph: the wall time of a finished
// frame, the CPU time of the main thread (our code, the GL calls, llvmpipe's vertex
// processing, triangle setup and binning) and of llvmpipe's rasterizer threads, the
// main thread's share that is vertex submission (the same frame again with
// GL_RASTERIZER_DISCARD: every call and vertex is processed, no triangle is set up),
// the rest being setup (printed as ~0 where the two measurements do not tell it from
// nothing: the empty frame and the greetings set up next to nothing, and their setup came
// out below zero by the noise of two separate draws), and what the renderer counts: triangles (and lines, points)
// that enter clipping, fragments shaded and fragments written (depth test passed).
// The queries and GL_RASTERIZER_DISCARD belong to this benchmark only (GL 3.0 and
// ARB_pipeline_statistics_query); the demo itself uses GL 1.1.
//
// Each frame time is drawn three times: timed, with the discard and with the queries.
// Every stateful scene draws the same picture again at the same time (its step is 0),
// so the three see the same work.
//
//   bench_frame_profile [FRAMES]          FRAMES per scene from its start (default 60)
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/demo_harness.h"

namespace {

constexpr int kDefaultFrames = 60;
constexpr double kPassPixels = 512.0 * 512.0;   // the render area of one eye pass

// CPU seconds so far of the main thread and of llvmpipe's rasterizer threads.
struct ThreadTimes {
  double main = 0.0;
  double raster = 0.0;
};

// Nanoseconds on the CPU of one thread of this process (first field of schedstat).
double threadSeconds(const std::string& task) {
  std::FILE* file = std::fopen((task + "/schedstat").c_str(), "r");
  if (file == nullptr) return 0.0;
  unsigned long long ns = 0;
  if (std::fscanf(file, "%llu", &ns) != 1) ns = 0;
  std::fclose(file);
  return static_cast<double>(ns) * 1e-9;
}

// Whether a thread of this process is one of llvmpipe's rasterizers ("llvmpipe-N").
bool isRasterizer(const std::string& task) {
  std::FILE* file = std::fopen((task + "/comm").c_str(), "r");
  if (file == nullptr) return false;
  char name[32] = {};
  const bool read = std::fgets(name, sizeof name, file) != nullptr;
  std::fclose(file);
  return read && std::strncmp(name, "llvmpipe-", 9) == 0;
}

ThreadTimes threadTimes() {
  ThreadTimes times;
  const std::string self = "/proc/self/task/" + std::to_string(getpid());
  times.main = threadSeconds(self);
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return times;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    if (isRasterizer(task)) times.raster += threadSeconds(task);
  }
  closedir(tasks);
  return times;
}

// The counters read around a frame.
enum Counter { kPrimitives, kShaded, kWritten, kCounterCount };
constexpr GLenum kQueryTargets[kCounterCount] = {GL_CLIPPING_INPUT_PRIMITIVES_ARB,
                                                 GL_FRAGMENT_SHADER_INVOCATIONS_ARB, GL_SAMPLES_PASSED};

struct QueryCalls {
  PFNGLGENQUERIESPROC gen = nullptr;
  PFNGLBEGINQUERYPROC begin = nullptr;
  PFNGLENDQUERYPROC end = nullptr;
  PFNGLGETQUERYOBJECTUI64VPROC result = nullptr;
  GLuint names[kCounterCount] = {};
};
QueryCalls queries;

void lookUpQueries() {
  queries.gen = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
  queries.begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
  queries.end = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
  queries.result =
      reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
  if (queries.gen == nullptr || queries.begin == nullptr || queries.end == nullptr ||
      queries.result == nullptr) {
    std::fprintf(stderr, "bench_frame_profile: the renderer has no query objects\n");
    std::exit(1);
  }
  queries.gen(kCounterCount, queries.names);
}

// What one frame costs and draws.
struct FrameFigures {
  double wallMs = 0.0;
  double mainMs = 0.0;
  double submitMs = 0.0;
  double setupErrorMs = 0.0;   // the standard error of main less submit, over the frames
  double rasterMs = 0.0;
  double counts[kCounterCount] = {};
};

// The frame at t (or the empty frame when t is negative), drawn and finished.
void drawAt(double t) {
  if (t < 0.0) {
    bench::emptyFrame();
  } else {
    bench::demoFrame(t);
  }
}

FrameFigures measureFrame(double t) {
  FrameFigures figures;
  ThreadTimes before = threadTimes();
  const double begin = bench::now();
  drawAt(t);
  figures.wallMs = (bench::now() - begin) * 1000.0;
  ThreadTimes after = threadTimes();
  figures.mainMs = (after.main - before.main) * 1000.0;
  figures.rasterMs = (after.raster - before.raster) * 1000.0;

  glEnable(GL_RASTERIZER_DISCARD);
  before = threadTimes();
  drawAt(t);
  after = threadTimes();
  glDisable(GL_RASTERIZER_DISCARD);
  figures.submitMs = (after.main - before.main) * 1000.0;

  for (int c = 0; c < kCounterCount; ++c) queries.begin(kQueryTargets[c], queries.names[c]);
  drawAt(t);
  for (int c = 0; c < kCounterCount; ++c) queries.end(kQueryTargets[c]);
  for (int c = 0; c < kCounterCount; ++c) {
    GLuint64 value = 0;
    queries.result(queries.names[c], GL_QUERY_RESULT, &value);
    figures.counts[c] = static_cast<double>(value);
  }
  return figures;
}

// Mean figures over frames at 60 fps steps from `from` (the empty frame when negative).
FrameFigures meanOver(double from, int frames) {
  FrameFigures sum;
  std::vector<double> wall;
  std::vector<double> setup;
  for (int i = 0; i < frames; ++i) {
    const FrameFigures f = measureFrame(from < 0.0 ? -1.0 : from + 0.001 + i / 60.0);
    wall.push_back(f.wallMs);
    setup.push_back(f.mainMs - f.submitMs);
    sum.mainMs += f.mainMs;
    sum.submitMs += f.submitMs;
    sum.rasterMs += f.rasterMs;
    for (int c = 0; c < kCounterCount; ++c) sum.counts[c] += f.counts[c];
  }
  FrameFigures mean = sum;
  mean.wallMs = bench::median(wall);
  mean.mainMs /= frames;
  mean.submitMs /= frames;
  mean.rasterMs /= frames;
  double spread = 0.0;
  for (double d : setup) spread += (d - (mean.mainMs - mean.submitMs)) * (d - (mean.mainMs - mean.submitMs));
  mean.setupErrorMs = frames > 1 ? std::sqrt(spread / (frames - 1) / frames) : 0.0;
  for (double& count : mean.counts) count /= frames;
  return mean;
}

void printRow(const char* name, const FrameFigures& f, const FrameFigures& empty, int passes) {
  const double shadedByScene = f.counts[kShaded] - empty.counts[kShaded];
  const double writtenByScene = f.counts[kWritten] - empty.counts[kWritten];
  // Setup within twice its standard error of nothing is not told apart from it.
  const double setupMs = f.mainMs - f.submitMs;
  char setup[16];
  if (setupMs < 2.0 * f.setupErrorMs) {
    std::snprintf(setup, sizeof setup, "~0");
  } else {
    std::snprintf(setup, sizeof setup, "%.2f", setupMs);
  }
  std::fprintf(bench::out(), "%-17s %7.2f %7.2f %7.2f %7s %8.2f %8.0f %9.0f %6.2f %9.0f %6.2f\n", name,
               f.wallMs, f.mainMs, f.submitMs, setup, f.rasterMs,
               f.counts[kPrimitives], f.counts[kShaded], shadedByScene / (kPassPixels * passes),
               f.counts[kWritten], writtenByScene / (kPassPixels * passes));
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : kDefaultFrames;
  bench::openDemo(true);
  lookUpQueries();
  for (int i = 0; i < 10; ++i) bench::emptyFrame();   // the renderer's first shaders

  std::fprintf(bench::out(),
               "frame profile: %d frames per scene at 60 fps steps from its start; per frame: wall ms "
               "(median), CPU ms of the main thread, of it vertex submission and setup, CPU ms of the "
               "rasterizer threads (means); primitives into clipping; fragments shaded and written, "
               "with the scene's own (frame less the empty frame) per pixel of its passes\n",
               frames);
  for (int mode = 0; mode < 2; ++mode) {
    const bool anaglyph = mode == 1;
    bench::setAnaglyph(anaglyph);
    for (int i = 0; i < 10; ++i) bench::emptyFrame();
    std::fprintf(bench::out(), "\n%s\n%-17s %7s %7s %7s %7s %8s %8s %9s %6s %9s %6s\n",
                 anaglyph ? "anaglyph" : "mono", "scene", "wall", "main", "submit", "setup", "raster",
                 "prims", "shaded", "/px", "written", "/px");
    const FrameFigures empty = meanOver(-1.0, frames);
    printRow("empty frame", empty, empty, anaglyph ? 2 : 1);
    for (const bench::SceneStretch& scene : bench::sceneStretches()) {
      printRow(scene.name, meanOver(scene.from, frames), empty, anaglyph ? 2 : 1);
    }
  }
  return 0;
}
