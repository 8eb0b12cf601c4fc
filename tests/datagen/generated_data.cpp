/*
 * Makes a test's data by running the generator through the shell, and hands back either a filled
 * folder, which the caller must remove, or an empty string after clearing up a failed run.
 */
#include "tests/datagen/generated_data.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace datagen_test {

// mkdtemp folder, then the generator with --no-music --quiet.
std::string generateIntoTempFolder() {
  char pattern[] = "/tmp/zentrivo-datagen-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array.
  if (!mkdtemp(pattern)) return "";
  std::string folder = pattern;
  std::string command = std::string("'") + ZENTRIVO_DATAGEN + "' '" + folder + "' --no-music --quiet";
  if (std::system(command.c_str()) != 0) {
    removeFolder(folder);
    return "";
  }
  return folder;
}

// Recursive removal.
void removeFolder(const std::string& folder) {
  // Given an error_code, remove_all reports a failure there instead of throwing.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Whole file into memory.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace datagen_test
