// Where the programs find data/. The files are always read as "data/..." relative to
// the working folder; started from elsewhere (a shortcut, a file manager, another
// folder) the working folder holds no data/, so the first folder that does becomes the
// working folder before anything is read:
//   the working folder -> the program's own folder -> the package's folder (Linux)
// Where none holds data/, nothing changes and each missing file says so as ever.
#pragma once

#include <string>
#include <vector>

namespace platform {

// A folder in the system's own spelling: UTF-8 bytes on Linux, UTF-16 on Windows, so
// any folder name the system can hold is found (an accented letter that the ANSI code
// page of another locale cannot spell). Plain strings keep the C++ library's path and
// locale machinery out of the Windows program, which it would double in size.
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// The folder of the running program (Linux: of /proc/self/exe, links resolved; Windows:
// GetModuleFileNameW); empty when it cannot be told.
NativePath programFolder();

// Where an installed package keeps data/: /usr/share/games/zentrivo on Linux, none on
// Windows (the program is unpacked beside its data there).
std::vector<NativePath> packageFolders();

// The folders tried, in order: the working folder, the program's own, the package's.
std::vector<NativePath> dataFolderCandidates();

// The first of the folders that holds a data/ folder (or a link to one); empty when
// none does.
NativePath firstFolderWithData(const std::vector<NativePath>& folders);

// Makes the first candidate that holds data/ the working folder. False when none does
// or it cannot be entered; the working folder is then left as it was.
bool enterDataFolder();

}  // namespace platform
