// The run's anaglyph answer.
#include "demo/anaglyph_mode.h"

namespace demo {

uint8_t anaglyphMode = 0;

}  // namespace demo
