#include "tools/capture/capture_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demo/data_files.h"
#include "demo/schedule.h"
#include "platform/data_folder.h"
#include "services/data_file.h"
#include "tools/capture/chunk_plan.h"
#include "tools/capture/contact_sheet.h"
#include "tools/capture/frame_plan.h"
#include "tools/capture/frame_render.h"
#include "tools/capture/headless_gl.h"
#include "tools/capture/interrupts.h"
#include "tools/capture/music_excerpt.h"
#include "tools/capture/output_faults.h"
#include "tools/capture/parallel_capture.h"
#include "tools/capture/png_output.h"
#include "tools/capture/progress.h"
#include "tools/capture/temporary_files.h"
#include "tools/capture/video_output.h"

namespace capture {

namespace {

// Reports a failure on standard error (none when it was said already), after removing
// what was not finished; the status.
int fail(const std::string& message) {
  removeTemporaries();
  clearProgressLine();
  if (!message.empty()) std::fprintf(stderr, "zentrivo-capture: %s\n", message.c_str());
  return kExitFailed;
}

// Refuses what the command line asks for, before any work; the status.
int refuse(const std::string& message) {
  std::fprintf(stderr, "zentrivo-capture: %s\nTry 'zentrivo-capture --help'.\n", message.c_str());
  return kExitUsage;
}

// Whether a path is an existing folder.
bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "" when files can be made in a folder.
std::string checkWritableFolder(const std::string& option, const std::string& path,
                                const std::string& folder) {
  if (!isFolder(folder)) return "the folder of " + option + " " + path + " does not exist";
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot write into " + folder + " (for " + option + " " + path + "): " + std::strerror(errno);
  }
  return "";
}

// "" when the folder a file goes into exists and takes new files.
std::string checkParent(const std::string& option, const std::string& path) {
  return checkWritableFolder(option, path, folderOf(path));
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

// "" unless a moment the frames start at lies past the piece's end: the frame step
// before it on the rate's steps already was the last frame, the one that asks to quit.
std::string checkWithinPiece(const CaptureOptions& options, const FramePlan& plan) {
  const double step = static_cast<double>(plan.rate().den) / static_cast<double>(plan.rate().num);
  auto past = [&](double t) { return demo::quitDueAt(static_cast<float>(t - step)); };
  char text[200];
  for (double t : options.at) {
    if (!past(t)) continue;
    std::snprintf(text, sizeof text,
                  "'--at %g' lies past the piece's end: it ends with its first frame after %.1f s",
                  t, demo::kPieceEndSeconds);
    return text;
  }
  if (options.at.empty() && past(plan.from())) {
    std::snprintf(text, sizeof text,
                  "'--from %g' lies past the piece's end: it ends with its first frame after %.1f s",
                  plan.from(), demo::kPieceEndSeconds);
    return text;
  }
  return "";
}

// Whether --png names a folder: several frames, or a path that ends in '/' or is one.
bool pngIsFolder(const std::string& png, const FramePlan& plan) {
  return !plan.singleFrame() || (!png.empty() && png.back() == '/') || isFolder(png);
}

// The frames an interrupted folder holds, as runs of file names.
std::string writtenFramesText(const std::string& folder,
                              const std::vector<std::pair<int64_t, int64_t>>& runs) {
  std::vector<std::pair<int64_t, int64_t>> merged;
  for (const auto& run : runs) {
    if (run.second <= run.first) continue;
    if (!merged.empty() && merged.back().second == run.first) merged.back().second = run.second;
    else merged.push_back(run);
  }
  if (merged.empty()) return folder + " holds no frame";
  auto name = [](int64_t k) { return framePath("", k).substr(1); };
  std::string text = folder + " holds ";
  for (size_t i = 0; i < merged.size(); ++i) {
    if (i > 0) text += ", ";
    text += name(merged[i].first);
    if (merged[i].second - merged[i].first > 1) text += " to " + name(merged[i].second - 1);
  }
  return text;
}

// What an interrupt leaves, output by output: each file it names is whole or not there.
struct Leftovers {
  const CaptureOptions& options;
  bool pngFolder;
  std::vector<bool> earlier;   // video, single PNG, sheet: a file of that name was there before
  std::vector<std::pair<int64_t, int64_t>> frames;   // a folder's frames written

  std::string text(bool written) const {
    std::vector<std::string> said;
    const std::string* files[] = {&options.video, pngFolder ? nullptr : &options.png, &options.sheet};
    // A single picture is written as soon as its frame is.
    const bool pictureWritten = std::any_of(frames.begin(), frames.end(),
                                            [](const auto& run) { return run.second > run.first; });
    for (size_t k = 0; k < 3; ++k) {
      if (files[k] == nullptr || files[k]->empty()) continue;
      if (written || (k == 1 && pictureWritten)) {
        said.push_back(*files[k] + " is written whole");
      } else {
        said.push_back(*files[k] + (earlier[k] ? " is as it was before the run" : " was not written"));
      }
    }
    if (pngFolder) said.push_back(writtenFramesText(options.png, frames));
    std::string text;
    for (const std::string& one : said) text += (text.empty() ? "" : "; ") + one;
    return text;
  }
};

// Says where the interrupt came and what it left, then ends as the signal would.
[[noreturn]] void endInterrupted(const std::string& when, const Leftovers& left, bool written = false) {
  clearProgressLine();
  std::fprintf(stderr, "zentrivo-capture: interrupted %s; %s\n", when.c_str(), left.text(written).c_str());
  endByInterrupt();
}

// The video's pieces on the way: the parts folder, the picture streams, the music.
struct VideoWork {
  std::string folder;
  std::vector<std::string> parts;   // one per chunk
  std::string music;
  std::string output;               // the video under its temporary name
};

// Checks what a video needs and makes its music excerpt, before any frame is drawn.
std::string prepareVideo(const CaptureOptions& options, const FramePlan& plan, size_t chunks,
                         VideoWork& work) {
  if (findProgram("ffmpeg").empty()) return kNoFfmpeg;
  if (std::string p = services::dataFileMessage(kMusicFile, services::checkDataFile(kMusicFile));
      !p.empty()) {
    return p.substr(0, p.size() - 1);  // without its last newline: fail() adds one
  }
  if (std::string p = checkParent("--video", options.video); !p.empty()) return p;
  work.folder = temporaryFolderBeside(options.video);
  if (mkdir(work.folder.c_str(), 0755) != 0) {
    return "cannot make " + work.folder + ": " + std::strerror(errno);
  }
  rememberTemporary(work.folder);
  work.output = temporaryBeside(options.video);
  rememberTemporary(work.output);
  for (size_t k = 0; k < chunks; ++k) work.parts.push_back(picturePartPath(work.folder, static_cast<int>(k)));
  work.music = work.folder + "/music.wav";
  if (std::string p = probeContainer(work.output, plan.rate()); !p.empty()) {
    if (p == "interrupted" || saysDiskFull(p)) return writeFailure(options.video, work.folder, p);
    return "cannot write a video named " + options.video + ": " + p;
  }
  return writeMusicExcerpt(kMusicFile, sampleAt(plan.from()), firstSampleOf(plan.count(), plan.rate()),
                           sampleAt(demo::kPieceEndSeconds), work.music, options.video);
}

// A capture of one chunk in this process: one renderer, the frames in order.
RenderOutcome renderHere(const CaptureOptions& options, const FramePlan& plan, const Chunk& chunk,
                         bool pngFolder, ContactSheet* sheet, Progress& progress,
                         const std::vector<std::string>& videoParts) {
  ChunkOutputs outputs;
  if (!videoParts.empty()) outputs.videoPart = videoParts.front();
  outputs.png = options.png;
  outputs.pngFolder = pngFolder;
  outputs.pngThreads = pngThreadCount();
  if (sheet != nullptr) {
    outputs.sheet = [sheet](const Frame& frame) { sheet->offer(frame.index, frame.time, frame.bgra.data()); };
  }
  return renderChunk(options, plan, chunk, outputs,
                     [&](int64_t written, int64_t replayed) { progress.update(written, replayed); });
}

// A path as seen from the folder the tool was started in.
std::string fromStartFolder(const std::string& path, const std::string& startFolder) {
  if (path.empty() || path[0] == '/') return path;
  return startFolder + "/" + path;
}

// What the plan repeats, for the summary: chunks, renderers and replayed steps.
std::string planText(const std::vector<Chunk>& chunks, int jobs) {
  int64_t replayed = 0;
  for (const Chunk& chunk : chunks) replayed += chunk.replayed;
  std::string text = std::to_string(chunks.size()) + (chunks.size() == 1 ? " chunk" : " chunks");
  if (chunks.size() > 1) {
    text += " on " + std::to_string(std::min<size_t>(chunks.size(), static_cast<size_t>(jobs))) +
            " renderers";
  }
  if (replayed > 0) text += ", " + std::to_string(replayed) + " frame steps replayed (state only)";
  return text;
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
  if (options.png.empty() && options.video.empty() && options.sheet.empty()) {
    return refuse("nothing to write: give --png, --video or --sheet");
  }
  // data/: the one in --root, else the demo's lookup; only one that holds the piece's files.
  const bool found = options.root.empty()
                         ? platform::enterDataFolder(demo::pieceFiles())
                         : platform::enterDataFolder({options.root}, demo::pieceFiles());
  if (!found) {
    if (!options.root.empty() && !isFolder(options.root)) {
      errno = ENOENT;
      if (access(options.root.c_str(), F_OK) == 0) errno = ENOTDIR;
      return fail("cannot enter --root " + options.root + ": " + std::strerror(errno));
    }
    return fail(std::string("no data/ with the piece's files: give --root DIR, the folder that "
                            "holds it\n") + platform::dataLookupText());
  }
  FramePlan plan(options);
  if (std::string p = checkWithinPiece(options, plan); !p.empty()) return refuse(p);
  catchInterrupts();

  const int jobs = options.jobs > 0 ? options.jobs : defaultJobs();
  const std::vector<Chunk> chunks =
      planChunks(plan, options.chunkFrames > 0 ? options.chunkFrames : defaultChunkFrames(plan.count()));

  // Everything that can be known before the work is checked before it.
  Leftovers left{options, !options.png.empty() && pngIsFolder(options.png, plan), {}, {}};
  for (const std::string* target : {&options.video, &options.png, &options.sheet}) {
    left.earlier.push_back(!target->empty() && access(target->c_str(), F_OK) == 0);
    if (!target->empty()) removeStaleTemporaries(folderOf(*target));
  }
  const bool pngFolder = left.pngFolder;
  if (!options.png.empty()) {
    if (pngFolder) {
      if (std::string p = makeFolders(options.png); !p.empty()) return fail(p);
      removeStaleTemporaries(options.png);
      if (std::string p = checkWritableFolder("--png", options.png, options.png); !p.empty()) return fail(p);
    } else if (std::string p = checkParent("--png", options.png); !p.empty()) {
      return fail(p);
    }
  }
  if (!options.sheet.empty()) {
    if (std::string p = checkParent("--sheet", options.sheet); !p.empty()) return fail(p);
  }
  VideoWork video;
  if (!options.video.empty()) {
    std::string p = prepareVideo(options, plan, chunks.size(), video);
    if (interruptRequested()) endInterrupted("before the first frame, while the video was prepared", left);
    if (!p.empty()) return fail(p);
  }
  if (interruptRequested()) endInterrupted("before the first frame", left);

  std::unique_ptr<ContactSheet> sheet;
  if (!options.sheet.empty()) {
    sheet = std::make_unique<ContactSheet>(kFrameWidth, kFrameHeight, kSheetCells,
                                           plan.count());
  }

  // A range of more than one chunk, or more than one --at moment, goes to renderers
  // of their own, side by side.
  int64_t replaySteps = 0;
  for (const Chunk& chunk : chunks) replaySteps += chunk.replayed;
  Progress progress(plan.count(), plan.rate().perSecond(), replaySteps);
  RenderOutcome outcome;
  if (chunks.size() > 1) {
    outcome = renderInParallel(options, plan, chunks, jobs, sheet.get(), progress, video.parts);
  } else {
    outcome = renderHere(options, plan, chunks.front(), pngFolder, sheet.get(), progress, video.parts);
  }
  const int64_t drawn = outcome.delivered;
  left.frames = outcome.written;
  // A renderer's own start-up said why it ended; an interrupt is what ended the run,
  // whatever the renderers made of it.
  if (outcome.failureSaid && !interruptRequested()) return fail("");
  if (!outcome.failure.empty() && !interruptRequested()) return fail(outcome.failure);
  if (outcome.interrupted || interruptRequested()) {
    endInterrupted("after " + std::to_string(drawn) + (drawn == 1 ? " frame" : " frames"), left);
  }

  if (!options.video.empty()) {
    std::string p = muxVideo(video.parts, plan.rate(), video.music, video.output, options.video);
    if (interruptRequested()) endInterrupted("while the video's pictures and music were joined", left);
    if (!p.empty()) return fail(p);
    if (std::string p = commitTemporary(video.output, options.video); !p.empty()) return fail(p);
  }
  if (sheet) {
    if (std::string p = sheet->write(options.sheet, sheetTitle(options, plan, drawn)); !p.empty()) {
      return fail(p);
    }
  }
  keepMadeFolders();
  removeTemporaries();
  if (interruptRequested()) endInterrupted("as it ended", left, true);
  std::fflush(stdout);
  progress.summary(drawn, planText(chunks, jobs));
  return kExitDone;
}

}  // namespace capture
