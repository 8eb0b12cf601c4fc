// Ogg Vorbis encoding of a test tone with libvorbisenc.
#include "tests/support/tone_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace testing_support {
namespace {
// Writes every page the stream has ready (all of them when flushing).
void writePages(ogg_stream_state& os, FILE* out, bool flush) {
  ogg_page page;
  // Without flush a page comes out only once enough packets have gathered, which keeps pages from
  // being tiny.
  while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
  }
}
}  // namespace

// Gives each channel the same 440 Hz sine at amplitude 0.3, passing it from the Vorbis encoder
// through packets to Ogg pages.
bool writeToneOgg(const char* path, double seconds, int rate, int channels) {
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(out);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushed so that the first audio packet starts on a fresh page, as Vorbis in Ogg requires.
  writePages(os, out, true);

  const long total = static_cast<long>(seconds * rate);
  const long chunk = 1024;
  // Chunks of samples, then the end of the stream, after which the encoder gives its rest.
  bool ended = false;
  for (long done = 0; !ended; done += chunk) {
    // For 0.5 s at 44100 Hz, total is 22050: 21 full chunks, one of 546 frames, then a negative n
    // that ends the stream.
    const long n = std::min(chunk, total - done);
    if (n <= 0) {
      // Zero frames tell the encoder that the input is over, so it marks the last packet as the
      // end.
      vorbis_analysis_wrote(&vd, 0);
      ended = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        // The phase comes from the absolute frame done + i, so the wave runs on without a jump
        // between chunks.
        const float v = 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * (done + i) / rate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = v;
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
    }
    // The encoder holds samples back until a block is full, so one chunk may yield no block or
    // several.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is taken here; the bitrate calls below hand it out.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        writePages(os, out, false);
      }
    }
  }
  writePages(os, out, true);

  ogg_stream_clear(&os);
  // The block and the encoder state go before vi, which the state still refers to.
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(out) == 0;
}

}  // namespace testing_support
