// Finding the track in a recording and following it across gaps.
#include "tests/wine/heard_track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wine {
namespace {
constexpr long kRate = 44100;
constexpr long kQuarter = kRate / 4;
constexpr long kNear = kRate / 500;    // a quarter's lag is looked for within 2 ms of the last
constexpr double kFits = 0.6;          // a quarter that matches that well there did not move
// Where it does not, the recording may have moved: the lag is looked for over half a
// second of the recording (long enough that no repeated hat or beat of the track fits as
// well), from 250 ms of silence put in to 50 ms of sound lost.
constexpr long kLook = kRate / 2;
constexpr long kGapsUpTo = kRate / 4;
constexpr long kLossesUpTo = kRate / 20;
constexpr long kMoved = 20;            // frames: a smaller change of lag is no move

// Correlation of a[from, from + length) with b shifted by lag.
double correlation(const std::vector<float>& a, const std::vector<float>& b, long from, long length,
                   long lag) {
  double ab = 0, aa = 0, bb = 0;
  const long first = std::max({from, -lag, 0L});
  const long end = std::min({from + length, static_cast<long>(a.size()), static_cast<long>(b.size()) - lag});
  for (long i = first; i < end; ++i) {
    const double x = a[i], y = b[i + lag];
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The lag in [low, high] whose match over `length` frames from `from` is best, stepping by
// `step`.
long bestLag(const std::vector<float>& got, const std::vector<float>& track, long from, long length,
             long low, long high, long step, double& match) {
  long best = low;
  match = -2;
  for (long l = low; l <= high; l += step) {
    const double m = correlation(got, track, from, length, l);
    if (m > match) {
      match = m;
      best = l;
    }
  }
  return best;
}

// Loudness per 10 ms block.
std::vector<float> loudness(const std::vector<float>& v, long blocks) {
  const long block = kRate / 100;
  std::vector<float> out(static_cast<size_t>(blocks));
  for (long k = 0; k < blocks; ++k) {
    double sum = 0;
    for (long i = k * block; i < (k + 1) * block && i < static_cast<long>(v.size()); ++i) sum += v[i] * v[i];
    out[k] = static_cast<float>(std::sqrt(sum / block));
  }
  return out;
}
}  // namespace

double HeardTrack::heldBackBefore(double t) const {
  double seconds = 0.0;
  for (const HeardMove& move : moves) {
    if (move.at < t) seconds += move.ms / 1000.0;
  }
  return seconds;
}

std::string HeardTrack::describe() const {
  int gaps = 0;
  double gapMs = 0.0;
  for (const HeardMove& move : moves) {
    if (move.ms > 0) {
      ++gaps;
      gapMs += move.ms;
    }
  }
  char head[160];
  std::snprintf(head, sizeof head, "%d gaps (%.0f ms), %zu losses, in %.2f s of matched sound",
                gaps, gapMs, moves.size() - gaps, matches.size() * 0.25);
  std::string text = head;
  for (const HeardMove& move : moves) {
    char part[48];
    std::snprintf(part, sizeof part, "; %.3f s %+.1f ms", move.at, move.ms);
    text += part;
  }
  return text;
}

HeardTrack hearTrack(const std::vector<int16_t>& recording, const std::vector<float>& track) {
  HeardTrack heard;
  std::vector<float> got(recording.size() / 2);
  for (size_t i = 0; i < got.size(); ++i) got[i] = (recording[2 * i] + recording[2 * i + 1]) / 65536.0f;
  const long size = static_cast<long>(got.size());
  if (size < 2 * kRate) return heard;

  // Where the track is in the recording: the lag whose 10 ms loudness curves match best,
  // with at least half the recording over the track.
  const long block = kRate / 100;
  const long blocks = size / block;
  const std::vector<float> gotLoudness = loudness(got, blocks);
  const std::vector<float> trackLoudness = loudness(track, std::min<long>(static_cast<long>(track.size()) / block, blocks + 1000));
  long lagBlocks = 0;
  double best = -2;
  for (long lag = -blocks / 2; lag <= 1000; ++lag) {
    const double m = correlation(gotLoudness, trackLoudness, 0, blocks, lag);
    if (m > best) {
      best = m;
      lagBlocks = lag;
    }
  }
  if (best < 0.5) return heard;
  heard.found = true;
  long lag = lagBlocks * block;  // track frame = recording frame + lag
  const long start = std::max(0L, -lag);
  // The first quarter fixes the lag to the frame.
  double match = 0;
  lag = bestLag(got, track, start, kQuarter, lag - block, lag + block, 1, match);
  heard.trackStart = double(start + lag) / kRate;

  bool unexplained = false;  // the last quarter matched badly and no move was found there
  for (long from = start; from + kQuarter <= size; from += kQuarter) {
    if (correlation(got, got, from, kQuarter, 0) == 0.0) continue;  // silence: nothing to compare
    const long near = bestLag(got, track, from, kQuarter, lag - kNear, lag + kNear, 1, match);
    if (match >= kFits) {
      heard.matches.push_back(match);
      lag = near;
      unexplained = false;
      continue;
    }
    double moved = 0;
    const long coarse = bestLag(got, track, from, kLook, lag - kGapsUpTo, lag + kLossesUpTo, 8, moved);
    const long now = bestLag(got, track, from, kLook, coarse - 8, coarse + 8, 1, moved);
    if (moved >= kFits && std::abs(now - lag) > kMoved) {
      // A gap moves the track earlier against the recording. This quarter is the move's, and
      // so is the one before when it matched badly: the move began there.
      if (unexplained) heard.matches.pop_back();
      heard.moves.push_back({double(from + now) / kRate, 1000.0 * double(lag - now) / kRate});
      lag = now;
      unexplained = false;
    } else {
      heard.matches.push_back(match);  // no move explains it (yet): a quarter that does not match
      lag = near;
      unexplained = true;
    }
  }
  return heard;
}

}  // namespace wine
