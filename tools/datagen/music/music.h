// The demo's track: synthesized and encoded to Ogg Vorbis by our own code.
#pragma once

#include <string>

// Writes the whole track to path; false (with a message on standard error) on failure.
bool generateMusic(const std::string& path);
