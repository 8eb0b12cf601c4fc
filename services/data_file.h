// Whether a data file can be read at all, asked before its reader opens it, so that a
// file that is there but cannot be read (no permission, a folder in its place) is never
// reported as missing, and a reader never blocks on something that is no file (a pipe).
// The messages that end the run (platform::endRun, status 1):
//   missing         "File <path> not found!" and, on a line of its own, where data/ was
//                   looked for (platform/data_folder.h)
//   not readable    "File <path> cannot be read: <the system's reason>!"
#pragma once

#include <string>

namespace services {

enum class FileAccess { kReadable, kMissing, kUnreadable };

struct FileCheck {
  FileAccess access = FileAccess::kReadable;
  std::string reason;   // kUnreadable: the system's words ("Permission denied", "Is a directory")
};

// A regular file that opens for reading is readable; one that is not there (or a link
// to nothing) is missing; anything else is unreadable.
FileCheck checkDataFile(const char* path);

// The message for a missing file (with the lookup's line) or one that cannot be read,
// as it ends the run; "" for a readable one.
std::string dataFileMessage(const char* path, const FileCheck& check);

// Ends the run with that message unless the file is readable.
void endRunUnlessReadable(const char* path);

// Ends the run with the missing file's message (a reader found it gone after all).
[[noreturn]] void endRunNotFound(const char* path);

}  // namespace services
