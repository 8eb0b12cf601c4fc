// The contact sheet picks evenly spaced frames of a capture, exactly when its length
// is known or foreseen, and nearly so when it learns the length only at the end,
// holding a bounded number of thumbnails however long the capture runs.
#include <gtest/gtest.h>

#include <vector>

#include "tools/capture/contact_sheet.h"

namespace {

TEST(ContactSheet, ShowsEvenlySpacedFramesFirstAndLastIncludedWithBoundedMemory) {
  struct Case {
    int64_t frames;
    int64_t expected;   // what the sheet is told beforehand (-1: nothing)
    double slack;       // allowed deviation of a gap, as a share of the even gap
  };
  const Case cases[] = {
      {1, 1, 0.0},         {7, -1, 0.0},        {30, 30, 0.0},       {31, 31, 0.05},
      {1000, 1000, 0.05},  {11167, 11167, 0.01}, {241, -1, 0.3},     {1000, -1, 0.3},
      {11167, -1, 0.3},    {1000, 1200, 0.3},   // foreseen wrongly: the piece ended earlier
  };
  // Tiny 10x10 frames: the choice of frames is what is tested, not the pictures.
  const std::vector<uint8_t> frame(10 * 10 * 4, 0);
  for (const Case& c : cases) {
    capture::ContactSheet sheet(10, 10, 30, c.expected);
    size_t mostHeld = 0;
    for (int64_t k = 0; k < c.frames; ++k) {
      sheet.offer(k, k / 60.0, frame.data());
      mostHeld = std::max(mostHeld, sheet.thumbnailsHeld());
    }
    EXPECT_LE(mostHeld, 30u * 9 + 1) << c.frames;
    std::vector<int64_t> shown = sheet.shownFrames();
    ASSERT_EQ(static_cast<int64_t>(shown.size()), std::min<int64_t>(c.frames, 30)) << c.frames;
    EXPECT_EQ(shown.front(), 0) << c.frames;
    EXPECT_EQ(shown.back(), c.frames - 1) << c.frames;
    if (c.frames <= 30) continue;
    const double even = static_cast<double>(c.frames - 1) / 29;
    for (size_t i = 1; i < shown.size(); ++i) {
      double gap = static_cast<double>(shown[i] - shown[i - 1]);
      EXPECT_NEAR(gap, even, even * c.slack + 1) << c.frames << "/" << c.expected << " cell " << i;
    }
  }
}

}  // namespace
