// The real zentrivo-capture under faults, one test per kind: a full disk, a main
// process killed or hung up on, a damaged copy of data/, input that can be refused
// before any frame is drawn, an interrupt. Each run must leave its target as it was
// (a good earlier file of the same name survives), nothing else behind, and no
// renderer or encoder running.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/capture/capture_at_work.h"
#include "tests/capture/capture_program.h"
#include "tests/support/child_process.h"
#include "tests/support/launched.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildResult;
using testing_support::Launched;
using testing_support::runCommand;

using capture_test::fileBytes;
using capture_test::kAtWorkSeconds;
using capture_test::kBuild;
using capture_test::kProgram;
using capture_test::noneLeftMentioning;
using capture_test::notAtWork;
using capture_test::notEndedBy;
using capture_test::picturePartsWithData;
using capture_test::processesMentioning;
using capture_test::signalAndWait;
using capture_test::startCapture;
const std::string kMusic = "RKV - Velmora (Ztv Democut).ogg";

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, hidden ones included.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class CaptureFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zentrivo-capture-faults-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    out_ = pattern;
  }
  void TearDown() override {
    if (mounted_) umount2(path("disk").c_str(), MNT_DETACH);
    fs::remove_all(out_);
  }

  // The tool over a data folder (the build's by default) with arguments, in out_.
  ChildResult capture(const std::string& args, const std::string& root = kBuild) {
    return runCommand(kProgram + " --root '" + root + "' " + args, out_);
  }
  std::string path(const std::string& name) const { return out_ + "/" + name; }

  // A small disk of its own at out_/disk; false where this user may not mount one.
  bool mountSmallDisk(const std::string& size) {
    fs::create_directories(path("disk"));
    mounted_ = mount("tmpfs", path("disk").c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    return mounted_;
  }

  // A copy of the generated data/ under out_/copy, to damage.
  std::string copyOfData() {
    fs::create_directories(path("copy"));
    fs::copy(kBuild + "/data", path("copy/data"), fs::copy_options::recursive);
    return path("copy");
  }

  std::string out_;
  bool mounted_ = false;
};

TEST_F(CaptureFaults, AFullDiskSaysSoAndLeavesTheEarlierFileWhole) {
  if (!mountSmallDisk("1m")) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  // A good earlier video of the same name, then the disk filled but for a little.
  ChildResult first = capture("--mono --fps 10 --from 120 --to 120.5 --video clip.mp4");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  const std::string earlier = fileBytes(path("clip.mp4"));
  ASSERT_FALSE(earlier.empty());
  fs::copy_file(path("clip.mp4"), path("disk/clip.mp4"));
  const auto room = fs::space(path("disk")).available;
  writeBytes(path("disk/filler"), std::string(room - 96 * 1024, 'x'));

  // A video (its music alone needs 700 kB), a single picture, and a sheet.
  struct Case {
    const char* args;
    const char* target;
  };
  const Case cases[] = {{"--mono --from 120 --to 124 --video disk/clip.mp4", "clip.mp4"},
                        {"--mono --at 150 --png disk/still.png", "still.png"},
                        {"--mono --fps 10 --from 150 --to 153 --sheet disk/sheet.png", "sheet.png"}};
  for (const Case& c : cases) {
    writeBytes(path("disk/top-up"), std::string(fs::space(path("disk")).available, 'x'));
    ChildResult r = capture(c.args);
    fs::remove(path("disk/top-up"));
    EXPECT_EQ(r.exitStatus, 1) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(namesIn(path("disk")), (std::set<std::string>{"clip.mp4", "filler"})) << c.args;
  }
  EXPECT_EQ(fileBytes(path("disk/clip.mp4")), earlier);
}

TEST_F(CaptureFaults, ItsRenderersAndEncodersEndWithItHoweverItEnds) {
  // The whole piece in chunks: four renderers with their encoders at work when the
  // signal comes (the capture, four renderers and four encoders name the folder).
  const std::string args = "--chunk 40 --jobs 4 --video " + path("v.mp4");
  const auto atWork = [&] { return processesMentioning(out_) >= 9 && picturePartsWithData(out_) > 0; };
  const std::string evidence = "four renderers and their encoders at work";

  // A closed terminal: the capture ends as the hang-up ends a program, having cleaned up.
  Launched hup;
  ASSERT_TRUE(startCapture(hup, args, out_));
  ASSERT_TRUE(hup.waitFor(atWork, kAtWorkSeconds)) << notAtWork(hup, evidence);
  const int hupStatus = signalAndWait(hup, SIGHUP);
  ASSERT_EQ(hupStatus, -SIGHUP) << notEndedBy(hup, SIGHUP, hupStatus);
  EXPECT_NE(hup.err().find("zentrivo-capture: interrupted after"), std::string::npos) << hup.err();
  EXPECT_TRUE(noneLeftMentioning(out_)) << processesMentioning(out_) << " still running";
  EXPECT_TRUE(fs::is_empty(out_));

  // SIGKILL to the capture alone: nothing can clean up, but no renderer or encoder
  // draws on for nobody.
  Launched kill;
  ASSERT_TRUE(startCapture(kill, args, out_));
  ASSERT_TRUE(kill.waitFor(atWork, kAtWorkSeconds)) << notAtWork(kill, evidence);
  ASSERT_EQ(::kill(kill.pid(), SIGKILL), 0);
  int killStatus = 1000;
  ASSERT_TRUE(kill.waitExit(kAtWorkSeconds, killStatus));
  ASSERT_EQ(killStatus, -SIGKILL) << notEndedBy(kill, SIGKILL, killStatus);
  EXPECT_TRUE(noneLeftMentioning(out_)) << processesMentioning(out_) << " still running";
  EXPECT_FALSE(fs::exists(path("v.mp4")));
  // What it could not remove, the next capture into the same folder does.
  ChildResult next = capture("--mono --at 120 --png " + path("x.png"));
  ASSERT_EQ(next.exitStatus, 0) << next.err;
  EXPECT_EQ(namesIn(out_), std::set<std::string>{"x.png"});
}

TEST_F(CaptureFaults, ADamagedDataFolderEndsItBeforeTheWorkWithOneMessage) {
  const std::string root = copyOfData();
  const std::string music = root + "/data/" + kMusic;
  const std::string track = fileBytes(music);
  struct Case {
    const char* damage;
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"mesh cut short", "--fps 10 --from 40 --to 100 --chunk 150 --jobs 4 --video v.mp4",
       "Error in data/rinkeli.AML"},
      {"mesh cut short", "--at 3 --at 4 --png m/n", "Error in data/rinkeli.AML"},
      {"music not Ogg", "--fps 10 --from 40 --to 100 --video v.mp4", "is not an Ogg Vorbis stream"},
      {"music cut to a third", "--fps 10 --from 40 --to 100 --video v.mp4", "the file is cut short"},
      {"music damaged inside", "--fps 10 --from 0 --to 100 --video v.mp4", "is damaged at"},
  };
  for (const Case& c : cases) {
    const std::string damage = c.damage;
    fs::copy_file(kBuild + "/data/rinkeli.AML", root + "/data/rinkeli.AML",
                  fs::copy_options::overwrite_existing);
    writeBytes(music, track);
    if (damage == "mesh cut short") fs::resize_file(root + "/data/rinkeli.AML", 1000);
    if (damage == "music not Ogg") writeBytes(music, std::string(100000, '\x5a'));
    if (damage == "music cut to a third") writeBytes(music, track.substr(0, track.size() / 3));
    if (damage == "music damaged inside") {
      std::string bad = track;
      for (size_t i = bad.size() / 4; i < bad.size() / 4 + 400; ++i) bad[i] = '\x55';
      writeBytes(music, bad);
    }
    const auto start = std::chrono::steady_clock::now();
    ChildResult r = capture(c.args, root);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SCOPED_TRACE(damage + ": " + c.args);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    const size_t first = r.err.find(c.message);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(c.message, first + 1), std::string::npos) << "said more than once:\n" << r.err;
    EXPECT_EQ(namesIn(out_), std::set<std::string>{"copy"});
    // Refused before the work: the whole range would take minutes.
    EXPECT_LT(seconds, 30.0);
  }
}

TEST_F(CaptureFaults, RefusesWhatItCanKnowBeforeTheWork) {
  struct Case {
    std::string args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"--from 100", 2, "nothing to write: give --png, --video or --sheet"},
      {"--at 190 --png x.png", 2, "'--at 190' lies past the piece's end"},
      {"--from 187 --to 190 --png x", 2, "ends with its first frame after 186.1 s"},
      {"--from 120 --to 121 --video clip.webm", 1, "cannot write a video named"},
      {"--from 120 --to 121 --video clip", 1, "cannot write a video named"},
      {"--from 120 --to 121 --sheet no/such/s.png", 1, "does not exist"},
      {"--from 120 --to 121 --video no/such/v.mp4", 1, "does not exist"},
  };
  for (const Case& c : cases) {
    ChildResult r = capture(c.args);
    EXPECT_EQ(r.exitStatus, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_TRUE(fs::is_empty(out_)) << c.args;
  }
  // The last frame, in which the piece asks to quit, is still a moment of it.
  ChildResult last = capture("--mono --at 186.11 --png last.png");
  EXPECT_EQ(last.exitStatus, 0) << last.err;
  // A folder given for one frame is a folder.
  ChildResult one = capture("--mono --at 120 --png one/");
  ASSERT_EQ(one.exitStatus, 0) << one.err;
  EXPECT_TRUE(fs::exists(path("one/frame-000000.png")));
}

TEST_F(CaptureFaults, AnInterruptedFolderSaysWhichFramesItHolds) {
  // The whole piece into a folder, interrupted once its first frames are written.
  Launched run;
  ASSERT_TRUE(startCapture(run, "--chunk 60 --jobs 2 --png frames", out_));
  const auto framesWritten = [&] {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path("frames"), ec)) {
      if (entry.path().filename().string().rfind("frame-", 0) == 0) return true;
    }
    return false;
  };
  ASSERT_TRUE(run.waitFor(framesWritten, kAtWorkSeconds)) << notAtWork(run, "a frame written");
  const int status = signalAndWait(run, SIGINT);
  ASSERT_EQ(status, -SIGINT) << notEndedBy(run, SIGINT, status);
  const ChildResult r{0, 0, run.out(), run.err()};
  const size_t said = r.err.find("/frames holds frame-");
  ASSERT_NE(said, std::string::npos) << r.err;
  // Every frame it names is there, whole, and no other file.
  std::set<std::string> named;
  for (size_t at = r.err.find("frame-", said); at != std::string::npos; at = r.err.find("frame-", at + 1)) {
    named.insert(r.err.substr(at, 16));
  }
  const std::set<std::string> present = namesIn(path("frames"));
  EXPECT_FALSE(present.empty());
  for (const std::string& name : present) {
    EXPECT_EQ(name.rfind("frame-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
  }
  for (const std::string& name : named) EXPECT_TRUE(present.count(name)) << name;
}

}  // namespace
