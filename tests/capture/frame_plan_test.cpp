// The frames of a capture: how many a range holds, at which music times, and which
// music samples go with them.
#include <gtest/gtest.h>

#include "tools/capture/frame_plan.h"

namespace {

using capture::CaptureOptions;
using capture::FramePlan;
using capture::FrameRate;

TEST(FramePlan, CountsTheFramesBelowTheEndOfAHalfOpenRange) {
  struct Case {
    double from, to;
    FrameRate rate;
    int64_t frames;
  };
  const Case cases[] = {
      {100.0, 110.0, {60, 1}, 600},           // 10 s at 60 fps: a video of exactly 10 s
      {0.0, 1.0, {60, 1}, 60},
      {0.0, 0.99, {60, 1}, 60},               // 59.4 steps: frames 0..59
      {0.0, 1.001, {60000, 1001}, 60},        // 60 x 1001/60000 is exactly 1.001: not included
      {0.0, 1.0, {60000, 1001}, 60},          // 1 s holds 59.94 frame steps
      {100.0, 110.01, {60000, 1001}, 600},    // 600 x 1001/60000 = 10.01 s
      {10.0, 10.1, {60000, 1001}, 6},
      {100.0, 102.0, {30, 1}, 60},
      {5.0, 5.0000001, {60, 1}, 1},           // the frame at --from, however short the range
      {5.0, 5.0, {60, 1}, 0},
      {13.752, 27.4168, {2997, 100}, 410},    // 13.6648 s x 29.97 = 409.5 steps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capture::rangeFrameCount(c.from, c.to, c.rate), c.frames)
        << c.from << ".." << c.to << " at " << c.rate.num << "/" << c.rate.den;
  }
}

TEST(FramePlan, FrameTimesComeFromTheFrameNumberAndNeverDrift) {
  CaptureOptions options;
  options.from = 27.4168;
  options.fps = {60000, 1001};
  FramePlan plan(options);
  EXPECT_EQ(plan.timeOf(0), 27.4168);
  // After ten thousand frames a summed step would be off by many ulps; the product is not.
  for (int64_t k : {1, 59, 60, 9999, 10000}) {
    long double exact = 27.4168L + static_cast<long double>(k) * 1001 / 60000;
    EXPECT_NEAR(plan.timeOf(k), static_cast<double>(exact), 1e-12) << k;
  }
  EXPECT_DOUBLE_EQ(plan.timeOf(60000) - plan.timeOf(0), 1001.0);
}

TEST(FramePlan, MusicSamplesOfFramesAddUpWithoutGapOrOverlap) {
  const FrameRate rates[] = {{60, 1}, {60000, 1001}, {30000, 1001}, {2997, 100}, {24, 1}};
  for (const FrameRate& rate : rates) {
    // Sample index = frame x 44100 / fps: frame 0 at sample 0, monotonic, exact over a long range.
    EXPECT_EQ(capture::firstSampleOf(0, rate), 0);
    int64_t frames = rate.num * 10;   // 10 x den seconds
    EXPECT_EQ(capture::firstSampleOf(frames, rate), 441000 * rate.den) << rate.num;
    for (int64_t k = 1; k < 200; ++k) {
      int64_t step = capture::firstSampleOf(k, rate) - capture::firstSampleOf(k - 1, rate);
      double ideal = 44100.0 * rate.den / rate.num;
      EXPECT_LE(std::abs(step - ideal), 1.0) << rate.num << "/" << rate.den << " frame " << k;
    }
  }
  EXPECT_EQ(capture::firstSampleOf(1, {60000, 1001}), 735);   // 735.735 rounded down
  EXPECT_EQ(capture::sampleAt(27.4168), 1209081);              // 27.4168 x 44100 = 1209080.88
}

TEST(FramePlan, ARangeEndsAtItsEndOrWithTheFrameThatAsksToQuit) {
  CaptureOptions options;
  // Frame 11166 is at 186.1 exactly (its float is above 186.1): the first past the end.
  EXPECT_EQ(FramePlan(options).count(), 11167);

  options.from = 190.0;
  EXPECT_EQ(FramePlan(options).count(), 1);

  options.hasTo = true;
  options.from = 1.0;
  options.to = 2.0;
  EXPECT_EQ(FramePlan(options).count(), 60);
  // An end past the piece's is the frame in which it asks to quit: 180 + 37 / 6 s.
  options.from = 180.0;
  options.to = 200.0;
  options.fps = {6, 1};
  EXPECT_EQ(FramePlan(options).count(), 38);
}

TEST(FramePlan, TheFramesBeforeAFrameFollowTheRatesSteps) {
  CaptureOptions range;
  range.from = 45.0;
  FramePlan plan(range);
  EXPECT_EQ(plan.timeBefore(0, 0), 45.0);
  EXPECT_EQ(plan.timeBefore(30, 30), 45.0);
  EXPECT_DOUBLE_EQ(plan.timeBefore(0, 1050), 27.5);
  EXPECT_EQ(plan.timeBefore(0, 1050), plan.timeOf(-1050));

  // Each moment is reached by the steps of the rate through it, in the order given.
  CaptureOptions moments;
  moments.at = {5.0, 4.0};
  moments.fps = {10, 1};
  FramePlan two(moments);
  EXPECT_TRUE(two.moments());
  EXPECT_FALSE(two.singleFrame());
  EXPECT_EQ(two.count(), 2);
  EXPECT_EQ(two.timeOf(1), 4.0);
  EXPECT_DOUBLE_EQ(two.timeBefore(1, 5), 3.5);
  EXPECT_DOUBLE_EQ(two.timeBefore(0, 5), 4.5);
  moments.at = {5.0};
  EXPECT_TRUE(FramePlan(moments).singleFrame());
}

}  // namespace
