#include "tools/capture/parallel_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "tools/capture/children.h"
#include "tools/capture/headless_gl.h"
#include "tools/capture/interrupts.h"
#include "tools/capture/png_output.h"
#include "tools/capture/video_output.h"

namespace capture {

namespace {

// Exit statuses of a chunk's process.
constexpr int kChunkDone = 0;
constexpr int kChunkFailed = 1;        // it printed why
constexpr int kChunkInterrupted = 3;

// Processes by default at most: each holds a renderer and an encoder (about 240 MB).
constexpr int kMaxDefaultJobs = 16;

constexpr size_t kFrameBytes = static_cast<size_t>(kFrameWidth) * kFrameHeight * 4;

// Room for what failed in a chunk's process, told by the parent.
constexpr size_t kFailureBytes = 1024;

// One cell of the contact sheet, filled by whichever process renders its frame.
struct SheetCell {
  int64_t index;
  double time;
  uint8_t bgra[kFrameBytes];
};

// Memory shared by this process and the chunks' processes: frames written per chunk,
// frame steps replayed per chunk, the count of renderers started up, the sheet's cells,
// then what failed per chunk.
class SharedBlock {
 public:
  SharedBlock(size_t chunks, size_t cells) : chunks_(chunks), cells_(cells) {
    bytes_ = (2 * chunks + 1) * sizeof(std::atomic<int64_t>) + cells * sizeof(SheetCell) +
             chunks * kFailureBytes;
    void* at = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    base_ = at == MAP_FAILED ? nullptr : static_cast<uint8_t*>(at);
    if (base_ == nullptr) return;
    for (size_t k = 0; k < chunks; ++k) {
      new (&written(k)) std::atomic<int64_t>(0);
      new (&replayed(k)) std::atomic<int64_t>(0);
    }
    new (&startedUp()) std::atomic<int64_t>(0);
  }
  ~SharedBlock() {
    if (base_ != nullptr) munmap(base_, bytes_);
  }
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  bool ready() const { return base_ != nullptr; }
  std::atomic<int64_t>& written(size_t chunk) {
    return reinterpret_cast<std::atomic<int64_t>*>(base_)[chunk];
  }
  std::atomic<int64_t>& replayed(size_t chunk) {
    return reinterpret_cast<std::atomic<int64_t>*>(base_)[chunks_ + chunk];
  }
  // Renderers whose start-up is done.
  std::atomic<int64_t>& startedUp() {
    return reinterpret_cast<std::atomic<int64_t>*>(base_)[2 * chunks_];
  }
  SheetCell& cell(size_t k) {
    return reinterpret_cast<SheetCell*>(base_ + (2 * chunks_ + 1) * sizeof(std::atomic<int64_t>))[k];
  }
  // What failed in chunk k ("" while nothing did; the mapping starts zeroed).
  char* failure(size_t k) { return reinterpret_cast<char*>(&cell(cells_)) + k * kFailureBytes; }
  int64_t totalWritten() {
    int64_t sum = 0;
    for (size_t k = 0; k < chunks_; ++k) sum += written(k).load();
    return sum;
  }
  int64_t totalReplayed() {
    int64_t sum = 0;
    for (size_t k = 0; k < chunks_; ++k) sum += replayed(k).load();
    return sum;
  }

 private:
  size_t chunks_;
  size_t cells_;
  size_t bytes_ = 0;
  uint8_t* base_ = nullptr;
};

int coreCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

// The renderer's threads in each of `jobs` processes, unless the user chose them: the
// cores shared out, one each when there are as many processes as cores. Each process
// also has its main thread and its encoder; measured on 15 cores (whole piece to
// video, 15 renderers), one rasterizer thread each took 62 s and 565 CPU seconds, three
// 70 s and 609: more threads only wait on each other at every frame's barrier.
void shareRendererThreads(int jobs) {
  if (std::getenv("LP_NUM_THREADS") != nullptr) return;
  const int threads = std::clamp(coreCount() / jobs, 1, coreCount());
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
}

// The body of a chunk's process; returns its exit status.
int runChunk(const CaptureOptions& options, const FramePlan& plan, const std::vector<Chunk>& chunks,
             size_t k, int jobs, SharedBlock& shared, const std::map<int64_t, size_t>& sheetCells,
             const std::vector<std::string>& videoParts) {
  const Chunk& chunk = chunks[k];
  shareRendererThreads(jobs);
  if (k != 0) {
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 1);
  }
  auto failed = [&](const std::string& why) {
    std::snprintf(shared.failure(k), kFailureBytes, "%s", why.c_str());
    return kChunkFailed;
  };

  ChunkOutputs outputs;
  outputs.startedUp = [&] { shared.startedUp().fetch_add(1); };
  if (!videoParts.empty()) outputs.videoPart = videoParts[k];
  outputs.png = options.png;
  outputs.pngFolder = true;
  outputs.pngThreads = std::max(1, pngThreadCount() / jobs);
  if (!sheetCells.empty()) {
    outputs.sheet = [&](const Frame& frame) {
      auto cell = sheetCells.find(frame.index);
      if (cell == sheetCells.end()) return;
      SheetCell& into = shared.cell(cell->second);
      into.index = frame.index;
      into.time = frame.time;
      std::memcpy(into.bgra, frame.bgra.data(), kFrameBytes);
    };
  }
  RenderOutcome outcome = renderChunk(options, plan, chunk, outputs,
                                      [&](int64_t written, int64_t replayed) {
                                        shared.written(k).store(written);
                                        shared.replayed(k).store(replayed);
                                      });
  std::fflush(stdout);
  if (!outcome.failure.empty()) return failed(outcome.failure);
  if (outcome.interrupted) return kChunkInterrupted;
  if (outcome.delivered != chunk.end - chunk.first) {
    return failed("a chunk ended after " + std::to_string(outcome.delivered) + " of its " +
                  std::to_string(chunk.end - chunk.first) + " frames");
  }
  return kChunkDone;
}

}  // namespace

int defaultJobs() { return std::min(kMaxDefaultJobs, coreCount()); }

RenderOutcome renderInParallel(const CaptureOptions& options, const FramePlan& plan,
                               const std::vector<Chunk>& chunks, int jobs, ContactSheet* sheet,
                               Progress& progress, const std::vector<std::string>& videoParts) {
  RenderOutcome outcome;
  const int64_t frames = chunks.back().end;
  // The sheet's frames, by frame number: which cell each fills.
  std::map<int64_t, size_t> sheetCells;
  if (sheet != nullptr) {
    for (int cell = 0; cell < kSheetCells; ++cell) {
      sheetCells.emplace(sheetFrame(frames, kSheetCells, cell), sheetCells.size());
    }
  }
  SharedBlock shared(chunks.size(), sheetCells.size());
  if (!shared.ready()) {
    outcome.failure = std::string("cannot share memory with the renderers: ") + std::strerror(errno);
    return outcome;
  }

  std::map<pid_t, size_t> running;
  std::vector<size_t> order = startOrder(plan, chunks);
  size_t next = 0;
  bool stopping = false;
  auto stopAll = [&] {
    if (!stopping) {
      for (const auto& child : running) kill(child.first, SIGTERM);
    }
    stopping = true;
  };
  std::fflush(stdout);
  const pid_t parent = getpid();
  while (!running.empty() || (next < order.size() && !stopping)) {
    // The first renderer starts alone: a data file that cannot be read ends it in its
    // start-up, with one message, before the others start.
    auto mayStart = [&] { return next == 0 || shared.startedUp().load() > 0; };
    while (!stopping && next < order.size() && static_cast<int>(running.size()) < jobs && mayStart()) {
      const size_t k = order[next++];
      pid_t pid = fork();
      if (pid == 0) {
        dieWithParent(parent);
        _exit(runChunk(options, plan, chunks, k, jobs, shared, sheetCells, videoParts));
      }
      if (pid < 0) {
        outcome.failure = std::string("cannot start a renderer process: ") + std::strerror(errno);
        stopAll();
        break;
      }
      running.emplace(pid, k);
    }
    int status = 0;
    pid_t ended = waitpid(-1, &status, WNOHANG);
    const auto endedChunk = ended > 0 ? running.find(ended) : running.end();
    if (endedChunk != running.end()) {
      const size_t k = endedChunk->second;
      running.erase(endedChunk);
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code == kChunkInterrupted) {
        outcome.interrupted = true;
        stopAll();
      } else if (code != kChunkDone) {
        // The first failure is the one told: what the chunk left in the shared block; a
        // chunk whose demo start-up ended it has said why itself.
        if (outcome.failure.empty() && !outcome.failureSaid) {
          outcome.failure = code == kChunkFailed ? std::string(shared.failure(k))
                            : WIFSIGNALED(status)
                                ? std::string("a renderer process was killed (") + strsignal(WTERMSIG(status)) + ")"
                                : "a renderer process ended with status " + std::to_string(code);
          outcome.failureSaid = outcome.failure.empty();
        }
        stopAll();
      }
      continue;
    }
    if (interruptRequested()) {
      outcome.interrupted = true;
      stopAll();
    }
    progress.update(shared.totalWritten(), shared.totalReplayed());
    usleep(20000);
  }
  outcome.delivered = shared.totalWritten();
  for (size_t k = 0; k < chunks.size(); ++k) {
    outcome.written.push_back({chunks[k].first, chunks[k].first + shared.written(k).load()});
  }
  if (outcome.failure.empty() && !outcome.interrupted && sheet != nullptr) {
    for (size_t k = 0; k < sheetCells.size(); ++k) {
      const SheetCell& cell = shared.cell(k);
      sheet->offer(cell.index, cell.time, cell.bgra);
    }
  }
  return outcome;
}

}  // namespace capture
