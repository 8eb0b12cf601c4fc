#include "tools/datagen/canvas.h"

#include <algorithm>
#include <cmath>

// Linear mix of two colours.
Colour mix(Colour a, Colour b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

// Colour scaled by k.
Colour scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// ---- Mask ----------------------------------------------------------------

// A cleared mask of the given size.
Mask::Mask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}

// Sample with clamped coordinates.
float Mask::clamped(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return at(x, y);
}

namespace {

// One box-blur pass along rows (horizontal) or columns, zero or wrapping edges.
Mask boxPass(const Mask& in, int radius, bool horizontal, bool wrap) {
  Mask out(in.width, in.height);
  const int length = horizontal ? in.width : in.height;
  const int lines = horizontal ? in.height : in.width;
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  std::vector<float> line(length);
  for (int l = 0; l < lines; ++l) {
    for (int i = 0; i < length; ++i) line[i] = horizontal ? in.at(i, l) : in.at(l, i);
    auto sample = [&](int i) -> float {
      if (wrap) return line[((i % length) + length) % length];
      return (i < 0 || i >= length) ? 0.0f : line[i];
    };
    // Running sum; summed in double so long lines do not drift.
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += sample(i);
    for (int i = 0; i < length; ++i) {
      float v = static_cast<float>(sum) * norm;
      if (horizontal) out.at(i, l) = v; else out.at(l, i) = v;
      sum += sample(i + radius + 1) - sample(i - radius);
    }
  }
  return out;
}

}  // namespace

// Repeated box blur in both directions.
Mask blur(const Mask& source, int radius, int passes, bool wrap) {
  Mask m = source;
  for (int p = 0; p < passes; ++p) {
    m = boxPass(m, radius, true, wrap);
    m = boxPass(m, radius, false, wrap);
  }
  return m;
}

// Square max filter.
Mask dilate(const Mask& source, int radius) {
  Mask rows(source.width, source.height);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      float v = 0;
      for (int d = -radius; d <= radius; ++d) v = std::max(v, source.clamped(x + d, y));
      rows.at(x, y) = v;
    }
  Mask out(source.width, source.height);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      float v = 0;
      for (int d = -radius; d <= radius; ++d) v = std::max(v, rows.clamped(x, y + d));
      out.at(x, y) = v;
    }
  return out;
}

// Copies a mask into a larger cleared one.
Mask place(const Mask& source, int w, int h, int x0, int y0) {
  Mask out(w, h);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      int tx = x + x0, ty = y + y0;
      if (tx >= 0 && ty >= 0 && tx < w && ty < h) out.at(tx, ty) = source.at(x, y);
    }
  return out;
}

// ---- Canvas --------------------------------------------------------------

// A canvas filled with one colour.
Canvas::Canvas(int w, int h, Colour fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// Additive light.
void Canvas::add(const Mask& mask, Colour colour) {
  for (size_t i = 0; i < pixels.size(); ++i) {
    float k = mask.values[i];
    pixels[i].r += colour.r * k;
    pixels[i].g += colour.g * k;
    pixels[i].b += colour.b * k;
  }
}

// Coverage blend.
void Canvas::cover(const Mask& mask, Colour colour) {
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = mix(pixels[i], colour, std::clamp(mask.values[i], 0.0f, 1.0f));
}

// Coverage blend with a vertical gradient.
void Canvas::coverGradient(const Mask& mask, Colour top, Colour bottom, int y0, int y1) {
  for (int y = 0; y < height; ++y) {
    float k = std::clamp(static_cast<float>(y - y0) / static_cast<float>(std::max(1, y1 - y0)), 0.0f, 1.0f);
    Colour c = mix(top, bottom, k);
    for (int x = 0; x < width; ++x)
      at(x, y) = mix(at(x, y), c, std::clamp(mask.at(x, y), 0.0f, 1.0f));
  }
}

// Clamped, rounded 8-bit rows.
std::vector<uint8_t> Canvas::toBytes() const {
  std::vector<uint8_t> out(pixels.size() * 3);
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (size_t i = 0; i < pixels.size(); ++i) {
    out[i * 3 + 0] = byte(pixels[i].r);
    out[i * 3 + 1] = byte(pixels[i].g);
    out[i * 3 + 2] = byte(pixels[i].b);
  }
  return out;
}
