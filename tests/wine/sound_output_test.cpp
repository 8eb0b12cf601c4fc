// The Windows build's two sound outputs under Wine, each on the desktop's null sink:
// WASAPI, the one it picks, and waveOut, its fallback (asked for with
// ZENTRIVO_AUDIO=waveout). Each plays the track from its start as it is, but for Wine's
// rounding on the way (a sample one step off) and the silences Wine puts in when its own
// thread is late (which a loaded machine makes common: half of the sound is asked for).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/track_match.h"
#include "tests/wine/wine_desktop.h"

namespace {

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
    ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kQuestionTitle, 60.0, box)) << demo.err();
    ASSERT_TRUE(e2e::pressKey(desktop.x(), box.id, "n"));  // No: mono, the lighter frames
    ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kDemoTitle, 60.0, window)) << demo.err();
    // Start-up, then the first seconds of the music.
    std::this_thread::sleep_for(std::chrono::seconds(12));
    const std::vector<int16_t> heard = desktop.sound().stopRecording();
    EXPECT_EQ(demo.err().find("Warning: no audio device"), std::string::npos) << demo.err();
    demo.kill();

    // Every quarter second of the recording from the first sound on (the 23 ms before it),
    // looked for in the track near where the one before was found or later (silences of
    // Wine's put it off): a wrong format, rate or order would be found nowhere.
    const long frames = static_cast<long>(heard.size() / 2);
    long first = 0;
    while (first < frames && heard[2 * first] == 0 && heard[2 * first + 1] == 0) ++first;
    long offset = first;  // recording frame - track frame: the track starts with the sound
    int looked = 0, found = 0;
    long firstFound = -1;
    for (long at = first + 1024; at < frames; at += e2e::kTrackRate / 4) {
      ++looked;
      // Silences only delay the sound: a second further on at a time, up to ten.
      long trackFrame = 0;
      bool there = false;
      for (int later = 0; later <= 10 && !there; ++later) {
        there = e2e::trackFrameAt(heard, track, at, offset + later * e2e::kTrackRate, trackFrame, 1, 1024);
      }
      if (!there) continue;
      ++found;
      if (firstFound < 0) firstFound = trackFrame;
      offset = at - trackFrame;
    }
    std::printf("%s: %d of %d quarter seconds found in the track\n", c.name, found, looked);
    ASSERT_GT(looked, 16) << frames << " frames recorded, the sound from frame " << first;
    EXPECT_GT(found, looked / 2) << found << " of " << looked << " quarter seconds are the track";
    EXPECT_GE(firstFound, 0);
    EXPECT_LT(firstFound, e2e::kTrackRate) << "the recording does not begin with the track's start";
  }
}

}  // namespace
