// The program's own folder on Windows, from its wide-character module name: a folder
// whose name the ANSI code page cannot spell (an accented letter on another locale's
// system) is still found.
#include <string>

#include "platform/data_folder.h"
#include "platform/win32/internal.h"

namespace platform {

std::filesystem::path programFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);  // cut short: a longer path than the buffer
  }
}

// Nothing is installed on Windows: the program is unpacked beside its data.
std::vector<std::filesystem::path> packageFolders() { return {}; }

}  // namespace platform
