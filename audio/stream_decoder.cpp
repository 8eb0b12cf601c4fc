// libvorbisfile decoding, channel mapping and linear resampling.
#include "audio/stream_decoder.h"

namespace audio {
namespace {
// The file's next frame as a stereo pair; false at the end of the file.
bool nextFileFrame(StreamDecoder& d, int16_t out[2]) {
  while (d.pendingAt + static_cast<size_t>(d.channels) > d.pending.size()) {
    if (d.ended) return false;
    char pcm[4096];
    int section = 0;
    const long got = ov_read(&d.file, pcm, sizeof pcm, 0, 2, 1, &section);
    if (got == OV_HOLE) continue;
    if (got <= 0) {
      d.ended = true;
      return false;
    }
    d.pending.erase(d.pending.begin(), d.pending.begin() + static_cast<long>(d.pendingAt));
    d.pendingAt = 0;
    const auto* samples = reinterpret_cast<const int16_t*>(pcm);
    d.pending.insert(d.pending.end(), samples, samples + got / 2);
  }
  out[0] = d.pending[d.pendingAt];
  out[1] = d.pending[d.pendingAt + (d.channels > 1 ? 1 : 0)];
  d.pendingAt += static_cast<size_t>(d.channels);
  return true;
}

// Forgets what was decoded: the next output frame is the file's next frame.
void restart(StreamDecoder& d) {
  d.pending.clear();
  d.pendingAt = 0;
  d.ended = false;
  d.previous[0] = d.previous[1] = d.next[0] = d.next[1] = 0;
  d.phase = 2.0;  // two file frames are read before the first output frame
}
}  // namespace

bool openDecoder(StreamDecoder& d, const char* path, int mixRate) {
  if (ov_fopen(path, &d.file) != 0) return false;
  const vorbis_info* info = ov_info(&d.file, -1);
  d.fileRate = info->rate;
  d.channels = info->channels;
  d.step = static_cast<double>(d.fileRate) / mixRate;
  restart(d);
  return true;
}

void closeDecoder(StreamDecoder& d) { ov_clear(&d.file); }

int decodeFrames(StreamDecoder& d, int16_t* out, int frames) {
  int written = 0;
  if (d.step == 1.0) {
    while (written < frames && nextFileFrame(d, out + 2 * written)) ++written;
    return written;
  }
  while (written < frames) {
    while (d.phase >= 1.0) {
      d.previous[0] = d.next[0];
      d.previous[1] = d.next[1];
      if (!nextFileFrame(d, d.next)) return written;
      d.phase -= 1.0;
    }
    for (int c = 0; c < 2; ++c) {
      out[2 * written + c] =
          static_cast<int16_t>(d.previous[c] + (d.next[c] - d.previous[c]) * d.phase);
    }
    d.phase += d.step;
    ++written;
  }
  return written;
}

void seekDecoder(StreamDecoder& d, int64_t fileFrame) {
  ov_pcm_seek(&d.file, fileFrame);
  restart(d);
}

int64_t decoderFileFrame(StreamDecoder& d) {
  const auto unused = static_cast<int64_t>(d.pending.size() - d.pendingAt) / d.channels;
  return ov_pcm_tell(&d.file) - unused;
}

}  // namespace audio
