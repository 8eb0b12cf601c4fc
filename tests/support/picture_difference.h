// How far two pictures of the same size are apart, as the ES 2 layer's proof counts it: the
// PSNR over every channel of every pixel, and the share of pixels with a channel more than
// 8 levels off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PictureDifference {
  double psnr = 0.0;        // dB; kIdentical when the pictures are the same
  double shareOff = 0.0;    // 0..1 of the pixels more than kLevelsOff levels off in a channel
  int largest = 0;          // the largest difference of a level
  bool comparable = false;  // same size, both read
};

constexpr double kIdentical = 99.0;
constexpr int kLevelsOff = 8;

PictureDifference comparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                  int channels);

// "40.12 dB, 0.031% of pixels > 8 levels off, by up to 37"
std::string describe(const PictureDifference& d);

}  // namespace testing_support
