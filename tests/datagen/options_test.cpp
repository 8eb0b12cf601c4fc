// zentrivo-datagen's command line: --help prints the usage, and an option it does not know
// is refused with status 2 and makes nothing (it used to become the name of a data folder).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* arguments;
  int status;
  const char* message;  // in standard error, or standard output for status 0
};

TEST(DatagenOptions, HelpPrintsTheUsageAndUnknownOptionsAreRefusedMakingNothing) {
  const Case cases[] = {
      {"--help", 0, "usage: zentrivo-datagen FOLDER"},
      {"-h", 0, "usage: zentrivo-datagen FOLDER"},
      {"--bogus", 2, "unknown option --bogus"},
      {"out --no-musik", 2, "unknown option --no-musik"},
      {"-q out", 2, "unknown option -q"},
      {"out --help", 2, "stands alone: --help"},
      {"out --icons", 2, "stands alone: --icons"},
      {"--icons", 2, "--icons needs the folder to write the icons into: --icons FOLDER"},
      {"", 2, "usage:"},
      {"one two", 2, "usage:"},
  };
  for (const Case& c : cases) {
    char pattern[] = "/tmp/zentrivo-datagen-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const auto run = testing_support::runCommand(std::string("'") + ZENTRIVO_DATAGEN + "' " + c.arguments,
                                                 pattern);
    EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.message), std::string::npos)
        << c.arguments << "\n" << run.out << run.err;
    EXPECT_TRUE(fs::is_empty(pattern)) << c.arguments << " made something";
    fs::remove_all(pattern);
  }
}

}  // namespace
