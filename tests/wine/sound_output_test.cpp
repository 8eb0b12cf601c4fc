// The Windows build's two sound outputs under Wine, each on the desktop's null sink:
// WASAPI, the one it picks, and waveOut, its fallback (asked for with
// ZENTRIVO_AUDIO=waveout). Each plays the track from its start as it is, but for Wine's
// rounding on the way (a sample one step off) and the silences Wine puts in when its own
// thread is late (which a loaded machine makes common: they are told on their own).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/track_match.h"
#include "tests/support/png_writer.h"
#include "tests/wine/wine_desktop.h"

namespace {

// Failed checks of the running test so far.
int failedParts() {
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  int failed = 0;
  for (int i = 0; i < result->total_part_count(); ++i) failed += result->GetTestPartResult(i).failed() ? 1 : 0;
  return failed;
}

// What was heard, kept for a look where a case failed: 16-bit stereo at the track's rate, no
// header (ffmpeg -f s16le -ar 44100 -ac 2 reads it).
struct KeptOnFailure {
  std::string name;
  const std::vector<int16_t>& heard;
  std::string err;  // the program's standard error
  int failedBefore = failedParts();
  ~KeptOnFailure() {
    if (failedParts() == failedBefore) return;
    std::printf("%s's standard error:\n%s", name.c_str(), err.c_str());
    const std::string path = testing_support::pictureFolder() + "/wine-sound-" + name + ".raw";
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
      std::fwrite(heard.data(), sizeof heard[0], heard.size(), out);
      std::fclose(out);
      std::printf("what was heard is kept in %s\n", path.c_str());
    }
  }
};

TEST(WineSoundOutputs, EachPlaysTheTrackFromItsStart) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
  };
  const Case cases[] = {{"WASAPI", {}}, {"waveOut", {{"ZENTRIVO_AUDIO", "waveout"}}}};
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const std::string folder = wine::windowsProgram().substr(0, wine::windowsProgram().rfind('/'));
  const std::vector<int16_t> track = e2e::trackFrames(folder + "/data/RKV - Velmora (Ztv Democut).ogg");
  ASSERT_FALSE(track.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wine::WineDesktop desktop;
    ASSERT_TRUE(desktop.start(why, "800x600x24", wine::Sound::NullSink)) << why;
    ASSERT_TRUE(desktop.sound().startRecording(why)) << why;
    e2e::Launched demo;
    e2e::XWindow box, window;
    ASSERT_TRUE(desktop.launch(demo, wine::windowsProgram(), folder, c.environment));
    ASSERT_TRUE(e2e::waitForProgramWindow(desktop.x(), demo, e2e::kQuestionTitle, box, why)) << why << "\n"
                                                                                           << demo.err();
    ASSERT_TRUE(e2e::pressKey(desktop.x(), box.id, "n"));  // No: mono, the lighter frames
    ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
    // Until the recording holds the stretch compared (on a busy machine Wine's gaps can put
    // seconds of silence in), or a minute has passed.
    const long from = e2e::kTrackRate / 4, to = 8 * e2e::kTrackRate;
    const auto minute = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!e2e::matchTrack(desktop.sound().recordedSoFar(), track, from, to, 1).aligned &&
           std::chrono::steady_clock::now() < minute) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const std::vector<int16_t> heard = desktop.sound().stopRecording();
    EXPECT_EQ(demo.err().find("Warning: no audio device"), std::string::npos) << demo.err();
    demo.kill();
    const KeptOnFailure kept{c.name, heard, demo.err()};

    // The recording begins with the track's start: the first stretch of 6 ms after its first
    // sound that is found in the track lies in the track's first second. Stretches that
    // short fit between Wine's gaps where they come every few milliseconds, as on a busy
    // machine they do from the start; each silence only puts the sound off, so each stretch
    // is looked for up to ten seconds later.
    const long frames = static_cast<long>(heard.size() / 2);
    constexpr long kStretch = 256;
    long first = 0;
    while (first < frames && heard[2 * first] == 0 && heard[2 * first + 1] == 0) ++first;
    long firstFound = -1;
    for (long at = first + kStretch; at < frames && firstFound < 0; at += kStretch) {
      if (e2e::peakOf(heard.data() + 2 * (at - kStretch), kStretch) < 256) continue;
      for (int later = 0; later <= 10 && firstFound < 0; ++later) {
        long trackFrame = 0;
        if (e2e::trackFrameAt(heard, track, at, first + later * e2e::kTrackRate, trackFrame, 1, kStretch)) {
          firstFound = trackFrame;
        }
      }
    }
    EXPECT_GE(firstFound, 0) << "no stretch of the recording is found in the track";
    EXPECT_LT(firstFound, e2e::kTrackRate) << "the recording does not begin with the track's start";
    // From a quarter second to 8 s: Wine's gaps are told on their own, and what lies between
    // them is the track sample for sample (a step off at most), at its level. A wrong
    // format, rate or order matches nowhere.
    const e2e::TrackMatch m = e2e::matchTrack(heard, track, from, to, 1);
    ASSERT_TRUE(m.aligned) << "the recording (" << frames << " frames) does not hold 0.25 s to 8 s of the track: "
                           << m.why;
    RecordProperty(std::string("sound_moves_") + c.name, e2e::describeMoves(m));
    std::printf("%s: moves in the sound: %zu%s%s\n", c.name, m.moves.size(), m.moves.empty() ? "" : ": ",
                e2e::describeMoves(m).c_str());
    EXPECT_GT(m.equalShare, 0.999) << "longest run of unequal frames " << m.longestMismatch
                                   << "; moves: " << e2e::describeMoves(m);
    EXPECT_NEAR(m.levelDb, 0.0, 0.05);
  }
}

}  // namespace
