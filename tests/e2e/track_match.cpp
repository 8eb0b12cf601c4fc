// Decoding the track and finding a recording in it.
#include "tests/e2e/track_match.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>


namespace e2e {
namespace {
constexpr long kProbeFrames = 4096;

// Both channels of two stereo frames are the same, to within that many steps.
bool framesEqual(const int16_t* a, const int16_t* b, int steps) {
  return std::abs(a[0] - b[0]) <= steps && std::abs(a[1] - b[1]) <= steps;
}

// Frames of `in` (the track, or a recording) in [from, to) where the probe (`length` frames
// of the other) is found, each sample to within `steps`.
std::vector<long> probePlaces(const int16_t* probe, const std::vector<int16_t>& in, int steps,
                              long from = 0, long to = -1, long length = kProbeFrames) {
  std::vector<long> places;
  const long size = static_cast<long>(in.size() / 2);
  const long frames = to < 0 ? size : std::min(to, size);
  for (long at = std::max(0L, from); at + length <= frames && places.size() < 8; ++at) {
    long i = 0;
    while (i < length && framesEqual(probe + 2 * i, in.data() + 2 * (at + i), steps)) ++i;
    if (i == length) places.push_back(at);
  }
  return places;
}

// After a move the recording is found again with a short stretch of the track (1.5 ms), so
// that it fits between gaps that come close together (a server starved on a machine loaded
// far beyond its cores leaves one every few milliseconds), looked for once a run of unequal
// frames is this long. Loud, so short a stretch of the track is found nowhere else near.
constexpr long kRealignFrames = 64;
constexpr long kRealignAfter = 32;
constexpr int kRealignPeak = 512;

// Where the track's frames from trackFrame on sit in the recording: the place nearest to
// trackFrame + guess, within `within` frames, where kRealignFrames of them are found (each
// sample to within `steps`). False when they are nearly silent (they would fit anywhere) or
// found nowhere.
bool realign(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
             long trackFrame, long guess, long within, int steps, long& offset) {
  if (2 * static_cast<size_t>(trackFrame + kRealignFrames) > track.size()) return false;
  const int16_t* probe = track.data() + 2 * trackFrame;
  if (peakOf(probe, kRealignFrames) < kRealignPeak) return false;
  const long recorded = static_cast<long>(recording.size() / 2);
  const long centre = trackFrame + guess;
  for (long distance = 0; distance <= within; ++distance) {
    for (long at : {centre - distance, centre + distance}) {
      if (at < 0 || at + kRealignFrames > recorded) continue;
      long i = 0;
      while (i < kRealignFrames && framesEqual(probe + 2 * i, recording.data() + 2 * (at + i), steps)) ++i;
      if (i == kRealignFrames) {
        offset = at - trackFrame;
        return true;
      }
    }
  }
  return false;
}

// Compares the stretch with the recording from that offset on. Where a run of unequal frames
// is the same sound moved, the recording is aligned again on the run's latest frames, and
// compared anew from there: the run's earlier frames were lost with the move when they are
// not found (a starved server can drop some sound as well as put silence in), and every other
// frame of the track is compared once, on the alignment it was heard at. A run where the
// recording is silent and after which it goes on at the same alignment was lost with as
// much silence in its place: a move of nothing.
TrackMatch compareFrom(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                       long offset, long from, long to, int steps) {
  TrackMatch m;
  m.offset = offset;
  const long recorded = static_cast<long>(recording.size() / 2);
  char why[160];
  if (from + offset < 0 || to + offset > recorded) {
    std::snprintf(why, sizeof why, "on the offset %.3f s, the stretch lies outside the recording (%.3f s)",
                  double(offset) / kTrackRate, double(recorded) / kTrackRate);
    m.why = why;
    return m;
  }
  m.aligned = true;
  long equal = 0, run = 0, lost = 0;
  bool runSilent = true;  // the recording is digital silence all through the run
  double heard = 0.0, played = 0.0, runHeard = 0.0, runPlayed = 0.0;
  long f = from;
  for (; f < to && f + offset < recorded && f + offset >= 0; ++f) {
    const int16_t* t = track.data() + 2 * f;
    const int16_t* r = recording.data() + 2 * (f + offset);
    double h = 0.0, p = 0.0;
    for (int c = 0; c < 2; ++c) {
      h += double(r[c]) * r[c];
      p += double(t[c]) * t[c];
    }
    heard += h;
    played += p;
    if (framesEqual(t, r, steps)) {
      ++equal;
      if (run > 0 && runSilent) {
        // Silence where the run was, and the sound goes on where it was: lost, with as much
        // silence in its place (a gap that did not move it).
        m.moves.push_back({f, 0, run});
        lost += run;
        heard -= runHeard;
        played -= runPlayed;
      } else {
        m.longestMismatch = std::max(m.longestMismatch, run);
      }
      run = 0;
      runSilent = true;
      runHeard = runPlayed = 0.0;
      continue;
    }
    ++run;
    runSilent = runSilent && r[0] == 0 && r[1] == 0;
    runHeard += h;
    runPlayed += p;
    if (run % kRealignAfter != 0) continue;
    const long runStart = f - run + 1;
    const long latest = f - kRealignAfter + 1;
    long moved = offset;
    // Within half a second each time; within five once the run has doubled past 1024 frames
    // (a gap that long is rare, and so is the look).
    const long within = (run >= 1024 && (run & (run - 1)) == 0) ? 5 * kTrackRate : kTrackRate / 2;
    if (!realign(recording, track, latest, offset, within, steps, moved) || moved == offset) continue;
    // Found again from `latest` on: the run before it is compared anew on the new alignment,
    // and what of it is not there was lost.
    heard -= runHeard;
    played -= runPlayed;
    runHeard = runPlayed = 0.0;
    long first = latest;
    while (first > runStart && first - 1 + moved >= 0 &&
           framesEqual(track.data() + 2 * (first - 1), recording.data() + 2 * (first - 1 + moved), steps)) {
      --first;
    }
    if (runStart == from && m.moves.empty()) {
      // Nothing matched from the stretch's first frame on: the alignment came from further
      // on, past gaps, and this is the one at the stretch's start, not a move.
      m.offset = moved;
    } else {
      m.moves.push_back({first, moved - offset, first - runStart});
    }
    lost += first - runStart;
    offset = moved;
    f = first - 1;
    run = 0;
    runSilent = true;
  }
  m.longestMismatch = std::max(m.longestMismatch, run);
  // The recording ended (or began) inside the stretch after a move: it does not hold it.
  if (f < to) {
    m.aligned = false;
    std::snprintf(why, sizeof why, "after %zu moves, the recording ends at the track's %.3f s, on the offset %.3f s",
                  m.moves.size(), double(f) / kTrackRate, double(offset) / kTrackRate);
    m.why = why;
  }
  m.equalShare = static_cast<double>(equal) / static_cast<double>(to - from - lost);
  m.levelDb = 10.0 * std::log10((heard + 1.0) / (played + 1.0));
  return m;
}

// Why alignWith failed when no stretch it tried was found at all: a later try with longer
// stretches has the better reason then.
constexpr char kNoStretchFound[] = "no stretch of the track's that is not silent is found in the recording";

// The alignment from the first stretch of `length` frames of the track that is not silent
// (silence fits anywhere) and is found in the recording, its first one at `from`, each
// `length` further on, up to `to`; the stretch compared is [fromFrame, toFrame).
TrackMatch alignWith(const std::vector<int16_t>& recording, const std::vector<int16_t>& track, long from,
                     long to, long length, long fromFrame, long toFrame, int steps) {
  TrackMatch best;
  for (long at = from; at + length <= to; at += length) {
    const int16_t* probe = track.data() + 2 * at;
    if (peakOf(probe, length) < 256) continue;
    const std::vector<long> places = probePlaces(probe, recording, steps, 0, -1, length);
    if (places.empty()) continue;
    // More than one place only where the track repeats itself exactly: the best stretch decides.
    for (long place : places) {
      const TrackMatch m = compareFrom(recording, track, place - at, fromFrame, toFrame, steps);
      if (!best.aligned && !m.aligned) {
        char why[320];
        std::snprintf(why, sizeof why, "the track's %.3f s (%ld frames) is found at the recording's %.3f s, but %s",
                      double(at) / kTrackRate, length, double(place) / kTrackRate, m.why.c_str());
        best.why = why;
      }
      if (m.aligned && (!best.aligned || m.equalShare > best.equalShare)) best = m;
    }
    return best;
  }
  best.why = kNoStretchFound;
  return best;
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
                      long fromFrame, long toFrame, int steps) {
  // The alignment is looked for near the stretch's start first, with stretches of the track
  // short enough (6 ms) to fit between gaps however close together they come (a starved
  // server leaves one every 10 ms): one found further on would have to be carried back
  // past every gap before it. The recording is searched whole, not from where its sound
  // begins: on a busy machine the first seconds, while the program starts up, are broken up
  // by gaps.
  TrackMatch best = alignWith(recording, track, fromFrame, std::min(toFrame, fromFrame + kTrackRate),
                              kProbeFrames / 16, fromFrame, toFrame, steps);
  if (best.aligned) return best;
  // Where the stretch's first second is not there (silent, or lost), over the whole
  // stretch, with longer stretches first: they fit only one place.
  for (long length = kProbeFrames; length >= kProbeFrames / 4; length /= 4) {
    const TrackMatch m = alignWith(recording, track, fromFrame, toFrame, length, fromFrame, toFrame, steps);
    if (m.aligned) return m;
    if (best.why == kNoStretchFound) best.why = m.why;
  }
  return best;
}

double TrackMatch::gapMs() const {
  double ms = 0.0;
  for (const TrackMove& move : moves) {
    ms += 1000.0 * double(std::max(0L, move.frames + move.lost)) / kTrackRate;
  }
  return ms;
}

double TrackMatch::heldBackSeconds() const {
  double seconds = 0.0;
  for (const TrackMove& move : moves) seconds += double(move.frames) / kTrackRate;
  return seconds;
}

std::string describeMoves(const TrackMatch& match) {
  std::string text;
  for (const TrackMove& move : match.moves) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%+.1f ms at %.3f s", text.empty() ? "" : ", ",
                  1000.0 * double(move.frames) / kTrackRate, double(move.at) / kTrackRate);
    text += part;
    if (move.lost == 0) continue;
    std::snprintf(part, sizeof part, " (%.1f ms lost)", 1000.0 * double(move.lost) / kTrackRate);
    text += part;
  }
  return text;
}

bool offsetAt(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
              long trackFrame, long guess, long& offset, int steps) {
  if (2 * static_cast<size_t>(trackFrame + kProbeFrames) > track.size()) return false;
  // The track's frames as the probe, looked for in the recording.
  const long centre = trackFrame + guess;
  const std::vector<long> places =
      probePlaces(track.data() + 2 * trackFrame, recording, steps, centre - kTrackRate / 2,
                  centre + kTrackRate / 2);
  if (places.empty()) return false;
  offset = places.front() - trackFrame;
  return true;
}

bool trackFrameAt(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                  long recordingFrame, long guess, long& trackFrame, int steps, long length) {
  length = std::min(length, kProbeFrames);
  const long first = recordingFrame - length;
  if (length <= 0 || first < 0 || 2 * static_cast<size_t>(recordingFrame) > recording.size()) return false;
  const long centre = first - guess;
  const std::vector<long> places = probePlaces(recording.data() + 2 * first, track, steps,
                                               centre - kTrackRate / 2, centre + kTrackRate / 2, length);
  if (places.size() != 1) return false;  // a probe this short can fit more than one place
  trackFrame = places.front() + length;
  return true;
}

int peakOf(const int16_t* samples, long frames) {
  int peak = 0;
  for (long i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::abs(int(samples[i])));
  return peak;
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
