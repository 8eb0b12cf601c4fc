// The tunnel grid and the start-up fill of its cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "scenes/tunnel_data.h"
#include "services/random.h"
#include "tests/support/child_process.h"

namespace {
// Rings lie one after another in the flat array; d goes up to 128, the closing vertex at the same
// angle as d = 0.
const scenes::GridVertex& vertex(int ring, int d) {
  return scenes::tunnelGrid[ring * scenes::kTunnelRingVertices + d];
}
}  // namespace

TEST(TunnelGrid, VerticesOfTheRings) {
  // Needs its own process, since an earlier test in this one may already have built the grid. The
  // child exits inside this call and never reaches the build below.
  const auto fresh = testing_support::runInFreshProcess([] {
    std::printf("%g %g\n", vertex(5, 7).position.w, vertex(5, 7).normal.x);
  });
  EXPECT_EQ(fresh.out.substr(0, 4), "1 0\n") << "before any start-up: (0, 0, 0, 1)";
  scenes::buildTunnelGrid();
  struct Case {
    int ring, d;
    float x, y, z, s, t;
  };
  // A ring is 128 steps round and the texture turns three times: d = 32 is a quarter turn, so s =
  // 3 * 32 / 128 = 0.75. Ring 10 gives t = 10 / 32 = 0.3125 and z = -1.
  const Case cases[] = {
      {0, 0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {0, 64, -1.0f, 0.0f, 0.0f, 1.5f, 0.0f},
      {0, 32, 0.0f, 1.0f, 0.0f, 0.75f, 0.0f},
      {10, 0, 1.0f, 0.0f, -1.0f, 0.0f, 0.3125f},
      {32, 128, 1.0f, 0.0f, -3.2f, 3.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << c.ring << " vertex " << c.d);
    const scenes::GridVertex& v = vertex(c.ring, c.d);
    EXPECT_NEAR(v.position.x, c.x, 1e-6);
    EXPECT_NEAR(v.position.y, c.y, 1e-6);
    EXPECT_FLOAT_EQ(v.position.z, c.z);
    EXPECT_EQ(v.position.w, 1.0f);
    EXPECT_EQ(v.texCoord.x, c.s);
    EXPECT_EQ(v.texCoord.y, c.t);
    EXPECT_EQ(v.texCoord.z, 0.0f);
    EXPECT_EQ(v.texCoord.w, 1.0f);
    EXPECT_EQ(v.normal.x, v.position.x);
    EXPECT_EQ(v.normal.y, v.position.y);
    EXPECT_EQ(v.normal.z, 0.0f);
  }
  // Compared exactly: z must be the single-precision product, which a running sum of 0.1f could
  // miss.
  EXPECT_EQ(vertex(32, 0).position.z, static_cast<float>(-32) * 0.1f);
}

// One draw per cell in index order: a fill from the sequence's start begins lit, dark
// (residues 41 and 8467); the next fill draws on and differs.
TEST(TunnelCells, FirstFillFromTheSequencesStartAndTheNext) {
  services::restartRandomSequence();
  scenes::fillTunnelCells();
  EXPECT_EQ(scenes::tunnelCells[0], 0.01f);
  EXPECT_EQ(scenes::tunnelCells[1], 0.0f);
  int lit = 0;
  for (float cell : scenes::tunnelCells) {
    ASSERT_TRUE(cell == 0.0f || cell == 0.01f);
    lit += cell != 0.0f;
  }
  // Low residues are favoured: 0 to 1000 cover 4 * 1001 = 4004 of the 32768 possible draws, about
  // 12.2 percent or 500 cells, hence an upper bound above a tenth.
  EXPECT_GT(lit, 4096 * 0.07);
  EXPECT_LT(lit, 4096 * 0.13);
  const std::vector<float> first(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells));

  // Exactly 4096 draws: the sequence goes on at its 4097th value.
  uint32_t state = 1;
  for (int i = 0; i < 4096; ++i) state = state * 214013u + 2531011u;
  state = state * 214013u + 2531011u;
  // This check itself takes the 4097th draw, so the second fill starts one value later.
  EXPECT_EQ(services::randomInt(), static_cast<int32_t>((state >> 16) & 0x7FFF));

  scenes::fillTunnelCells();
  const std::vector<float> second(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells));
  EXPECT_NE(first, second);
}
