// Decoding the track and finding a recording in it.
#include "tests/e2e/track_match.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>


namespace e2e {
namespace {
constexpr long kProbeFrames = 4096;

// Both channels of two stereo frames are the same, to within that many steps.
bool framesEqual(const int16_t* a, const int16_t* b, int within) {
  return std::abs(a[0] - b[0]) <= within && std::abs(a[1] - b[1]) <= within;
}

// Frames of the track in [from, to) where the probe (`length` recorded frames) is found.
std::vector<long> probePlaces(const int16_t* probe, const std::vector<int16_t>& track, int within,
                              long from = 0, long to = -1, long length = kProbeFrames) {
  std::vector<long> places;
  const long size = static_cast<long>(track.size() / 2);
  const long frames = to < 0 ? size : std::min(to, size);
  for (long at = std::max(0L, from); at + length <= frames && places.size() < 8; ++at) {
    long i = 0;
    while (i < length && framesEqual(probe + 2 * i, track.data() + 2 * (at + i), within)) ++i;
    if (i == length) places.push_back(at);
  }
  return places;
}

// Compares the stretch with the recording from that offset on, aligning again after
// every run of 10 ms of unequal frames that is the same sound moved.
TrackMatch compareFrom(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                       long offset, long from, long to, int within) {
  TrackMatch m;
  m.offset = offset;
  const long recorded = static_cast<long>(recording.size() / 2);
  if (from + offset < 0 || to + offset > recorded) return m;
  m.aligned = true;
  long equal = 0, run = 0;
  double heard = 0.0, played = 0.0;
  for (long f = from; f < to && f + offset < recorded; ++f) {
    const int16_t* t = track.data() + 2 * f;
    const int16_t* r = recording.data() + 2 * (f + offset);
    if (framesEqual(t, r, within)) {
      ++equal;
      run = 0;
    } else {
      m.longestMismatch = std::max(m.longestMismatch, ++run);
      long moved = offset;
      if (run % (kTrackRate / 100) == 0 && offsetAt(recording, track, f, offset, moved, within) &&
          moved != offset) {
        m.moves.push_back({f, moved - offset});
        offset = moved;
        run = 0;
      }
    }
    for (int c = 0; c < 2; ++c) {
      heard += double(r[c]) * r[c];
      played += double(t[c]) * t[c];
    }
  }
  m.equalShare = static_cast<double>(equal) / static_cast<double>(to - from);
  m.levelDb = 10.0 * std::log10((heard + 1.0) / (played + 1.0));
  return m;
}
}  // namespace

std::vector<int16_t> trackFrames(const std::string& path) {
  std::vector<int16_t> frames;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return frames;
  char pcm[8192];
  int section = 0;
  long got = 0;
  // As the demo reads it: 16-bit little-endian signed, the file's own two channels.
  while ((got = ov_read(&file, pcm, sizeof pcm, 0, 2, 1, &section)) != 0) {
    if (got == OV_HOLE) continue;  // the decoder goes on after a hole
    if (got < 0) break;
    const auto* samples = reinterpret_cast<const int16_t*>(pcm);
    frames.insert(frames.end(), samples, samples + got / 2);
  }
  ov_clear(&file);
  return frames;
}

TrackMatch matchTrack(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                      long fromFrame, long toFrame, int within) {
  // The probe: recorded frames a second after the sound began.
  const long frames = static_cast<long>(recording.size() / 2);
  long start = 0;
  while (start < frames && std::abs(recording[2 * start]) < 1000) ++start;
  const long probe = start + kTrackRate;
  TrackMatch best;
  if (probe + kProbeFrames > frames) return best;
  // A repeated bar may put the probe in more than one place: the best stretch decides.
  for (long place : probePlaces(recording.data() + 2 * probe, track, within)) {
    const TrackMatch m = compareFrom(recording, track, probe - place, fromFrame, toFrame, within);
    if (m.aligned && (!best.aligned || m.equalShare > best.equalShare)) best = m;
  }
  return best;
}

std::string describeMoves(const TrackMatch& match) {
  std::string text;
  for (const TrackMove& move : match.moves) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%+.1f ms at %.3f s", text.empty() ? "" : ", ",
                  1000.0 * double(move.frames) / kTrackRate, double(move.at) / kTrackRate);
    text += part;
  }
  return text;
}

bool offsetAt(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
              long trackFrame, long guess, long& offset, int within) {
  if (2 * static_cast<size_t>(trackFrame + kProbeFrames) > track.size()) return false;
  // The track's frames as the probe, looked for in the recording.
  const long centre = trackFrame + guess;
  const std::vector<long> places =
      probePlaces(track.data() + 2 * trackFrame, recording, within, centre - kTrackRate / 2,
                  centre + kTrackRate / 2);
  if (places.empty()) return false;
  offset = places.front() - trackFrame;
  return true;
}

bool trackFrameAt(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                  long recordingFrame, long guess, long& trackFrame, int within, long length) {
  length = std::min(length, kProbeFrames);
  const long first = recordingFrame - length;
  if (length <= 0 || first < 0 || 2 * static_cast<size_t>(recordingFrame) > recording.size()) return false;
  const long centre = first - guess;
  const std::vector<long> places = probePlaces(recording.data() + 2 * first, track, within,
                                               centre - kTrackRate / 2, centre + kTrackRate / 2, length);
  if (places.size() != 1) return false;  // a probe this short can fit more than one place
  trackFrame = places.front() + length;
  return true;
}

std::vector<Silence> silences(const std::vector<int16_t>& recording, long fromFrame, long toFrame,
                              long minFrames) {
  std::vector<Silence> found;
  const long end = std::min(toFrame, static_cast<long>(recording.size() / 2));
  long run = 0;
  for (long f = std::max(0L, fromFrame); f <= end; ++f) {
    if (f < end && recording[2 * f] == 0 && recording[2 * f + 1] == 0) {
      ++run;
      continue;
    }
    if (run >= minFrames) {
      const long at = f - run;
      if (!found.empty() && at - (found.back().at + found.back().frames) < minFrames) {
        found.back().frames = f - found.back().at;  // one silence with a click inside
      } else {
        found.push_back({at, run});
      }
    }
    run = 0;
  }
  return found;
}

}  // namespace e2e
