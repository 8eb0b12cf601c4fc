// zentrivo-datagen FOLDER [--no-music] [--quiet]: writes the demo's data files into FOLDER.
// zentrivo-datagen --icons FOLDER: writes the program's icon files into FOLDER.
// zentrivo-datagen --credits: prints the credits the piece shows at its end.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datagen/credits.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/icon.h"

namespace {
int usage() {
  std::fprintf(stderr,
               "usage: zentrivo-datagen FOLDER [--no-music] [--quiet]\n"
               "       zentrivo-datagen --icons FOLDER\n"
               "       zentrivo-datagen --credits\n");
  return 2;
}
}  // namespace

// Parses the arguments and runs the generator; status 0 on success, 1 on failure, 2 on bad usage.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return writeIcons(argv[2]) ? 0 : 1;
  if (argc == 2 && std::strcmp(argv[1], "--credits") == 0) {
    std::fputs(creditsText().c_str(), stdout);
    return 0;
  }
  DatagenOptions options;
  std::string folder;
  int folders = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-music") == 0) {
      options.music = false;
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      options.verbose = false;
    } else if (std::strcmp(argv[i], "--icons") == 0 || std::strcmp(argv[i], "--credits") == 0) {
      return usage();  // each makes its files alone
    } else {
      folder = argv[i];
      ++folders;
    }
  }
  if (folders != 1) return usage();
  return generateData(folder, options) ? 0 : 1;
}
