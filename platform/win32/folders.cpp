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

// The relative path's letters are ASCII ("data/tex.jpg"); Windows takes either slash.
bool holdsFile(const NativePath& folder, const char* relativePath) {
  NativePath path = folder + L"\\";
  for (const char* c = relativePath; *c != '\0'; ++c) path.push_back(static_cast<wchar_t>(*c));
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool enterFolder(const NativePath& folder) { return SetCurrentDirectoryW(folder.c_str()) != 0; }

// In the ANSI code page, as MessageBoxA and the console show the messages.
std::string displayName(const NativePath& folder) {
  const int size = WideCharToMultiByte(CP_ACP, 0, folder.c_str(), static_cast<int>(folder.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string name(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_ACP, 0, folder.c_str(), static_cast<int>(folder.size()), name.data(),
                        size, nullptr, nullptr);
  }
  return name;
}

}  // namespace native
}  // namespace platform
