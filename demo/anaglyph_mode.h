// Whether the piece is drawn for two eyes: the answer to the run's one question, set by
// the entry before the first pass and kept for the whole run.
#pragma once

#include <cstdint>

namespace demo {

// 1: every frame draws two eye passes (red, then cyan) and start-up turns the camera's
// stereo on; 0: one pass with all channels.
extern uint8_t anaglyphMode;

}  // namespace demo
