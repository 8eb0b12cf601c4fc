// The real zentrivo-capture over the generated data: the same options give the same
// pictures, every frame is the frame of one unbroken run from the piece's start
// (single moments, ranges and chunks alike), ranges are half-open, numbered and
// counted exactly, videos hold every frame and exactly their music at a constant
// rate, and missing things end it with a message and a non-zero status.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/capture/capture_at_work.h"
#include "tests/capture/capture_program.h"
#include "tests/support/child_process.h"
#include "tests/support/launched.h"
#include "tests/support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildResult;
using testing_support::runCommand;

using capture_test::fileBytes;
using capture_test::kBuild;
using capture_test::kProgram;

// A fresh folder for one test's output.
class CaptureRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zentrivo-capture-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    out_ = pattern;
    ASSERT_TRUE(fs::exists(kBuild + "/data")) << "no generated data/ in " << kBuild;
  }
  void TearDown() override { fs::remove_all(out_); }

  // Runs the tool over the build's data with arguments; output paths are relative to out_.
  ChildResult capture(const std::string& args) {
    return runCommand(kProgram + " --root " + kBuild + " " + args, out_);
  }
  std::string path(const std::string& name) const { return out_ + "/" + name; }

  std::string out_;
};

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& path) {
  std::string bytes = fileBytes(path);
  if (bytes.size() < 24) return {0, 0};
  auto be = [&](size_t at) {
    return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

// How far two pictures of the same moment lie apart: the mean difference per byte and
// the bytes off by more than 40 levels.
struct PictureGap {
  double mean = 1e9;
  int64_t far = 1 << 30;
};

PictureGap gapBetween(const std::string& a, const std::string& b) {
  testing_support::RgbPicture first = testing_support::readPngRgb(a);
  testing_support::RgbPicture second = testing_support::readPngRgb(b);
  PictureGap gap;
  if (first.rgb.empty() || first.rgb.size() != second.rgb.size()) return gap;
  int64_t sum = 0;
  gap.far = 0;
  for (size_t i = 0; i < first.rgb.size(); ++i) {
    const int d = std::abs(first.rgb[i] - second.rgb[i]);
    sum += d;
    if (d > 40) ++gap.far;
  }
  gap.mean = static_cast<double>(sum) / static_cast<double>(first.rgb.size());
  return gap;
}

std::string framePng(const std::string& folder, int k) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", k);
  return folder + name;
}

std::string probe(const std::string& file, const std::string& what) {
  ChildResult r = runCommand("ffprobe -v error " + what + " -of csv=p=0 '" + file + "'");
  return r.out;
}

// A video read back with ffprobe: frames at one constant rate, every step between
// them the same, and picture and sound each exactly frames / rate long.
void expectConstantRate(const std::string& video, const std::string& rate, int frames, double seconds) {
  EXPECT_EQ(probe(video, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames"),
            std::to_string(frames) + "\n");
  EXPECT_EQ(probe(video, "-select_streams v:0 -show_entries stream=r_frame_rate"), rate + "\n");
  EXPECT_EQ(probe(video, "-select_streams v:0 -show_entries stream=avg_frame_rate"), rate + "\n");
  std::istringstream stamps(probe(video, "-select_streams v:0 -show_entries packet=pts"));
  std::vector<int64_t> pts;
  for (int64_t t = 0; stamps >> t;) pts.push_back(t);
  std::sort(pts.begin(), pts.end());
  std::set<int64_t> steps;
  for (size_t k = 1; k < pts.size(); ++k) steps.insert(pts[k] - pts[k - 1]);
  EXPECT_EQ(steps.size(), 1u) << "frame steps of " << video;
  for (const char* stream : {"v:0", "a:0"}) {
    const std::string duration =
        probe(video, std::string("-select_streams ") + stream + " -show_entries stream=duration");
    EXPECT_NEAR(std::stod(duration), seconds, 1.0 / 44100) << stream;
  }
}

TEST_F(CaptureRun, SameOptionsTwiceGiveIdenticalFrames) {
  // The flight's exhausts: particles born from the random source, carried frame to frame.
  for (const char* run : {"a", "b"}) {
    ChildResult r = capture(std::string("--fps 10 --from 72 --to 73.5 --png ") + run);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
  }
  for (int k = 0; k < 15; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", k);
    std::string first = fileBytes(path("a") + name);
    ASSERT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, fileBytes(path("b") + name)) << name;
  }
  EXPECT_EQ(pngSize(path("a/frame-000000.png")), std::make_pair(800, 600));
}

TEST_F(CaptureRun, DrawsTheSameFrameWhateverMesaGlVersionOverrideSays) {
  // People keep the variable set for old GL programs; a cap below what the read-back needs
  // (1.1, 2.0), a core profile (3.3) or a value Mesa cannot read must not change the picture.
  ChildResult plain = capture("--fps 5 --at 30 --png plain.png");
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  const std::string expected = fileBytes(path("plain.png"));
  ASSERT_FALSE(expected.empty());
  int k = 0;
  for (const char* value : {"1.1", "2.0", "3.3", "3.3COMPAT", "4.5COMPAT", "banana"}) {
    const std::string name = "capped-" + std::to_string(k++) + ".png";
    ChildResult r = runCommand("MESA_GL_VERSION_OVERRIDE=" + std::string(value) + " " + kProgram +
                                   " --root " + kBuild + " --fps 5 --at 30 --png " + name,
                               out_);
    ASSERT_EQ(r.exitStatus, 0) << value << ": " << r.err;
    EXPECT_EQ(fileBytes(path(name)), expected) << value;
  }
}

TEST_F(CaptureRun, AMomentAloneEqualsTheSameMomentOpeningARange) {
  // One moment per scene, mono and anaglyph; both runs start from a fresh process and
  // replay the same frames on the way (at 5 fps, to keep them few).
  const char* moments[] = {"5", "20", "40", "90", "120", "150", "178"};
  for (const char* mode : {"--mono", "--anaglyph"}) {
    for (const char* t : moments) {
      std::string tag = std::string(mode + 2) + "-" + t;
      const std::string common = std::string(mode) + " --fps 5 ";
      ChildResult single = capture(common + "--at " + t + " --png " + tag + ".png");
      ASSERT_EQ(single.exitStatus, 0) << single.err;
      ChildResult range = capture(common + "--from " + t + " --to " + t + ".3 --png " + tag);
      ASSERT_EQ(range.exitStatus, 0) << range.err;
      std::string alone = fileBytes(path(tag + ".png"));
      ASSERT_FALSE(alone.empty()) << tag;
      EXPECT_EQ(alone, fileBytes(path(tag + "/frame-000000.png"))) << tag;
    }
  }
}

TEST_F(CaptureRun, NumbersEveryFrameOfAFractionalRateFromZero) {
  // 60 steps of 1001/60000 s end exactly on 1.001 s, which the range leaves out:
  // 60 frames, 000000 to 000059.
  ChildResult r = capture("--mono --from 0 --to 1.001 --fps 60000/1001 --png frames");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(path("frames"))) {
    (void)entry;
    ++count;
  }
  EXPECT_EQ(count, 60);
  EXPECT_TRUE(fs::exists(path("frames/frame-000000.png")));
  EXPECT_TRUE(fs::exists(path("frames/frame-000059.png")));
  EXPECT_NE(r.err.find("60 frames"), std::string::npos) << r.err;

  // The intro keeps no state: frame 37 is the moment 37 x 1001/60000 s, whatever came
  // before, and --at frames come out in the order given.
  char at37[64];
  std::snprintf(at37, sizeof at37, "%.17g", 37 * 1001.0 / 60000.0);
  ChildResult moments = capture(std::string("--mono --at ") + at37 + " --at 0 --png moments");
  ASSERT_EQ(moments.exitStatus, 0) << moments.err;
  EXPECT_EQ(fileBytes(path("moments/frame-000000.png")), fileBytes(path("frames/frame-000037.png")));
  EXPECT_EQ(fileBytes(path("moments/frame-000001.png")), fileBytes(path("frames/frame-000000.png")));
  EXPECT_NE(fileBytes(path("frames/frame-000036.png")), fileBytes(path("frames/frame-000037.png")));
}

TEST_F(CaptureRun, TheTunnelAt45SecondsIsLit) {
  // Reached at 60 fps from the tunnel's first frame; without that its cells are dark.
  ChildResult r = capture("--mono --at 45 --png tunnel.png");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  testing_support::RgbPicture tunnel = testing_support::readPngRgb(path("tunnel.png"));
  ASSERT_FALSE(tunnel.rgb.empty());
  int64_t sum = 0;
  for (uint8_t level : tunnel.rgb) sum += level;
  EXPECT_GT(static_cast<double>(sum) / static_cast<double>(tunnel.rgb.size()), 30.0);
  fs::copy_file(path("tunnel.png"), "/tmp/zentrivo-test-pictures-capture-tunnel-45.png",
                fs::copy_options::overwrite_existing);
}

TEST_F(CaptureRun, EveryFrameIsTheFrameOfOneUnbrokenRunFromTheStart) {
  // One renderer from 27 s (the intro, which carries nothing) at 4 fps against, in the
  // tunnel (its rings lit since 27.4 s), the landscape (its travel and bank since
  // 58.2 s) and the exhausts (their random draws follow the tunnel's): the moment
  // alone, a range opening there, and a range in two chunks whose second opens there,
  // each from a fresh renderer. Without the replay of the frames before them the
  // tunnel is dark and the exhausts elsewhere (a mean difference of 16 to 56 levels);
  // with it only the renderer's rounding at a few far edges differs (at 60 fps: at most
  // 644 bytes of a frame, by at most 23 levels).
  constexpr int kFps = 4;
  ChildResult whole = capture("--mono --fps 4 --chunk 100000 --from 27 --to 91.5 --png whole");
  ASSERT_EQ(whole.exitStatus, 0) << whole.err;
  for (int t : {40, 65, 90}) {
    const std::string at = std::to_string(t);
    const std::string common = "--mono --fps 4 ";
    ChildResult moment = capture(common + "--at " + at + " --png at" + at + ".png");
    ASSERT_EQ(moment.exitStatus, 0) << moment.err;
    ChildResult range = capture(common + "--from " + at + " --to " + std::to_string(t + 1) +
                                " --png range" + at);
    ASSERT_EQ(range.exitStatus, 0) << range.err;
    ChildResult chunks = capture(common + "--chunk 6 --jobs 2 --from " + std::to_string(t - 1.5) +
                                 " --to " + std::to_string(t + 1.5) + " --png chunks" + at);
    ASSERT_EQ(chunks.exitStatus, 0) << chunks.err;
    EXPECT_NE(chunks.err.find("12 frames"), std::string::npos) << chunks.err;

    const int opening = (t - 27) * kFps;
    auto expectClose = [&](const std::string& frame, int unbroken) {
      PictureGap gap = gapBetween(framePng(path("whole"), unbroken), frame);
      EXPECT_LT(gap.mean, 0.1) << frame;
      EXPECT_LT(gap.far, 100) << frame;
    };
    expectClose(path("at" + at + ".png"), opening);
    for (int k = 0; k < kFps; ++k) expectClose(framePng(path("range" + at), k), opening + k);
    for (int k = 0; k < 12; ++k) expectClose(framePng(path("chunks" + at), k), opening - 6 + k);
  }
  // However many run at once, the chunks and so the pictures are the same.
  ChildResult oneAtATime = capture("--mono --fps 4 --chunk 6 --jobs 1 --from 38.5 --to 41.5 --png single");
  ASSERT_EQ(oneAtATime.exitStatus, 0) << oneAtATime.err;
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(fileBytes(framePng(path("single"), k)), fileBytes(framePng(path("chunks40"), k)))
        << "frame " << k;
  }
}

TEST_F(CaptureRun, AVideoInChunksHoldsEveryFrameAndItsWholeMusic) {
  // From 180 s to past the piece's end at 5 fps: frame 31 (186.2 s) is the first past
  // 186.1 s, where the piece asks to quit, so 32 frames in two chunks, one H.264 stream
  // each, joined in order.
  ChildResult r = capture("--mono --fps 5 --chunk 20 --from 180 --to 200 --video long.mp4");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.err.find("32 frames"), std::string::npos) << r.err;
  expectConstantRate(path("long.mp4"), "5/1", 32, 32.0 / 5.0);
  for (const auto& entry : fs::directory_iterator(out_)) {
    EXPECT_EQ(entry.path().filename(), "long.mp4") << "left behind: " << entry.path();
  }
}

TEST_F(CaptureRun, CtrlCStopsAVideoInChunksAndLeavesNothingBehind) {
  // Ctrl-C reaches the whole process group: the capture and its renderers, not the
  // encoders, which run in groups of their own and end with their input. It comes
  // while the whole piece is being encoded, in chunks side by side or in one.
  for (const char* chunking : {"--chunk 20 --jobs 2", "--chunk 100000"}) {
    SCOPED_TRACE(chunking);
    testing_support::Launched run;
    ASSERT_TRUE(capture_test::startCapture(run, std::string(chunking) + " --video v.mp4", out_));
    ASSERT_TRUE(run.waitFor([&] { return capture_test::picturePartsWithData(out_) > 0; },
                            capture_test::kAtWorkSeconds))
        << capture_test::notAtWork(run, "a picture stream being encoded");
    const int status = capture_test::signalAndWait(run, SIGINT);
    ASSERT_EQ(status, -SIGINT) << capture_test::notEndedBy(run, SIGINT, status);
    EXPECT_NE(run.err().find("zentrivo-capture: interrupted after"), std::string::npos) << run.err();
    EXPECT_EQ(run.err().find("ffmpeg"), std::string::npos) << run.err();
    EXPECT_TRUE(fs::is_empty(out_));
  }
}

TEST_F(CaptureRun, TheVideoHoldsEveryFrameAtAConstantRateAndExactlyItsMusic) {
  // Half-open ranges of 60 frames in the ring: a video of exactly their length.
  struct Case {
    const char* options;
    const char* rate;
    double seconds;
  };
  const Case cases[] = {{"--from 120 --to 121", "60/1", 1.0},
                        {"--fps 60000/1001 --from 120 --to 121.001", "60000/1001", 1.001},
                        {"--fps 30 --from 120 --to 122", "30/1", 2.0}};
  for (const Case& c : cases) {
    ChildResult r = capture(std::string("--mono ") + c.options + " --video clip.mp4");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    SCOPED_TRACE(c.options);
    expectConstantRate(path("clip.mp4"), c.rate, 60, c.seconds);
  }
  EXPECT_EQ(probe(path("clip.mp4"), "-select_streams v:0 -show_entries stream=codec_name,pix_fmt"),
            "h264,yuv420p\n");
  EXPECT_EQ(probe(path("clip.mp4"), "-select_streams a:0 -show_entries stream=codec_name,sample_rate"),
            "aac,44100\n");
  // The last clip's music is the track from 120 s on, in step: the decoded video's sound lines up
  // with the track itself at a lag of 0 samples (searched over +-300).
  ASSERT_EQ(runCommand("ffmpeg -v error -y -i clip.mp4 -f s16le -ac 1 -ar 44100 clip.raw", out_).exitStatus, 0);
  ASSERT_EQ(runCommand("ffmpeg -v error -y -ss 120 -t 2.1 -i '" + kBuild +
                           "/data/RKV - Velmora (Ztv Democut).ogg' -f s16le -ac 1 -ar 44100 track.raw",
                       out_).exitStatus, 0);
  std::string clip = fileBytes(path("clip.raw"));
  std::string track = fileBytes(path("track.raw"));
  auto sample = [](const std::string& raw, size_t i) {
    return static_cast<double>(static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) |
                                                    (static_cast<uint8_t>(raw[2 * i + 1]) << 8)));
  };
  ASSERT_GT(clip.size(), 2u * 80000);
  ASSERT_GT(track.size(), 2u * 80000);
  int bestLag = 1000;
  double best = 0.0;
  for (int lag = -300; lag <= 300; ++lag) {
    double sum = 0.0;
    for (size_t i = 2000; i < 70000; i += 5) sum += sample(clip, i) * sample(track, i + lag);
    if (bestLag == 1000 || sum > best) {
      best = sum;
      bestLag = lag;
    }
  }
  EXPECT_EQ(bestLag, 0);
  // No temporary files stay behind.
  EXPECT_FALSE(fs::exists(path("clip.mp4.part-000.h264")));
  EXPECT_FALSE(fs::exists(path("clip.mp4.music.wav")));
}

TEST_F(CaptureRun, AScaledVideoHasTheRowsAskedForAt4To3) {
  struct Case {
    const char* options;
    const char* size;
  };
  const Case cases[] = {{"--video-height 1080", "1440,1080\n"},
                        {"--video-height 2160 --scale-filter nearest", "2880,2160\n"}};
  for (const Case& c : cases) {
    ChildResult r = capture(std::string("--mono --fps 10 --from 120 --to 120.5 ") + c.options +
                            " --video big.mp4 --png frames");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(probe(path("big.mp4"), "-select_streams v:0 -show_entries stream=width,height"), c.size)
        << c.options;
    // The frames stay the demo's own.
    EXPECT_EQ(pngSize(framePng(path("frames"), 0)), std::make_pair(800, 600)) << c.options;
  }
}

TEST_F(CaptureRun, ASheetShowsEvenlySpacedLabelledFrames) {
  ChildResult r = capture("--from 40 --to 44 --fps 10 --sheet sheet.png");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // 40 frames: 30 cells in 6 columns of 160 x 120 pictures with their labels.
  EXPECT_EQ(pngSize(path("sheet.png")), std::make_pair(1016, 26 + 5 * (120 + 18 + 8) + 4));
  fs::copy_file(path("sheet.png"), "/tmp/zentrivo-test-pictures-capture-sheet.png",
                fs::copy_options::overwrite_existing);

  // In chunks the cells come from several renderers into one sheet: in the ring, which
  // carries nothing from frame to frame, the same sheet as from one renderer.
  ChildResult whole = capture("--from 120 --to 124 --fps 10 --sheet ring.png");
  ASSERT_EQ(whole.exitStatus, 0) << whole.err;
  ChildResult chunks = capture("--from 120 --to 124 --fps 10 --chunk 10 --sheet ring-chunks.png");
  ASSERT_EQ(chunks.exitStatus, 0) << chunks.err;
  EXPECT_EQ(fileBytes(path("ring.png")), fileBytes(path("ring-chunks.png")));
}

TEST_F(CaptureRun, WritesTheMeshTraceOnlyWhenAskedFor) {
  // --help and --version print their text alone; a capture's standard output is quiet.
  ChildResult help = runCommand(kProgram + " --help", out_);
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.out.rfind("Usage: zentrivo-capture", 0), 0u) << help.out;
  EXPECT_EQ(help.out.find("this="), std::string::npos);
  ChildResult version = runCommand(kProgram + " --version", out_);
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out.rfind("zentrivo-capture ", 0), 0u) << version.out;
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
  ChildResult quiet = capture("--mono --at 120 --png quiet.png");
  ASSERT_EQ(quiet.exitStatus, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  // With --trace, the demo's own: the three mesh sets' lines before anything else,
  // then the meshes read at start-up.
  ChildResult traced = capture("--trace --mono --at 120 --png traced.png");
  ASSERT_EQ(traced.exitStatus, 0) << traced.err;
  std::istringstream lines(traced.out);
  std::string line;
  for (int k = 0; k < 3 && std::getline(lines, line); ++k) {
    EXPECT_EQ(line.rfind("41: this=0x", 0), 0u) << line;
  }
  EXPECT_GT(std::count(traced.out.begin(), traced.out.end(), '\n'), 1000);
  EXPECT_EQ(fileBytes(path("quiet.png")), fileBytes(path("traced.png")));
}

// Started where there is no data/ and given no --root, it reads the data/ beside itself
// (the build folder) and writes where it was started: the same picture as with --root.
TEST_F(CaptureRun, WithoutARootItFindsTheDataBesideItselfAndWritesWhereItWasStarted) {
  ChildResult found = runCommand(kProgram + " --mono --at 30 --png found.png", out_);
  ASSERT_EQ(found.exitStatus, 0) << found.err;
  ChildResult rooted = capture("--mono --at 30 --png rooted.png");
  ASSERT_EQ(rooted.exitStatus, 0) << rooted.err;
  EXPECT_EQ(fileBytes(path("found.png")), fileBytes(path("rooted.png")));
  EXPECT_FALSE(fs::exists(kBuild + "/found.png"));
}

TEST_F(CaptureRun, EndsWithAMessageAndNonZeroStatusWhenSomethingIsMissing) {
  struct Case {
    std::string command;
    int status;
    const char* message;
  };
  fs::create_directories(path("empty/data"));
  const Case cases[] = {
      {kProgram + " --fps 0", 2, "'--fps' wants a rate"},
      {kProgram + " --root " + path("nowhere") + " --at 1 --png x.png", 1, "cannot enter --root"},
      {kProgram + " --root " + out_ + " --at 1 --png x.png", 1, "no data/ folder"},
      {kProgram + " --root " + path("empty") + " --at 1 --png x.png", 1, "not found"},
      {"PATH=/nonexistent " + kProgram + " --root " + kBuild + " --from 0 --to 1 --video v.mp4", 1,
       "ffmpeg program is needed"},
      {kProgram + " --root " + kBuild + " --at 1 --png " + path("no/such/folder/x.png"), 1,
       "does not exist"},
  };
  for (const Case& c : cases) {
    ChildResult r = runCommand(c.command, out_);
    EXPECT_EQ(r.exitStatus, c.status) << c.command << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.command << "\n" << r.err;
  }
  EXPECT_FALSE(fs::exists(path("v.mp4")));
}

}  // namespace
