// How a long range is cut into chunks, and where each chunk's replay begins.
#include <gtest/gtest.h>

#include "demo/schedule.h"
#include "tools/capture/chunk_plan.h"

namespace {

using capture::CaptureOptions;
using capture::Chunk;
using capture::FramePlan;

TEST(ChunkPlan, CutsTheWholePieceIntoEvenChunksInFrameOrder) {
  CaptureOptions options;
  FramePlan plan(options);
  const int64_t frames = plan.count();   // 11167 at 60 fps
  std::vector<Chunk> chunks = capture::planChunks(plan);
  ASSERT_EQ(chunks.size(), 19u);
  int64_t next = 0;
  for (const Chunk& c : chunks) {
    EXPECT_EQ(c.first, next);
    EXPECT_LE(c.end - c.first, capture::kChunkFrames);
    EXPECT_GE(c.end - c.first, frames / 19);
    EXPECT_GE(c.replayed, 0);
    next = c.end;
  }
  EXPECT_EQ(next, frames);

  // A range of one chunk is not cut.
  EXPECT_EQ(capture::planChunks(plan, frames).size(), 1u);
  EXPECT_EQ(capture::planChunks(plan, frames - 1).size(), 2u);
}

TEST(ChunkPlan, AShortRangeIsStillSharedAmongSeveralRenderers) {
  struct Case {
    int64_t frames;
    int64_t perChunk;
  };
  const Case cases[] = {
      {11167, 600},  // the whole piece at 60 fps: 19 chunks
      {4800, 600},   // from here on, chunks of 600
      {1862, 233},   // the whole piece at 10 fps: 8 chunks
      {600, 120},    // a clip of 10 s at 60 fps: 5 chunks, not one
      {60, 120},     // one second: one chunk
  };
  for (const Case& c : cases) EXPECT_EQ(capture::defaultChunkFrames(c.frames), c.perChunk) << c.frames;
}

TEST(ChunkPlan, ReplaysFromWhereTheStateOfItsScenesBeganAlsoBeforeTheRange) {
  // At 60 fps from 0: the tunnel's first frame is 1646 (27.4333 s), the landscape's
  // 3495 (58.25 s); 4320 (72 s) opens the exhausts, which go on from the tunnel's
  // random draws and the landscape's travel. A range opening later replays the same
  // steps before its start (frames below 0).
  struct Case {
    double from;
    int64_t first;
    int64_t end;
    int64_t replayFrom;   // first - the steps replayed
  };
  const Case cases[] = {
      {0.0, 600, 1200, 600},      // 10 s, the intro: nothing carried
      {0.0, 1200, 1700, 1200},    // the intro into the tunnel: the tunnel begins inside
      {0.0, 1646, 2000, 1646},    // the tunnel's first frame replays nothing
      {0.0, 2400, 3000, 1646},    // 40 s, inside the tunnel
      {0.0, 3494, 3495, 1646},    // 58.233 s, the tunnel's last frame
      {0.0, 3495, 4000, 3495},    // the landscape starts afresh
      {0.0, 3600, 4000, 3495},    // 60 s, the landscape: back to its start
      {0.0, 4000, 4400, 1646},    // the landscape into the exhausts: back to the tunnel
      {0.0, 5000, 5600, 1646},    // 83.3 s, the exhausts: back to the tunnel's start
      {0.0, 7000, 7600, 7000},    // 116.7 s, the ring: nothing carried
      {45.0, 0, 600, -1054},      // a range opening inside the tunnel: 45 - 1054 / 60 = 27.4333
      {60.0, 0, 600, -105},       // in the landscape: back to 58.25 s
      {60.0, 2000, 2600, -1954},  // its exhausts: back to the tunnel's 27.4333 s
      {120.0, 0, 600, 0},         // the ring, after the exhausts: nothing carried
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    options.from = c.from;
    FramePlan plan(options);
    EXPECT_EQ(c.first - capture::replayStepsOf(plan, c.first, c.end), c.replayFrom)
        << c.from << " + frames " << c.first << " to " << c.end;
  }
}

TEST(ChunkPlan, EveryMomentIsAChunkReachedFromThePiecesStartOnItsOwn) {
  CaptureOptions options;
  options.at = {45.0, 5.0, 110.0};
  FramePlan plan(options);
  const std::vector<Chunk> chunks = capture::planChunks(plan);
  ASSERT_EQ(chunks.size(), 3u);
  const Chunk expected[] = {{1054, 0, 1}, {0, 1, 2}, {4954, 2, 3}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(chunks[k].replayed, expected[k].replayed) << k;
    EXPECT_EQ(chunks[k].first, expected[k].first) << k;
    EXPECT_EQ(chunks[k].end, expected[k].end) << k;
  }
  // At 10 fps the tunnel at 45 s is reached in 175 steps from 27.5 s.
  options.fps = {10, 1};
  options.at = {45.0};
  EXPECT_EQ(capture::planChunks(FramePlan(options)).front().replayed, 175);
}

TEST(ChunkPlan, StartsTheDearestChunkFirst) {
  // The whole piece at 60 fps in chunks of 600: the tunnel's and the flight's first, then
  // the rings', the finale's, the intro's and the greetings' (a tunnel frame costs nearly
  // three of a greetings frame); the replay adds next to nothing.
  CaptureOptions options;
  const FramePlan plan(options);
  const std::vector<Chunk> chunks = capture::planChunks(plan);
  ASSERT_EQ(chunks.size(), 19u);
  const std::vector<size_t> order = capture::startOrder(plan, chunks);
  auto spanOf = [&](size_t k) {
    return demo::scheduleAt(static_cast<float>(plan.timeOf(chunks[k].first))).span;
  };
  for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(demo::carriesState(spanOf(order[i]))) << i;
  EXPECT_EQ(spanOf(order.back()), demo::SceneSpan::Greetings);
  Chunk withoutReplay = chunks[8];
  ASSERT_GT(withoutReplay.replayed, 3000);
  withoutReplay.replayed = 0;
  EXPECT_LT(capture::chunkCost(plan, chunks[8]) - capture::chunkCost(plan, withoutReplay),
            0.05 * capture::chunkCost(plan, chunks[8]));
}

}  // namespace
