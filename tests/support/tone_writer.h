// Writes a short sine tone as Ogg Vorbis, so that tests and benchmarks have a stream
// of their own without the generated music.
#pragma once

namespace testing_support {

// A tone of `seconds` at `rate` Hz with 1 or 2 channels; false when the file cannot be written.
bool writeToneOgg(const char* path, double seconds, int rate = 44100, int channels = 2);

}  // namespace testing_support
