// The run's anaglyph answer.
#include "demo/anaglyph_mode.h"

uint8_t anaglyphMode = 0;
