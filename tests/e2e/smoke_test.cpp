// The real program under Xvfb: the question, the window, Escape, exit status 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/x_session.h"
#include "tests/support/png_writer.h"

namespace {
const std::string kBuild = ZENTRIVO_BUILD_DIR;

// The data/ the program reads, made by the generator in the build folder.
bool haveData(std::string& why) {
  const std::string music = kBuild + "/data/RKV - Velmora (Ztv Democut).ogg";
  if (access((kBuild + "/zentrivo").c_str(), X_OK) != 0) {
    why = "no zentrivo in " + kBuild;
    return false;
  }
  if (access(music.c_str(), R_OK) != 0) {
    why = "no generated data in " + kBuild + "/data (build the datagen target first)";
    return false;
  }
  return true;
}

TEST(Smoke, AnswerTheQuestionSeeTheWindowEscapeEndsWith0) {
  std::string why;
  if (!haveData(why)) GTEST_SKIP() << why;
  e2e::XSession x;
  ASSERT_TRUE(x.start(why)) << why;

  e2e::Launched demo;
  ASSERT_TRUE(demo.start(x, kBuild + "/zentrivo", kBuild,
                         {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}}));
  e2e::XWindow box;
  ASSERT_TRUE(e2e::waitForWindow(x, "Anaglyphic Mode", 20.0, box)) << demo.err();
  ASSERT_TRUE(e2e::pressKey(x, box.id, "Return"));

  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForWindow(x, "Zentrivo - OpenGL tavrelo", 60.0, window)) << demo.err();
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  sleep(2);  // a few frames into the piece
  e2e::screenshot(x, testing_support::pictureFolder() + "/e2e-smoke.png");

  ASSERT_TRUE(e2e::pressKey(x, window.id, "Escape"));
  int status = -1;
  ASSERT_TRUE(demo.waitExit(20.0, status)) << "Escape did not end the demo\n" << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}
}  // namespace
