// PNG files of captured frames: one file for a single frame, else a folder of
// frame-000000.png, frame-000001.png ... numbered from 0 in capture order.
#pragma once

#include <cstdint>
#include <string>

#include "tools/capture/frame_pipeline.h"

namespace capture {

// Writes width x height pixels to a PNG file (RGB, 8 bits). pixels is BGRA when
// bgra is true, else RGB; rows top first. level is zlib's 0..9. The file is written
// without a name in path's folder (or, where the file system has no such files, under a
// temporary name beside path) and renamed onto path once whole, so that no partial file
// outlives a run however it ends. "" on success, else the reason with the system's word
// for a failed write ("No space left on device", and which disk is full).
std::string writePngFile(const std::string& path, const uint8_t* pixels, int width, int height,
                         bool bgra, int level);

// The path of frame k inside a frame folder.
std::string framePath(const std::string& folder, int64_t frame);

// The writer of captured frames as PNG: into the file at path, or with folder set,
// as frame-NNNNNN.png under their numbers in the range.
FrameWriter pngFrameWriter(const std::string& path, bool folder);

// Threads that write PNG frames side by side (zlib is the slow part).
int pngThreadCount();

// Makes a folder and its parents; "" on success, else the reason. The folders it made
// are removed again, while empty, when the capture fails (temporary_files.h).
std::string makeFolders(const std::string& path);

}  // namespace capture
