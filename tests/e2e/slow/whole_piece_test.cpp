// The whole piece left alone under Xvfb, playing to a private sound server: it ends by
// itself after 186.1 s of music with status 0 and the release trace, gives the desktop
// its mode back and leaves no stream on the server; the sink heard the whole track
// sample for sample.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "tests/e2e/demo_in_folder.h"
#include "tests/e2e/pulse_server.h"
#include "tests/e2e/track_match.h"

namespace {

TEST(WholePiece, LeftAloneItEndsByItselfAfter186SecondsWith0) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  e2e::PulseServer pulse;
  ASSERT_TRUE(pulse.start(why)) << why;
  ASSERT_TRUE(pulse.startRecording(why)) << why;
  e2e::ModeScreen screen;
  ASSERT_TRUE(screen.start(why)) << why;
  e2e::Environment onServer = pulse.clientEnvironment();
  onServer["SDL_AUDIODRIVER"] = "";
  e2e::Launched demo;
  ASSERT_TRUE(e2e::startAnswered(screen.x, demo, e2e::buildFolder(), true, why, onServer)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForWindow(screen.x, e2e::kDemoTitle, 60.0, window)) << demo.err();
  const auto shown = std::chrono::steady_clock::now();

  int status = -1;
  ASSERT_TRUE(demo.waitExit(240.0, status)) << "still running 240 s after its window showed\n"
                                            << demo.err();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
  EXPECT_EQ(status, 0) << demo.err();
  // The clock starts after start-up, a moment after the window shows.
  EXPECT_GT(seconds, 185.0);
  EXPECT_LT(seconds, 200.0);
  static const std::regex tail(R"((63: this=0x[0-9a-f]{8,} DEALLOCATE data 0x[0-9a-f]{8,}\n){3}$)");
  EXPECT_TRUE(std::regex_search(demo.out(), tail));
  EXPECT_TRUE(screen.atDesktopSize());
  EXPECT_TRUE(pulse.waitForStreams(0, 5.0)) << "a stream left behind at the end";

  // From the first beat to the end of the fade. A machine loaded far beyond its cores can
  // starve the sound for a moment: such a gap is told, and the rest must still match.
  const e2e::TrackMatch m = e2e::matchTrack(
      pulse.stopRecording(), e2e::trackFrames(e2e::trackPath()), e2e::kTrackRate / 2,
      186 * e2e::kTrackRate);
  ASSERT_TRUE(m.aligned) << "the recording does not hold the piece";
  ::testing::Test::RecordProperty("sound_moves", e2e::describeMoves(m));
  EXPECT_LE(m.moves.size(), 3u) << e2e::describeMoves(m);
  EXPECT_GT(m.equalShare, 0.999) << "after " << e2e::describeMoves(m);
  EXPECT_NEAR(m.levelDb, 0.0, 0.05);
}

}  // namespace
