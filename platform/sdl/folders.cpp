// The program's own folder, the package's data folder and the file system's calls of the
// data lookup on Linux.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/data_folder.h"

namespace platform {

NativePath programFolder() {
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return {};
  const NativePath path(program, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == NativePath::npos) return {};
  return slash == 0 ? NativePath("/") : path.substr(0, slash);
}

// The Debian package installs the programs in /usr/games and data/ under here.
std::vector<NativePath> packageFolders() { return {"/usr/share/games/zentrivo"}; }

namespace native {

NativePath workingFolder() {
  char here[PATH_MAX];
  return getcwd(here, sizeof here) != nullptr ? NativePath(here) : NativePath();
}

// lstat: a file that is there counts, whatever it is (a file the reader then says it
// cannot read is still the piece's); the data/ above it may be a link to a folder.
bool holdsFile(const NativePath& folder, const char* relativePath) {
  struct stat info;
  return lstat((folder + "/" + relativePath).c_str(), &info) == 0;
}

bool enterFolder(const NativePath& folder) { return chdir(folder.c_str()) == 0; }

std::string displayName(const NativePath& folder) { return folder; }

}  // namespace native
}  // namespace platform
