// The real program with one data file missing or damaged at a time: the message on
// standard error, the exit status, never a signal or a hang, and the desktop's mode
// given back although the demo had switched the screen to 800x600 before the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/demo_in_folder.h"

namespace {
namespace fs = std::filesystem;

const char* const kMusic = "RKV - Velmora (Ztv Democut).ogg";

enum class Damage { kMissing, kTruncated, kReplaced };

struct DataCase {
  std::string label;     // the test's name
  std::string file;      // under data/
  Damage damage;
  size_t keep = 0;       // kTruncated: bytes kept (0: half the file)
  std::string bytes;     // kReplaced: the new content
  int status;            // expected exit status
  std::string message;   // expected on standard error
};

// Names the case in test output.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.label; }

std::vector<DataCase> dataCases() {
  std::vector<DataCase> cases;
  for (const char* picture :
       {"tex.jpg", "blink.jpg", "particle.jpg", "heightmap_texture2.jpg", "lennokki-lightmap.jpg",
        "rinkula-colors.jpg", "murvo.jpg", "halvetri.jpg", "pomeru.jpg", "trelbik.jpg", "zub.jpg",
        "wek.jpg", "zentrivo.jpg", "credits.jpg", "overlay1.jpg"}) {
    const std::string name = picture;
    cases.push_back({"missing_" + name, name, Damage::kMissing, 0, "", 1,
                     "File data/" + name + " not found!\n"});
  }
  for (const char* mesh : {"lentokone.AML", "teknotunneli.AML", "rinkeli.AML"}) {
    const std::string name = mesh;
    cases.push_back({"missing_" + name, name, Damage::kMissing, 0, "", 1,
                     "File data/" + name + " not found!\n"});
    cases.push_back({"half_" + name, name, Damage::kTruncated, 0, "", 1,
                     "Error in data/" + name + ": the file ends early"});
  }
  cases.push_back({"empty_rinkeli.AML", "rinkeli.AML", Damage::kReplaced, 0, "", 1,
                   "Error in data/rinkeli.AML: the file ends early, in the mesh count"});
  cases.push_back({"negative_count_lentokone.AML", "lentokone.AML", Damage::kReplaced, 0,
                   std::string("\xff\xff\xff\xff", 4), 1, "Error in data/lentokone.AML"});
  cases.push_back({"missing_heightmap.raw", "heightmap.raw", Damage::kMissing, 0, "", 1,
                   "File data/heightmap.raw not found!\n"});
  cases.push_back({"short_heightmap.raw", "heightmap.raw", Damage::kTruncated, 8191, "", 1,
                   "File data/heightmap.raw is too short"});
  cases.push_back({"missing_music", kMusic, Damage::kMissing, 0, "", 1,
                   std::string("File data/") + kMusic + " not found!\n"});
  cases.push_back({"junk_music", kMusic, Damage::kReplaced, 0, "not vorbis at all", 1,
                   std::string("File data/") + kMusic + " is not an Ogg Vorbis stream!"});
  cases.push_back({"not_a_jpeg_tex.jpg", "tex.jpg", Damage::kReplaced, 0, "GIF89a", 1,
                   "Not a JPEG file"});
  cases.push_back({"headers_only_credits.jpg", "credits.jpg", Damage::kTruncated, 100, "", 1,
                   "JPEG datastream contains no image"});
  return cases;
}

// Applies the damage to data/<file> in folder.
bool damage(const std::string& folder, const DataCase& c) {
  const fs::path path = fs::path(folder) / "data" / c.file;
  std::error_code error;
  switch (c.damage) {
    case Damage::kMissing:
      return fs::remove(path, error);
    case Damage::kTruncated: {
      const uintmax_t size = fs::file_size(path, error);
      if (error) return false;
      fs::resize_file(path, c.keep == 0 ? size / 2 : c.keep, error);
      return !error;
    }
    case Damage::kReplaced: {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.bytes;
      return bool(out);
    }
  }
  return false;
}

// A screen with the demo's mode added and a private copy of data/, removed after the
// test however it ended.
class DataFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!e2e::haveDemo(why)) GTEST_SKIP() << why;
    ASSERT_TRUE(screen.start(why)) << why;
    folder_ = e2e::copyOfData();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  e2e::ModeScreen screen;
  std::string folder_;
};

class DataFiles : public DataFolder, public testing::WithParamInterface<DataCase> {};

TEST_P(DataFiles, EndWithItsMessageAndStatusAndTheDesktopModeBack) {
  const DataCase& c = GetParam();
  std::string why;
  ASSERT_TRUE(damage(folder_, c));

  e2e::Launched demo;
  ASSERT_TRUE(e2e::startAnswered(screen.x, demo, folder_, false, why)) << why;
  int status = 0;
  ASSERT_TRUE(e2e::waitForEnd(screen.x, demo, status)) << "still running after a minute\n" << demo.err();
  EXPECT_EQ(status, c.status) << "(negative: killed by that signal)\n" << demo.err();
  EXPECT_NE(demo.err().find(c.message), std::string::npos) << demo.err();
  EXPECT_TRUE(screen.atDesktopSize()) << "the 800x600 mode was left in force";
}

INSTANTIATE_TEST_SUITE_P(OneAtATime, DataFiles, testing::ValuesIn(dataCases()),
                         [](const testing::TestParamInfo<DataCase>& info) {
                           std::string name = info.param.label;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// A picture cut inside its scan data decodes with libjpeg's warning and a grey rest:
// the piece plays on, and Escape still ends it with 0 and the desktop's mode back.
TEST_F(DataFolder, APictureCutInItsScanWarnsAndPlaysOn) {
  std::string why;
  ASSERT_TRUE(damage(folder_, {"", "tex.jpg", Damage::kTruncated, 0, "", 0, ""}));

  e2e::Launched demo;
  ASSERT_TRUE(e2e::startAnswered(screen.x, demo, folder_, false, why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(screen.x, demo, window)) << demo.err();
  e2e::Picture frame;
  EXPECT_TRUE(e2e::waitForPieceOnScreen(screen.x, demo, "e2e-cut-picture", frame))
      << "no frame of the piece reached the screen\n" << demo.err();
  EXPECT_TRUE(demo.running()) << demo.err();
  EXPECT_TRUE(screen.waitForDesktopSize(false, 10.0)) << "the demo should run fullscreen at 800x600";
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(screen.x, demo, window.id, status)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
  EXPECT_NE(demo.err().find("Premature end of JPEG file"), std::string::npos) << demo.err();
  EXPECT_TRUE(screen.atDesktopSize());
}

}  // namespace
