/*
 * Turns a line of UTF-8 text into a floating-point coverage mask with FreeType, and finds the
 * largest pixel size that fits a box. Text is decoded to code points, each glyph is rendered and
 * placed along a moving pen, and the ink bounds gathered on the way set the mask's size before the
 * glyphs are added into it. The fitting search repeats that whole process for each size it tries.
 * No state is kept between calls: each one opens the library and font file anew and releases them
 * at its end.
 */
#include "tools/datagen/text.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

#ifndef ZENTRIVO_FONT_DIR
// A build can define this beforehand to read the fonts from another directory.
#define ZENTRIVO_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

// File name of each font.
const char* fontFile(Font font) {
  switch (font) {
    case Font::kSansBold: return "DejaVuSans-Bold.ttf";
    case Font::kSansCondensedBold: return "DejaVuSansCondensed-Bold.ttf";
    case Font::kSerifBold: return "DejaVuSerif-Bold.ttf";
    case Font::kSerifBoldItalic: return "DejaVuSerif-BoldItalic.ttf";
    case Font::kMonoBold: return "DejaVuSansMono-Bold.ttf";
    case Font::kSans: return "DejaVuSans.ttf";
    case Font::kSansExtraLight: return "DejaVuSans-ExtraLight.ttf";
    case Font::kMono: return "DejaVuSansMono.ttf";
  }
  return "DejaVuSans.ttf";
}

// The library and one face, released together.
struct FaceHandle {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit FaceHandle(Font font) {
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      return;
    }
    std::string path = std::string(ZENTRIVO_FONT_DIR) + "/" + fontFile(font);
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
      std::fprintf(stderr, "Cannot load font %s\n", path.c_str());
      face = nullptr;
    }
  }
  ~FaceHandle() {
    // The face belongs to the library, so it has to go first.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FaceHandle(const FaceHandle&) = delete;
  FaceHandle& operator=(const FaceHandle&) = delete;
};

// One rendered glyph placed on the baseline.
struct PlacedGlyph {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> coverage;
};

// Decodes UTF-8 into code points (the texts are ASCII and a few Latin letters).
std::vector<uint32_t> codePoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp = c;
    int extra = 0;
    // The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 becomes 3
    // << 6 | 0x29 = 0xE9. A sequence cut off by the end of the text yields the bits read so far.
    if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

}  // namespace

// Lays out the glyphs on one baseline and copies their coverage into a tight mask.
Mask renderText(const std::string& text, Font font, int pixelSize, int padding, int tracking, int* baseline) {
  FaceHandle handle(font);
  if (!handle.face) return Mask();
  FT_Face face = handle.face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  const bool kerning = FT_HAS_KERNING(face);
  // Hundredths of the pixel size in 1/64 pixels: tracking 10 at size 50 gives 320, which is 5
  // pixels.
  const long trackingUnits = static_cast<long>(tracking) * pixelSize * 64 / 100;

  std::vector<PlacedGlyph> glyphs;
  long pen = 0;  // 26.6 fixed point
  FT_UInt previous = 0;
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (uint32_t cp : codePoints(text)) {
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (kerning && previous && index) {
      FT_Vector delta;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta);
      pen += delta.x;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    PlacedGlyph g;
    // Adding 32, half a pixel, before the shift rounds the pen to the nearest whole pixel.
    g.left = static_cast<int>((pen + 32) >> 6) + face->glyph->bitmap_left;
    g.top = -face->glyph->bitmap_top;  // y grows downwards from the baseline
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    // The face has a single glyph slot that the next load overwrites, so the coverage is copied
    // out.
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        g.coverage[static_cast<size_t>(y) * g.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    // Blank glyphs such as spaces leave the bounds alone but still advance the pen below.
    if (g.width > 0 && g.height > 0) {
      minX = std::min(minX, g.left);
      minY = std::min(minY, g.top);
      maxX = std::max(maxX, g.left + g.width);
      maxY = std::max(maxY, g.top + g.height);
      glyphs.push_back(std::move(g));
    }
    pen += face->glyph->advance.x + trackingUnits;
    previous = index;
  }
  if (glyphs.empty()) return Mask(2 * padding, 2 * padding);
  // With the highest ink 20 rows above the baseline and padding 4, minY is -20 and the baseline is
  // row 24. Text without ink returns earlier and leaves the caller's value untouched.
  if (baseline) *baseline = padding - minY;

  Mask mask(maxX - minX + 2 * padding, maxY - minY + 2 * padding);
  for (const PlacedGlyph& g : glyphs)
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        float& v = mask.at(g.left - minX + padding + x, g.top - minY + padding + y);
        // Neighbouring glyph boxes can overlap, so coverage adds up, capped at full.
        v = std::min(1.0f, v + g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0f);
      }
  return mask;
}

// Largest size (by halving search) whose mask fits.
Mask renderTextToFit(const std::string& text, Font font, int maxWidth, int maxHeight, int padding,
                     int tracking) {
  int low = 4, high = 2 * maxHeight;
  Mask best = renderText(text, font, low, padding, tracking);
  while (low < high) {
    // Rounding up makes low = mid always progress; with 4 and 5 left, rounding down would retry 4
    // forever. The limits apply to the mask with its padding, and size 4 is returned if nothing
    // larger fits.
    int mid = (low + high + 1) / 2;
    Mask m = renderText(text, font, mid, padding, tracking);
    if (m.width <= maxWidth && m.height <= maxHeight) {
      low = mid;
      best = std::move(m);
    } else {
      high = mid - 1;
    }
  }
  return best;
}

// Tries to open each font once.
bool fontsAvailable() {
  for (Font f : {Font::kSansBold, Font::kSansCondensedBold, Font::kSerifBold, Font::kSerifBoldItalic,
                 Font::kMonoBold, Font::kSans, Font::kSansExtraLight, Font::kMono}) {
    FaceHandle h(f);
    if (!h.face) return false;
  }
  return true;
}
