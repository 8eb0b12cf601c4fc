// Placeholder until the synthesizer lands: writes no track.
#include "tools/datagen/music/music.h"

bool generateMusic(const std::string&) { return true; }
