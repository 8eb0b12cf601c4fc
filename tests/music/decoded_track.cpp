// Decoding and measuring generated tracks.
#include "tests/music/decoded_track.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace music_testing {

// Reads every sample through libvorbisfile.
DecodedTrack decodeTrack(const std::string& path) {
  // Each early return leaves `ok` false: when the file cannot be opened `samples` is empty, and
  // when a read fails midway it keeps what was decoded so far. Only reaching the end of the stream
  // sets `ok`.
  DecodedTrack track;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return track;
  const vorbis_info* info = ov_info(&file, -1);
  track.rate = info->rate;
  track.channels = info->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // The library hands back one array per channel, at most 4096 frames at a time and valid only
    // until the next read, so the loop below copies them out frame by frame: left, right, left,
    // right for stereo.
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames < 0) {
      ov_clear(&file);
      return track;
    }
    if (frames == 0) break;
    for (long i = 0; i < frames; ++i) {
      for (int c = 0; c < track.channels; ++c) track.samples.push_back(pcm[c][i]);
    }
  }
  ov_clear(&file);
  track.ok = true;
  return track;
}

namespace {
// Sample range [first, last) of a time span, clamped to the track.
std::pair<size_t, size_t> spanOf(const DecodedTrack& track, double from, double to) {
  // Clamping happens in frames before multiplying by the channel count, so both ends fall on a
  // frame boundary. At 44100 Hz stereo, 0.5 s is frame 22050 and index 44100; a negative time
  // gives 0.
  const auto index = [&](double t) {
    const double frame = std::clamp(t * double(track.rate), 0.0, double(track.samples.size() / track.channels));
    return static_cast<size_t>(frame) * track.channels;
  };
  return {index(from), index(to)};
}
}  // namespace

// Root mean square of the span.
double rmsBetween(const DecodedTrack& track, double from, double to) {
  const auto [first, last] = spanOf(track, from, to);
  // An empty or reversed span counts as silence and avoids dividing by zero.
  if (last <= first) return 0.0;
  double sum = 0.0;
  for (size_t i = first; i < last; ++i) sum += double(track.samples[i]) * track.samples[i];
  return std::sqrt(sum / double(last - first));
}

// Largest magnitude in the span.
double peakBetween(const DecodedTrack& track, double from, double to) {
  const auto [first, last] = spanOf(track, from, to);
  double peak = 0.0;
  for (size_t i = first; i < last; ++i) peak = std::max(peak, double(std::fabs(track.samples[i])));
  return peak;
}

// Iterative radix-2 FFT.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the values in bit-reversed order first. `j` counts along with `i` but carries from the
  // top bit down: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Testing i < j swaps each pair once;
  // swapping twice would undo it.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Merges neighbouring transforms of length len / 2 into ones of length len, in place. `u` and
  // `v` are copies because both slots are overwritten.
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * 3.141592653589793 / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wn = 1.0;
      for (size_t k = 0; k < len / 2; ++k, wn *= w) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Hann-windowed spectra every 0.2 s, folded onto the twelve pitch classes.
std::array<double, 12> chromaBetween(const DecodedTrack& track, double from, double to) {
  constexpr size_t kSize = 16384;  // 2.7 Hz per bin: enough to tell neighbouring low notes apart
  std::array<double, 12> chroma{};
  std::vector<std::complex<double>> a(kSize);
  const double window = double(kSize) / double(track.rate);
  // Only windows that fit wholly inside the span count. At 44100 Hz one lasts about 0.37 s, so
  // successive windows overlap and a shorter span yields all zeros.
  for (double start = from; start + window <= to; start += 0.2) {
    const auto first = size_t(start * double(track.rate));
    if ((first + kSize) * track.channels > track.samples.size()) break;
    for (size_t i = 0; i < kSize; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * double(i) / kSize);
      double sum = 0.0;
      for (int c = 0; c < track.channels; ++c) sum += track.samples[(first + i) * track.channels + c];
      a[i] = w * sum;
    }
    fft(a);
    // Bin 0 is the constant offset, and the upper half mirrors the lower for real input.
    for (size_t k = 1; k < kSize / 2; ++k) {
      const double hz = double(k) * double(track.rate) / kSize;
      if (hz < 180.0 || hz > 1400.0) continue;
      // Semitones from 440 Hz, shifted so that A lands on 9 and C on 0. Adding 1200 keeps the
      // remainder from going negative: 180 Hz rounds to -15, giving 1194 and class 6.
      const int pitchClass = int(std::lround(12.0 * std::log2(hz / 440.0)) + 9 + 1200) % 12;
      chroma[pitchClass] += std::norm(a[k]);
    }
  }
  return chroma;
}

// Reads the whole file.
std::vector<char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// mkdtemp under TMPDIR or /tmp.
std::string scratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/zentrivo-music-XXXXXX";
  // mkdtemp replaces the X's inside `pattern` itself, so on success the string already holds the
  // new path; failure gives an empty string.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace music_testing
