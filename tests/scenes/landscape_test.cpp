// The landscape: the heightmap reader and its refusals, the terrain's addressing, the
// bank steering and schedule, and one eye pass on GL.
#include "scenes/landscape.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenes/scene_gl_fixture.h"

namespace {

namespace fs = std::filesystem;

// A working folder holding data/heightmap.raw of the given bytes (none when missing).
class HeightmapFolder {
 public:
  // A null pointer leaves the data folder without a file, while an empty vector makes a file of
  // zero length; the reader reports these two differently.
  explicit HeightmapFolder(const std::vector<uint8_t>* bytes) {
    // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/heightmap-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    fs::create_directories(folder_ / "data");
    if (bytes != nullptr) write(*bytes);
  }
  // The folder goes with the object, so a test that made it the working directory has to move
  // elsewhere afterwards. Paths here are absolute, which lets the next folder be entered even when
  // the current one has been deleted.
  ~HeightmapFolder() { fs::remove_all(folder_); }

  // Opening with "wb" cuts the file to nothing first, so a second call replaces the contents
  // instead of adding to them.
  void write(const std::vector<uint8_t>& bytes) const {
    std::FILE* f = std::fopen((folder_ / "data/heightmap.raw").c_str(), "wb");
    // An empty vector may have a null data pointer, so the write is skipped; the open alone has
    // already created the empty file.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const fs::path& path() const { return folder_; }

 private:
  fs::path folder_;
};

// Samples whose value tells their row and column apart: (r x 7 + c x 13) mod 256.
std::vector<uint8_t> codedSamples(size_t size = scenes::kHeightmapBytes) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    const size_t r = i / scenes::kHeightmapColumns;
    const size_t c = i % scenes::kHeightmapColumns;
    // Index 8191 is row 255, column 31: 1785 + 403 = 2188, which leaves 140 after the mask.
    bytes[i] = static_cast<uint8_t>((r * 7 + c * 13) & 255);
  }
  return bytes;
}
// The same code worked out from row and column, so expected values don't depend on the flat index
// under test.
uint8_t coded(int row, int column) { return static_cast<uint8_t>((row * 7 + column * 13) & 255); }

TEST(Heightmap, ReadsTheFileAgainAtEveryStartUp) {
  const std::vector<uint8_t> first =
      codedSamples(scenes::kHeightmapBytes + 100);  // extra bytes ignored
  HeightmapFolder folder(&first);
  const fs::path here = fs::current_path();
  fs::current_path(folder.path());
  ASSERT_EQ(scenes::readHeightmap().fault, scenes::HeightmapFault::kNone);
  EXPECT_EQ(scenes::heightSamples()[0], 0);
  EXPECT_EQ(scenes::heightSamples()[scenes::kHeightmapBytes - 1], coded(255, 31));
  // The address is kept to show below that a second read fills the buffer already in use.
  uint8_t* const buffer = scenes::heightSamples();

  // 200 differs from both samples checked after the first read (0 and 140), so stale data can't
  // pass for the new file.
  std::vector<uint8_t> second(scenes::kHeightmapBytes, 200);
  folder.write(second);
  ASSERT_EQ(scenes::readHeightmap().fault, scenes::HeightmapFault::kNone);
  EXPECT_EQ(scenes::heightSamples(), buffer);  // the same buffer, not one more per restart
  EXPECT_EQ(scenes::heightSamples()[0], 200);
  EXPECT_EQ(scenes::heightSamples()[scenes::kHeightmapBytes - 1], 200);
  fs::current_path(here);
}

// A missing or short file is reported with what it held, and the samples of the
// last good read stay (the message start-up makes of it: tests/demo).
TEST(Heightmap, MissingOrShortFileIsReportedAndLeavesTheSamples) {
  const std::vector<uint8_t> good(scenes::kHeightmapBytes, 77);
  // The coded data starts with 0, so copying any of it before the length check would overwrite the
  // 77 expected in the first sample.
  const std::vector<uint8_t> shortFile = codedSamples(scenes::kHeightmapBytes - 1);
  const std::vector<uint8_t> empty;
  struct Case {
    const char* what;
    const std::vector<uint8_t>* bytes;
    scenes::HeightmapFault fault;
    size_t read;
  };
  const Case cases[] = {
      {"missing", nullptr, scenes::HeightmapFault::kNotFound, 0},
      {"one byte short", &shortFile, scenes::HeightmapFault::kTooShort,
       scenes::kHeightmapBytes - 1},
      {"empty", &empty, scenes::HeightmapFault::kTooShort, 0},
  };
  const fs::path here = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case first reads a full file of 77s, so what the samples hold beforehand doesn't depend
    // on the case or test that ran earlier.
    HeightmapFolder before(&good);
    fs::current_path(before.path());
    ASSERT_EQ(scenes::readHeightmap().fault, scenes::HeightmapFault::kNone);
    HeightmapFolder folder(c.bytes);
    fs::current_path(folder.path());
    const scenes::HeightmapResult result = scenes::readHeightmap();
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(result.bytes, c.read);
    EXPECT_EQ(scenes::heightSamples()[0], 77);
    EXPECT_EQ(scenes::heightSamples()[scenes::kHeightmapBytes - 1], 77);
  }
  fs::current_path(here);
}

TEST(Heightmap, ParseLeavesTheSamplesAloneWhenTooShort) {
  std::vector<uint8_t> samples(scenes::kHeightmapBytes, 9);
  const std::vector<uint8_t> bytes = codedSamples(100);
  EXPECT_EQ(scenes::parseHeightmap(bytes.data(), bytes.size(), samples.data()).fault,
            scenes::HeightmapFault::kTooShort);
  EXPECT_EQ(samples[0], 9);
  // A null source of length 0 gets the same refusal as a short one.
  EXPECT_EQ(scenes::parseHeightmap(nullptr, 0, samples.data()).fault,
            scenes::HeightmapFault::kTooShort);
}

TEST(Heightmap, SampleHeights) {
  // The height is minus a tenth of the sample, so larger samples lie deeper: 255 gives -25.5.
  EXPECT_FLOAT_EQ(scenes::heightOfSample(0), 0.0f);
  EXPECT_FLOAT_EQ(scenes::heightOfSample(255), -25.5f);
  EXPECT_NEAR(scenes::heightOfSample(70), -7.0f, 1e-5);
}

// Corners run 0 near-left, 1 far-left, 2 far-right, 3 near-right, the far ones taking the next
// row. Heights repeat every 255 rows: row 300 reads sample row 45. The far edge of row 254 still
// reads row 255, yet row 255 itself starts again at row 0.
TEST(Terrain, CornersPairEachRowWithTheNextAndWrapAfterRow254) {
  const std::vector<uint8_t> samples = codedSamples();
  struct Case {
    const char* what;
    int row, column, corner;
    int sampleRow, sampleColumn;   // where the height comes from
    float t, z;
  };
  // Samples are addressed as row x 32 + column, so column 32 runs on into the next row. Row 255,
  // column 32 would be address 8192, one past the end; it reads address 32 instead, 255 rows back,
  // which is row 1, column 0. The t and z values use the unwrapped row, so the texture repeats
  // every 256 rows and the heights every 255.
  const Case cases[] = {
      {"near-left of row 0", 0, 0, 0, 0, 0, 0.0f, 0.0f},
      {"far-right of row 10", 10, 4, 2, 11, 5, 11.0f / 256, -11.0f},
      {"column 32 is column 0 of the next row", 10, 31, 3, 11, 0, 10.0f / 256, -10.0f},
      {"row 254 near edge", 254, 3, 0, 254, 3, 254.0f / 256, -254.0f},
      {"row 254 is paired with row 255", 254, 3, 1, 255, 3, 255.0f / 256, -255.0f},
      {"the address past the end reads row 0, column 32", 254, 31, 2, 1, 0, 255.0f / 256, -255.0f},
      {"after row 254 comes row 0", 255, 3, 0, 0, 3, 255.0f / 256, -255.0f},
      {"row 255's far edge is row 1", 255, 3, 1, 1, 3, 1.0f, -256.0f},
      {"the texture keeps counting past 256", 300, 0, 0, 45, 0, 300.0f / 256, -300.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const scenes::TerrainCorner corner =
        scenes::terrainCorner(samples.data(), c.row, c.column, c.corner);
    EXPECT_FLOAT_EQ(corner.y, scenes::heightOfSample(coded(c.sampleRow, c.sampleColumn)));
    EXPECT_FLOAT_EQ(corner.t, c.t);
    EXPECT_FLOAT_EQ(corner.z, c.z);
  }
  // Columns are 2 units wide and centred on x = 0: the 32 of them span -32 to 32 while s goes from
  // 0 to 1.
  const scenes::TerrainCorner right = scenes::terrainCorner(samples.data(), 7, 31, 2);
  EXPECT_FLOAT_EQ(right.x, 32.0f);
  EXPECT_FLOAT_EQ(right.s, 1.0f);
  const scenes::TerrainCorner left = scenes::terrainCorner(samples.data(), 7, 0, 1);
  EXPECT_FLOAT_EQ(left.x, -32.0f);
  EXPECT_FLOAT_EQ(left.s, 0.0f);
}

TEST(Bank, SteeringStopsAtANonZeroTargetAndHoldsAtZero) {
  struct Case {
    const char* what;
    float bank, target, rate, deltaDistance;
    float expected;
  };
  // The step is target x rate x distance: 1.2 x 0.02 x 10 = 0.24. Because the target is a factor,
  // a target of 0 gives no step, and a negative distance moves the bank the other way, 0.5 - 0.12
  // = 0.38. The cap is applied on the target's own side only, which is why 0.5 can step down to
  // 0.42 towards -0.8.
  const Case cases[] = {
      {"steps towards a positive target", 0.0f, 1.2f, 0.02f, 10.0f, 0.24f},
      {"a positive target caps from above", 1.5f, 1.2f, 0.02f, 1.0f, 1.2f},
      {"a negative target caps from below", -1.0f, -0.8f, 0.01f, 1.0f, -0.8f},
      {"a bank above a negative target only steps", 0.5f, -0.8f, 0.01f, 10.0f, 0.42f},
      {"a target of 0 holds the bank", 0.3f, 0.0f, 0.1f, 10.0f, 0.3f},
      {"no distance, no change", 0.5f, 1.2f, 0.02f, 0.0f, 0.5f},
      {"a jump back steers away from the target", 0.5f, 1.2f, 0.01f, -10.0f, 0.38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scenes::LandscapeState state;
    state.bank = c.bank;
    state.bankTarget = c.target;
    state.bankRate = c.rate;
    scenes::steerBank(state, c.deltaDistance);
    EXPECT_NEAR(state.bank, c.expected, 1e-6);
  }
}

TEST(Bank, ScheduleFollowsTheRowAtTheNearEdge) {
  struct Case {
    int firstRow;
    float target, rate;
    bool resetsBank;
  };
  constexpr float kUnchanged = 0.5f;   // the target before the call
  // Rows count modulo 255, so 255 acts as row 0 and 318 as row 63. The listed pairs 0 and 1, 63
  // and 64 set the same target, and the row after each pair leaves it in place. The rate is
  // written in every case, falling back to 0.01 at rows 2 and 65. Only row 0 and its repeat clear
  // the bank.
  const Case cases[] = {
      {0, -0.8f, 0.01f, true},    {1, -0.8f, 0.01f, false},  {2, kUnchanged, 0.01f, false},
      {63, 1.2f, 0.02f, false},   {64, 1.2f, 0.02f, false},  {65, kUnchanged, 0.01f, false},
      {96, -1.04f, 0.01f, false}, {171, 1.88f, 0.01f, false}, {220, 0.0f, 0.1f, false},
      {221, 0.0f, 0.1f, false},   {255, -0.8f, 0.01f, true}, {318, 1.2f, 0.02f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstRow);
    scenes::LandscapeState state;
    // None of these starting values is an expected result of a write, so a field that was left
    // alone can be told from one that was set.
    state.bank = 0.7f;
    state.bankTarget = kUnchanged;
    state.bankRate = 0.5f;
    scenes::scheduleBank(state, c.firstRow);
    EXPECT_FLOAT_EQ(state.bankTarget, c.target);
    EXPECT_FLOAT_EQ(state.bankRate, c.rate);
    EXPECT_FLOAT_EQ(state.bank, c.resetsBank ? 0.0f : 0.7f);
  }
}

TEST(LandscapeFov, OpensFrom90To140OverTheFirstSecondAndAQuarter) {
  EXPECT_FLOAT_EQ(scenes::landscapeFov(0.0f, true), 90.0f);
  // The angle opens at 40 degrees per second: 90 + 40 x 0.5 = 110, reaching the 140 limit at 1.25
  // s. Without widening it stays at 90.
  EXPECT_FLOAT_EQ(scenes::landscapeFov(0.5f, true), 110.0f);
  EXPECT_FLOAT_EQ(scenes::landscapeFov(1.25f, true), 140.0f);
  EXPECT_FLOAT_EQ(scenes::landscapeFov(30.0f, true), 140.0f);
  EXPECT_FLOAT_EQ(scenes::landscapeFov(30.0f, false), 90.0f);
}

// A canyon: columns 12..19 deep (sample 200, height -20), the walls high (sample 20).
void fillCanyon() {
  // This writes straight into the scene's own sample buffer, so the GL tests need no file. Column
  // c starts at x = 2c - 32, which puts the deep columns around the middle, from x = -8.
  uint8_t* samples = scenes::heightSamples();
  for (size_t i = 0; i < scenes::kHeightmapBytes; ++i) {
    const int c = static_cast<int>(i % scenes::kHeightmapColumns);
    samples[i] = (c >= 12 && c < 20) ? 200 : 20;
  }
}

// The landscape keeps its bank and travel between calls, so tests on this fixture either set that
// state themselves or draw an earlier pass to reach it.
class LandscapeGL : public scene_test::SceneGL {
 protected:
  void SetUp() override {
    SceneGL::SetUp();
    fillCanyon();
    texture_ = scene_test::registerSolidTexture("heightmap", 90, 200, 90);
  }
  // Draws one eye and returns the bank times 45, so a bank of -0.04 comes back as -1.8. The 1.25
  // turns distance into travel; distance grows by 50 per second, so 3 s gives 150 and a travel of
  // 187.5.
  float pass(float localTime, render::Eye eye, bool widenFov = true) {
    startPass();
    return scenes::drawLandscape(texture_, localTime, render::demoContext(), eye, 1.25f, widenFov);
  }
  GLuint texture_ = 0;
};

TEST_F(LandscapeGL, SecondEyePassChangesNeitherBankNorTravel) {
  render::demoContext().setStereo(true);
  // An earlier pass at 2 s gives the one at 3 s some distance to steer over.
  pass(2.0f, render::Eye::kLeft);
  const float bank = pass(3.0f, render::Eye::kLeft);
  // This has to be a copy: a reference would follow the live state through the second pass and the
  // comparisons would check it against itself.
  const scenes::LandscapeState afterFirst = scenes::landscapeState();
  const float again = pass(3.0f, render::Eye::kRight);
  const scenes::LandscapeState& afterSecond = scenes::landscapeState();
  EXPECT_FLOAT_EQ(again, bank);
  EXPECT_FLOAT_EQ(afterSecond.bank, afterFirst.bank);
  EXPECT_FLOAT_EQ(afterSecond.travel, afterFirst.travel);
  EXPECT_FLOAT_EQ(afterSecond.bankTarget, afterFirst.bankTarget);
  EXPECT_FLOAT_EQ(afterSecond.travel, 1.25f * 150.0f);
}

TEST_F(LandscapeGL, LocalTimeZeroResetsTheBankAndAimsAtTheFirstTarget) {
  // As at the start of the second window: the previous call was far along.
  scenes::LandscapeState& state = scenes::landscapeState();
  // 687 units is 13.74 s of flight at 50 per second. Going back to 0 from there without a reset
  // would count as a large negative step and steer the bank the wrong way.
  state.previousDistance = 687.0f;
  state.travel = 1.25f * 687.0f;
  state.bank = 1.1f;
  state.bankTarget = 1.88f;
  state.bankRate = 0.01f;
  EXPECT_FLOAT_EQ(pass(0.0f, render::Eye::kLeft), 0.0f);
  EXPECT_FLOAT_EQ(state.bank, 0.0f);
  EXPECT_FLOAT_EQ(state.bankTarget, -0.8f);
  EXPECT_FLOAT_EQ(state.bankRate, 0.01f);
  EXPECT_FLOAT_EQ(state.travel, 0.0f);
  EXPECT_FLOAT_EQ(state.previousDistance, 0.0f);
  // The next step banks left at the rate just set: -0.8 x 0.01 x 50 x 0.1.
  EXPECT_NEAR(pass(0.1f, render::Eye::kLeft), -0.04f * 45.0f, 1e-4);
}

TEST_F(LandscapeGL, FieldOfViewReachesTheProjection) {
  struct Case {
    float localTime;
    bool widen;
    double fov;
  };
  const Case cases[] = {{0.0f, true, 90.0}, {0.5f, true, 110.0}, {2.0f, true, 140.0}, {2.0f, false, 90.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.localTime);
    pass(c.localTime, render::Eye::kLeft, c.widen);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Element 5 of the column-major matrix is the cotangent of half the vertical angle; fov x pi /
    // 360 is that half in radians. 90 degrees gives 1 and 140 gives about 0.364.
    EXPECT_NEAR(projection[5], 1.0 / std::tan(c.fov * M_PI / 360.0), 1e-5);
  }
}

TEST_F(LandscapeGL, LeavesItsViewAndTheStateTheFlightRelies) {
  // Each of these is the opposite of what is expected afterwards, so the checks can't pass on
  // state that was already right.
  glEnable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glColor3f(0.2f, 0.3f, 0.4f);
  scenes::landscapeState().bank = 0.5f;  // the view must come back unrolled all the same
  pass(4.0f, render::Eye::kLeft);
  EXPECT_EQ(testing_support::glErrorText(), "");
  GLdouble left[16];
  // The matrix must be read before the camera is applied again, since that replaces the modelview
  // it is compared with.
  glGetDoublev(GL_MODELVIEW_MATRIX, left);
  render::demoContext().camera.apply(render::Eye::kLeft);
  GLdouble view[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, view);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(left[i], view[i], 1e-6) << i;
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_EQ(static_cast<GLuint>(testing_support::glInteger(GL_TEXTURE_BINDING_2D)), texture_);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_FLOAT_EQ(colour[2], 1.0f);
  // The fog is switched off again but its settings remain. With GL_EXP at this density, about 22%
  // of a surface's colour is left at 100 units.
  EXPECT_EQ(testing_support::glInteger(GL_FOG_MODE), GL_EXP);
  GLfloat density = 0;
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_FLOAT_EQ(density, 0.015f);
  EXPECT_EQ(testing_support::glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
}

TEST_F(LandscapeGL, CanyonFloorBelowTheCameraAndWallsBesideIt) {
  pass(3.0f, render::Eye::kLeft, true);
  scene_test::saveRenderArea("landscape_canyon_mono");
  // Looking down the canyon: the floor fills the lower middle, the walls rise on both
  // sides, and the fog turns the far end black.
  const auto floor = scene_test::pixelAt(256, 60);
  const auto farEnd = scene_test::pixelAt(256, 300);
  EXPECT_GT(floor[1], 60);
  EXPECT_LT(farEnd[1], floor[1]);
  EXPECT_GT(scene_test::pixelAt(40, 256)[1], 30);
  EXPECT_GT(scene_test::pixelAt(472, 256)[1], 30);
}

}  // namespace
