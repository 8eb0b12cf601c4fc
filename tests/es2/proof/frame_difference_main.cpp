// es2_frame_difference FPS GL11-FOLDER ES2-FOLDER: the proof of the ES 2 layer over a whole
// capture (scripts/compare-es2). Sets every frame-NNNNNN.png of the first folder (frame k at
// k / FPS s of music) beside the second's: per frame the PSNR and the share of pixels more
// than 8 levels off; prints, per scene, the frames, the median and the worst frame, then
// the whole capture's, and whether the goals hold: every frame at least 35 dB and at most 1%
// of its pixels more than 8 levels off, the median frame at least 45 dB (exit status 1 when
// not). ES2_FRAMES_CSV=FILE also writes every frame's figures there.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "demo/schedule.h"
#include "tests/support/picture_difference.h"
#include "tests/support/png_reader.h"

namespace {

using testing_support::PictureDifference;

constexpr double kLeastPsnr = 35.0;
constexpr double kLeastMedianPsnr = 45.0;
constexpr double kMostShareOff = 0.01;

const char* spanName(demo::SceneSpan span) {
  switch (span) {
    case demo::SceneSpan::IntroSlow: return "intro (slow)";
    case demo::SceneSpan::IntroFast: return "intro (fast)";
    case demo::SceneSpan::Tunnel: return "tunnel";
    case demo::SceneSpan::Landscape: return "landscape";
    case demo::SceneSpan::LandscapeTrails: return "exhausts";
    case demo::SceneSpan::Ring: return "ring";
    case demo::SceneSpan::Greetings: return "greetings";
    case demo::SceneSpan::Finale: return "finale";
  }
  return "?";
}

struct Frame {
  int index;
  double seconds;
  demo::SceneSpan span;
  PictureDifference difference;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One row: frames, median dB, the worst frame (lowest PSNR) and the largest share off.
void printRow(const char* name, const std::vector<const Frame*>& frames) {
  if (frames.empty()) return;
  std::vector<double> psnr;
  const Frame* worst = frames.front();
  double shareOff = 0.0;
  for (const Frame* f : frames) {
    psnr.push_back(f->difference.psnr);
    if (f->difference.psnr < worst->difference.psnr) worst = f;
    shareOff = std::max(shareOff, f->difference.shareOff);
  }
  std::printf("  %-20s %6zu %9.2f %9.2f %9.3f s (frame-%06d) %9.3f%%\n", name, frames.size(),
              median(psnr), worst->difference.psnr, worst->seconds, worst->index, 100.0 * shareOff);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: es2_frame_difference FPS GL11-FOLDER ES2-FOLDER\n");
    return 2;
  }
  const double fps = std::atof(argv[1]);
  const std::filesystem::path gl11 = argv[2], es2 = argv[3];
  std::vector<Frame> frames;
  for (const auto& entry : std::filesystem::directory_iterator(gl11)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("frame-", 0) != 0) continue;
    const int index = std::atoi(name.c_str() + 6);
    const double seconds = index / fps;
    frames.push_back({index, seconds, demo::scheduleAt(static_cast<float>(seconds)).span, {}});
  }
  std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.index < b.index; });
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned w = 0; w < threads; ++w) {
    workers.emplace_back([&] {
      for (size_t i = next++; i < frames.size(); i = next++) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frames[i].index);
        const auto a = testing_support::readPngRgb((gl11 / name).string());
        const auto b = testing_support::readPngRgb((es2 / name).string());
        frames[i].difference = testing_support::comparePictures(a.rgb, b.rgb, 3);
      }
    });
  }
  for (std::thread& t : workers) t.join();

  if (const char* csv = std::getenv("ES2_FRAMES_CSV")) {
    if (FILE* out = std::fopen(csv, "w")) {
      std::fprintf(out, "frame,seconds,scene,psnr,share_off,largest\n");
      for (const Frame& f : frames) {
        std::fprintf(out, "%d,%.3f,%s,%.3f,%.6f,%d\n", f.index, f.seconds, spanName(f.span),
                     f.difference.psnr, f.difference.shareOff, f.difference.largest);
      }
      std::fclose(out);
    }
  }

  bool met = !frames.empty();
  std::printf("  %-20s %6s %9s %9s %24s %10s\n", "scene", "frames", "median dB", "worst dB",
              "worst frame", "most off");
  std::vector<const Frame*> all;
  for (int s = 0; s <= static_cast<int>(demo::SceneSpan::Finale); ++s) {
    std::vector<const Frame*> scene;
    for (const Frame& f : frames) {
      if (static_cast<int>(f.span) == s) scene.push_back(&f);
    }
    printRow(spanName(static_cast<demo::SceneSpan>(s)), scene);
  }
  std::vector<double> psnr;
  for (const Frame& f : frames) {
    all.push_back(&f);
    psnr.push_back(f.difference.psnr);
    if (!f.difference.comparable) {
      std::printf("  frame-%06d: %s\n", f.index, testing_support::describe(f.difference).c_str());
      met = false;
    }
    if (f.difference.psnr < kLeastPsnr || f.difference.shareOff > kMostShareOff) met = false;
  }
  printRow("whole piece", all);
  if (median(psnr) < kLeastMedianPsnr) met = false;
  std::printf("  goals (every frame >= %.0f dB and <= %.0f%% > %d levels off, median >= %.0f dB): %s\n",
              kLeastPsnr, 100.0 * kMostShareOff, testing_support::kLevelsOff, kLeastMedianPsnr,
              met ? "met" : "NOT met");
  return met ? 0 : 1;
}
