// Finding a recording in the track: the alignment at the stretch's start and the gaps after
// it, on a made-up loud track and recordings of it with silences put in.
#include "tests/e2e/track_match.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr long kMs = e2e::kTrackRate / 1000;  // frames, near enough

// Loud noise, no stretch of it like another.
std::vector<int16_t> noiseTrack(long frames) {
  std::vector<int16_t> track(2 * static_cast<size_t>(frames));
  uint32_t x = 12345;
  for (int16_t& sample : track) {
    x = x * 1664525u + 1013904223u;
    sample = static_cast<int16_t>(int(x >> 16) - 32768);
  }
  return track;
}

// The track after `lead` frames of silence, with `gapMs` of silence put in after every
// `everyMs` of track from `fromMs` to `toMs`, or, `inPlace`, in place of as much of it.
std::vector<int16_t> recordingWithGaps(const std::vector<int16_t>& track, long lead, long fromMs,
                                       long toMs, long everyMs, long gapMs, bool inPlace) {
  std::vector<int16_t> out(2 * static_cast<size_t>(lead), 0);
  const long frames = static_cast<long>(track.size() / 2);
  long silent = 0;  // frames still to leave silent
  for (long f = 0; f < frames; ++f) {
    const long ms = f / kMs;
    if (f % kMs == 0 && ms > fromMs && ms < toMs && (ms - fromMs) % everyMs == 0) {
      if (inPlace) {
        silent = gapMs * kMs;
      } else {
        out.insert(out.end(), 2 * static_cast<size_t>(gapMs * kMs), 0);
      }
    }
    out.push_back(silent > 0 ? 0 : track[2 * f]);
    out.push_back(silent > 0 ? 0 : track[2 * f + 1]);
    if (silent > 0) --silent;
  }
  return out;
}

TEST(TrackMatch, FindsTheStartsAlignmentAndEveryGapAfterIt) {
  const std::vector<int16_t> track = noiseTrack(6 * e2e::kTrackRate);
  const long lead = 500 * kMs;
  struct Case {
    const char* what;
    long fromMs, toMs, everyMs, gapMs;
    int gaps;
    bool inPlace = false;
  };
  const Case cases[] = {
      {"no gap", 0, 0, 1, 0, 0},
      {"gaps well after the start", 3000, 3500, 100, 10, 4},
      // Closer than the 93 ms the alignment is first looked for with: it is found past them.
      {"gaps from the start on", 1000, 2500, 60, 10, 24},
      // Never 93 ms without a gap: the alignment is found with a shorter stretch.
      {"gaps all along", 1000, 4990, 60, 10, 66},
      // Never 23 ms without one (Wine's thread starved for the whole stretch).
      {"gaps every 15 ms all along", 1000, 4990, 15, 5, 265},
      // Sound lost with as much silence in its place: gaps that hold nothing back.
      {"silences in place of sound", 2000, 3000, 200, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int16_t> heard =
        recordingWithGaps(track, lead, c.fromMs, c.toMs, c.everyMs, c.gapMs, c.inPlace);
    const e2e::TrackMatch m = e2e::matchTrack(heard, track, e2e::kTrackRate, 5 * e2e::kTrackRate);
    ASSERT_TRUE(m.aligned);
    EXPECT_EQ(m.offset, lead);
    EXPECT_EQ(m.equalShare, 1.0);
    EXPECT_EQ(m.moves.size(), static_cast<size_t>(c.gaps)) << e2e::describeMoves(m);
    EXPECT_NEAR(m.heldBackSeconds(), c.inPlace ? 0.0 : double(c.gaps * c.gapMs * kMs) / e2e::kTrackRate, 1e-9)
        << e2e::describeMoves(m);
    EXPECT_NEAR(m.gapMs(), 1000.0 * double(c.gaps * c.gapMs * kMs) / e2e::kTrackRate, 1e-9) << e2e::describeMoves(m);
  }
}

}  // namespace
