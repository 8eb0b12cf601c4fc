// zentrivo-datagen FOLDER [--no-music] [--quiet]: writes the demo's data files into FOLDER.
// zentrivo-datagen --icons FOLDER: writes the program's icon files into FOLDER.
// zentrivo-datagen --icon-source FILE: writes the Linux program's icon as a C++ source.
// zentrivo-datagen --credits: prints the credits the piece shows at its end.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datagen/credits.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/icon.h"

namespace {
constexpr const char* kUsage =
    "usage: zentrivo-datagen FOLDER [--no-music] [--quiet]\n"
    "       zentrivo-datagen --icons FOLDER\n"
    "       zentrivo-datagen --icon-source FILE\n"
    "       zentrivo-datagen --credits\n"
    "Writes every file the demo reads from data/ into FOLDER (made when missing); --no-music\n"
    "leaves out the music track, --quiet the list of files written. --icons writes the\n"
    "program's icon (zentrivo.ico, zentrivo-16.png ... zentrivo-256.png), --icon-source the\n"
    "C++ source of the Linux program's icon (48 pixels), --credits prints the credits the\n"
    "piece shows. A folder whose name starts with - follows --.\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int refuse(const char* what, const char* argument) {
  std::fprintf(stderr, "zentrivo-datagen: %s %s\n", what, argument);
  return usage();
}
}  // namespace

// Parses the arguments and runs the generator; status 0 on success, 1 on failure, 2 on bad
// usage (an unknown option included: it must never become the name of a folder).
int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return writeIcons(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--icon-source") == 0) return writeIconSource(argv[2]) ? 0 : 1;
  if (argc == 2 && std::strcmp(argv[1], "--credits") == 0) {
    std::fputs(creditsText().c_str(), stdout);
    return 0;
  }
  DatagenOptions options;
  std::string folder;
  int folders = 0;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
      folder = argument;
      ++folders;
    } else if (std::strcmp(argument, "--") == 0) {
      optionsEnded = true;
    } else if (std::strcmp(argument, "--no-music") == 0) {
      options.music = false;
    } else if (std::strcmp(argument, "--quiet") == 0) {
      options.verbose = false;
    } else if (std::strcmp(argument, "--icons") == 0 && argc == 2) {
      return refuse("--icons needs the folder to write the icons into:", "--icons FOLDER");
    } else if (std::strcmp(argument, "--icon-source") == 0 && argc == 2) {
      return refuse("--icon-source needs the file to write the icon's source into:",
                    "--icon-source FILE");
    } else if (std::strcmp(argument, "--icons") == 0 || std::strcmp(argument, "--icon-source") == 0 ||
               std::strcmp(argument, "--credits") == 0 ||
               std::strcmp(argument, "--help") == 0) {
      return refuse("this option stands alone:", argument);
    } else {
      return refuse("unknown option", argument);
    }
  }
  if (folders != 1) return usage();
  return generateData(folder, options) ? 0 : 1;
}
