#include "tools/capture/chunk_plan.h"

#include <algorithm>
#include <numeric>

#include "demo/schedule.h"

namespace capture {

namespace {

// A replayed frame costs about this share of a drawn one (its pixels are not drawn).
constexpr double kReplayShare = 0.15;

SceneWindow windowOf(const FramePlan& plan, int64_t frame) {
  return scheduleAt(static_cast<float>(plan.timeOf(frame))).window;
}

}  // namespace

int64_t warmStartOf(const FramePlan& plan, int64_t first, int64_t end) {
  // The earliest window whose frames any window of the chunk depends on. Windows
  // follow each other in time, so the chunk's are those from its first frame's to
  // its last frame's.
  const SceneWindow last = windowOf(plan, end - 1);
  bool carried = false;
  SceneWindow origin = last;
  for (int w = static_cast<int>(windowOf(plan, first)); w <= static_cast<int>(last); ++w) {
    const SceneWindow window = static_cast<SceneWindow>(w);
    if (!carriesState(window)) continue;
    if (!carried || stateStart(window) < origin) origin = stateStart(window);
    carried = true;
  }
  if (!carried) return first;
  // Replay every frame before the chunk back to the first one in the range from there.
  int64_t frame = first;
  while (frame > 0 && windowOf(plan, frame - 1) >= origin) --frame;
  return frame;
}

std::vector<Chunk> planChunks(const FramePlan& plan, int64_t frames, int64_t chunkFrames) {
  const int64_t count = std::max<int64_t>(1, (frames + chunkFrames - 1) / chunkFrames);
  std::vector<Chunk> chunks;
  for (int64_t k = 0; k < count; ++k) {
    Chunk chunk;
    chunk.first = frames * k / count;
    chunk.end = frames * (k + 1) / count;
    chunk.warmFrom = warmStartOf(plan, chunk.first, chunk.end);
    chunks.push_back(chunk);
  }
  return chunks;
}

std::vector<size_t> startOrder(const std::vector<Chunk>& chunks) {
  auto cost = [](const Chunk& c) {
    return static_cast<double>(c.end - c.first) + kReplayShare * static_cast<double>(c.first - c.warmFrom);
  };
  std::vector<size_t> order(chunks.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return cost(chunks[a]) > cost(chunks[b]); });
  return order;
}

}  // namespace capture
