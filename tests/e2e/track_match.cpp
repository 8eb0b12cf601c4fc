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

// Both channels of two stereo frames are the same.
bool framesEqual(const int16_t* a, const int16_t* b) { return a[0] == b[0] && a[1] == b[1]; }

// Frames of the track in [from, to) where the probe (kProbeFrames recorded frames) is
// found exactly.
std::vector<long> probePlaces(const int16_t* probe, const std::vector<int16_t>& track,
                              long from = 0, long to = -1) {
  std::vector<long> places;
  const long size = static_cast<long>(track.size() / 2);
  const long frames = to < 0 ? size : std::min(to, size);
  for (long at = std::max(0L, from); at + kProbeFrames <= frames && places.size() < 8; ++at) {
    long i = 0;
    while (i < kProbeFrames && framesEqual(probe + 2 * i, track.data() + 2 * (at + i))) ++i;
    if (i == kProbeFrames) places.push_back(at);
  }
  return places;
}

// Compares the stretch with the recording from that offset on, aligning again after
// every run of 10 ms of unequal frames that is the same sound moved.
TrackMatch compareFrom(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                       long offset, long from, long to) {
  TrackMatch m;
  m.offset = offset;
  const long recorded = static_cast<long>(recording.size() / 2);
  if (from + offset < 0 || to + offset > recorded) return m;
  m.aligned = true;
  long equal = 0, run = 0, moving = 0;
  double heard = 0.0, played = 0.0;
  for (long f = from; f < to && f + offset < recorded; ++f) {
    const int16_t* t = track.data() + 2 * f;
    const int16_t* r = recording.data() + 2 * (f + offset);
    if (framesEqual(t, r)) {
      ++equal;
      m.longestMismatch = std::max(m.longestMismatch, run);
      run = 0;
    } else {
      ++run;
      long moved = offset;
      if (run % (kTrackRate / 100) == 0 && offsetAt(recording, track, f, offset, moved) &&
          moved != offset) {
        m.moves.push_back({f, moved - offset});
        offset = moved;
        moving += run;  // the move's frames, not the stretches'
        run = 0;
      }
    }
    for (int c = 0; c < 2; ++c) {
      heard += double(r[c]) * r[c];
      played += double(t[c]) * t[c];
    }
  }
  m.longestMismatch = std::max(m.longestMismatch, run);
  m.equalShare = static_cast<double>(equal) / static_cast<double>(to - from - moving);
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
                      long fromFrame, long toFrame) {
  // The probe: recorded frames a second after the sound began.
  const long frames = static_cast<long>(recording.size() / 2);
  long start = 0;
  while (start < frames && std::abs(recording[2 * start]) < 1000) ++start;
  const long probe = start + kTrackRate;
  TrackMatch best;
  if (probe + kProbeFrames > frames) return best;
  // A repeated bar may put the probe in more than one place: the best stretch decides.
  for (long place : probePlaces(recording.data() + 2 * probe, track)) {
    const TrackMatch m = compareFrom(recording, track, probe - place, fromFrame, toFrame);
    if (m.aligned && (!best.aligned || m.equalShare > best.equalShare)) best = m;
  }
  return best;
}

double TrackMatch::gapMs() const {
  double ms = 0.0;
  for (const TrackMove& move : moves) {
    if (move.frames > 0) ms += 1000.0 * double(move.frames) / kTrackRate;
  }
  return ms;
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
              long trackFrame, long guess, long& offset) {
  if (2 * static_cast<size_t>(trackFrame + kProbeFrames) > track.size()) return false;
  // The track's frames as the probe, looked for in the recording.
  const long centre = trackFrame + guess;
  const std::vector<long> places =
      probePlaces(track.data() + 2 * trackFrame, recording, centre - kTrackRate / 2,
                  centre + kTrackRate / 2);
  if (places.empty()) return false;
  offset = places.front() - trackFrame;
  return true;
}

}  // namespace e2e
