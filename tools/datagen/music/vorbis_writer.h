// Ogg Vorbis encoding of the rendered track, byte for byte the same on every run.
#pragma once

#include <string>
#include <vector>

namespace music {

// Encodes interleaved stereo samples at 44100 Hz into an Ogg Vorbis file at path;
// false (with a message on standard error) when the file cannot be written.
bool writeVorbis(const std::string& path, const std::vector<float>& interleaved);

}  // namespace music
