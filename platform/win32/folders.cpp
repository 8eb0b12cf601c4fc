// The program's own folder and the file system's calls of the data lookup on Windows,
// all in wide characters.
#include "platform/data_folder.h"
#include "platform/win32/internal.h"

namespace platform {

NativePath programFolder() {
  NativePath name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      const size_t slash = name.find_last_of(L"\\/");
      return slash == NativePath::npos ? NativePath() : name.substr(0, slash);
    }
    name.resize(name.size() * 2);  // cut short: a longer path than the buffer
  }
}

// Nothing is installed on Windows: the program is unpacked beside its data.
std::vector<NativePath> packageFolders() { return {}; }

namespace native {

NativePath workingFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  NativePath here(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, here.data());
  if (length == 0 || length >= size) return {};
  here.resize(length);
  return here;
}

bool holdsDataFolder(const NativePath& folder) {
  const DWORD attributes = GetFileAttributesW((folder + L"\\data").c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool enterFolder(const NativePath& folder) { return SetCurrentDirectoryW(folder.c_str()) != 0; }

}  // namespace native
}  // namespace platform
