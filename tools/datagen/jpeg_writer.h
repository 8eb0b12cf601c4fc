// Writes a canvas as a baseline JPEG with fixed settings (quality, integer DCT,
// full-resolution colour), so the same picture always gives the same bytes.
#pragma once

#include <string>

#include "tools/datagen/canvas.h"

// Writes path; false (with a message on standard error) when it cannot be written.
// Widths are expected to give rows that are a whole multiple of 4 bytes.
bool writeJpeg(const std::string& path, const Canvas& canvas, int quality = 92);
