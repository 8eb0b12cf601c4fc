// Each fixed-function behaviour the piece uses, drawn by Mesa's GL 1.1 here and by the ES 2
// layer on an ES 2 context of the same Mesa (the es2_fixture program: the same fixture
// code built against the layer), compared pixel by pixel. Tolerance: at least 35 dB and at
// most 0.5% of the pixels more than 8 levels off in a channel; what differs within it is
// rounding at the edges of primitives and of texels. On a failure (or with
// ZENTRIVO_ES2_FIXTURE_PICTURES set) both pictures are written to the tests' picture folder
// (es2-NAME-gl11.png, es2-NAME-es2.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/es2/fixtures/fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_context.h"
#include "tests/support/picture_difference.h"
#include "tests/support/png_writer.h"

namespace {

using es2_fixtures::Fixture;
using es2_fixtures::kSize;

constexpr double kLeastPsnr = 35.0;
constexpr double kMostShareOff = 0.005;

std::vector<uint8_t> drawnByGl11(const Fixture& fixture) {
  testing_support::HeadlessGL gl(kSize, kSize);
  fixture.draw();
  EXPECT_EQ(testing_support::glErrorText(), "") << "GL 1.1 reference of " << fixture.name;
  return testing_support::readPixelsTopDown(0, 0, kSize, kSize);
}

std::vector<uint8_t> drawnByTheLayer(const Fixture& fixture) {
  const std::string file = std::string(fixture.name) + "-es2.rgb";
  const testing_support::ChildResult run =
      testing_support::runCommand(std::string(ZENTRIVO_ES2_FIXTURE) + " " + fixture.name + " " + file);
  EXPECT_EQ(run.exitStatus, 0) << "es2_fixture " << fixture.name << ": " << run.err;
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Es2Fixture : public testing::TestWithParam<Fixture> {};

}  // namespace

namespace es2_fixtures {
// gtest names a failing case's fixture by its name.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }
}  // namespace es2_fixtures

namespace {

TEST_P(Es2Fixture, DrawsAsGl11Does) {
  const Fixture& fixture = GetParam();
  const std::vector<uint8_t> reference = drawnByGl11(fixture);
  const std::vector<uint8_t> layered = drawnByTheLayer(fixture);
  const testing_support::PictureDifference d = testing_support::comparePictures(reference, layered, 3);
  ASSERT_TRUE(d.comparable) << "the layer's picture of " << fixture.name << " is missing or of another size";
  const bool close = d.psnr >= kLeastPsnr && d.shareOff <= kMostShareOff;
  std::printf("%s: %s\n", fixture.name, testing_support::describe(d).c_str());
  if (!close || std::getenv("ZENTRIVO_ES2_FIXTURE_PICTURES") != nullptr) {
    testing_support::writePng(testing_support::pictureFolder() + "/es2-" + fixture.name + "-gl11.png", kSize, kSize, reference);
    testing_support::writePng(testing_support::pictureFolder() + "/es2-" + fixture.name + "-es2.png", kSize, kSize, layered);
  }
  EXPECT_TRUE(close) << fixture.name << ": " << testing_support::describe(d);
  // Each fixture draws something: a blank picture would agree with a blank one.
  size_t lit = 0;
  for (uint8_t level : reference) lit += level > 40;
  EXPECT_GT(lit, reference.size() / 50) << fixture.name << " draws almost nothing";
}

INSTANTIATE_TEST_SUITE_P(Behaviours, Es2Fixture, testing::ValuesIn(es2_fixtures::fixtures()),
                         [](const testing::TestParamInfo<Fixture>& info) { return info.param.name; });

}  // namespace
