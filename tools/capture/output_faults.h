// What a failed write of an output says: the output that was being made (the video, a
// PNG file, the sheet, never a temporary of its), the system's words and, where the disk
// is full, which disk: what is mounted where the output lies, so that the user knows where
// to make room, e.g.
//   "cannot write /tmp/disk/v.mp4: No space left on device (the disk tmpfs, mounted on
//    /tmp/disk, is full)"
#pragma once

#include <string>

namespace capture {

// The failure of a write into folder on the way to output, for the system's error number.
std::string writeFailure(const std::string& output, const std::string& folder, int error);

// The same from another program's words (ffmpeg's first line): a full disk where they say
// so, else those words.
std::string writeFailure(const std::string& output, const std::string& folder,
                         const std::string& said);

// Whether a program's words say that the disk is full.
bool saysDiskFull(const std::string& said);

// What is mounted where a folder lies: "tmpfs, mounted on /tmp/disk"; "" when unknown.
std::string diskOf(const std::string& folder);

}  // namespace capture
