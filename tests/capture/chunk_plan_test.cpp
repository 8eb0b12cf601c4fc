// How a long range is cut into chunks, and where each chunk's replay begins.
#include <gtest/gtest.h>

#include "tools/capture/chunk_plan.h"

namespace {

using capture::CaptureOptions;
using capture::Chunk;
using capture::FramePlan;

TEST(ChunkPlan, CutsTheWholePieceIntoEvenChunksInFrameOrder) {
  CaptureOptions options;
  FramePlan plan(options);
  const int64_t frames = plan.expectedCount();   // 11167 at 60 fps
  std::vector<Chunk> chunks = capture::planChunks(plan, frames);
  ASSERT_EQ(chunks.size(), 19u);
  int64_t next = 0;
  for (const Chunk& c : chunks) {
    EXPECT_EQ(c.first, next);
    EXPECT_LE(c.end - c.first, capture::kChunkFrames);
    EXPECT_GE(c.end - c.first, frames / 19);
    EXPECT_LE(c.warmFrom, c.first);
    next = c.end;
  }
  EXPECT_EQ(next, frames);

  // A range of one chunk is not cut.
  EXPECT_EQ(capture::planChunks(plan, capture::kChunkFrames).size(), 1u);
  EXPECT_EQ(capture::planChunks(plan, capture::kChunkFrames + 1).size(), 2u);
}

TEST(ChunkPlan, ReplaysFromWhereTheStateOfTheOpeningSceneBegan) {
  // At 60 fps from 0: the tunnel's first frame is 1646 (27.4333 s), the landscape's
  // 3495 (58.25 s); 4320 (72 s) opens the exhausts, which go on from the tunnel's
  // random draws and the landscape's travel.
  struct Case {
    double from;
    int64_t first;
    int64_t end;
    int64_t warmFrom;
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
      {60.0, 2000, 2600, 0},      // the exhausts of a range opening in the landscape
      {0.0, 7000, 7600, 7000},    // 116.7 s, the ring: nothing carried
      {80.0, 600, 1200, 0},       // a range opening inside the exhausts replays from its start
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    options.from = c.from;
    FramePlan plan(options);
    EXPECT_EQ(capture::warmStartOf(plan, c.first, c.end), c.warmFrom)
        << c.from << " + frames " << c.first << " to " << c.end;
  }
}

TEST(ChunkPlan, StartsTheDearestChunkFirst) {
  // Frames drawn count in full, replayed frames at a fraction.
  std::vector<Chunk> chunks = {{0, 0, 500}, {0, 500, 1100}, {0, 3000, 3590}, {2000, 2000, 2600}};
  EXPECT_EQ(capture::startOrder(chunks), (std::vector<size_t>{2, 1, 3, 0}));
}

}  // namespace
