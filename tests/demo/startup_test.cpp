// Start-up over a data folder made by the test: what it builds, the GL state it
// leaves, and what a second start-up (a restart) changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <vector>

#include "demo/anaglyph_mode.h"
#include "demo/startup.h"
#include "mesh/mesh_list.h"
#include "render/demo_context.h"
#include "scenes/tunnel_data.h"
#include "services/random.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/gl_context.h"

TEST(Startup, BuildsEverythingAndLeavesTheInitialState) {
  // The data files are found relative to the working directory, which belongs to the whole
  // process, so it has to be set before initializeDemo().
  ASSERT_EQ(chdir(fixtures::makeDemoDataFolder().c_str()), 0);
  // Start-up creates textures and display lists, so a GL context must exist first.
  testing_support::HeadlessGL gl;
  // The mode is read during start-up: the camera's stereo flag checked below follows from it.
  demo::anaglyphMode = 1;
  // The tunnel cells are drawn from this sequence. Without the restart, the check of the first
  // cell would depend on what had used the sequence earlier in the process.
  services::restartRandomSequence();
  EXPECT_TRUE(demo::initializeDemo());

  render::DemoContext& context = render::demoContext();
  EXPECT_TRUE(context.camera.stereo);
  EXPECT_EQ(context.textureCount, 15);
  EXPECT_EQ(context.names.size(), 25u);
  // Slots count from 0, so slot 14 is the last of the 15 textures.
  EXPECT_EQ(context.slotIndex("credits"), 14);
  // This is 800/600 as a float, although the viewport checked below has only 599 rows; 800/599
  // would give about 1.3356.
  EXPECT_EQ(context.aspect, 1.3333334f);
  EXPECT_TRUE(glIsTexture(context.textureId("rtt1")));
  EXPECT_TRUE(glIsList(mesh::aircraftList));
  EXPECT_TRUE(glIsList(mesh::tunnelList));
  EXPECT_TRUE(glIsList(mesh::ringList));
  EXPECT_EQ(scenes::tunnelGrid[64].texCoord.x, 1.5f);
  EXPECT_EQ(scenes::tunnelCells[0], 0.01f) << "from the sequence's start the first cell is lit";

  std::array<GLfloat, 4> clear{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
  EXPECT_EQ(clear, (std::array<GLfloat, 4>{0, 0, 0, 0.5f}));
  GLfloat depthClear = 0, lineWidth = 0;
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
  glGetFloatv(GL_LINE_WIDTH, &lineWidth);
  EXPECT_EQ(depthClear, 1.0f);
  EXPECT_EQ(lineWidth, 2.0f);
  EXPECT_EQ(testing_support::glInteger(GL_DEPTH_FUNC), GL_LEQUAL);
  // Start-up leaves the depth test on, whereas a drawn frame leaves it off, so this holds only
  // before the first frame.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(testing_support::glInteger(GL_SHADE_MODEL), GL_SMOOTH);
  EXPECT_EQ(testing_support::glInteger(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 800, 599}));
  // GL keeps an error until it is read, so this last check also covers errors raised during
  // start-up.
  EXPECT_EQ(testing_support::glErrorText(), "");
}

// A restart: the table starts again at slot 0 with fresh render targets and the
// default camera; the cells come from further along the random sequence.
TEST(Startup, SecondStartupReplacesTheContextAndDrawsNewCells) {
  // The random sequence is deliberately not restarted anywhere in this test, because the second
  // start-up must carry on from where the first one stopped.
  ASSERT_EQ(chdir(fixtures::makeDemoDataFolder().c_str()), 0);
  demo::anaglyphMode = 0;
  std::vector<float> firstCells;
  {
    // The block ends the first context's lifetime before the second one is made, so the
    // glIsTexture checks below ask about textures of the second start-up.
    testing_support::HeadlessGL gl;
    demo::initializeDemo();
    // A copy is needed because the second start-up writes its cells into the same global array.
    firstCells.assign(std::begin(scenes::tunnelCells), std::end(scenes::tunnelCells));
    // This and the extra name are marks on the old context. Afterwards the field of view must be
    // 90 again and the names must number 25, not 26.
    render::demoContext().camera.setFov(30.0f);
    render::demoContext().names["left over"] = 5;
  }
  testing_support::HeadlessGL gl;
  // The mode changes between the start-ups, so a camera kept from the first would still have
  // stereo off.
  demo::anaglyphMode = 1;
  demo::initializeDemo();
  render::DemoContext& context = render::demoContext();
  EXPECT_EQ(context.textureCount, 15);
  EXPECT_EQ(context.names.size(), 25u);
  EXPECT_EQ(context.names.count("left over"), 0u);
  EXPECT_EQ(context.camera.fov, 90.0f);
  EXPECT_TRUE(context.camera.stereo);
  EXPECT_TRUE(glIsTexture(context.textureId("rtt1")));
  EXPECT_TRUE(glIsTexture(context.textureId("credits")));
  const std::vector<float> secondCells(std::begin(scenes::tunnelCells),
                                       std::end(scenes::tunnelCells));
  EXPECT_NE(secondCells, firstCells);
}
