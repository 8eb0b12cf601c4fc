// The schedule's spans at the floats next to each bound, and the closing curves.
#include <gtest/gtest.h>

#include <cmath>

#include "demo/schedule.h"

namespace {
// The float overload of nextafter moves by exactly one float, not one double. Aiming at 0 steps
// down only because the times tested here are positive.
float below(float t) { return std::nextafter(t, 0.0f); }
float above(float t) { return std::nextafter(t, 1000.0f); }
}  // namespace

TEST(Schedule, SpansAtTheFloatsNextToEachBound) {
  struct Case {
    float t;
    demo::SceneSpan span;
    double localTime;   // expected t - start, formed in double
  };
  // IntroSlow, IntroFast, Ring and Finale expect a local time of 0 throughout the span, as 300 s
  // in Finale shows. Tunnel, Landscape, LandscapeTrails and Greetings count from their start.
  const Case cases[] = {
      {0.0f, demo::SceneSpan::IntroSlow, 0.0},
      {13.752f, demo::SceneSpan::IntroSlow, 0.0},  // 13.751999855... is below its bound
      {above(13.752f), demo::SceneSpan::IntroFast, 0.0},
      {27.4168f, demo::SceneSpan::IntroFast, 0.0},  // 27.416799545... too
      {above(27.4168f), demo::SceneSpan::Tunnel, double(above(27.4168f)) - 27.4168},
      {below(58.243f), demo::SceneSpan::Tunnel, double(below(58.243f)) - 27.4168},
      {58.243f, demo::SceneSpan::Landscape, double(58.243f) - 58.243},  // lies above its bound
      {below(72.0f), demo::SceneSpan::Landscape, double(below(72.0f)) - 58.243},
      {72.0f, demo::SceneSpan::LandscapeTrails, 0.0},
      {below(113.146f), demo::SceneSpan::LandscapeTrails, double(below(113.146f)) - 72.0},
      {113.146f, demo::SceneSpan::Ring, 0.0},
      {below(140.548f), demo::SceneSpan::Ring, 0.0},
      {140.548f, demo::SceneSpan::Greetings, double(140.548f) - 140.548},
      {below(168.0f), demo::SceneSpan::Greetings, double(below(168.0f)) - 140.548},
      {168.0f, demo::SceneSpan::Finale, 0.0},
      {300.0f, demo::SceneSpan::Finale, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.t);
    const demo::ScheduledScene scene = demo::scheduleAt(c.t);
    EXPECT_EQ(scene.span, c.span);
    // Exact equality holds only if the subtraction is done in double and narrowed once at the end.
    EXPECT_EQ(scene.localTime, static_cast<float>(c.localTime));
  }
  // Subtracting 58.243f from itself in float would give 0, so a positive result shows that the
  // start is kept in double.
  EXPECT_GT(demo::scheduleAt(58.243f).localTime, 0.0f) << "the landscape starts a little in";
}

TEST(Schedule, ClosingPicturesAndQuit) {
  struct Case {
    float t;
    const char* picture;
    bool quit;
  };
  // The two picture changes treat their bound differently: 168.0f still gives no picture, but
  // 175.0f already gives "credits". Quitting does not remove the picture, since 186.1f gives both.
  const Case cases[] = {
      {100.0f, nullptr, false},      {168.0f, nullptr, false},
      {above(168.0f), "ztv", false}, {below(175.0f), "ztv", false},
      {175.0f, "credits", false},    {186.1f, "credits", true},   // 186.10000610... > 186.1
      {below(186.1f), "credits", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const char* picture = demo::closingPictureAt(c.t);
    if (c.picture == nullptr) {
      EXPECT_EQ(picture, nullptr);
    } else {
      ASSERT_NE(picture, nullptr);
      EXPECT_STREQ(picture, c.picture);
    }
    EXPECT_EQ(demo::quitDueAt(c.t), c.quit);
  }
}

// The fade falls in a straight line from 1 at 182 s to 0 at 186 s: at 183 s it is 1 - 1/4 = 0.75.
// It is not clamped at 0, so it is negative by 186.1 s.
TEST(Schedule, FadeAndFlicker) {
  EXPECT_EQ(demo::fadeAt(0.0f), 1.0f);
  EXPECT_EQ(demo::fadeAt(182.0f), 1.0f);
  EXPECT_EQ(demo::fadeAt(184.0f), 0.5f);
  EXPECT_EQ(demo::fadeAt(186.0f), 0.0f);
  EXPECT_LT(demo::fadeAt(186.1f), 0.0f);
  EXPECT_FLOAT_EQ(demo::fadeAt(183.0f), 0.75f);
  // The flicker may darken the fade by at most 0.2 and never brightens it, also once the fade is
  // below 0. The 1e-6 allows for float rounding.
  for (float t = 168.0f; t < 190.0f; t += 0.013f) {
    const float fade = demo::fadeAt(t);
    const float flicker = demo::flickerAt(t, fade);
    ASSERT_LE(flicker, fade + 1e-6f) << t;
    ASSERT_GE(flicker, fade - 0.2f - 1e-6f) << t;
  }
}
