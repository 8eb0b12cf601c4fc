// The stretch of the music that goes with a captured range: exactly the samples
// from the range's first sample for as many samples as its frames last, as a WAV
// file for the muxer. Past the end of the track it is silence.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

// The track the demo plays, relative to the folder that holds data/.
constexpr const char* kMusicFile = "data/RKV - Velmora (Ztv Democut).ogg";

// Writes sampleCount stereo samples of the track from firstSample on into wavPath
// (16-bit, 44100 Hz). "" on success, else the reason.
std::string writeMusicExcerpt(const std::string& oggPath, int64_t firstSample,
                              int64_t sampleCount, const std::string& wavPath);

}  // namespace capture
