// What a null sink heard of the Windows build, against the track. Wine converts the sound
// on its way to the server, so a recording never equals the track sample for sample (a
// quarter second matches it at 0.85 to 1); it is compared quarter second by quarter
// second instead, each at the lag that fits it best near the one before. Where the lag
// moves, the listener heard a gap (silence put in) or lost some sound; the quarter in
// which it moved is the gap's, and the matched stretches between are what is compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wine {

// A place where the recording moved against the track.
struct HeardMove {
  double at = 0.0;  // track seconds
  double ms = 0.0;  // > 0: silence put in (a gap); < 0: sound lost
};

struct HeardTrack {
  bool found = false;           // the track was found in the recording
  double trackStart = 0.0;      // track seconds at the recording's first quarter compared
  std::vector<double> matches;  // correlation of each quarter second that holds no move
  std::vector<HeardMove> moves;
  // Seconds the moves before track time t held a heard clock back: the silence put in, less
  // the sound lost.
  double heldBackBefore(double t) const;
  // "12 gaps (302 ms) in 7.2 s of matched sound: 0.750 s +24.7 ms, ..."
  std::string describe() const;
};

// Compares the recording (16-bit stereo at 44100 Hz) with the track (mono, -1 to 1).
HeardTrack hearTrack(const std::vector<int16_t>& recording, const std::vector<float>& track);

}  // namespace wine
