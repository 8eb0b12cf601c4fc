#include "tools/capture/chunk_plan.h"

#include <algorithm>
#include <numeric>

#include "demo/schedule.h"

namespace capture {

namespace {

// A replayed frame step costs about this share of a drawn frame: its state alone, tens
// of microseconds against milliseconds.
constexpr double kReplayShare = 0.002;

demo::SceneSpan spanAt(double seconds) {
  return demo::scheduleAt(static_cast<float>(seconds)).span;
}

// What a frame of each span costs a renderer, relative to the others: anaglyph frame
// times of bench_frame_cost (docs/benchmarks.md, run 6), in milliseconds.
double frameWeight(demo::SceneSpan span) {
  switch (span) {
    case demo::SceneSpan::IntroSlow:
    case demo::SceneSpan::IntroFast:
      return 5.0;
    case demo::SceneSpan::Tunnel:
      return 13.4;
    case demo::SceneSpan::Landscape:
      return 11.8;
    case demo::SceneSpan::LandscapeTrails:
      return 13.2;
    case demo::SceneSpan::Ring:
      return 7.2;
    case demo::SceneSpan::Greetings:
      return 4.6;
    case demo::SceneSpan::Finale:
      return 6.6;
  }
  return 10.0;
}

}  // namespace

int64_t replayStepsOf(const FramePlan& plan, int64_t first, int64_t end) {
  // The earliest span whose frames any span of the chunk depends on. Spans
  // follow each other in time, so the chunk's are those from its first frame's to
  // its last frame's.
  const demo::SceneSpan last = spanAt(plan.timeOf(end - 1));
  bool carried = false;
  demo::SceneSpan origin = last;
  for (int w = static_cast<int>(spanAt(plan.timeOf(first))); w <= static_cast<int>(last); ++w) {
    const demo::SceneSpan span = static_cast<demo::SceneSpan>(w);
    if (!demo::carriesState(span)) continue;
    if (!carried || demo::stateStart(span) < origin) origin = demo::stateStart(span);
    carried = true;
  }
  if (!carried) return 0;
  // Every frame step before the chunk back to the first one in that span; the
  // spans before a carried one start at music time 0 or later, so this ends.
  int64_t steps = 0;
  while (spanAt(plan.timeBefore(first, steps + 1)) >= origin) ++steps;
  return steps;
}

int64_t defaultChunkFrames(int64_t frames) {
  return std::clamp<int64_t>((frames + 7) / 8, kShortestChunkFrames, kChunkFrames);
}

std::vector<Chunk> planChunks(const FramePlan& plan, int64_t chunkFrames) {
  const int64_t frames = plan.count();
  const int64_t count =
      plan.moments() ? frames : std::max<int64_t>(1, (frames + chunkFrames - 1) / chunkFrames);
  std::vector<Chunk> chunks;
  for (int64_t k = 0; k < count; ++k) {
    Chunk chunk;
    chunk.first = frames * k / count;
    chunk.end = frames * (k + 1) / count;
    chunk.replayed = replayStepsOf(plan, chunk.first, chunk.end);
    chunks.push_back(chunk);
  }
  return chunks;
}

double chunkCost(const FramePlan& plan, const Chunk& chunk) {
  double cost =
      kReplayShare * frameWeight(demo::SceneSpan::Tunnel) * static_cast<double>(chunk.replayed);
  for (int64_t k = chunk.first; k < chunk.end; ++k) cost += frameWeight(spanAt(plan.timeOf(k)));
  return cost;
}

std::vector<size_t> startOrder(const FramePlan& plan, const std::vector<Chunk>& chunks) {
  std::vector<double> cost;
  for (const Chunk& chunk : chunks) cost.push_back(chunkCost(plan, chunk));
  std::vector<size_t> order(chunks.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost[a] > cost[b]; });
  return order;
}

}  // namespace capture
