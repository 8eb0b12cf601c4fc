// The release tried on a clean Debian 12 (a minimal debootstrap root, see debian_root.h):
// the package installed with apt-get brings in what it declares and nothing else, and
// the tarball unpacked with the packages its readme names; both then run there, the
// capture headless (a frame, and a contact sheet with its labels) and the demo on a
// private X screen until its first frame and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/x_display.h"
#include "tests/e2e/x_session.h"
#include "tests/package/debian_root.h"
#include "tests/support/child_process.h"
#include "tests/support/png_writer.h"

namespace {

namespace fs = std::filesystem;
using package_testing::ScratchRoot;
using testing_support::ChildResult;
using testing_support::runCommand;

const std::string kBuild = ZENTRIVO_BUILD_DIR;

// Makes a fresh root, or skips the test where none can be made here.
#define MAKE_ROOT_OR_SKIP(root)                                      \
  do {                                                               \
    std::string why;                                                 \
    bool cannot = false;                                             \
    if (!(root).make(why, cannot)) {                                 \
      if (cannot) GTEST_SKIP() << "no Debian root here: " << why;   \
      FAIL() << why;                                                 \
    }                                                                \
  } while (false)

// The same frame from the build machine's own build, to compare with the one made inside.
std::string buildFrame(const std::string& folder) {
  const std::string path = folder + "/expected.png";
  const ChildResult r = runCommand(kBuild + "/zentrivo-capture --root " + kBuild +
                                   " --at 120 --png '" + path + "'");
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  return path;
}

// Runs both programs inside the root, in `folder` (inside), each as `run` + its name; the
// screen's first frame goes to the test picture folder as package-LABEL.png.
void expectBothProgramsRun(const ScratchRoot& root, const std::string& folder, const std::string& run,
                           const std::string& label) {
  const std::string outside = root.path() + folder;
  const std::string enter = "cd " + folder + " && ";

  // Headless: the frame is the build machine's frame, pixel for pixel.
  ChildResult frame = root.run(enter + run + "zentrivo-capture --at 120 --png frame.png");
  ASSERT_EQ(frame.exitStatus, 0) << frame.err;
  e2e::Picture inside, expected;
  ASSERT_TRUE(e2e::readPicture(outside + "/frame.png", inside)) << frame.err;
  ASSERT_TRUE(e2e::readPicture(buildFrame(root.path() + "/tmp"), expected));
  EXPECT_EQ(inside.width, 800);
  EXPECT_EQ(inside.rgb, expected.rgb) << "the frame at 120 s differs from the build machine's";
  // A contact sheet needs the label font as well.
  ChildResult sheet =
      root.run(enter + run + "zentrivo-capture --mono --fps 10 --from 120 --to 121 --sheet sheet.png");
  EXPECT_EQ(sheet.exitStatus, 0) << sheet.err;
  EXPECT_TRUE(fs::is_regular_file(outside + "/sheet.png")) << sheet.err;

  // On a screen: the question, the first frame, Escape.
  e2e::XSession x;
  std::string why;
  ASSERT_TRUE(x.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(demo.startProgram(package_testing::inRootProgram(),
                                root.commandLine(enter + "exec " + run + "zentrivo",
                                                 {{"DISPLAY", x.display()}}),
                                "/"));
  e2e::XWindow box, window;
  {
    std::string waited;
    ASSERT_TRUE(e2e::waitForProgramWindow(x, demo, e2e::kQuestionTitle, box, waited))
        << waited << "\n" << demo.err();
  }
  ASSERT_TRUE(e2e::pressKey(x, box.id, "Return"));
  ASSERT_TRUE(e2e::waitForDemoWindow(x, demo, window)) << demo.err();
  // A frame of the piece, lit and dark in parts (not the window's plain background).
  e2e::Picture screen;
  EXPECT_TRUE(e2e::waitForPieceOnScreen(x, demo, "package-" + label, screen))
      << "no frame of the piece reached the screen\n" << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(x, demo, window.id, status, 1.0)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
  EXPECT_EQ(demo.err().find("not found"), std::string::npos) << demo.err();
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CleanDebian, ThePackageBringsInOnlyItsDependenciesAndBothProgramsRun) {
  const std::string package = package_testing::debianPackage();
  if (package.empty()) GTEST_SKIP() << "no zentrivo_*_amd64.deb in " << package_testing::releaseFolder()
                                    << " (scripts/release)";
  ScratchRoot root;
  MAKE_ROOT_OR_SKIP(root);
  const std::string name = fs::path(package).filename();
  fs::copy_file(package, root.path() + "/root/" + name);
  const std::set<std::string> before = root.packages();

  ChildResult installed = root.install("./" + name);
  ASSERT_EQ(installed.exitStatus, 0) << installed.out << installed.err;
  // What came in is the package and what its Depends reach, as the root's own apt sees
  // them: no build tools, no -dev package, and not the recommended ffmpeg.
  std::set<std::string> reached;
  std::istringstream closure(
      root.run("apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts "
               "--no-breaks --no-replaces --no-enhances zentrivo | grep -v '^ '").out);
  for (std::string line; std::getline(closure, line);) reached.insert(line);
  std::vector<std::string> added;
  for (const std::string& p : root.packages()) {
    if (before.count(p) == 0) added.push_back(p);
  }
  EXPECT_FALSE(added.empty());
  for (const std::string& p : added) {
    EXPECT_TRUE(p == "zentrivo" || reached.count(p) == 1) << p << " came in but is no dependency";
    EXPECT_FALSE(p.size() > 4 && p.compare(p.size() - 4, 4, "-dev") == 0) << p;
  }
  EXPECT_EQ(std::count(added.begin(), added.end(), "ffmpeg"), 0);

  // Run from /root, which holds no data/: the programs find the package's.
  expectBothProgramsRun(root, "/root", "", "deb");
}

TEST(CleanDebian, TheTarballRunsWithThePackagesItsReadmeNames) {
  const std::string archive = package_testing::releaseFolder() + "/zentrivo-linux-x86_64.tar.gz";
  if (!fs::exists(archive)) GTEST_SKIP() << "no " << archive << " (scripts/release)";
  ScratchRoot root;
  MAKE_ROOT_OR_SKIP(root);
  ChildResult unpacked = runCommand("tar -C '" + root.path() + "/root' -xzf '" + archive + "'");
  ASSERT_EQ(unpacked.exitStatus, 0) << unpacked.err;
  const std::string folder = "/root/zentrivo-linux-x86_64";

  // Every package of the readme's install lines, and nothing else.
  const std::string readme = fileText(root.path() + folder + "/readme.txt");
  const std::regex line("^ +sudo apt-get install (.+)$", std::regex::multiline);
  std::string packages;
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), line); it != std::sregex_iterator();
       ++it) {
    packages += ' ';
    packages += (*it)[1].str();
  }
  ASSERT_FALSE(packages.empty()) << "the readme names no packages to install:\n" << readme;
  ChildResult installed = root.install(packages);
  ASSERT_EQ(installed.exitStatus, 0) << installed.out << installed.err;

  expectBothProgramsRun(root, folder, "./", "tarball");
}

}  // namespace
