// What the Windows program should show at a music time: the Linux capture tool's mono
// frame of that time (zentrivo-capture --at), the same piece drawn offline.
#pragma once

#include <vector>

#include "tests/e2e/screen_picture.h"

namespace wine {

// Mono frames of the offline renderer at those music times; false when it failed.
bool referenceFrames(const std::vector<double>& times, std::vector<e2e::Picture>& out);

}  // namespace wine
