// The stretch of the music that goes with a captured range: exactly the samples
// from the range's first sample for as many samples as its frames last, as a WAV
// file for the muxer, written before any frame is drawn so that a damaged track
// stops the capture before the work. Past the end of the track it is silence.
#pragma once

#include <cstdint>
#include <string>

#include "services/music_clock.h"

namespace capture {

// The track the demo plays, relative to the folder that holds data/.
constexpr const char* kMusicFile = services::kMusicPath;

// Writes sampleCount stereo samples of the track from firstSample on into wavPath
// (16-bit, 44100 Hz), a part of the video output. "" on success, "interrupted" when an
// interrupt came, else the reason: a file that is no Ogg Vorbis stream, one that does not
// decode somewhere in the excerpt, a track that ends before the excerpt's end while that
// lies before neededUpTo (the piece's end: past it the excerpt may run on in silence), or
// a write that failed (told as the output's).
std::string writeMusicExcerpt(const std::string& oggPath, int64_t firstSample,
                              int64_t sampleCount, int64_t neededUpTo, const std::string& wavPath,
                              const std::string& output);

}  // namespace capture
