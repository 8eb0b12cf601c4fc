// The demo on a desktop's sound server: a private PulseAudio server with a null sink.
// SDL finds the server by itself; what the sink hears across two cuts is the track
// sample for sample at the track's level; F1 keeps one stream and every way out leaves
// none. Without any server or device the demo warns and plays on its silent clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/pulse_server.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/track_match.h"
#include "tests/e2e/x_display.h"
#include "tests/support/png_writer.h"

namespace {

void pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A private sound server and an X server, and the demo started on both: SDL picks its
// audio driver itself, and the server is the only one it can reach.
class OnServer : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
    ASSERT_TRUE(pulse.start(why)) << why;
    ASSERT_TRUE(x.start(why)) << why;
  }
  // Starts the demo in mono and waits for its window; false with the reason.
  bool startDemo(std::string& why) {
    e2e::Environment environment = pulse.clientEnvironment();
    environment["SDL_AUDIODRIVER"] = "";
    return e2e::startDemo(x, demo, false, window, why, environment);
  }

  e2e::PulseServer pulse;
  e2e::XSession x;
  e2e::Launched demo;
  e2e::XWindow window;
};

TEST_F(OnServer, SdlPicksItAndTheSinkHearsTheTrackSampleForSampleAcrossTwoCuts) {
  std::string why;
  ASSERT_TRUE(pulse.startRecording(why)) << why;
  ASSERT_TRUE(startDemo(why)) << why;
  const auto shown = std::chrono::steady_clock::now();
  EXPECT_TRUE(pulse.waitForStreams(1, e2e::kStepSeconds)) << "the demo plays no stream to the server\n"
                                                          << demo.err();
  const std::vector<int16_t> track = e2e::trackFrames(e2e::trackPath());
  ASSERT_FALSE(track.empty());
  // Past the kick's entry (13.752 s) and the tunnel (27.4168 s): the music begins after
  // start-up, which a busy machine makes longer, so the recording goes on until it holds
  // them (or a minute and a half has passed).
  const long from = long(12.5 * e2e::kTrackRate), to = long(28.5 * e2e::kTrackRate);
  std::this_thread::sleep_until(shown + std::chrono::seconds(31));
  while (!e2e::matchTrack(pulse.recordedSoFar(), track, from, to).aligned &&
         std::chrono::steady_clock::now() < shown + std::chrono::seconds(90)) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  const std::vector<int16_t> heard = pulse.stopRecording();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, window.id, status)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
  EXPECT_EQ(demo.err().find("Warning"), std::string::npos) << demo.err();
  EXPECT_TRUE(pulse.waitForStreams(0, 5.0)) << "a stream left behind after Escape";

  const e2e::TrackMatch m = e2e::matchTrack(heard, track, from, to);
  ::testing::Test::RecordProperty("equal_share_ppm", static_cast<int>(m.equalShare * 1e6));
  ASSERT_TRUE(m.aligned) << "the recording (" << heard.size() / 2
                         << " frames) does not hold 12.5 s to 28.5 s of the track: " << m.why;
  // A machine loaded far beyond its cores can starve the sound server for a moment: such a
  // gap is told on its own, and what lies between the gaps must be the track.
  ::testing::Test::RecordProperty("sound_moves", e2e::describeMoves(m));
  std::printf("moves in the sound: %zu%s%s\n", m.moves.size(), m.moves.empty() ? "" : ": ",
              e2e::describeMoves(m).c_str());
  EXPECT_GT(m.equalShare, 0.999) << "longest run of unequal frames " << m.longestMismatch
                                 << "; moves: " << e2e::describeMoves(m);
  EXPECT_NEAR(m.levelDb, 0.0, 0.05);
}

TEST_F(OnServer, F1KeepsOneStreamAndEscapeLeavesNone) {
  std::string why;
  ASSERT_TRUE(startDemo(why)) << why;
  ASSERT_TRUE(pulse.waitForStreams(1, e2e::kStepSeconds)) << demo.err();
  ASSERT_TRUE(e2e::pressKey(x, window.id, "F1"));
  e2e::XWindow again;
  ASSERT_TRUE(e2e::waitForNewWindow(x, demo, window.id, again)) << "F1 made no new window\n"
                                                          << demo.err();
  // The new pass draws once its music plays.
  e2e::Picture playing;
  ASSERT_TRUE(e2e::waitForPieceOnScreen(x, demo, "e2e-sound-f1", playing))
      << "no frame of the new pass reached the screen\n" << demo.err();
  EXPECT_EQ(pulse.streams().size(), 1u) << "the new pass plays one stream, not one more";
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, again.id, status)) << demo.err();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(pulse.waitForStreams(0, 5.0));
}

TEST(NoSoundServer, NorAnyDeviceItWarnsAndPlaysOnTheSilentClock) {
  std::string why;
  if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
  e2e::XSession x;
  ASSERT_TRUE(x.start(why)) << why;
  // No server at that address, and an ALSA without devices: nothing to play to.
  const std::string noAlsa = (std::filesystem::current_path() / "no-alsa.conf").string();
  std::ofstream(noAlsa) << "\n";
  e2e::Launched demo;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::startDemo(x, demo, false, window, why,
                             {{"SDL_AUDIODRIVER", ""},
                              {"PULSE_SERVER", "unix:/nonexistent/zentrivo-test"},
                              {"ALSA_CONFIG_PATH", noAlsa}}))
      << why;
  e2e::Picture first, later;
  ASSERT_TRUE(e2e::waitForPieceOnScreen(x, demo, "e2e-silent-1", first))
      << "no frame of the piece reached the screen\n" << demo.err();
  pause(1.0);  // a second of the silent clock
  ASSERT_TRUE(e2e::lookAtScreen(x, "e2e-silent-2", later));
  EXPECT_GT(e2e::meanDifference(first, later), 0.5) << "the picture stands still: no clock";
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, window.id, status)) << demo.err();
  EXPECT_EQ(status, 0);
  EXPECT_NE(demo.err().find("Warning: no audio"), std::string::npos) << demo.err();
}

}  // namespace
