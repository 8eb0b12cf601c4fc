// Pictures in memory while they are being made: a float RGB canvas and a float
// coverage mask, with the few operations the pictures need (blend, blur, tone).
// Values are linear 0..1 while drawing; toBytes clamps and rounds once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Colour {
  float r = 0, g = 0, b = 0;
};

// Linear mix of two colours, a at k = 0, b at k = 1.
Colour mix(Colour a, Colour b, float k);
// Colour scaled by k.
Colour scale(Colour c, float k);

// One channel of coverage or intensity, row-major, top row first.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  Mask() = default;
  Mask(int w, int h);
  float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
  float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
  // Sample with coordinates clamped to the edges.
  float clamped(int x, int y) const;
};

// Box blur of the given radius, repeated `passes` times (three passes look Gaussian).
// Edges are treated as zero unless `wrap` is set, which makes the blur tile.
Mask blur(const Mask& source, int radius, int passes, bool wrap = false);
// The mask grown by `radius` pixels (max over a square), for outlines.
Mask dilate(const Mask& source, int radius);
// Copies `source` into a mask of size w x h, its top-left corner at (x, y).
Mask place(const Mask& source, int w, int h, int x, int y);

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;

  Canvas() = default;
  Canvas(int w, int h, Colour fill = {});
  Colour& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Colour& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  // Adds colour × mask (additive light: glows, text on black).
  void add(const Mask& mask, Colour colour);
  // Covers with colour where the mask is set (alpha blend by coverage).
  void cover(const Mask& mask, Colour colour);
  // Covers with a vertical gradient from top to bottom, by coverage, between rows y0 and y1.
  void coverGradient(const Mask& mask, Colour top, Colour bottom, int y0, int y1);
  // 8-bit RGB rows, top first, no padding.
  std::vector<uint8_t> toBytes() const;
};

// A size x size canvas with every pixel painted by paint(x, y), row by row.
template <typename Paint>
Canvas paintSquare(int size, Paint paint) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) canvas.at(x, y) = paint(x, y);
  return canvas;
}

// The centre of pixel i of n, from -1 at the first edge to 1 at the last: where the
// pictures drawn about their middle sample.
inline float centred(int i, int n) { return (i + 0.5f) / n * 2.0f - 1.0f; }
