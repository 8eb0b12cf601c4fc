// What the tests of the real zentrivo-capture share: where the program and the
// generated data are, and reading a file whole.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace capture_test {

inline const std::string kProgram = ZENTRIVO_CAPTURE_PROGRAM;
inline const std::string kBuild = ZENTRIVO_BUILD_DIR;

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace capture_test
