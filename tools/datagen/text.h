// Text set with FreeType in a Debian font (DejaVu): one line of text rendered to
// a coverage mask, with kerning, sized by pixel height.
#pragma once

#include <string>

#include "tools/datagen/canvas.h"

// Font files the pictures use (from fonts-dejavu-core).
enum class Font { kSansBold, kSansCondensedBold, kSerifBold, kSerifBoldItalic, kMonoBold, kSans, kSansExtraLight, kMono };

// Renders one line of text at the given pixel size. The mask is exactly as wide
// as the inked text plus `padding` on every side. `tracking` adds space between
// letters, in hundredths of the pixel size. An empty mask (0 x 0) when the font cannot be loaded (a message is
// printed then).
// When `baseline` is given it receives the row of the baseline within the mask.
Mask renderText(const std::string& text, Font font, int pixelSize, int padding = 0, int tracking = 0,
                int* baseline = nullptr);

// Renders text scaled so that it fits inside maxWidth x maxHeight (largest size
// that fits), with padding added around it.
Mask renderTextToFit(const std::string& text, Font font, int maxWidth, int maxHeight, int padding = 0,
                     int tracking = 0);

// True when every font file the pictures need can be opened.
bool fontsAvailable();
