// The tunnel: the cell rule, the scroll, the blink levels, and one eye pass on GL.
#include "scenes/tunnel.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "scenes/tunnel_data.h"
#include "services/random.h"
#include "tests/scenes/scene_gl_fixture.h"

namespace {

constexpr int kColumns = scenes::kTunnelCellColumns;
constexpr int kRows = scenes::kTunnelCellRows;

float& cell(int row, int column) { return scenes::tunnelCells[row * kColumns + column]; }

void clearCells() {
  std::fill(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells), 0.0f);
}

// The chance that randUnit() falls below p: its 15-bit draws taken mod 10000 make
// the low residues a little more likely than the rest.
double chanceBelow(float p) {
  int hits = 0;
  for (int k = 0; k < 32768; ++k) hits += (k % 10000) * static_cast<double>(0.0001f) < p ? 1 : 0;
  return hits / 32768.0;
}

// How often a watched dark cell ignites in one step, given which single cell is lit.
struct IgnitionCase {
  const char* what;
  bool anyLit;
  int litRowOffset;   // lit cell's row relative to the watched row
  int litColumn;
  int watchColumn;
  bool rowZero;       // watch row 0 only
  float chancePerDt;  // expected ignition chance in units of dt
};

TEST(TunnelCells, IgnitionChanceFollowsTheNeighbours) {
  // The draws of a fresh process: what earlier tests drew moves the trials to another
  // stretch of the sequence, and some stretches give row 0 a rate a third below its chance.
  services::restartRandomSequence();
  const IgnitionCase cases[] = {
      {"lit left neighbour", true, 0, 40, 41, false, 3.0f},
      {"lit right neighbour", true, 0, 41, 40, false, 1.0f},
      {"column 0's left neighbour is column 127", true, 0, 127, 0, false, 3.0f},
      {"column 127's right neighbour is column 0", true, 0, 0, 127, false, 1.0f},
      {"lit cell one ring nearer", true, -1, 60, 60, false, 2.0f},
      {"no lit neighbour, away from row 0", false, 0, 0, 70, false, 0.0f},
      {"row 0 with no lit neighbour", false, 0, 0, 0, true, 2.0f},
  };
  const float dt = 0.1f;
  for (const IgnitionCase& c : cases) {
    SCOPED_TRACE(c.what);
    int samples = 0;
    int ignitions = 0;
    for (int trial = 0; trial < (c.rowZero ? 3000 : 300); ++trial) {
      clearCells();
      // Watched rows two apart, so that no lit cell serves two of them.
      std::vector<int> rows;
      if (c.rowZero) {
        rows.push_back(0);
      } else {
        for (int r = 2; r < kRows; r += 2) rows.push_back(r);
      }
      if (c.anyLit) {
        for (int r : rows) cell(r + c.litRowOffset, c.litColumn) = 0.5f;
      }
      scenes::advanceTunnelCells(dt);
      for (int r : rows) {
        ++samples;
        const float v = cell(r, c.watchColumn);
        if (v != 0.0f) {
          ++ignitions;
          ASSERT_EQ(v, dt) << "a cell lit in this step has age dt";
        }
        if (c.anyLit) {
          ASSERT_FLOAT_EQ(cell(r + c.litRowOffset, c.litColumn), 0.5f + dt);
        }
      }
    }
    const double rate = static_cast<double>(ignitions) / samples;
    const double expected = chanceBelow(c.chancePerDt * dt);
    if (expected == 0.0) {
      EXPECT_EQ(ignitions, 0);
    } else {
      EXPECT_NEAR(rate, expected, 0.25 * expected) << ignitions << " of " << samples;
    }
  }
}

TEST(TunnelCells, ALightJustLitCountsAtOnceForTheNextColumn) {
  // With 3 dt >= 1 a lit cell's right-hand neighbour ignites for sure, and so on round
  // the ring in the same step; the ring nearer the viewer is read as it was.
  clearCells();
  cell(5, 10) = 0.5f;
  scenes::advanceTunnelCells(0.4f);
  for (int c = 11; c < kColumns; ++c) ASSERT_EQ(cell(5, c), 0.4f) << "column " << c;
  EXPECT_FLOAT_EQ(cell(5, 10), 0.9f);
}

TEST(TunnelCells, AStepOfZeroChangesNothing) {
  clearCells();
  for (int i = 0; i < kRows * kColumns; i += 7)
    scenes::tunnelCells[i] = 0.01f * static_cast<float>(i % 13);
  std::vector<float> before(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells));
  scenes::advanceTunnelCells(0.0f);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), std::begin(scenes::tunnelCells)));
}

struct ScrollCase {
  const char* what;
  float phase;
  float dt;
  int scrolls;          // over this call and one more with dt 0
  float phaseAfter;     // after both calls
};

TEST(TunnelScroll, OneRingPerCallOnceThePhasePassesOne) {
  const ScrollCase cases[] = {
      {"phase reaching exactly 1 stays", 0.4375f, 0.125f, 0, 1.0f},
      {"phase just past 1 scrolls once", 0.5f, 0.125f, 1, 0.0625f},
      {"a step over two rings scrolls once per call", 0.0f, 0.5f, 2, 0.25f},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int r = 0; r < kRows; ++r) {
      for (int col = 0; col < kColumns; ++col) cell(r, col) = static_cast<float>(r + 1);
    }
    scenes::TunnelState state{0.0f, c.phase, 7.0f};
    scenes::scrollTunnel(state, c.dt);
    scenes::scrollTunnel(state, 0.0f);
    EXPECT_FLOAT_EQ(state.phase, c.phaseAfter);
    EXPECT_EQ(state.scrollCount, 7.0f + static_cast<float>(c.scrolls));
    // Every row came c.scrolls rings nearer; the far rows entered dark.
    for (int r = 0; r < kRows; ++r) {
      const float expected = r + c.scrolls < kRows ? static_cast<float>(r + c.scrolls + 1) : 0.0f;
      ASSERT_EQ(cell(r, 0), expected) << "row " << r;
      ASSERT_EQ(cell(r, kColumns - 1), expected) << "row " << r;
    }
  }
}

TEST(TunnelBlink, GreyLevelByAge) {
  struct Case {
    float age;
    bool shows;
    float grey;
  };
  const Case cases[] = {
      {0.0f, false, 0},      {-0.5f, false, 0},  {1e-6f, true, 1.0f}, {0.1f, true, 0.7f},
      {0.2f, true, 0.4f},    {0.6f, true, 0.2f}, {0.999f, true, 0.0005f},
      {1.0f, false, 0},      {3.0f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    float grey = -1.0f;
    ASSERT_EQ(scenes::blinkGrey(c.age, grey), c.shows);
    if (c.shows) {
      EXPECT_NEAR(grey, c.grey, 1e-5f);
    }
  }
}

// ---- one eye pass on real GL

class TunnelGL : public scene_test::SceneGL {
 protected:
  void SetUp() override {
    SceneGL::SetUp();
    // The scene's state as a process starts with it, whatever earlier tests drew.
    scenes::tunnelState() = scenes::TunnelState{};
    scenes::buildTunnelGrid();
    tunnelTex_ = scene_test::registerSolidTexture("tunneltex", 200, 120, 40);
    blinkTex_ = scene_test::registerSolidTexture("blink", 255, 255, 255);
  }
  GLuint tunnelTex_ = 0;
  GLuint blinkTex_ = 0;
};

TEST_F(TunnelGL, FirstCallStepsFromZeroAndTheSecondEyeChangesNothing) {
  clearCells();
  cell(10, 5) = 0.5f;
  scenes::drawTunnel(0.25f, render::Eye::kLeft);  // scene time 0.2
  EXPECT_FLOAT_EQ(cell(10, 5), 0.7f);
  EXPECT_FLOAT_EQ(scenes::tunnelState().previousTime, 0.2f);
  EXPECT_FLOAT_EQ(scenes::tunnelState().phase, 0.9f);
  EXPECT_EQ(scenes::tunnelState().scrollCount, 0.0f);

  std::vector<float> before(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells));
  const scenes::TunnelState stateBefore = scenes::tunnelState();
  startPass();
  scenes::drawTunnel(0.25f, render::Eye::kRight);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), std::begin(scenes::tunnelCells)));
  EXPECT_EQ(std::memcmp(&stateBefore, &scenes::tunnelState(), sizeof(scenes::TunnelState)), 0);
  EXPECT_EQ(testing_support::glErrorText(), "");
}

TEST_F(TunnelGL, LeavesBlinkBoundAndBlendingAndDepthOff) {
  glEnable(GL_BLEND);   // as the end of a frame leaves it
  glEnable(GL_DEPTH_TEST);
  glClearColor(1, 1, 1, 1);
  scenes::fillTunnelCells();
  scenes::drawTunnel(3.0f, render::Eye::kLeft);

  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(static_cast<GLuint>(testing_support::glInteger(GL_TEXTURE_BINDING_2D)), blinkTex_);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.0f);
  GLfloat texture[16];
  glGetFloatv(GL_TEXTURE_MATRIX, texture);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(texture[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  EXPECT_EQ(testing_support::glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_EQ(testing_support::glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_EQ(testing_support::glErrorText(), "");
}

TEST_F(TunnelGL, TheLastColumnClosesTheRingWithTheTextureRunningOnToThree) {
  std::fill(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells),
            2.0f);  // no blink quads
  const auto buffer = scene_test::captureFeedback(
      GL_3D_COLOR_TEXTURE, [] { scenes::drawTunnel(0.0f, render::Eye::kLeft); });
  constexpr int kVertex = 3 + 4 + 4;   // window xyz, RGBA, strq
  float widest = 0.0f;
  float largestS = 0.0f;
  size_t i = 0;
  while (i < buffer.size()) {
    ASSERT_EQ(buffer[i], GL_POLYGON_TOKEN);
    const int n = static_cast<int>(buffer[i + 1]);
    float low = 1e9f, high = -1e9f;
    for (int v = 0; v < n; ++v) {
      const float sCoord = buffer[i + 2 + kVertex * v + 7];
      low = std::min(low, sCoord);
      high = std::max(high, sCoord);
    }
    widest = std::max(widest, high - low);
    largestS = std::max(largestS, high);
    i += 2 + static_cast<size_t>(kVertex) * n;
  }
  EXPECT_NEAR(largestS, 3.0f, 1e-4f);
  EXPECT_LE(widest, 3.0f / 128.0f + 1e-4f) << "a cell spans one 128th of the texture's three turns";
}

TEST_F(TunnelGL, WallBrightensWithAgeAndYoungCellsFlashAdditively) {
  struct Case {
    const char* picture;
    float age;
    int rgb[3];   // the wall near the view's corner
  };
  // Texture (200, 120, 40) modulated by the age, clamped at 1; plus a white blink of
  // grey 1 - 3 age while young.
  const Case cases[] = {
      {"tunnel_cells_dark", 0.0f, {0, 0, 0}},
      {"tunnel_cells_young", 0.1f, {20 + 178, 12 + 178, 4 + 178}},
      {"tunnel_cells_old", 2.0f, {200, 120, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    std::fill(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells), c.age);
    startPass();
    scenes::drawTunnel(0.0f, render::Eye::kLeft);  // no step: the cells stay as set
    scene_test::saveRenderArea(c.picture);
    const auto corner = scene_test::pixelAt(8, 8);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(corner[i], c.rgb[i], 3) << "channel " << i;
    const auto centre = scene_test::pixelAt(256, 256);
    EXPECT_EQ(centre[0] + centre[1] + centre[2], 0) << "the far end is open";
  }
}

}  // namespace
