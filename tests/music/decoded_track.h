// Reading a generated track back: decoding with libvorbisfile and measuring loudness.
#pragma once

#include <array>
#include <complex>
#include <string>
#include <vector>

namespace music_testing {

// A decoded Ogg Vorbis file.
struct DecodedTrack {
  bool ok = false;
  long rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  // Length in seconds.
  double seconds() const { return channels > 0 && rate > 0 ? double(samples.size()) / channels / rate : 0.0; }
};

// Decodes the whole file (ok false when libvorbisfile cannot open it).
DecodedTrack decodeTrack(const std::string& path);

// Root mean square over all channels between two times in seconds.
double rmsBetween(const DecodedTrack& track, double from, double to);

// Largest absolute sample between two times in seconds.
double peakBetween(const DecodedTrack& track, double from, double to);

// Energy per pitch class (0 = C .. 11 = B) of the sound between 180 Hz and 1400 Hz over a span.
std::array<double, 12> chromaBetween(const DecodedTrack& track, double from, double to);

// In-place radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<double>>& values);

// The whole file as bytes (empty when it cannot be read).
std::vector<char> fileBytes(const std::string& path);

// A fresh folder under the temporary directory, for files a test writes.
std::string scratchFolder();

}  // namespace music_testing
