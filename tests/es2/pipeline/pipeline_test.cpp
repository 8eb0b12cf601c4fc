// The ES 2 build's own test: one frame of each scene, mono and anaglyph, through the whole
// pipeline of this build's zentrivo-capture (start-up, the schedule, the frame, the render
// targets, the read-back, all through the layer), against the GL 1.1 build's
// zentrivo-capture over the same data. Each frame must meet the whole piece's goals: at
// least 35 dB, at most 1% of its pixels more than 8 levels off.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/picture_difference.h"
#include "tests/support/png_reader.h"

namespace {

constexpr double kLeastPsnr = 35.0;
constexpr double kMostShareOff = 0.01;

struct SceneFrame {
  const char* scene;
  const char* at;
};
// One moment of each scene, the intro at both its speeds.
constexpr SceneFrame kFrames[] = {
    {"intro, slow", "10"},       {"intro, fast", "20"}, {"tunnel", "40"},
    {"landscape", "65"},         {"landscape with the exhausts", "100"},
    {"ring", "120"},             {"greetings", "150"},  {"finale", "175"},
};

const std::string kReference = ZENTRIVO_REFERENCE_BUILD;

// The frames of one capture into `folder`, frame-00000k.png for kFrames[k].
void capture(const std::string& program, const std::string& mode, const std::string& folder) {
  std::string command = program + " --root " + kReference + " --" + mode;
  for (const SceneFrame& f : kFrames) command += std::string(" --at ") + f.at;
  command += " --png " + folder + "/";
  std::filesystem::create_directories(folder);
  const testing_support::ChildResult run = testing_support::runCommand(command);
  ASSERT_EQ(run.exitStatus, 0) << command << ": " << run.err;
}

class Es2Pipeline : public testing::TestWithParam<const char*> {};

TEST_P(Es2Pipeline, EachSceneAsTheGl11BuildDrawsIt) {
  const std::string mode = GetParam();
  const std::string reference = kReference + "/zentrivo-capture";
  ASSERT_TRUE(std::filesystem::exists(reference))
      << "no GL 1.1 build's zentrivo-capture at " << reference
      << " (set ZENTRIVO_REFERENCE_BUILD, or build build/ first, as scripts/test does)";
  ASSERT_TRUE(std::filesystem::exists(kReference + "/data")) << "no data/ in " << kReference;
  capture(reference, mode, "gl11");
  capture(ZENTRIVO_ES2_CAPTURE, mode, "es2");
  for (size_t k = 0; k < std::size(kFrames); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06zu.png", k);
    const auto a = testing_support::readPngRgb("gl11" + std::string(name));
    const auto b = testing_support::readPngRgb("es2" + std::string(name));
    const testing_support::PictureDifference d = testing_support::comparePictures(a.rgb, b.rgb, 3);
    EXPECT_TRUE(d.comparable && d.psnr >= kLeastPsnr && d.shareOff <= kMostShareOff)
        << mode << ", " << kFrames[k].scene << " at " << kFrames[k].at
        << " s: " << testing_support::describe(d);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Es2Pipeline, testing::Values("mono", "anaglyph"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
