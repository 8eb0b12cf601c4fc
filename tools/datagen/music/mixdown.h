// The mix: every instrument rendered on its own (in parallel), then summed through the sends,
// the side-chain ducking under the kick, the closing fade and a final level below full scale.
#pragma once

#include <cstdint>
#include <vector>

namespace music {

// Renders frames stereo samples of the track, interleaved left/right, peak at most kMasterPeak.
// threads: workers for the instruments (0: one per instrument); the result never depends on it.
std::vector<float> renderTrack(int64_t frames, int threads);

// The loudest sample of the mix, well below full scale so that encoding cannot clip.
constexpr float kMasterPeak = 0.79f;

}  // namespace music
