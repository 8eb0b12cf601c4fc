// The lookup of the folder that holds data/, the same on both systems; only the
// program's own folder and the package's folder come from the backend.
#include "platform/data_folder.h"

#include <system_error>

namespace platform {

std::vector<std::filesystem::path> dataFolderCandidates() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  if (std::filesystem::path here = std::filesystem::current_path(error); !error) {
    folders.push_back(here);
  }
  if (std::filesystem::path own = programFolder(); !own.empty()) folders.push_back(own);
  for (const std::filesystem::path& package : packageFolders()) folders.push_back(package);
  return folders;
}

std::filesystem::path firstFolderWithData(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    if (std::filesystem::is_directory(folder / "data", error)) return folder;
  }
  return {};
}

bool enterDataFolder() {
  const std::filesystem::path folder = firstFolderWithData(dataFolderCandidates());
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::current_path(folder, error);
  return !error;
}

}  // namespace platform
