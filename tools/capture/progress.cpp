#include "tools/capture/progress.h"

#include <unistd.h>

#include <cstdio>

namespace capture {

Progress::Progress(int64_t due, double framesPerSecond)
    : due_(due), fps_(framesPerSecond), terminal_(isatty(2) == 1),
      begin_(std::chrono::steady_clock::now()) {}

double Progress::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
}

void Progress::update(int64_t done) {
  if (!terminal_) return;
  double now = elapsed();
  if (lastDraw_ >= 0.0 && now - lastDraw_ < 0.25) return;
  lastDraw_ = now;
  double rate = now > 0.0 ? done / now : 0.0;
  long long left = rate > 0.0 && due_ > done ? static_cast<long long>((due_ - done) / rate) : 0;
  std::fprintf(stderr, "\r%lld/%lld frames  %.1f frames/s  %lld:%02lld left   ",
               static_cast<long long>(done), static_cast<long long>(due_),
               rate, left / 60, left % 60);
  std::fflush(stderr);
}

std::string Progress::summaryText(int64_t frames, double musicSeconds, double wallSeconds) {
  char line[200];
  double rate = wallSeconds > 0.0 ? frames / wallSeconds : 0.0;
  double realTime = wallSeconds > 0.0 ? musicSeconds / wallSeconds : 0.0;
  std::snprintf(line, sizeof line,
                "zentrivo-capture: %lld %s (%.3f s of music) in %.2f s: %.1f frames/s, %.2fx real time",
                static_cast<long long>(frames), frames == 1 ? "frame" : "frames", musicSeconds,
                wallSeconds, rate, realTime);
  return line;
}

void Progress::summary(int64_t frames) {
  if (terminal_) std::fprintf(stderr, "\r%*s\r", 60, "");
  std::fprintf(stderr, "%s\n", summaryText(frames, frames / fps_, elapsed()).c_str());
}

}  // namespace capture
