// Decoding and measuring generated tracks.
#include "tests/music/decoded_track.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace music_testing {

DecodedTrack decodeTrack(const std::string& path) {
  DecodedTrack track;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return track;
  const vorbis_info* info = ov_info(&file, -1);
  track.rate = info->rate;
  track.channels = info->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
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
  const auto index = [&](double t) {
    const double frame = std::clamp(t * double(track.rate), 0.0, double(track.samples.size() / track.channels));
    return static_cast<size_t>(frame) * track.channels;
  };
  return {index(from), index(to)};
}
}  // namespace

double rmsBetween(const DecodedTrack& track, double from, double to) {
  const auto [first, last] = spanOf(track, from, to);
  if (last <= first) return 0.0;
  double sum = 0.0;
  for (size_t i = first; i < last; ++i) sum += double(track.samples[i]) * track.samples[i];
  return std::sqrt(sum / double(last - first));
}

double peakBetween(const DecodedTrack& track, double from, double to) {
  const auto [first, last] = spanOf(track, from, to);
  double peak = 0.0;
  for (size_t i = first; i < last; ++i) peak = std::max(peak, double(std::fabs(track.samples[i])));
  return peak;
}

std::vector<char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string scratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/zentrivo-music-XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace music_testing
