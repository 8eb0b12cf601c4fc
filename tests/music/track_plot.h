// A picture of a decoded track for people to look at: loudness and onsets over the whole piece,
// and close-ups of the waveform around each scene cut against the beat grid.
#pragma once

#include <string>
#include <vector>

#include "tests/music/decoded_track.h"

namespace music_testing {

// Writes the picture to path as PNG; cuts are marked in red, bars in grey, beats in blue.
bool plotTrack(const DecodedTrack& track, const std::vector<double>& cuts, double beatSeconds, const std::string& path);

}  // namespace music_testing
