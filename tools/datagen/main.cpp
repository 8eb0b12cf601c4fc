// zentrivo-datagen FOLDER [--no-music]: writes the demo's data files into FOLDER.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datagen/datagen.h"

// Parses the arguments and runs the generator; status 0 on success, 1 on failure, 2 on bad usage.
int main(int argc, char** argv) {
  DatagenOptions options;
  std::string folder;
  int folders = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-music") == 0) {
      options.music = false;
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      options.verbose = false;
    } else {
      folder = argv[i];
      ++folders;
    }
  }
  if (folders != 1) {
    std::fprintf(stderr, "usage: zentrivo-datagen FOLDER [--no-music] [--quiet]\n");
    return 2;
  }
  return generateData(folder, options) ? 0 : 1;
}
