// Screenshots as pixels: read a PNG back, tell anaglyph from mono frames, compare
// two pictures; and the CPU time a process has used, to see whether it draws.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, top row first
};

// Reads an 8-bit RGB or RGBA PNG (alpha dropped); false when it cannot.
bool readPicture(const std::string& path, Picture& out);

// Share of pixels whose red differs from the mean of green and blue by more than 48:
// an anaglyph frame has many, a mono frame (one grey-balanced picture) next to none.
double colourSplitShare(const Picture& picture);

// Share of pixels that are not black (any channel above 16).
double litShare(const Picture& picture);

// Mean absolute difference per channel of two pictures of the same size (-1 otherwise).
double meanDifference(const Picture& a, const Picture& b);

// User plus system CPU time of a process in seconds, -1 when it cannot be read.
double cpuSeconds(pid_t pid);

}  // namespace e2e
