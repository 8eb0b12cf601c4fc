// The music clock on a short tone of our own, played on SDL's dummy audio device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "audio/music.h"
#include "audio/tone_writer.h"
#include "services/music_clock.h"
#include "tests/support/child_process.h"

namespace {
namespace fs = std::filesystem;
const char* const kMusic = "data/RKV - Velmora (Ztv Democut).ogg";

double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// A working folder with data/ holding a tone of the given length as the music.
class MusicClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("ztv-music-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "data");
    fs::current_path(dir_);
  }
  void TearDown() override {
    audio::shutdown();
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  void writeMusic(double seconds) { ASSERT_TRUE(audio::writeToneOgg(kMusic, seconds)); }

  fs::path previous_, dir_;
};

TEST_F(MusicClockTest, StartsAtZeroNeverGoesBackAndRunsOnPastTheEnd) {
  writeMusic(0.8);
  startMusic();
  playMusic();
  const double start = wallSeconds();
  EXPECT_LE(musicTime(), 0.002);
  double last = 0.0;
  int backwards = 0;
  while (wallSeconds() - start < 1.5) {
    const double now = musicTime();
    backwards += now < last;
    last = now;
    sleepSeconds(0.001);
  }
  EXPECT_EQ(backwards, 0);
  // 0.7 s past the end of the track it still moves with real time (the dummy device runs
  // within a few percent of it).
  EXPECT_GT(last, 1.25) << "the clock stopped near the end of the 0.8 s track";
  EXPECT_NEAR(last, wallSeconds() - start, 0.2);
}

TEST_F(MusicClockTest, ARestartPlaysFromZeroAgain) {
  writeMusic(2.0);
  startMusic();
  playMusic();
  sleepSeconds(0.4);
  EXPECT_GT(musicTime(), 0.25);
  startMusic();
  playMusic();
  EXPECT_LE(musicTime(), 0.002);
  sleepSeconds(0.3);
  EXPECT_NEAR(musicTime(), 0.3, 0.1);
}

TEST_F(MusicClockTest, WithNoAudioDeviceTheClockIsSilentRealTime) {
  writeMusic(1.0);
  auto result = testing_support::runInChild([] {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    startMusic();
    playMusic();
    const double start = wallSeconds();
    sleepSeconds(0.3);
    std::printf("%d %.3f %.3f\n", audio::hasDevice() ? 1 : 0, musicTime(), wallSeconds() - start);
  });
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.err.find("Warning: no audio"), std::string::npos) << result.err;
  int device = -1;
  double clock = 0, wall = 0;
  ASSERT_EQ(std::sscanf(result.out.c_str(), "%d %lf %lf", &device, &clock, &wall), 3) << result.out;
  EXPECT_EQ(device, 0);
  EXPECT_NEAR(clock, wall, 0.01);
}

TEST_F(MusicClockTest, MissingOrBrokenMusicIsSaidAndEndsWithStatus1) {
  struct Case {
    const char* content;  // null: no file
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "File data/RKV - Velmora (Ztv Democut).ogg not found!\n"},
      {"not an ogg file", "File data/RKV - Velmora (Ztv Democut).ogg is not an Ogg Vorbis stream!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fs::remove(kMusic);
    if (c.content != nullptr) {
      std::FILE* f = std::fopen(kMusic, "wb");
      std::fputs(c.content, f);
      std::fclose(f);
    }
    auto result = testing_support::runInChild([] {
      setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card's own complaints in the text
      startMusic();
    });
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, c.message);
  }
}

TEST_F(MusicClockTest, TheManualClockOpensNothingAndReadsWhatWasSet) {
  // No music file here: a manual clock must not look for one.
  setManualMusicTime(3.0);
  startMusic();
  playMusic();
  EXPECT_EQ(musicTime(), 0.0);
  setManualMusicTime(12.5);
  EXPECT_EQ(musicTime(), 12.5);
  EXPECT_FALSE(audio::hasDevice());
}
}  // namespace
