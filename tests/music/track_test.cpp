// The generated track decoded again: its format, its level, its sections against the scene cuts,
// the closing fade, and the same bytes from every generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tests/music/decoded_track.h"
#include "tests/music/track_plot.h"
#include "tests/support/png_writer.h"
#include "tools/datagen/music/arrangement.h"
#include "tools/datagen/music/music.h"

namespace {

using music_testing::decodeTrack;
using music_testing::DecodedTrack;
using music_testing::rmsBetween;

// The cuts of the demo's schedule, in seconds.
const std::vector<double> kCuts = {13.752, 27.4168, 58.243, 72.0, 113.146, 140.548, 168.0};

// A scratch folder removed with everything in it when the test ends.
struct Scratch {
  std::string folder = music_testing::scratchFolder();
  ~Scratch() { std::filesystem::remove_all(folder); }
};

// One generation of the whole track is a few seconds, so a single case reads everything from it.
TEST(Track, WholeTrackHasTheFormatLevelAndSectionsTheDemoNeeds) {
  Scratch scratch;
  ASSERT_FALSE(scratch.folder.empty());
  const std::string path = scratch.folder + "/RKV - Velmora (Ztv Democut).ogg";
  ASSERT_TRUE(generateMusic(path));
  const DecodedTrack track = decodeTrack(path);
  ASSERT_TRUE(track.ok);
  // The picture is for people to look at; the checks below do not depend on it.
  music_testing::plotTrack(track, kCuts, music::kBeatSeconds, testing_support::pictureFolder() + "/music_track.png");

  EXPECT_EQ(track.rate, 44100);
  EXPECT_EQ(track.channels, 2);
  EXPECT_GE(track.seconds(), 190.0);
  const double peak = music_testing::peakBetween(track, 0, track.seconds());
  EXPECT_LT(peak, 0.97) << "the decoded track must stay below full scale";
  EXPECT_GT(peak, 0.5) << "the track should use most of the range";

  // The scenes that move once per beat start where the beat comes in (or gets harder).
  for (double cut : {13.752, 113.146}) {
    SCOPED_TRACE(cut);
    const double before = rmsBetween(track, cut - 2.0, cut - 0.1);
    const double after = rmsBetween(track, cut + 0.1, cut + 2.0);
    EXPECT_GT(after, 1.5 * before);
  }
  // Every beat of those sections carries a kick: the level right after each beat is above the
  // level just before it.
  for (double first : {13.752, 113.146}) {
    SCOPED_TRACE(first);
    const int firstBeat = int(std::round(first / music::kBeatSeconds));
    int weak = 0;
    for (int beat = firstBeat; beat < firstBeat + 16; ++beat) {
      const double t = beat * music::kBeatSeconds;
      if (rmsBetween(track, t, t + 0.06) < 1.5 * rmsBetween(track, t - 0.1, t - 0.02)) ++weak;
    }
    EXPECT_EQ(weak, 0);
  }
  // The harmony is the progression Am F Dm E, two bars per chord: in the intro and the breakdown,
  // where the chords lead, the three strongest pitch classes of each chord's bars are its triad.
  struct ChordCase {
    const char* name;
    std::array<int, 3> triad;  // pitch classes, C = 0
  };
  const ChordCase kProgression[] = {{"Am", {9, 0, 4}}, {"F", {5, 9, 0}}, {"Dm", {2, 5, 9}}, {"E", {4, 8, 11}}};
  const double bar = music::kBeatsPerBar * music::kBeatSeconds;
  for (int firstBar : {0, 34}) {
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(std::to_string(firstBar + 2 * c) + " " + kProgression[c].name);
      const int from = firstBar + 2 * c;
      const auto chroma = music_testing::chromaBetween(track, from * bar, (from + 2) * bar);
      std::array<int, 12> order;
      for (int i = 0; i < 12; ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](int x, int y) { return chroma[x] > chroma[y]; });
      std::array<int, 3> strongest = {order[0], order[1], order[2]}, triad = kProgression[c].triad;
      std::sort(strongest.begin(), strongest.end());
      std::sort(triad.begin(), triad.end());
      EXPECT_EQ(strongest, triad);
    }
  }
  // Music plays up to the fade and is silent once it is over.
  EXPECT_GT(rmsBetween(track, 178.0, 182.0), 0.05);
  EXPECT_LT(rmsBetween(track, 184.0, 186.0), 0.5 * rmsBetween(track, 180.0, 182.0));
  EXPECT_LT(music_testing::peakBetween(track, 186.0, track.seconds()), 1e-3);
}

// Two generations, one on a single thread and one on many, give the same bytes.
TEST(Track, GenerationIsByteForByteRepeatable) {
  Scratch scratch;
  const std::string one = scratch.folder + "/one.ogg", many = scratch.folder + "/many.ogg";
  MusicOptions options;
  options.seconds = 16.0;  // across the first section change, with every kind of instrument
  options.threads = 1;
  ASSERT_TRUE(generateMusic(one, options));
  options.threads = 0;
  ASSERT_TRUE(generateMusic(many, options));
  const std::vector<char> a = music_testing::fileBytes(one), b = music_testing::fileBytes(many);
  ASSERT_GT(a.size(), 10000u);
  EXPECT_TRUE(a == b);
  EXPECT_NEAR(decodeTrack(one).seconds(), 16.0, 0.01);
}

TEST(Track, UnwritablePathFailsWithoutWriting) {
  MusicOptions options;
  options.seconds = 0.5;
  EXPECT_FALSE(generateMusic("/nonexistent-folder/track.ogg", options));
}

// Each section starts on the bar nearest the cut it answers, so the change is heard at the cut.
TEST(Arrangement, SectionsStartOnTheBarNearestTheirCut) {
  ASSERT_EQ(music::kSections.size(), kCuts.size() + 1);
  const double bar = music::kBeatsPerBar * music::kBeatSeconds;
  for (size_t i = 1; i < music::kSections.size(); ++i) {
    SCOPED_TRACE(kCuts[i - 1]);
    EXPECT_EQ(music::kSections[i].cutSeconds, kCuts[i - 1]);
    EXPECT_EQ(music::kSections[i].firstBar, int(std::round(kCuts[i - 1] / bar)));
  }
  EXPECT_GE(music::kLastBar * bar, music::kFadeEndSeconds);
}

}  // namespace
