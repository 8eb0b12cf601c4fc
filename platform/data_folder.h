// Where the programs find data/. The files are always read as "data/..." relative to
// the working folder; started from elsewhere (a desktop menu, a shortcut, a file
// manager, another folder) the working folder holds no data/ of the piece's, so the first
// folder that does becomes the working folder before anything is read:
//   the working folder -> the program's own folder -> the package's folder (Linux)
// A folder counts only when its data/ holds at least one of the piece's files: an
// unrelated data/ (a home folder's notes) is passed over, and a data/ of the piece with a
// file missing or damaged still counts, so that the message names that file. Where none
// counts, nothing changes and each missing file says so as ever. The lookup is kept, so
// that a message for a missing file can say where data/ was looked for.
#pragma once

#include <span>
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

// The piece's files, as the programs read them ("data/tex.jpg", ...).
using PieceFiles = std::span<const char* const>;

// The folder of the running program (Linux: of /proc/self/exe, links resolved; Windows:
// GetModuleFileNameW); empty when it cannot be told.
NativePath programFolder();

// Where an installed package keeps data/: /usr/share/games/zentrivo on Linux, none on
// Windows (the program is unpacked beside its data there).
std::vector<NativePath> packageFolders();

// The folders tried, in order: the working folder, the program's own, the package's.
std::vector<NativePath> dataFolderCandidates();

// Whether a folder holds one of the files (its data/ with a file of the piece in it).
bool holdsPieceData(const NativePath& folder, PieceFiles files);

// The first of the folders that holds the piece's data; empty when none does.
NativePath firstFolderWithData(const std::vector<NativePath>& folders, PieceFiles files);

// Makes the first of the folders (by default the candidates above) that holds the
// piece's data the working folder, and keeps the lookup. False when none does or it
// cannot be entered; the working folder is then left as it was.
bool enterDataFolder(PieceFiles files);
bool enterDataFolder(const std::vector<NativePath>& folders, PieceFiles files);

// The last lookup in one line, in the messages' spelling (no newline), e.g.
// "Looked for the piece's data/ in /home/u, /usr/games: used the one in /usr/games." or
// "... in /home/u, /usr/games, /usr/share/games/zentrivo: none holds it."; "" when
// there was none.
std::string dataLookupText();

}  // namespace platform
