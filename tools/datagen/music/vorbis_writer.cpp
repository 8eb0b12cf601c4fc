// Encodes the track with libvorbisenc into an Ogg stream of fixed serial number.
#include "tools/datagen/music/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <cstring>

#include "tools/datagen/music/arrangement.h"

namespace music {

namespace {

// A fixed stream serial number, so that the file does not change from run to run.
constexpr int kSerial = 0x5A545631;
// Vorbis quality: transparent enough for the mix, fast to encode.
constexpr float kQuality = 0.4f;
// Samples handed to the encoder at a time.
constexpr int kBlock = 4096;

// Writes every page the stream holds (or, with flush, forces out a partial page too).
bool writePages(ogg_stream_state& stream, FILE* file, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) != static_cast<size_t>(page.body_len)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Headers first, then the samples block by block, then the end of the stream.
bool writeVorbis(const std::string& path, const std::vector<float>& interleaved) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kSampleRate, kQuality) != 0) {
    std::fprintf(stderr, "Vorbis encoder refused its settings\n");
    vorbis_info_clear(&info);
    std::fclose(file);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "Velmora (Ztv Democut)");
  vorbis_comment_add_tag(&comment, "ARTIST", "RKV");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerial);

  bool ok = true;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ok = writePages(stream, file, true);

  const size_t frames = interleaved.size() / 2;
  size_t done = 0;
  bool ended = false;
  while (ok && !ended) {
    const int count = static_cast<int>(std::min<size_t>(kBlock, frames - done));
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
      ended = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        buffer[0][i] = interleaved[2 * (done + i)];
        buffer[1][i] = interleaved[2 * (done + i) + 1];
      }
      vorbis_analysis_wrote(&dsp, count);
      done += static_cast<size_t>(count);
    }
    while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        ok = writePages(stream, file, false);
        if (!ok) break;
      }
    }
  }
  if (ok) ok = writePages(stream, file, true);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "Cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace music
