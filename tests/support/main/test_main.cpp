// The main of every test program. Each process works in a fresh temporary folder of its
// own: files a test writes under fixed names ("fixture.AML") never meet those of another
// test running beside it (ctest runs the cases of one program side by side, and the
// shuffled runs of whole programs run beside those). The fresh process of
// runInFreshProcess stays in its parent's folder, where the parent left its files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/child_process.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  namespace fs = std::filesystem;
  std::string scratch;
  fs::path previous;
  if (!testing_support::inFreshProcess()) {
    std::string pattern = (fs::temp_directory_path() / "ztv-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("no temporary working folder");
      return 1;
    }
    scratch = pattern;
    previous = fs::current_path();
    fs::current_path(scratch);
  }
  const int result = RUN_ALL_TESTS();
  if (!scratch.empty()) {
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(scratch, ignored);
  }
  return result;
}
