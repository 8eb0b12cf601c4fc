// The lookup of the folder that holds data/, the same on both systems; the folders
// themselves and the file system's calls come from the backend.
#include "platform/data_folder.h"
#include "platform/backend.h"

namespace platform {

std::vector<NativePath> dataFolderCandidates() {
  std::vector<NativePath> folders;
  if (NativePath here = native::workingFolder(); !here.empty()) folders.push_back(here);
  if (NativePath own = programFolder(); !own.empty()) folders.push_back(own);
  for (const NativePath& package : packageFolders()) folders.push_back(package);
  return folders;
}

NativePath firstFolderWithData(const std::vector<NativePath>& folders) {
  for (const NativePath& folder : folders) {
    if (native::holdsDataFolder(folder)) return folder;
  }
  return {};
}

bool enterDataFolder() {
  const NativePath folder = firstFolderWithData(dataFolderCandidates());
  return !folder.empty() && native::enterFolder(folder);
}

}  // namespace platform
