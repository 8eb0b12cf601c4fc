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
  if (!mountSmallDisk("4m")) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  // A good earlier video of the same name, then the disk filled but for a little.
  ChildResult first = capture("--mono --fps 10 --from 120 --to 120.5 --video clip.mp4");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  const std::string earlier = fileBytes(path("clip.mp4"));
  ASSERT_FALSE(earlier.empty());
  fs::copy_file(path("clip.mp4"), path("disk/clip.mp4"));

  // A video whose music (700 kB) does not fit, one whose music fits and whose pictures
  // (in two chunks, two encoders) do not, a single picture, a folder of them, a sheet.
  // Each message names the output and the disk, never a renderer or a temporary file.
  struct Case {
    const char* args;
    const char* output;     // the file the message names
    uintmax_t roomLeft;     // bytes left free on the disk
  };
  const Case cases[] = {
      {"--mono --from 120 --to 124 --video disk/clip.mp4", "disk/clip.mp4", 0},
      {"--mono --from 120 --to 124 --video disk/clip.mp4", "disk/clip.mp4", 900 * 1024},
      {"--mono --at 150 --png disk/still.png", "disk/still.png", 0},
      {"--mono --fps 10 --from 150 --to 153 --png disk/frames", "disk/frames/frame-0000", 0},
      {"--mono --fps 10 --from 150 --to 153 --sheet disk/sheet.png", "disk/sheet.png", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto free = fs::space(path("disk")).available;
    ASSERT_GE(free, c.roomLeft);
    writeBytes(path("disk/filler"), std::string(free - c.roomLeft, 'x'));
    ChildResult r = capture(c.args);
    fs::remove(path("disk/filler"));
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write " + path(c.output)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("mounted on " + path("disk") + ", is full"), std::string::npos) << r.err;
    for (const char* hidden : {"renderer", ".partial", ".parts", "ffmpeg"}) {
      EXPECT_EQ(r.err.find(hidden), std::string::npos) << r.err;
    }
    EXPECT_EQ(namesIn(path("disk")), std::set<std::string>{"clip.mp4"});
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

// One file of a copy of data/ damaged at a time: the run ends before the work with one
// message naming the file, status 1, and an earlier output of the same name as it was.
TEST_F(CaptureFaults, ADamagedDataFolderEndsItBeforeTheWorkWithOneMessage) {
  const std::string root = copyOfData();
  const auto original = [&](const std::string& file) { return fileBytes(kBuild + "/data/" + file); };
  const std::string track = original(kMusic);
  struct Case {
    std::string file;        // under data/
    const char* damage;
    const char* args;
    std::string message;
  };
  const Case cases[] = {
      {"rinkeli.AML", "cut short", "--fps 10 --from 40 --to 100 --chunk 150 --jobs 4 --video v.mp4",
       "Error in data/rinkeli.AML: "},
      {"rinkeli.AML", "cut short", "--at 3 --at 4 --png m/n", "Error in data/rinkeli.AML: "},
      {kMusic, "not Ogg", "--fps 10 --from 40 --to 100 --video v.mp4",
       "File data/" + kMusic + " is not an Ogg Vorbis stream!"},
      {kMusic, "cut to a third", "--fps 10 --from 40 --to 100 --video v.mp4",
       "the music data/" + kMusic + " ends at "},
      {kMusic, "damaged inside", "--fps 10 --from 0 --to 100 --video v.mp4",
       "the music data/" + kMusic + " is damaged at "},
      {"zub.jpg", "random bytes", "--at 150 --png still.png",
       "File data/zub.jpg is damaged: Not a JPEG file: starts with "},
      {"credits.jpg", "cut inside its data", "--fps 10 --from 40 --to 100 --video v.mp4",
       "File data/credits.jpg is damaged: Premature end of JPEG file"},
      {"tex.jpg", "a folder in its place", "--at 30 --at 31 --png m/n",
       "File data/tex.jpg cannot be read: Is a directory!"},
      {"heightmap.raw", "a link to itself", "--at 150 --png still.png",
       "File data/heightmap.raw cannot be read: Too many levels of symbolic links!"},
  };
  // The earlier outputs of these names, which every failed run must leave as they were.
  writeBytes(path("v.mp4"), "an earlier video");
  writeBytes(path("still.png"), "an earlier picture");
  fs::create_directories(path("m/n"));
  writeBytes(path("m/n/frame-000000.png"), "an earlier frame");
  const std::set<std::string> before = namesIn(out_);
  for (const Case& c : cases) {
    const std::string damage = c.damage;
    const std::string file = root + "/data/" + c.file;
    fs::remove_all(file);
    if (damage == "cut short") writeBytes(file, original(c.file).substr(0, 1000));
    if (damage == "not Ogg") writeBytes(file, std::string(100000, '\x5a'));
    if (damage == "cut to a third") writeBytes(file, track.substr(0, track.size() / 3));
    if (damage == "damaged inside") {
      std::string bad = track;
      for (size_t i = bad.size() / 4; i < bad.size() / 4 + 400; ++i) bad[i] = '\x55';
      writeBytes(file, bad);
    }
    if (damage == "random bytes") {
      std::string noise(5000, '\0');
      for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
      writeBytes(file, noise);
    }
    if (damage == "cut inside its data") {
      const std::string bytes = original(c.file);
      writeBytes(file, bytes.substr(0, bytes.size() / 2));
    }
    if (damage == "a folder in its place") fs::create_directory(file);
    if (damage == "a link to itself") fs::create_symlink(c.file, file);

    const auto start = std::chrono::steady_clock::now();
    ChildResult r = capture(c.args, root);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SCOPED_TRACE(c.file + " " + damage + ": " + c.args);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    const size_t first = r.err.find(c.message);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(c.message, first + 1), std::string::npos) << "said more than once:\n" << r.err;
    EXPECT_EQ(r.err.find("renderer"), std::string::npos) << r.err;
    EXPECT_EQ(namesIn(out_), before);
    EXPECT_EQ(fileBytes(path("v.mp4")), "an earlier video");
    EXPECT_EQ(fileBytes(path("still.png")), "an earlier picture");
    EXPECT_EQ(namesIn(path("m/n")), std::set<std::string>{"frame-000000.png"});
    // Refused before the work: the whole range would take minutes.
    EXPECT_LT(seconds, 30.0);
    fs::remove_all(file);
    fs::copy_file(kBuild + "/data/" + c.file, file);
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

// A stand-in for ffmpeg on PATH that does its part of the work (the container's probe,
// the encoders, the muxer) as ffmpeg would, but for one: that one fails as ffmpeg does
// (its words on standard error, status 1), or marks that it has begun and waits to be
// ended, work that never finishes by itself.
std::string fakeFfmpegFolder(const std::string& folder, const std::string& part, bool hangs,
                             const std::string& mark) {
  std::string ffmpeg = runCommand("command -v ffmpeg").out;
  ffmpeg = ffmpeg.substr(0, ffmpeg.find('\n'));
  const std::string bin = folder + "/bin";
  fs::create_directories(bin);
  writeBytes(bin + "/ffmpeg",
             "#!/bin/sh\n"
             "case \" $* \" in *\" -c:v copy \"*) part=mux ;; *\" lavfi \"*) part=probe ;; *) part=encoder ;; esac\n"
             "if [ \"$part\" = " + part + " ]; then\n" +
                 (hangs ? "  : > '" + mark + "'\n  exec sleep 100000\n"
                        : "  echo 'Could not write header for output file #0: Invalid argument' >&2\n  exit 1\n") +
                 "fi\n"
                 "exec '" + ffmpeg + "' \"$@\"\n");
  fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
  return bin;
}

TEST_F(CaptureFaults, AFailedMuxNamesTheVideoAndKeepsTheEarlierOne) {
  const std::string bin = fakeFfmpegFolder(out_, "mux", false, "");
  writeBytes(path("v.mp4"), "an earlier video");
  ChildResult r = runCommand("PATH='" + bin + "':\"$PATH\" " + kProgram + " --root " + kBuild +
                                 " --mono --fps 10 --from 120 --to 121 --video v.mp4",
                             out_);
  EXPECT_EQ(r.exitStatus, 1) << r.err;
  EXPECT_EQ(r.err, "zentrivo-capture: cannot write " + path("v.mp4") +
                       ": ffmpeg: Could not write header for output file #0: Invalid argument\n");
  EXPECT_EQ(fileBytes(path("v.mp4")), "an earlier video");
  EXPECT_EQ(namesIn(out_), (std::set<std::string>{"bin", "v.mp4"}));
}

// An interrupt before the first frame (the container's probe under way) and while the
// pictures and the music are joined: "interrupted", where, and what was kept; ended by
// the signal, nothing left behind, the earlier video as it was.
TEST_F(CaptureFaults, AnInterruptInAnyPhaseSaysSoAndWhatWasKept) {
  struct Case {
    const char* part;
    int signal;
    const char* said;
  };
  const Case cases[] = {
      {"probe", SIGINT, "zentrivo-capture: interrupted before the first frame, while the video was prepared; "},
      {"mux", SIGTERM, "zentrivo-capture: interrupted while the video's pictures and music were joined; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const std::string mark = path("begun");
    const std::string bin = fakeFfmpegFolder(out_, c.part, true, mark);
    writeBytes(path("v.mp4"), "an earlier video");
    Launched run;
    ASSERT_TRUE(run.startProgram("/bin/sh",
                                 {"-c", "PATH='" + bin + "':\"$PATH\" exec " + kProgram + " --root " +
                                            kBuild + " --mono --fps 10 --from 120 --to 121 --video v.mp4"},
                                 out_));
    ASSERT_TRUE(run.waitFor([&] { return fs::exists(mark); }, kAtWorkSeconds))
        << notAtWork(run, std::string("the ") + c.part + " at work");
    const int status = signalAndWait(run, c.signal);
    ASSERT_EQ(status, -c.signal) << notEndedBy(run, c.signal, status);
    EXPECT_EQ(run.err(), c.said + path("v.mp4") + " is as it was before the run\n");
    EXPECT_EQ(fileBytes(path("v.mp4")), "an earlier video");
    fs::remove(mark);
    fs::remove_all(bin);
    EXPECT_EQ(namesIn(out_), std::set<std::string>{"v.mp4"});
    EXPECT_TRUE(noneLeftMentioning(out_)) << processesMentioning(out_) << " still running";
  }
}

// SIGKILL of a capture into a PNG folder, one renderer or several: nothing can clean up,
// yet no partial frame outlives it (a frame has no name until it is whole).
TEST_F(CaptureFaults, AKilledFolderRunLeavesOnlyWholeFrames) {
  for (const char* chunking : {"--chunk 100000", "--chunk 60 --jobs 3"}) {
    SCOPED_TRACE(chunking);
    fs::remove_all(path("frames"));
    Launched run;
    ASSERT_TRUE(startCapture(run, std::string(chunking) + " --png frames", out_));
    const auto framesWritten = [&] {
      std::error_code ec;
      int frames = 0;
      for (const auto& entry : fs::directory_iterator(path("frames"), ec)) {
        frames += entry.path().filename().string().rfind("frame-", 0) == 0;
      }
      return frames >= 8;
    };
    ASSERT_TRUE(run.waitFor(framesWritten, kAtWorkSeconds)) << notAtWork(run, "frames written");
    ASSERT_EQ(::kill(run.pid(), SIGKILL), 0);
    int status = 1000;
    ASSERT_TRUE(run.waitExit(kAtWorkSeconds, status));
    ASSERT_EQ(status, -SIGKILL) << notEndedBy(run, SIGKILL, status);
    ASSERT_TRUE(noneLeftMentioning(out_)) << processesMentioning(out_) << " still running";
    for (const std::string& name : namesIn(path("frames"))) {
      EXPECT_EQ(name.rfind("frame-", 0), 0u) << name;
      // Whole: a PNG ends with its IEND chunk.
      const std::string bytes = fileBytes(path("frames/" + name));
      EXPECT_EQ(bytes.substr(bytes.size() < 8 ? 0 : bytes.size() - 8, 4), "IEND") << name;
    }
  }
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
