// The music clock on a short tone of our own, played on SDL's dummy audio device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "audio/music.h"
#include "services/music_clock.h"
#include "tests/support/child_process.h"
#include "tests/support/heard_sound.h"
#include "tests/support/tone_writer.h"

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
  void writeMusic(double seconds) { ASSERT_TRUE(testing_support::writeToneOgg(kMusic, seconds)); }

  fs::path previous_, dir_;
};

TEST_F(MusicClockTest, StartsAtZeroNeverGoesBackAndRunsOnPastTheEnd) {
  writeMusic(0.8);
  services::startMusic();
  const double start = wallSeconds();
  testing_support::HeardSound heard;
  heard.start(services::playMusic);
  // Right after play it reads 0: no more than the time since (a busy machine can stop
  // this thread between the two calls).
  EXPECT_LE(services::musicTime(), 0.002 + (wallSeconds() - start));
  double last = 0.0;
  int backwards = 0;
  // Until the device has played 1.5 s: 0.7 s past the end of the track.
  const double deadline = start + 20.0;
  while (heard.atLeast() < 1.5 && wallSeconds() < deadline) {
    const double now = services::musicTime();
    backwards += now < last;
    last = now;
    sleepSeconds(0.001);
  }
  ASSERT_GE(heard.atLeast(), 1.5) << "the device stopped playing";
  EXPECT_EQ(backwards, 0);
  // Past the end of the track it still moves with the device, and never runs ahead of
  // the time since play.
  EXPECT_GT(last, 1.25) << "the clock stopped near the end of the 0.8 s track";
  EXPECT_GE(last, heard.atLeast() - 0.2);
  EXPECT_LE(last, wallSeconds() - start + 0.002);
}

TEST_F(MusicClockTest, ARestartPlaysFromZeroAgain) {
  writeMusic(2.0);
  services::startMusic();
  testing_support::HeardSound first;
  first.start(services::playMusic);
  ASSERT_TRUE(first.waitFor(0.4)) << "the device stopped playing";
  EXPECT_GT(services::musicTime(), 0.25);
  services::startMusic();
  const double start = wallSeconds();
  testing_support::HeardSound again;
  again.start(services::playMusic);
  EXPECT_LE(services::musicTime(), 0.002 + (wallSeconds() - start));
  ASSERT_TRUE(again.waitFor(0.3)) << "the device stopped playing";
  // From zero again: with what the device played of the new pass, never ahead of the
  // time since its play.
  const double clock = services::musicTime();
  EXPECT_GE(clock, again.atLeast() - 0.1);
  EXPECT_LE(clock, wallSeconds() - start + 0.002);
}

TEST_F(MusicClockTest, WithNoAudioDeviceTheClockIsSilentRealTime) {
  writeMusic(1.0);
  auto result = testing_support::runInChild([] {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    services::startMusic();
    const double beforePlay = wallSeconds();
    services::playMusic();
    const double afterPlay = wallSeconds();
    sleepSeconds(0.3);
    const double beforeRead = wallSeconds();
    const double clock = services::musicTime();
    const double afterRead = wallSeconds();
    // The wall time the clock may have run: at least from the end of play to the read, at
    // most from the start of play to the end of the read.
    std::printf("%d %.4f %.4f %.4f\n", audio::hasDevice() ? 1 : 0, clock, beforeRead - afterPlay,
                afterRead - beforePlay);
  });
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.err.find("Warning: no audio"), std::string::npos) << result.err;
  int device = -1;
  double clock = 0, shortest = 0, longest = 0;
  ASSERT_EQ(std::sscanf(result.out.c_str(), "%d %lf %lf %lf", &device, &clock, &shortest, &longest), 4)
      << result.out;
  EXPECT_EQ(device, 0);
  // Whole milliseconds: within a millisecond of the span.
  EXPECT_GE(clock, shortest - 0.0015) << result.out;
  EXPECT_LE(clock, longest + 0.0015) << result.out;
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
      services::startMusic();
    });
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, c.message);
  }
}

// A track that ends before the piece or is damaged inside is found by decoding it through
// before the piece starts: a warning naming the file and where, and the run goes on.
TEST_F(MusicClockTest, ATrackCutShortOrDamagedInsideIsSaidBeforeThePieceWhichGoesOn) {
  writeMusic(6.0);
  std::string track;
  {
    std::ifstream in(kMusic, std::ios::binary);
    track.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string damaged = track;
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 400; ++i) damaged[i] = '\x55';
  struct Case {
    std::string bytes;
    double pieceSeconds;
    const char* err;   // a regular expression for the whole of standard error
  };
  const Case cases[] = {
      {track, 5.5, ""},
      {track, 6.5,
       "Warning: the music data/RKV - Velmora \\(Ztv Democut\\)\\.ogg ends at 6\\.000 s, before "
       "the piece's end at 6\\.5 s: the file is cut short\\.\nThe piece plays what there is\\.\n"},
      {track.substr(0, track.size() * 2 / 3), 5.5,
       "Warning: the music [^\n]* ends at [1-5]\\.[0-9]{3} s, [^\n]*\nThe piece plays what there is\\.\n"},
      {damaged, 5.5,
       "Warning: the music data/RKV - Velmora \\(Ztv Democut\\)\\.ogg is damaged at [1-4]\\.[0-9]{3} s "
       "\\(it does not decode there\\)\\.\nThe piece plays what there is\\.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::ofstream(kMusic, std::ios::binary | std::ios::trunc) << c.bytes;
    const double pieceSeconds = c.pieceSeconds;
    auto result = testing_support::runInChild([pieceSeconds] {
      services::checkTrack(pieceSeconds);
      std::printf("went on\n");
    });
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "went on\n");
    EXPECT_TRUE(std::regex_match(result.err, std::regex(c.err))) << result.err;
  }
}

// In a fresh process: once manual, the clock stays manual for the rest of the process.
TEST(ManualMusicClock, OpensNothingAndReadsWhatWasSet) {
  testing_support::expectInFreshProcess([] {
    // An empty folder: a manual clock must not look for a music file.
    const fs::path previous = fs::current_path();
    const fs::path empty = fs::temp_directory_path() / ("ztv-manual-" + std::to_string(getpid()));
    fs::create_directories(empty);
    fs::current_path(empty);
    services::setManualMusicTime(3.0);
    services::startMusic();
    services::playMusic();
    EXPECT_EQ(services::musicTime(), 0.0);
    services::setManualMusicTime(12.5);
    EXPECT_EQ(services::musicTime(), 12.5);
    EXPECT_FALSE(audio::hasDevice());
    fs::current_path(previous);
    fs::remove_all(empty);
  });
}
}  // namespace
