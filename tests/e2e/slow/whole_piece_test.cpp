// The whole piece left alone under Xvfb, playing to a private sound server: it ends by
// itself after 186.1 s of music with status 0 and the release trace, gives the desktop
// its mode back and leaves no stream on the server; the sink heard the whole track
// sample for sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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
  // The recording's first frame was taken at this moment or a little later.
  const auto recording = std::chrono::steady_clock::now();
  e2e::ModeScreen screen;
  ASSERT_TRUE(screen.start(why)) << why;
  e2e::Environment onServer = pulse.clientEnvironment();
  onServer["SDL_AUDIODRIVER"] = "";
  e2e::Launched demo;
  ASSERT_TRUE(e2e::startAnswered(screen.x, demo, e2e::buildFolder(), true, why, onServer)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(screen.x, demo, window)) << demo.err();
  const auto shown = std::chrono::steady_clock::now();

  int status = -1;
  ASSERT_TRUE(demo.waitExit(300.0, status)) << "still running 300 s after its window showed\n"
                                            << demo.err();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
  const double recorded =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - recording).count();
  EXPECT_EQ(status, 0) << demo.err();
  static const std::regex tail(R"((63: this=0x[0-9a-f]{8,} DEALLOCATE data 0x[0-9a-f]{8,}\n){3}$)");
  EXPECT_TRUE(std::regex_search(demo.out(), tail));
  EXPECT_TRUE(screen.atDesktopSize());
  EXPECT_TRUE(pulse.waitForStreams(0, 5.0)) << "a stream left behind at the end";

  // From the first beat to the end of the fade. A machine loaded far beyond its cores can
  // starve the sound for a moment: such a gap is told on its own, and what lies between the
  // gaps must be the track.
  const e2e::TrackMatch m = e2e::matchTrack(
      pulse.stopRecording(), e2e::trackFrames(e2e::trackPath()), e2e::kTrackRate / 2,
      186 * e2e::kTrackRate);
  ASSERT_TRUE(m.aligned) << "the recording does not hold the piece: " << m.why;
  ::testing::Test::RecordProperty("sound_moves", e2e::describeMoves(m));
  std::printf("moves in the sound: %zu%s%s\n", m.moves.size(), m.moves.empty() ? "" : ": ",
              e2e::describeMoves(m).c_str());
  EXPECT_GT(m.equalShare, 0.999) << "after " << e2e::describeMoves(m);
  EXPECT_NEAR(m.levelDb, 0.0, 0.05);

  // It ends when the heard music reaches its end, 186.1 s after the track began to be heard
  // (which the recording tells: its frame `offset` holds the track's first) and later by
  // every gap that held the clock back; never before, since the window showed first.
  EXPECT_GT(seconds, 185.0);
  const double heardFor = recorded - double(m.offset) / e2e::kTrackRate;
  EXPECT_LT(heardFor, 186.1 + m.gapMs() / 1000.0 + 10.0)
      << "the piece ended " << heardFor << " s after its sound began, with "
      << m.gapMs() << " ms of gaps";
}

}  // namespace
