/*
 * Cuts a stretch of an Ogg Vorbis track into a 16-bit stereo WAV file, decoding it block by block.
 * The source is checked for rate, channels and length before the output is opened, so a track
 * refused there leaves no file behind. The header goes out first with sizes worked out from the
 * requested sample count, so the loop must then write exactly that many samples, with zeros once
 * the track has run out. Each way out after the track is opened releases the decoder, and the
 * output too once it is open.
 */
#include "tools/capture/music_excerpt.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/capture/frame_plan.h"
#include "tools/capture/interrupts.h"
#include "tools/capture/output_faults.h"
#include "tools/capture/temporary_files.h"

namespace capture {

namespace {

// Appends a little-endian number of the given width.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  // Lowest byte first: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The 44-byte header of a 16-bit PCM WAV file.
std::vector<uint8_t> wavHeader(int channels, int64_t samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples * channels * 2);
  std::vector<uint8_t> h;
  h.reserve(44);
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data. One second of
  // stereo has 176400 data bytes, giving 176436 here.
  putLe(h, 36 + dataBytes, 4);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLe(h, 16, 4);
  putLe(h, 1, 2);
  putLe(h, static_cast<uint32_t>(channels), 2);
  putLe(h, kMusicRate, 4);
  putLe(h, static_cast<uint32_t>(kMusicRate * channels * 2), 4);
  putLe(h, static_cast<uint32_t>(channels * 2), 2);
  putLe(h, 16, 2);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  putLe(h, dataBytes, 4);
  return h;
}

// A sample index as seconds of music.
std::string secondsText(int64_t sample) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(sample) / kMusicRate);
  return text;
}

}  // namespace

std::string writeMusicExcerpt(const std::string& oggPath, int64_t firstSample,
                              int64_t sampleCount, int64_t neededUpTo, const std::string& wavPath,
                              const std::string& output) {
  OggVorbis_File vorbis;
  if (ov_fopen(oggPath.c_str(), &vorbis) != 0) {
    return "File " + oggPath + " is not an Ogg Vorbis stream!";
  }
  vorbis_info* info = ov_info(&vorbis, -1);
  // Nothing here resamples, so another rate would shift every sample index against the frames.
  if (info == nullptr || info->rate != kMusicRate || info->channels < 1 || info->channels > 2) {
    ov_clear(&vorbis);
    return "the music " + oggPath + " is not 44100 Hz mono or stereo";
  }
  const int channels = 2;
  const int sourceChannels = info->channels;
  const int64_t total = ov_pcm_total(&vorbis, -1);
  // With neededUpTo 1000 and an excerpt of 800 to 1200, a track of 1050 samples passes and its
  // last 150 are silence; one of 900 is refused.
  if (total < std::min(neededUpTo, firstSample + sampleCount)) {
    ov_clear(&vorbis);
    return "the music " + oggPath + " ends at " + secondsText(total) + ", before the frames' end at " +
           secondsText(firstSample + sampleCount) + ": the file is cut short";
  }
  // An excerpt that starts at or after the track's end skips the seek and is all silence.
  bool past = firstSample >= total;
  if (!past && ov_pcm_seek(&vorbis, firstSample) != 0) {
    ov_clear(&vorbis);
    return "cannot seek in the music " + oggPath;
  }
  FILE* out = std::fopen(wavPath.c_str(), "wb");
  if (out == nullptr) {
    ov_clear(&vorbis);
    return writeFailure(output, folderOf(wavPath), errno);
  }
  std::vector<uint8_t> header = wavHeader(channels, sampleCount);
  std::fwrite(header.data(), 1, header.size(), out);

  std::vector<char> decoded(4096 * sourceChannels * 2);
  std::vector<int16_t> stereo;
  int64_t left = sampleCount;
  while (left > 0) {
    if (interruptRequested()) {
      ov_clear(&vorbis);
      std::fclose(out);
      return "interrupted";
    }
    long bytes = 0;
    if (!past) {
      int section = 0;
      // Capped by what is left, so the last block cannot run past the sample count the header
      // promises.
      long want = static_cast<long>(std::min<int64_t>(left * sourceChannels * 2,
                                                      static_cast<int64_t>(decoded.size())));
      bytes = ov_read(&vorbis, decoded.data(), static_cast<int>(want), 0, 2, 1, &section);
      if (bytes < 0) {
        // A hole or a page that does not decode: the file is damaged there.
        const int64_t at = firstSample + sampleCount - left;
        ov_clear(&vorbis);
        std::fclose(out);
        return "the music " + oggPath + " is damaged at " + secondsText(at) + " (it does not decode)";
      }
      // The end of the track: this same pass goes on to write silence.
      if (bytes == 0) past = true;
    }
    int64_t samples = 0;
    stereo.clear();
    if (past) {
      samples = std::min<int64_t>(left, 4096);
      stereo.assign(static_cast<size_t>(samples) * 2, 0);
    } else {
      samples = bytes / (sourceChannels * 2);
      const auto* pcm = reinterpret_cast<const int16_t*>(decoded.data());
      for (int64_t i = 0; i < samples; ++i) {
        stereo.push_back(pcm[i * sourceChannels]);
        // The last channel of the sample: the right one in stereo, the same value again in mono.
        stereo.push_back(pcm[i * sourceChannels + sourceChannels - 1]);
      }
    }
    // A short write leaves left above zero, which marks the file as failed below.
    if (std::fwrite(stereo.data(), sizeof(int16_t), stereo.size(), out) != stereo.size()) break;
    left -= samples;
  }
  ov_clear(&vorbis);
  const bool fine = left == 0 && std::fflush(out) == 0 && !std::ferror(out);
  // Kept before fclose, which may overwrite errno; the close's own error is told only when all
  // before it went well.
  const int error = errno;
  if (std::fclose(out) != 0 || !fine) return writeFailure(output, folderOf(wavPath), fine ? errno : error);
  return "";
}

}  // namespace capture
