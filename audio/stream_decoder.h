// Decoding of an Ogg Vorbis file into what the output plays: 16-bit stereo at the mix rate.
// A mono file plays on both channels, a file of more channels plays its first two, and a
// file at another rate is resampled linearly.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <vector>

namespace audio {

struct StreamDecoder {
  OggVorbis_File file{};
  long fileRate = 44100;
  int channels = 2;
  bool ended = false;        // every sample decoded
  double step = 1.0;         // file frames per output frame
  double phase = 0.0;        // place between `previous` and `next`, in file frames
  int16_t previous[2] = {};
  int16_t next[2] = {};
  std::vector<int16_t> pending;  // decoded samples not yet used, interleaved as in the file
  size_t pendingAt = 0;
};

// Opens the file for the mix rate; false when it is missing or not Ogg Vorbis.
bool openDecoder(StreamDecoder& decoder, const char* path, int mixRate);

// Gives the file back.
void closeDecoder(StreamDecoder& decoder);

// Writes up to `frames` stereo frames; fewer only once the file has ended.
int decodeFrames(StreamDecoder& decoder, int16_t* out, int frames);

// Goes on decoding from that frame of the file.
void seekDecoder(StreamDecoder& decoder, int64_t fileFrame);

// The file frame decoding goes on from.
int64_t decoderFileFrame(StreamDecoder& decoder);

}  // namespace audio
