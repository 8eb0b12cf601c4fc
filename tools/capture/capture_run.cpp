#include "tools/capture/capture_run.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "app/app_window.h"
#include "app/run_state.h"
#include "demo/frame.h"
#include "demo/music_clock.h"
#include "demo/startup.h"
#include "tools/capture/contact_sheet.h"
#include "tools/capture/frame_pipeline.h"
#include "tools/capture/frame_plan.h"
#include "tools/capture/headless_gl.h"
#include "tools/capture/music_excerpt.h"
#include "tools/capture/pixel_reader.h"
#include "tools/capture/png_output.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_output.h"

namespace capture {

namespace {

// Frame buffers in flight between the render thread and the writers.
constexpr int kPoolSize = 8;
// zlib level for frames: fast, still lossless.
constexpr int kFramePngLevel = 2;
// What a frame PNG takes on disk at most, for the free-space check (800x600 RGB, raw).
constexpr double kFramePngBytes = 800.0 * 600.0 * 3.0;

// Reports a failure on standard error; the status to end with.
int fail(const std::string& message) {
  std::fprintf(stderr, "zentrivo-capture: %s\n", message.c_str());
  return kExitFailed;
}

// Whether a path is an existing folder.
bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether a path is an existing regular file.
bool isFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder part of a path ("." for a bare name).
std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "" when the folder a file goes into exists.
std::string checkParent(const std::string& option, const std::string& path) {
  if (isFolder(parentOf(path))) return "";
  return "the folder of " + option + " " + path + " does not exist";
}

// "" when the disk under a folder has room for the frames' PNG files.
std::string checkRoom(const std::string& folder, int64_t frames) {
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return "";
  double free = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
  double need = static_cast<double>(frames) * kFramePngBytes;
  if (need <= free) return "";
  char text[200];
  std::snprintf(text, sizeof text,
                "%lld frames may take up to %.1f GB, but %s has only %.1f GB free; "
                "capture a shorter range or a video",
                static_cast<long long>(frames), need / 1e9, folder.c_str(), free / 1e9);
  return text;
}

// A rate as people write it: "60" or "60000/1001".
std::string rateText(const FrameRate& rate) {
  char text[40];
  if (rate.den == 1) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(rate.num));
  else std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(rate.num), static_cast<long long>(rate.den));
  return text;
}

// Set by Ctrl-C or a termination request: the capture stops and cleans up.
volatile std::sig_atomic_t interrupted = 0;
void onInterrupt(int) { interrupted = 1; }   // the signal handler

// The window record and key table handed to start-up, as the demo's entry fills them.
AppInfo captureApp;
KeyTable captureKeys;
AppWindow captureWindow;

// A path as seen from the folder the tool was started in.
std::string fromStartFolder(const std::string& path, const std::string& startFolder) {
  if (path.empty() || path[0] == '/') return path;
  return startFolder + "/" + path;
}

}  // namespace

int runCapture(const CaptureOptions& given) {
  // Output paths stay relative to where the tool was started, also with --root.
  CaptureOptions options = given;
  if (char* here = getcwd(nullptr, 0); here != nullptr) {
    options.png = fromStartFolder(options.png, here);
    options.video = fromStartFolder(options.video, here);
    options.sheet = fromStartFolder(options.sheet, here);
    std::free(here);
  }
  if (!options.root.empty() && chdir(options.root.c_str()) != 0) {
    return fail("cannot enter --root " + options.root + ": " + std::strerror(errno));
  }
  if (!isFolder("data")) {
    return fail("no data/ folder here: run from the folder that holds data/ or give --root DIR");
  }
  FramePlan plan(options);
  if (!options.video.empty()) {
    if (findProgram("ffmpeg").empty()) {
      return fail("the ffmpeg program is needed for --video and is not on PATH");
    }
    if (!isFile(kMusicFile)) return fail(std::string("File ") + kMusicFile + " not found!");
    if (std::string p = checkParent("--video", options.video); !p.empty()) return fail(p);
  }
  if (!options.sheet.empty()) {
    if (std::string p = checkParent("--sheet", options.sheet); !p.empty()) return fail(p);
  }
  const bool pngFolder = !options.png.empty() && !plan.singleFrame();
  if (!options.png.empty()) {
    if (pngFolder) {
      if (std::string p = makeFolders(options.png); !p.empty()) return fail(p);
      if (std::string p = checkRoom(options.png, plan.expectedCount()); !p.empty()) return fail(p);
    } else if (std::string p = checkParent("--png", options.png); !p.empty()) {
      return fail(p);
    }
  }

  HeadlessGL gl;
  if (!gl.open()) return fail(gl.error());

  // The demo's own start, on the manual clock: no audio device, one frame per step.
  anaglyphMode = options.anaglyph ? 1 : 0;
  keepRunning = 1;
  captureWindow = demoWindowRecord(captureKeys, captureApp);
  captureWindow.isFullScreen = 0;
  captureWindow.isVisible = 1;
  gl.fill(captureWindow);
  setManualMusicTime(plan.timeOf(0));
  startMusic();
  initializeDemo(captureWindow, captureKeys);
  playMusic();

  std::unique_ptr<VideoOutput> video;
  if (!options.video.empty()) {
    video = std::make_unique<VideoOutput>(options.video, plan.rate(), kFrameWidth, kFrameHeight);
    if (std::string p = video->open(); !p.empty()) return fail(p);
  }
  std::unique_ptr<ContactSheet> sheet;
  if (!options.sheet.empty()) {
    sheet = std::make_unique<ContactSheet>(kFrameWidth, kFrameHeight, kSheetCells,
                                           plan.expectedCount());
  }

  FrameWriter ordered;
  if (video || sheet) {
    ordered = [&](const Frame& frame) -> std::string {
      if (video) {
        if (std::string p = video->write(frame.bgra.data()); !p.empty()) return p;
      }
      if (sheet) sheet->offer(frame.index, frame.time, frame.bgra.data());
      return "";
    };
  }
  FrameWriter unordered;
  if (!options.png.empty()) {
    unordered = [&](const Frame& frame) {
      std::string path = pngFolder ? framePath(options.png, frame.index) : options.png;
      return writePngFile(path, frame.bgra.data(), kFrameWidth, kFrameHeight, true, kFramePngLevel);
    };
  }
  const int pngThreads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 1, 4);
  FramePipeline pipeline(kFrameWidth, kFrameHeight, kPoolSize, ordered, unordered, pngThreads);
  PixelReader reader(kFrameWidth, kFrameHeight);
  Progress progress(plan.expectedCount(), plan.endsAtQuit(), plan.rate().perSecond());

  int64_t drawn = 0;
  int64_t delivered = 0;
  auto deliver = [&] {
    Frame* frame = pipeline.acquire();
    reader.take(frame->bgra.data());
    frame->index = delivered;
    frame->time = plan.timeOf(delivered);
    ++delivered;
    pipeline.submit(frame);
  };
  const int64_t known = plan.knownCount();
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  for (;;) {
    if (interrupted) break;
    if (known >= 0 && drawn >= known) break;
    setManualMusicTime(plan.timeOf(drawn));
    drawFrame();
    // Read before the swap: the headless surface is single-buffered.
    reader.start();
    if (reader.full()) deliver();
    gl.swap();
    ++drawn;
    progress.update(pipeline.written());
    if (!pipeline.failure().empty()) break;
    // A range ends with the frame in which the piece asks to quit.
    if (options.at.empty() && keepRunning == 0) break;
  }
  while (reader.pending() > 0) deliver();
  pipeline.finish();
  if (std::string p = pipeline.failure(); !p.empty()) return fail(p);
  if (interrupted) return fail("interrupted after " + std::to_string(drawn) + " frames");

  if (video) {
    if (std::string p = video->close(drawn, sampleAt(plan.from()), kMusicFile); !p.empty()) {
      return fail(p);
    }
  }
  if (sheet) {
    char title[200];
    if (options.at.empty()) {
      std::snprintf(title, sizeof title, "Zentrivo, %s: %.3f s to %.3f s at %s fps, %lld frames",
                    options.anaglyph ? "anaglyph" : "mono", plan.timeOf(0),
                    plan.timeOf(drawn - 1), rateText(plan.rate()).c_str(),
                    static_cast<long long>(drawn));
    } else {
      std::snprintf(title, sizeof title, "Zentrivo, %s: %lld moments",
                    options.anaglyph ? "anaglyph" : "mono", static_cast<long long>(drawn));
    }
    if (std::string p = sheet->write(options.sheet, title); !p.empty()) return fail(p);
  }
  std::fflush(stdout);
  progress.summary(drawn);
  return kExitDone;
}

}  // namespace capture
