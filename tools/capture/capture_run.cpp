#include "tools/capture/capture_run.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "tools/capture/chunk_plan.h"
#include "tools/capture/contact_sheet.h"
#include "tools/capture/frame_plan.h"
#include "tools/capture/frame_render.h"
#include "tools/capture/headless_gl.h"
#include "tools/capture/music_excerpt.h"
#include "tools/capture/parallel_capture.h"
#include "tools/capture/png_output.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_output.h"

namespace capture {

namespace {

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

// The sheet's title line: mode, range and rate, or the number of moments.
std::string sheetTitle(const CaptureOptions& options, const FramePlan& plan, int64_t drawn) {
  char title[200];
  if (options.at.empty()) {
    std::snprintf(title, sizeof title, "Zentrivo, %s: %.3f s to %.3f s at %s fps, %lld frames",
                  options.anaglyph ? "anaglyph" : "mono", plan.timeOf(0), plan.timeOf(drawn - 1),
                  rateText(plan.rate()).c_str(), static_cast<long long>(drawn));
  } else {
    std::snprintf(title, sizeof title, "Zentrivo, %s: %lld moments",
                  options.anaglyph ? "anaglyph" : "mono", static_cast<long long>(drawn));
  }
  return title;
}

// A capture of one chunk in this process: one renderer, the frames in order; the
// video's one part is named into videoParts.
RenderOutcome renderHere(const CaptureOptions& options, const FramePlan& plan, const Chunk& chunk,
                         ContactSheet* sheet, Progress& progress,
                         std::vector<std::string>& videoParts) {
  ChunkOutputs outputs;
  if (!options.video.empty()) {
    outputs.videoPart = picturePartPath(options.video, 0);
    videoParts.push_back(outputs.videoPart);
  }
  outputs.png = options.png;
  outputs.pngFolder = !plan.singleFrame();
  outputs.pngThreads = pngThreadCount();
  if (sheet != nullptr) {
    outputs.sheet = [sheet](const Frame& frame) { sheet->offer(frame.index, frame.time, frame.bgra.data()); };
  }
  return renderChunk(options, plan, chunk, outputs,
                     [&](int64_t written) { progress.update(written); });
}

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
  if (!options.root.empty()) {
    if (chdir(options.root.c_str()) != 0) {
      return fail("cannot enter --root " + options.root + ": " + std::strerror(errno));
    }
  } else {
    platform::enterDataFolder();  // here, else the program's own folder, else the package's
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
      if (std::string p = checkRoom(options.png, plan.count()); !p.empty()) return fail(p);
    } else if (std::string p = checkParent("--png", options.png); !p.empty()) {
      return fail(p);
    }
  }

  std::unique_ptr<ContactSheet> sheet;
  if (!options.sheet.empty()) {
    sheet = std::make_unique<ContactSheet>(kFrameWidth, kFrameHeight, kSheetCells,
                                           plan.count());
  }
  catchInterrupts();

  // A range of more than one chunk, or more than one --at moment, goes to renderers
  // of their own, side by side.
  const int jobs = options.jobs > 0 ? options.jobs : defaultJobs();
  const std::vector<Chunk> chunks =
      planChunks(plan, options.chunkFrames > 0 ? options.chunkFrames : kChunkFrames);
  Progress progress(plan.count(), plan.rate().perSecond());
  std::vector<std::string> videoParts;
  RenderOutcome outcome;
  if (chunks.size() > 1) {
    outcome = renderInParallel(options, plan, chunks, jobs, sheet.get(), progress, videoParts);
  } else {
    outcome = renderHere(options, plan, chunks.front(), sheet.get(), progress, videoParts);
  }
  const int64_t drawn = outcome.delivered;
  if (!outcome.failure.empty() || outcome.interrupted) {
    for (const std::string& part : videoParts) unlink(part.c_str());
    if (!outcome.failure.empty()) return fail(outcome.failure);
    return fail("interrupted after " + std::to_string(drawn) + " frames");
  }

  if (!options.video.empty()) {
    if (std::string p = muxVideo(videoParts, plan.rate(), drawn, sampleAt(plan.from()), kMusicFile,
                                 options.video);
        !p.empty()) {
      return fail(p);
    }
  }
  if (sheet) {
    if (std::string p = sheet->write(options.sheet, sheetTitle(options, plan, drawn)); !p.empty()) {
      return fail(p);
    }
  }
  std::fflush(stdout);
  progress.summary(drawn);
  return kExitDone;
}

}  // namespace capture
