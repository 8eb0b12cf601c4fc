// The data generator: makes every file the demo reads from data/ with our own
// code, the same bytes on every run.
//
// Flow: generateData writes the pictures (pictures.h, through jpeg_writer.h),
// the heightmap (terrain.h), the three meshes (meshes.h, through the AML writer
// beside the reader) and, when the music library is linked in, the track.
#pragma once

#include <string>

struct DatagenOptions {
  bool music = true;        // false skips the track (it is the slow part)
  bool verbose = true;      // one line per file on standard output
};

// Writes all files into folder (made when missing). False on the first failure,
// after a message on standard error.
bool generateData(const std::string& folder, const DatagenOptions& options);

// The music file's name inside data/.
inline constexpr const char* kMusicFileName = "RKV - Velmora (Ztv Democut).ogg";
