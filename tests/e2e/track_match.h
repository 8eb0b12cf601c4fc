// Compares what a sound server's sink heard with the generated track: decode the track
// as the demo does, find where a recording sits in it (one alignment), and count the
// frames that are equal sample for sample from there on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

constexpr int kTrackRate = 44100;

// The track in the build folder's data/, 16-bit stereo interleaved; empty when unreadable.
std::vector<int16_t> trackFrames();

// How a recording compares with the track over a stretch of the track.
struct TrackMatch {
  bool aligned = false;        // the recording was found in the track and covers the stretch
  long offset = 0;             // recording frame = track frame + offset
  double equalShare = 0.0;     // share of the stretch's frames equal in both channels
  long longestMismatch = 0;    // longest run of unequal frames
  double levelDb = 0.0;        // loudness of the recording against the track's, dB
};

// Aligns the recording (interleaved stereo) on the track and compares the track's frames
// [fromFrame, toFrame) with it.
TrackMatch matchTrack(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                      long fromFrame, long toFrame);

}  // namespace e2e
