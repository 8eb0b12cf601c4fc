// The checks and messages of data files that cannot be read.
#include "services/data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/data_folder.h"
#include "platform/end_run.h"

namespace services {

// Sorts a path into readable, missing or unreadable with stat and a trial open, words that result,
// and ends the run with the words. An empty message is the sign to carry on.
FileCheck checkDataFile(const char* path) {
  FileCheck check;
  struct stat info {};
  if (stat(path, &info) != 0) {
    // ENOTDIR means a parent in the path is itself no folder, so nothing can exist at that path.
    if (errno == ENOENT || errno == ENOTDIR) {
      check.access = FileAccess::kMissing;
    } else {
      check.access = FileAccess::kUnreadable;
      check.reason = std::strerror(errno);
    }
    return check;
  }
  // Must precede fopen, which would wait on a pipe until a writer came.
  if (!S_ISREG(info.st_mode)) {
    check.access = FileAccess::kUnreadable;
    // stat succeeded, so errno holds no reason here; a folder's text is looked up from EISDIR
    // directly.
    check.reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return check;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    check.access = FileAccess::kUnreadable;
    check.reason = std::strerror(errno);
    return check;
  }
  std::fclose(file);
  return check;
}

std::string dataFileMessage(const char* path, const FileCheck& check) {
  switch (check.access) {
    case FileAccess::kReadable:
      return "";
    case FileAccess::kMissing: {
      const std::string lookup = platform::dataLookupText();
      return std::string("File ") + path + " not found!\n" + (lookup.empty() ? "" : lookup + "\n");
    }
    case FileAccess::kUnreadable:
      return std::string("File ") + path + " cannot be read: " + check.reason + "!\n";
  }
  return "";
}

void endRunUnlessReadable(const char* path) {
  const std::string message = dataFileMessage(path, checkDataFile(path));
  if (!message.empty()) platform::endRun(1, stderr, "%s", message.c_str());
}

void endRunNotFound(const char* path) {
  // Built by hand without another look at the disk, so the message says missing whatever the path
  // holds now.
  FileCheck missing;
  missing.access = FileAccess::kMissing;
  platform::endRun(1, stderr, "%s", dataFileMessage(path, missing).c_str());
}

}  // namespace services
