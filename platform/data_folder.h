// Where the programs find data/. The files are always read as "data/..." relative to
// the working folder; started from elsewhere (a shortcut, a file manager, another
// folder) the working folder holds no data/, so the first folder that does becomes the
// working folder before anything is read:
//   the working folder -> the program's own folder -> the package's folder (Linux)
// Where none holds data/, nothing changes and each missing file says so as ever.
#pragma once

#include <filesystem>
#include <vector>

namespace platform {

// The folder of the running program (Linux: of /proc/self/exe, links resolved; Windows:
// GetModuleFileNameW, so any path the system can hold); empty when it cannot be told.
std::filesystem::path programFolder();

// Where an installed package keeps data/: /usr/share/games/zentrivo on Linux, none on
// Windows (the program is unpacked beside its data there).
std::vector<std::filesystem::path> packageFolders();

// The folders tried, in order: the working folder, the program's own, the package's.
std::vector<std::filesystem::path> dataFolderCandidates();

// The first of the folders that holds a data/ folder; empty when none does.
std::filesystem::path firstFolderWithData(const std::vector<std::filesystem::path>& folders);

// Makes the first candidate that holds data/ the working folder. False when none does
// or it cannot be entered; the working folder is then left as it was.
bool enterDataFolder();

}  // namespace platform
