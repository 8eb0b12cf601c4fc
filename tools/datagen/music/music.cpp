// The track from composition to file.
#include "tools/datagen/music/music.h"

#include <cmath>

#include "tools/datagen/music/arrangement.h"
#include "tools/datagen/music/mixdown.h"
#include "tools/datagen/music/vorbis_writer.h"

// The whole track with the default settings.
bool generateMusic(const std::string& path) { return generateMusic(path, MusicOptions{}); }

// Renders the requested length and encodes it.
bool generateMusic(const std::string& path, const MusicOptions& options) {
  const double seconds = options.seconds > 0.0 ? options.seconds : music::kTrackSeconds;
  const auto frames = static_cast<int64_t>(std::llround(seconds * music::kSampleRate));
  return music::writeVorbis(path, music::renderTrack(frames, options.threads));
}
