// The Debian package of scripts/release as Debian's tools and its user see it: lintian finds
// no error, it holds both programs, all the generated data, a menu entry that validates and
// the icon in each size, and the capture's manual page names every option of its help.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/screen_picture.h"
#include "tests/package/debian_root.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildResult;
using testing_support::runCommand;

const std::string kBuild = ZENTRIVO_BUILD_DIR;
const std::string kPackaging = std::string(ZENTRIVO_SOURCE_DIR) + "/packaging/debian";

// A file that can't be opened gives an empty string, not a failure, so a comparison of two files
// only means something where another check shows that they exist.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The question goes through a shell, which knows the builtin "command -v" and the redirection;
// status 0 means the program is on the PATH.
bool have(const std::string& program) {
  return runCommand("command -v " + program + " >/dev/null").exitStatus == 0;
}

// Declares the variable in the caller's own scope, so it can't be wrapped in do/while. GTEST_SKIP
// returns from the function it stands in, so this belongs directly in a test body, not in a
// helper.
#define PACKAGE_OR_SKIP(package)                                                        \
  const std::string package = package_testing::debianPackage();                         \
  if (package.empty())                                                                  \
    GTEST_SKIP() << "no zentrivo_*_amd64.deb in " << package_testing::releaseFolder() \
                 << " (scripts/release)"

// The package unpacked into a folder of its own.
class PackageFiles : public ::testing::Test {
 protected:
  // Runs after a failed assertion or a skip too. The folder name is still empty when the test was
  // skipped before unpack() or no folder could be made, and then there is nothing to remove.
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  bool unpack(const std::string& package) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/zentrivo-deb-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    // Kept before dpkg-deb runs, so that TearDown also removes what a failed unpacking leaves
    // behind.
    folder_ = pattern;
    // -x only extracts the file tree: nothing is installed, no maintainer script runs and no root
    // rights are needed.
    const ChildResult r = runCommand("dpkg-deb -x '" + package + "' '" + folder_ + "'");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return r.exitStatus == 0;
  }
  std::string file(const std::string& path) const { return folder_ + "/" + path; }
  std::string folder_;
};

TEST(Package, LintianReportsNoError) {
  PACKAGE_OR_SKIP(package);
  if (!have("lintian")) GTEST_SKIP() << "no lintian (scripts/deps test installs it)";
  // Only errors turn the exit status; lintian's warnings pass. The search for "E: " below checks
  // the report itself as a second witness.
  const ChildResult r = runCommand("lintian --fail-on error '" + package + "'");
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("E: "), std::string::npos) << r.out;
}

TEST_F(PackageFiles, HoldsBothProgramsAllTheDataAMenuEntryAndTheIcon) {
  PACKAGE_OR_SKIP(package);
  ASSERT_TRUE(unpack(package));
  for (const char* program : {"usr/games/zentrivo", "usr/games/zentrivo-capture"}) {
    EXPECT_EQ(access(file(program).c_str(), X_OK), 0) << program;
  }
  // Exactly the build's data, byte for byte.
  const std::string data = file("usr/share/games/zentrivo/data");
  // The byte comparison walks the build's files only, so a surplus file in the package would
  // escape it; the two sets of names catch that, and also a missing file that happens to be empty
  // in the build.
  std::set<std::string> built, packed;
  for (const auto& entry : fs::directory_iterator(kBuild + "/data")) {
    built.insert(entry.path().filename());
    EXPECT_EQ(fileBytes(data + "/" + entry.path().filename().string()), fileBytes(entry.path()))
        << entry.path().filename();
  }
  for (const auto& entry : fs::directory_iterator(data)) packed.insert(entry.path().filename());
  EXPECT_EQ(packed, built);

  const std::string desktop = file("usr/share/applications/zentrivo.desktop");
  if (have("desktop-file-validate")) {
    const ChildResult valid = runCommand("desktop-file-validate '" + desktop + "'");
    EXPECT_EQ(valid.exitStatus, 0) << valid.out << valid.err;
    // The output must be empty as well, so a remark that leaves the status at 0 still fails the
    // test.
    EXPECT_EQ(valid.out, "");
  }
  const std::string entry = fileBytes(desktop);
  // The newlines on both sides demand the whole line: "TryExec=zentrivo" or "Exec=zentrivo --root
  // x" would not match.
  EXPECT_NE(entry.find("\nExec=zentrivo\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=zentrivo\n"), std::string::npos) << entry;

  // The icon in every size is the generator's picture, the one the Windows icon holds.
  for (int size : {16, 32, 48, 256}) {
    const std::string side = std::to_string(size);
    const std::string icon = file("usr/share/icons/hicolor/" + side + "x" + side + "/apps/zentrivo.png");
    e2e::Picture picture;
    // Decoding the icon first proves that it exists and is a picture, so the byte comparison below
    // can't pass on two unreadable files.
    ASSERT_TRUE(e2e::readPicture(icon, picture)) << icon;
    EXPECT_EQ(picture.width, size);
    EXPECT_EQ(picture.height, size);
    EXPECT_EQ(fileBytes(icon), fileBytes(kBuild + "/icons/zentrivo-" + side + ".png")) << side;
  }
  for (const char* page : {"zentrivo.6.gz", "zentrivo-capture.6.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(file(std::string("usr/share/man/man6/") + page))) << page;
  }
}

// The long options in a text (a manual page's "\-\-" read as "--").
std::set<std::string> longOptions(std::string text) {
  // Manual pages escape the hyphen, so "\-\-root" becomes "--root" before the search; plain help
  // text passes through unchanged.
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  std::set<std::string> options;
  // The character before the dashes may be neither a lower-case letter nor a hyphen, so "a--b" and
  // "---" give no option. The name must end in a letter, which leaves a trailing hyphen out:
  // "--png-" counts as "--png".
  const std::regex option("(^|[^-a-z])(--[a-z][a-z-]*[a-z])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    // Group 2 is the option without the character matched before it.
    options.insert((*it)[2]);
  }
  return options;
}

// Reads the manual from the source folder and the help from the build, so it needs no package. The
// check goes one way: the manual may name options that the help lacks.
TEST(Package, TheCaptureManualNamesEveryOptionOfItsHelp) {
  const ChildResult help = runCommand(kBuild + "/zentrivo-capture --help");
  ASSERT_EQ(help.exitStatus, 0) << help.err;
  const std::set<std::string> helped = longOptions(help.out + help.err);
  // Guards the loop below, which would pass without checking anything if the help were empty or
  // the pattern stopped matching.
  ASSERT_GT(helped.size(), 10u) << help.out << help.err;
  const std::set<std::string> documented = longOptions(fileBytes(kPackaging + "/zentrivo-capture.6"));
  for (const std::string& option : helped) EXPECT_EQ(documented.count(option), 1u) << option;
}

}  // namespace
