// The whole track through libvorbisfile, into a buffer that is thrown away.
#include "audio/track_check.h"

#include <vorbis/vorbisfile.h>

namespace audio {

TrackCheck checkTrack(const char* path) {
  TrackCheck check;
  OggVorbis_File file;
  if (ov_fopen(path, &file) != 0) return check;
  check.opened = true;
  const vorbis_info* info = ov_info(&file, -1);
  const double rate = info != nullptr && info->rate > 0 ? static_cast<double>(info->rate) : 44100.0;
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  check.seconds = total > 0 ? static_cast<double>(total) / rate : 0.0;
  float** samples = nullptr;
  int section = 0;
  for (;;) {
    const long got = ov_read_float(&file, &samples, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      if (check.damagedAt < 0.0) check.damagedAt = static_cast<double>(ov_pcm_tell(&file)) / rate;
      if (got != OV_HOLE) break;   // a broken link: nothing after it decodes
    }
  }
  ov_clear(&file);
  return check;
}

}  // namespace audio
