// Type pictures: the six greeting logos, the group logo and the credits, set with
// FreeType. The screen pictures are light on black, since they are added over the
// finale; the logos are opaque cube faces with a frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/credits.h"
#include "tools/datagen/noise.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/text.h"

namespace {

// How one greeting logo looks.
struct LogoStyle {
  Font font;
  int tracking;
  Colour groundTop, groundBottom;   // background gradient
  Colour fillTop, fillBottom;       // letter gradient
  Colour outline;                   // ring around the letters
  Colour glow;                      // light spilling around them
  Colour frame;                     // the face's border
  bool scanLines;
};

const LogoStyle kStyles[6] = {
    // ice blue, clean sans
    {Font::kSansBold, 2, {0.02f, 0.05f, 0.12f}, {0.0f, 0.0f, 0.02f}, {1.0f, 1.0f, 1.0f}, {0.2f, 0.7f, 1.0f},
     {0.0f, 0.05f, 0.15f}, {0.1f, 0.45f, 1.0f}, {0.2f, 0.6f, 1.0f}, false},
    // molten gold, serif italic
    {Font::kSerifBoldItalic, 0, {0.14f, 0.02f, 0.01f}, {0.02f, 0.0f, 0.0f}, {1.0f, 0.95f, 0.6f}, {1.0f, 0.4f, 0.05f},
     {0.15f, 0.02f, 0.0f}, {1.0f, 0.3f, 0.0f}, {1.0f, 0.55f, 0.1f}, false},
    // green terminal, mono
    {Font::kMonoBold, 0, {0.0f, 0.07f, 0.03f}, {0.0f, 0.02f, 0.0f}, {0.75f, 1.0f, 0.75f}, {0.1f, 0.8f, 0.3f},
     {0.0f, 0.1f, 0.02f}, {0.0f, 0.9f, 0.3f}, {0.2f, 1.0f, 0.4f}, true},
    // hot pink, condensed
    {Font::kSansCondensedBold, 3, {0.10f, 0.0f, 0.10f}, {0.02f, 0.0f, 0.03f}, {1.0f, 0.8f, 1.0f}, {1.0f, 0.1f, 0.6f},
     {0.2f, 0.0f, 0.15f}, {1.0f, 0.0f, 0.6f}, {1.0f, 0.2f, 0.7f}, false},
    // white on amber
    {Font::kSansBold, -2, {0.25f, 0.10f, 0.0f}, {0.04f, 0.01f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.5f},
     {0.1f, 0.03f, 0.0f}, {1.0f, 0.6f, 0.1f}, {1.0f, 0.75f, 0.3f}, false},
    // chrome on violet, serif
    {Font::kSerifBold, 1, {0.08f, 0.03f, 0.16f}, {0.01f, 0.0f, 0.03f}, {1.0f, 1.0f, 1.0f}, {0.45f, 0.4f, 0.7f},
     {0.05f, 0.0f, 0.1f}, {0.6f, 0.3f, 1.0f}, {0.7f, 0.5f, 1.0f}, true},
};

// Fills the canvas with a vertical gradient.
void verticalGround(Canvas& canvas, Colour top, Colour bottom) {
  for (int y = 0; y < canvas.height; ++y) {
    Colour c = mix(top, bottom, static_cast<float>(y) / static_cast<float>(canvas.height - 1));
    for (int x = 0; x < canvas.width; ++x) canvas.at(x, y) = c;
  }
}

// A rectangle outline of the given thickness as a mask.
Mask frameMask(int w, int h, int inset, int thickness) {
  Mask m(w, h);
  for (int y = inset; y < h - inset; ++y)
    for (int x = inset; x < w - inset; ++x) {
      int d = std::min({x - inset, y - inset, w - 1 - inset - x, h - 1 - inset - y});
      if (d < thickness) m.at(x, y) = 1.0f;
    }
  return m;
}

// Puts text on the canvas: glow, dark outline, gradient fill. (x, y) is the
// mask's top-left corner; returns the placed letter mask.
Mask stampText(Canvas& canvas, const Mask& text, int x, int y, Colour fillTop, Colour fillBottom,
               Colour outline, Colour glow, float glowStrength, int outlineRadius) {
  Mask letters = place(text, canvas.width, canvas.height, x, y);
  if (glowStrength > 0) {
    Mask halo = blur(letters, std::max(2, text.height / 10), 3);
    canvas.add(halo, scale(glow, glowStrength));
  }
  if (outlineRadius > 0) canvas.cover(blur(dilate(letters, outlineRadius), 1, 1), outline);
  canvas.coverGradient(letters, fillTop, fillBottom, y, y + text.height);
  return letters;
}

// A horizontal line with soft ends, added as light.
void addBar(Canvas& canvas, int x0, int x1, int y, int thickness, Colour colour) {
  for (int yy = y; yy < y + thickness; ++yy)
    for (int x = x0; x < x1; ++x) {
      float t = static_cast<float>(x - x0) / static_cast<float>(x1 - x0);
      float k = std::sin(3.14159265f * t);
      Colour& p = canvas.at(x, yy);
      p.r += colour.r * k;
      p.g += colour.g * k;
      p.b += colour.b * k;
    }
}

}  // namespace

// The name large in the middle of a framed face, in one of six looks.
Canvas makeGreetingLogo(const std::string& name, int style) {
  const LogoStyle& s = kStyles[((style % 6) + 6) % 6];
  const int size = 256;
  Canvas canvas(size, size);
  verticalGround(canvas, s.groundTop, s.groundBottom);
  // Faint diagonal texture in the ground so the face reads as a surface.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float k = 0.04f * fractalNoise(x / 24.0f, y / 24.0f, 41u + static_cast<uint32_t>(style), 3);
      if (((x + y) / 6) % 2 == 0) k += 0.015f;
      Colour& p = canvas.at(x, y);
      p = {p.r + k, p.g + k, p.b + k};
    }
  if (s.scanLines)
    for (int y = 0; y < size; y += 3)
      for (int x = 0; x < size; ++x) canvas.at(x, y) = scale(canvas.at(x, y), 0.6f);

  // Brighter ground than a screen picture: the cubes are drawn opaque and unlit.
  for (Colour& p : canvas.pixels) p = scale(p, 1.7f);
  Mask frame = frameMask(size, size, 7, 4);
  canvas.add(blur(frame, 4, 2), scale(s.frame, 0.6f));
  canvas.cover(frame, s.frame);

  Mask text = renderTextToFit(name, s.font, 218, 168, 0, s.tracking);
  int x = (size - text.width) / 2, y = (size - text.height) / 2;
  stampText(canvas, text, x, y, s.fillTop, s.fillBottom, s.outline, s.glow, 1.1f, 3);
  // The cube's faces put t = 0 at their bottom edge and a picture's first row is
  // t = 0, so the face is stored bottom row first to read upright on the cube.
  Canvas upright(size, size);
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) upright.at(col, row) = canvas.at(col, size - 1 - row);
  return upright;
}

// "ZENTRIVO" in wide bold capitals with a chrome gradient and a cyan glow, a
// subtitle below, thin light bars above and below, all on black.
Canvas makeGroupLogo() {
  const int w = 640, h = 480;
  Canvas canvas(w, h);
  Mask title = renderTextToFit("ZENTRIVO", Font::kSansBold, 540, 140, 0, 6);
  int tx = (w - title.width) / 2, ty = 170 - title.height / 2;
  // Wide soft halo first, so the letters sit in light.
  Mask letters = place(title, w, h, tx, ty);
  canvas.add(blur(letters, 18, 3), {0.05f, 0.35f, 0.6f});
  stampText(canvas, title, tx, ty, {1.0f, 1.0f, 1.0f}, {0.15f, 0.55f, 0.95f}, {0.0f, 0.0f, 0.0f},
            {0.3f, 0.8f, 1.0f}, 0.9f, 0);
  // A chrome horizon across the letters.
  int horizon = ty + title.height * 55 / 100;
  for (int y = horizon; y < horizon + 2; ++y)
    for (int x = 0; x < w; ++x) canvas.at(x, y) = mix(canvas.at(x, y), {0.0f, 0.05f, 0.15f}, letters.at(x, y));
  addBar(canvas, 60, w - 60, ty - 26, 2, {0.3f, 0.8f, 1.0f});
  addBar(canvas, 60, w - 60, ty + title.height + 24, 2, {0.3f, 0.8f, 1.0f});
  Mask sub = renderText("VELMORA  DEMOCUT", Font::kSansExtraLight, 26, 0, 45);
  Mask subPlaced = place(sub, w, h, (w - sub.width) / 2, ty + title.height + 48);
  canvas.add(blur(subPlaced, 3, 2), {0.2f, 0.5f, 0.8f});
  canvas.add(subPlaced, {0.85f, 0.92f, 1.0f});
  Mask year = renderText("2026", Font::kMonoBold, 18, 0, 40);
  canvas.add(place(year, w, h, (w - year.width) / 2, h - 80), {0.35f, 0.55f, 0.75f});
  return canvas;
}

// Roles right-aligned, names left-aligned on either side of a centre line, under
// a small title, on black.
Canvas makeCredits() {
  const int w = 640, h = 480;
  Canvas canvas(w, h);
  Mask title = renderText("ZENTRIVO", Font::kSansBold, 44, 0, 12);
  int tx = (w - title.width) / 2;
  stampText(canvas, title, tx, 52, {1.0f, 1.0f, 1.0f}, {0.2f, 0.6f, 1.0f}, {}, {0.2f, 0.6f, 1.0f}, 0.8f, 0);
  addBar(canvas, 140, w - 140, 52 + title.height + 18, 1, {0.3f, 0.7f, 1.0f});

  // Roles right-aligned and names left-aligned about a divider, the whole block centred.
  struct Set { Mask role, names; int roleBase = 0, namesBase = 0; };
  std::vector<Set> sets;
  int widestRole = 0, widestNames = 0;
  for (const CreditLine& line : creditLines()) {
    Set set;
    set.role = renderText(line.role, Font::kSans, 26, 0, 8, &set.roleBase);
    set.names = renderText(joinedNames(line, "  /  "), Font::kSansBold, 32, 0, 4, &set.namesBase);
    widestRole = std::max(widestRole, set.role.width);
    widestNames = std::max(widestNames, set.names.width);
    sets.push_back(std::move(set));
  }
  const int gap = 18;
  const int centre = (w - (widestRole + 2 * gap + widestNames)) / 2 + widestRole + gap;
  int y = 176;
  for (const Set& set : sets) {
    int baseline = y + 32;
    canvas.add(place(set.role, w, h, centre - gap - set.role.width, baseline - set.roleBase), {0.35f, 0.65f, 0.85f});
    Mask placed = place(set.names, w, h, centre + gap, baseline - set.namesBase);
    canvas.add(blur(placed, 3, 2), {0.1f, 0.3f, 0.5f});
    canvas.add(placed, {0.95f, 0.97f, 1.0f});
    y += 58;
  }
  for (int yy = 178; yy < y - 12; ++yy) canvas.at(centre, yy) = {0.15f, 0.35f, 0.5f};
  Mask thanks = renderText(kCreditsClosing, Font::kSansExtraLight, 20, 0, 20);
  canvas.add(place(thanks, w, h, (w - thanks.width) / 2, h - 78), {0.6f, 0.75f, 0.9f});
  return canvas;
}
