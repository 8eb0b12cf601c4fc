/*
 * Turns a stream of frames into one captioned picture of evenly spaced thumbnails without holding
 * every frame. Each offered frame is counted and shrunk at most into three places: the exact picks
 * worked out from the expected length, a thinning set at a regular stride, and the latest frame
 * outside that stride. The exact picks serve a run that delivered all it expected; otherwise the
 * cells are filled from what the three places hold together. Writing comes after the last offer,
 * since it lays out what was gathered up to then.
 */
#include "tools/capture/contact_sheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/capture/png_output.h"

namespace capture {

namespace {

constexpr int kMargin = 8;
// The caption's baseline sits 14 pixels into this strip, which leaves 4 for descenders.
constexpr int kLabelHeight = 18;
constexpr int kTitleHeight = 26;
constexpr uint8_t kBackground = 16;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An RGB canvas with text drawn through FreeType.
struct Canvas {
  int width;
  int height;
  std::vector<uint8_t> rgb;

  // Draws text with its baseline at (x, y) in a grey level, blended by coverage.
  void text(FT_Face face, int x, int y, const std::string& line, uint8_t level) {
    // Bytes are taken as unsigned so that one above 127 does not become a negative character code.
    for (unsigned char c : line) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot glyph = face->glyph;
      const FT_Bitmap& bitmap = glyph->bitmap;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned col = 0; col < bitmap.width; ++col) {
          int px = x + glyph->bitmap_left + static_cast<int>(col);
          // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence
          // the subtraction.
          int py = y - glyph->bitmap_top + static_cast<int>(row);
          // Text running over an edge is cut off here; without this a long title would write
          // outside the canvas.
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          int cover = bitmap.buffer[row * bitmap.pitch + col];
          uint8_t* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
          // Coverage 0 keeps the pixel and 255 replaces it: level 200 at coverage 128 over
          // background 16 gives (16 * 127 + 200 * 128) / 255 = 108.
          for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * (255 - cover) + level * cover) / 255);
        }
      }
      // FreeType gives the advance in 1/64 pixel, so the shift yields whole pixels.
      x += static_cast<int>(glyph->advance.x >> 6);
    }
  }
};

}  // namespace

ContactSheet::ContactSheet(int frameWidth, int frameHeight, int cells, int64_t expectedFrames)
    : frameWidth_(frameWidth), frameHeight_(frameHeight), cells_(cells), expected_(expectedFrames) {}

// Spreads the cells from frame 0 to frames - 1, rounding to the nearest: 101 frames in 5 cells
// give 0, 25, 50, 75 and 100. Needs at least two cells, or it divides by zero.
int64_t sheetFrame(int64_t frames, int cells, int cell) {
  return static_cast<int64_t>(std::llround(static_cast<double>(frames - 1) * cell / (cells - 1)));
}

// The frame of some cell of a sheet over the expected length.
bool ContactSheet::isTarget(int64_t index) const {
  // When the expected frames all fit in the cells no exact picks are needed, as the stride set
  // still holds each of them.
  if (expected_ <= cells_ || cells_ < 2) return false;
  for (int i = 0; i < cells_; ++i) {
    if (sheetFrame(expected_, cells_, i) == index) return true;
  }
  return false;
}

// Takes four-byte BGRA and stores three-byte RGB, dropping alpha. Frame rows and columns beyond a
// whole multiple of kSheetShrink are left out.
ContactSheet::Thumb ContactSheet::shrink(int64_t index, double time, const uint8_t* bgra) const {
  const int w = frameWidth_ / kSheetShrink;
  const int h = frameHeight_ / kSheetShrink;
  Thumb thumb{index, time, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  // A box filter: each thumbnail pixel is the mean of its block of frame pixels.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < kSheetShrink; ++dy) {
        const uint8_t* p = bgra + ((static_cast<size_t>(y) * kSheetShrink + dy) * frameWidth_ +
                                   static_cast<size_t>(x) * kSheetShrink) * 4;
        for (int dx = 0; dx < kSheetShrink; ++dx, p += 4) {
          sum[0] += p[2];
          sum[1] += p[1];
          sum[2] += p[0];
        }
      }
      uint8_t* out = &thumb.rgb[(static_cast<size_t>(y) * w + x) * 3];
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(sum[k] / (kSheetShrink * kSheetShrink));
    }
  }
  return thumb;
}

void ContactSheet::offer(int64_t index, double time, const uint8_t* bgra) {
  ++frames_;
  if (isTarget(index)) targets_.push_back(shrink(index, time, bgra));
  bool keep = index % stride_ == 0;
  if (!keep) {
    last_ = shrink(index, time, bgra);
    return;
  }
  kept_.push_back(shrink(index, time, bgra));
  // The newest frame is now in kept_, so an older one must not stand in as the last.
  last_ = Thumb{};
  if (static_cast<int>(kept_.size()) > cells_ * 8) {
    // Too many kept: keep every other one and double the stride.
    stride_ *= 2;
    // With 20 cells, frame 160 is the 161st kept; the stride becomes 2 and frames 0, 2, ... 160
    // remain, 81 in all. Memory thus stays bounded however long the range.
    std::erase_if(kept_, [this](const Thumb& t) { return t.index % stride_ != 0; });
  }
}

// The pointers lead into the members, so they hold only until the next offer. A frame can appear
// twice, once as an exact pick and once from the stride set.
std::vector<const ContactSheet::Thumb*> ContactSheet::candidates() const {
  std::vector<const Thumb*> all;
  for (const Thumb& t : targets_) all.push_back(&t);
  for (const Thumb& t : kept_) all.push_back(&t);
  if (!last_.rgb.empty()) all.push_back(&last_);
  return all;
}

std::vector<int64_t> ContactSheet::shownFrames() const {
  // A run cut short fails this test, because its later picks never arrived and the early ones
  // alone would leave the sheet lopsided.
  if (frames_ == expected_ && static_cast<int>(targets_.size()) == cells_) {
    std::vector<int64_t> exact;
    for (const Thumb& t : targets_) exact.push_back(t.index);
    return exact;
  }
  std::vector<int64_t> kept;
  for (const Thumb* t : candidates()) kept.push_back(t->index);
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  if (static_cast<int64_t>(kept.size()) <= cells_) return kept;
  // The kept frame nearest to each of `cells_` evenly spaced positions, first and last included.
  std::vector<int64_t> chosen;
  for (int i = 0; i < cells_; ++i) {
    double target = cells_ == 1 ? 0.0 : static_cast<double>(frames_ - 1) * i / (cells_ - 1);
    auto nearest = std::min_element(kept.begin(), kept.end(), [target](int64_t a, int64_t b) {
      return std::fabs(static_cast<double>(a) - target) < std::fabs(static_cast<double>(b) - target);
    });
    // Positions rise and kept is sorted, so a repeated choice can only equal the one just before
    // it. The sheet may then show fewer than cells_ pictures.
    if (chosen.empty() || chosen.back() != *nearest) chosen.push_back(*nearest);
  }
  return chosen;
}

std::string ContactSheet::write(const std::string& path, const std::string& title) {
  std::vector<const Thumb*> all = candidates();
  std::vector<int64_t> chosen = shownFrames();

  const int w = frameWidth_ / kSheetShrink;
  const int h = frameHeight_ / kSheetShrink;
  // At least one column, so that the divisions by columns hold even when no frame was offered.
  const int columns = std::min<int>(kSheetColumns, std::max<int>(1, static_cast<int>(chosen.size())));
  const int rows = static_cast<int>((chosen.size() + columns - 1) / columns);
  // One margin precedes each column and one closes the row: four columns of 200 pixels would need
  // 8 + 4 * 208 = 840.
  Canvas canvas{kMargin + columns * (w + kMargin), kTitleHeight + rows * (h + kLabelHeight + kMargin) + kMargin / 2, {}};
  canvas.rgb.assign(static_cast<size_t>(canvas.width) * canvas.height * 3, kBackground);

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontFile, 0, &face) != 0) {
    // The library may have started although the font failed to load, so it is released before
    // returning.
    if (library != nullptr) FT_Done_FreeType(library);
    return std::string("cannot load the label font ") + kFontFile;
  }
  FT_Set_Pixel_Sizes(face, 0, 14);
  canvas.text(face, kMargin, 18, title, 230);
  FT_Set_Pixel_Sizes(face, 0, 12);

  for (size_t cell = 0; cell < chosen.size(); ++cell) {
    // The search cannot miss, since shownFrames picks its indices from the same thumbnails that
    // candidates lists.
    const Thumb& thumb = **std::find_if(all.begin(), all.end(),
                                        [&](const Thumb* t) { return t->index == chosen[cell]; });
    const int x0 = kMargin + static_cast<int>(cell % columns) * (w + kMargin);
    const int y0 = kTitleHeight + static_cast<int>(cell / columns) * (h + kLabelHeight + kMargin);
    for (int y = 0; y < h; ++y) {
      std::copy_n(&thumb.rgb[static_cast<size_t>(y) * w * 3], static_cast<size_t>(w) * 3,
                  &canvas.rgb[(static_cast<size_t>(y0 + y) * canvas.width + x0) * 3]);
    }
    char label[48];
    std::snprintf(label, sizeof label, "%.3f s", thumb.time);
    canvas.text(face, x0 + 2, y0 + h + 14, label, 200);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return writePngFile(path, canvas.rgb.data(), canvas.width, canvas.height, false, 9);
}

}  // namespace capture
