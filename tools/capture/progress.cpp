/*
 * Keeps one status line on standard error up to date and ends it with a summary. Progress holds
 * the totals and the start time, and static functions build the text from plain numbers. The width
 * on screen is shared by the whole process instead, so a message can wipe the line without a
 * Progress object at hand.
 */
#include "tools/capture/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace capture {

namespace {
// The length of the line on the terminal now (0: none shown).
size_t shownLength = 0;
}  // namespace

void clearProgressLine() {
  // Stays 0 when standard error is no terminal, as update then returns before drawing, so
  // redirected output gets no carriage returns.
  if (shownLength == 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(shownLength), "");
  std::fflush(stderr);
  shownLength = 0;
}

Progress::Progress(int64_t due, double framesPerSecond, int64_t replayDue)
    : due_(due), fps_(framesPerSecond), replayDue_(replayDue), terminal_(isatty(2) == 1),
      begin_(std::chrono::steady_clock::now()) {}

double Progress::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
}

std::string Progress::lineText(int64_t done, int64_t due, int64_t replayed, int64_t replayDue,
                               double seconds) {
  char line[200];
  // Until the first frame is out the replay is the work that moves; then the frames.
  const bool replaying = done == 0 && replayDue > 0;
  // Averaged since construction, so time spent on replay still lowers the frame rate afterwards.
  const double rate = seconds > 0.0 ? (replaying ? replayed : done) / seconds : 0.0;
  const int64_t rest = replaying ? replayDue - replayed : due - done;
  // With 300 of 1200 steps replayed after 2 s, the rate is 150 and the remaining 900 give 0:06.
  long long left = rate > 0.0 && rest > 0 ? static_cast<long long>(rest / rate) : 0;
  int used = std::snprintf(line, sizeof line, "%lld/%lld frames  ", static_cast<long long>(done),
                           static_cast<long long>(due));
  if (replaying) {
    used += std::snprintf(line + used, sizeof line - used, "replay %lld/%lld steps  %.0f steps/s",
                          static_cast<long long>(replayed), static_cast<long long>(replayDue), rate);
  } else {
    used += std::snprintf(line + used, sizeof line - used, "%.1f frames/s", rate);
  }
  std::snprintf(line + used, sizeof line - used, "  %lld:%02lld left", left / 60, left % 60);
  return line;
}

void Progress::update(int64_t done, int64_t replayed) {
  if (!terminal_) return;
  double now = elapsed();
  // The initial -1 lets the first call draw at once.
  if (lastDraw_ >= 0.0 && now - lastDraw_ < 0.25) return;
  lastDraw_ = now;
  const std::string line = lineText(done, due_, replayed, replayDue_, now);
  // Padded over what a longer line before it left.
  std::fprintf(stderr, "\r%-*s", static_cast<int>(std::max(shownLength, line.size())), line.c_str());
  std::fflush(stderr);
  // Padding made the drawn line this wide, so a later clear must blank all of it.
  shownLength = std::max(shownLength, line.size());
}

std::string Progress::summaryText(int64_t frames, double musicSeconds, double wallSeconds,
                                  const std::string& plan) {
  char line[200];
  double rate = wallSeconds > 0.0 ? frames / wallSeconds : 0.0;
  // 90 frames at 30 frames per second are 3 s of music; done in 1.5 s, that is 2.00x.
  double realTime = wallSeconds > 0.0 ? musicSeconds / wallSeconds : 0.0;
  std::snprintf(line, sizeof line,
                "zentrivo-capture: %lld %s (%.3f s of music) in %.2f s: %.1f frames/s, %.2fx real time",
                static_cast<long long>(frames), frames == 1 ? "frame" : "frames", musicSeconds,
                wallSeconds, rate, realTime);
  return plan.empty() ? std::string(line) : std::string(line) + "; " + plan;
}

void Progress::summary(int64_t frames, const std::string& plan) {
  clearProgressLine();
  std::fprintf(stderr, "%s\n", summaryText(frames, frames / fps_, elapsed(), plan).c_str());
}

}  // namespace capture
