// The progress line: the replay of what the piece carries moves it until the first
// frame is out, then the frames do, each with its rate and the time left.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tools/capture/progress.h"

namespace {

using capture::Progress;

TEST(ProgressLine, ShowsTheReplayUntilTheFirstFrameThenTheFrames) {
  struct Case {
    int64_t done, due, replayed, replayDue;
    double seconds;
    const char* line;
  };
  const Case cases[] = {
      // A lone moment far into the piece: 1000 of 4000 steps in 0.5 s, 1.5 s left.
      {0, 1, 1000, 4000, 0.5, "0/1 frames  replay 1000/4000 steps  2000 steps/s  0:01 left"},
      // Nothing to replay: the frames alone, as a range shows them.
      {300, 600, 0, 0, 10.0, "300/600 frames  30.0 frames/s  0:10 left"},
      // Replayed, and frames going out: the frames decide.
      {120, 1200, 4000, 4000, 4.0, "120/1200 frames  30.0 frames/s  0:36 left"},
      // At the very start nothing has moved yet.
      {0, 600, 0, 4000, 0.0, "0/600 frames  replay 0/4000 steps  0 steps/s  0:00 left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Progress::lineText(c.done, c.due, c.replayed, c.replayDue, c.seconds), c.line);
  }
}

TEST(ProgressLine, TheSummaryNamesHowTheWorkWasShared) {
  EXPECT_EQ(Progress::summaryText(600, 10.0, 2.5, "2 chunks on 2 renderers, 300 frame steps replayed (state only)"),
            "zentrivo-capture: 600 frames (10.000 s of music) in 2.50 s: 240.0 frames/s, 4.00x real time; "
            "2 chunks on 2 renderers, 300 frame steps replayed (state only)");
}

// On a terminal: a shorter line covers the whole of a longer one before it, and a
// message after the line starts on a clean one.
TEST(ProgressLine, LeavesNoStaleTextBeforeAShorterLineOrAMessage) {
  const auto result = testing_support::runInChild([] {
    int controller = -1;
    int terminal = -1;
    if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) std::_Exit(90);
    const int out = dup(STDERR_FILENO);
    dup2(terminal, STDERR_FILENO);
    {
      Progress progress(600, 60.0, 4000);
      progress.update(0, 1000);   // the replay's line, the longer
      std::this_thread::sleep_for(std::chrono::milliseconds(300));   // lines go out 4 a second
      progress.update(300, 4000);
      capture::clearProgressLine();
      std::fputs("message\n", stderr);
      std::fflush(stderr);
    }
    // The terminal passes it on in pieces: read up to the message's end.
    std::string seen;
    char text[2000];
    while (seen.find("message") == std::string::npos) {
      pollfd ready{controller, POLLIN, 0};
      if (poll(&ready, 1, 10000) != 1) break;
      const ssize_t got = read(controller, text, sizeof text);
      if (got <= 0) break;
      seen.append(text, static_cast<size_t>(got));
    }
    if (write(out, seen.data(), seen.size()) != static_cast<ssize_t>(seen.size())) std::_Exit(91);
  });
  ASSERT_EQ(result.exitStatus, 0);
  // The terminal turns "\n" into "\r\n"; every line after a carriage return is as long
  // as the one before it.
  std::vector<std::string> drawn;   // what follows each carriage return
  for (size_t at = result.err.find('\r'); at != std::string::npos;) {
    const size_t end = result.err.find('\r', at + 1);
    drawn.push_back(result.err.substr(at + 1, end == std::string::npos ? end : end - at - 1));
    at = end;
  }
  ASSERT_GE(drawn.size(), 3u) << result.err;
  EXPECT_EQ(drawn[0].rfind("0/600 frames  replay 1000/4000 steps", 0), 0u) << drawn[0];
  EXPECT_EQ(drawn[1].rfind("300/600 frames", 0), 0u) << drawn[1];
  EXPECT_EQ(drawn[1].size(), drawn[0].size()) << "stale text after the shorter line";
  EXPECT_EQ(drawn[2], std::string(drawn[0].size(), ' ')) << "the line is not blanked";
  EXPECT_NE(result.err.find(std::string(drawn[0].size(), ' ') + "\rmessage"), std::string::npos);
}

}  // namespace
