// Rescaling decoded pictures to the power-of-two sizes that OpenGL 1.1 textures
// need. Done here rather than by GLU, whose own rescaling reads past the end of
// the pixel buffer (and loses the last row) when one side keeps its size.
#pragma once

#include <cstdint>

#include "render/jpeg_texture.h"

namespace render {

// The power of two GLU would pick for a side: the nearer one, halves rounding up
// (5 -> 4, 6 -> 8, 100 -> 128, 640 -> 512).
int32_t nearestPowerOfTwo(int32_t side);

// True when both sides are powers of two.
bool hasPowerOfTwoSides(const RgbImage& image);

// An area-weighted (box filter) resample of the picture to width x height.
RgbImage scaledPicture(const RgbImage& image, int32_t width, int32_t height);

}  // namespace render
