// Decoding into the output's format: a mono file at half the mix rate plays on both
// channels, as long and at the same pitch; seeking goes on from the frame asked for.
#include "audio/stream_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/tone_writer.h"

namespace {
// A fresh folder for the test's files.
std::string scratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ztv-decoder-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Upward zero crossings of the left channel per second.
double crossingsPerSecond(const std::vector<int16_t>& stereo, int rate) {
  int crossings = 0;
  for (size_t i = 2; i < stereo.size(); i += 2) crossings += stereo[i - 2] < 0 && stereo[i] >= 0;
  return crossings * static_cast<double>(rate) / (stereo.size() / 2);
}

TEST(StreamDecoder, AMonoFileAtAnotherRatePlaysOnBothChannelsAsLongAndAtItsPitch) {
  struct Case {
    int fileRate;
    int channels;
  };
  for (const Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
    SCOPED_TRACE(std::to_string(c.fileRate) + " Hz, " + std::to_string(c.channels) + " channels");
    const std::string path = scratchFolder() + "/tone.ogg";
    ASSERT_TRUE(testing_support::writeToneOgg(path.c_str(), 2.0, c.fileRate, c.channels));
    audio::StreamDecoder decoder;
    ASSERT_TRUE(audio::openDecoder(decoder, path.c_str(), 44100));
    std::vector<int16_t> stereo(2 * 44100 * 3);
    const int frames = audio::decodeFrames(decoder, stereo.data(), 44100 * 3);
    stereo.resize(2 * static_cast<size_t>(frames));
    EXPECT_NEAR(frames, 2 * 44100, 64) << "two seconds at the mix rate";
    for (size_t i = 0; i < stereo.size(); i += 2) ASSERT_EQ(stereo[i], stereo[i + 1]) << i;
    EXPECT_NEAR(crossingsPerSecond(stereo, 44100), 440.0, 3.0);

    audio::seekDecoder(decoder, c.fileRate);  // one second in
    EXPECT_EQ(audio::decoderFileFrame(decoder), c.fileRate);
    EXPECT_NEAR(audio::decodeFrames(decoder, stereo.data(), 44100 * 3), 44100, 64);
    audio::closeDecoder(decoder);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  }
}
}  // namespace
