// What the capture tells the user on standard error: a progress line while it works
// (only when standard error is a terminal), the replay of what the piece carries
// included, and one summary line at the end. Each drawing covers the whole of the line
// before it, and a message cleans the line away first, so that nothing stale stays
// beside a message.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace capture {

// Blanks the progress line (if one is shown) so that a message starts on a clean line.
void clearProgressLine();

class Progress {
 public:
  // due: frames the capture writes; replayDue: frame steps its renderers replay for
  // the state they carry before their first frames.
  Progress(int64_t due, double framesPerSecond, int64_t replayDue = 0);

  // Frames done and steps replayed so far; redraws the line at most four times a second.
  void update(int64_t done, int64_t replayed = 0);

  // The line for a moment of the work (without the carriage return).
  static std::string lineText(int64_t done, int64_t due, int64_t replayed, int64_t replayDue,
                              double seconds);
  // Clears the line and prints the summary; plan, when given, says how the work was shared.
  void summary(int64_t frames, const std::string& plan = "");

  // The summary line for frames captured in wallSeconds (without a newline).
  static std::string summaryText(int64_t frames, double musicSeconds, double wallSeconds,
                                 const std::string& plan = "");

 private:
  double elapsed() const;

  int64_t due_;
  double fps_;
  int64_t replayDue_;
  bool terminal_;
  std::chrono::steady_clock::time_point begin_;
  double lastDraw_ = -1.0;
};

}  // namespace capture
