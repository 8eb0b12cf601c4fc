// The program's own folder and the package's data folder on Linux.
#include <system_error>

#include "platform/data_folder.h"

namespace platform {

std::filesystem::path programFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

// The Debian package installs the programs in /usr/games and data/ under here.
std::vector<std::filesystem::path> packageFolders() { return {"/usr/share/games/zentrivo"}; }

}  // namespace platform
