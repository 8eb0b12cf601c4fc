// The lookup of the folder that holds data/, the same on both systems; the folders
// themselves and the file system's calls come from the backend.
#include "platform/data_folder.h"
#include "platform/backend.h"

namespace platform {
namespace {
// The folders the last lookup tried, up to the one it used (empty: none).
std::vector<NativePath> looked;
NativePath used;
bool lookedUp = false;
}  // namespace

std::vector<NativePath> dataFolderCandidates() {
  std::vector<NativePath> folders;
  if (NativePath here = native::workingFolder(); !here.empty()) folders.push_back(here);
  if (NativePath own = programFolder(); !own.empty()) folders.push_back(own);
  for (const NativePath& package : packageFolders()) folders.push_back(package);
  return folders;
}

bool holdsPieceData(const NativePath& folder, PieceFiles files) {
  for (const char* file : files) {
    if (native::holdsFile(folder, file)) return true;
  }
  return false;
}

NativePath firstFolderWithData(const std::vector<NativePath>& folders, PieceFiles files) {
  for (const NativePath& folder : folders) {
    if (holdsPieceData(folder, files)) return folder;
  }
  return {};
}

bool enterDataFolder(PieceFiles files) { return enterDataFolder(dataFolderCandidates(), files); }

bool enterDataFolder(const std::vector<NativePath>& folders, PieceFiles files) {
  lookedUp = true;
  looked.clear();
  used.clear();
  for (const NativePath& folder : folders) {
    looked.push_back(folder);
    if (!holdsPieceData(folder, files)) continue;
    if (!native::enterFolder(folder)) return false;
    used = folder;
    return true;
  }
  return false;
}

std::string dataLookupText() {
  if (!lookedUp) return "";
  std::string text = "Looked for the piece's data/ in ";
  for (size_t k = 0; k < looked.size(); ++k) {
    text += (k > 0 ? ", " : "") + native::displayName(looked[k]);
  }
  if (looked.empty()) text += "no folder";
  if (used.empty()) return text + ": none holds it.";
  if (looked.size() == 1) return text + ": used the one there.";
  return text + ": used the one in " + native::displayName(used) + ".";
}

}  // namespace platform
