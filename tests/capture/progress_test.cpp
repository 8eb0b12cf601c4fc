// The progress line: the replay of what the piece carries moves it until the first
// frame is out, then the frames do, each with its rate and the time left.
#include <gtest/gtest.h>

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
      {0, 1, 1000, 4000, 0.5, "0/1 frames  replay 1000/4000 steps  2000 steps/s  0:01 left   "},
      // Nothing to replay: the frames alone, as a range shows them.
      {300, 600, 0, 0, 10.0, "300/600 frames  30.0 frames/s  0:10 left   "},
      // Replayed, and frames going out: the frames decide.
      {120, 1200, 4000, 4000, 4.0, "120/1200 frames  30.0 frames/s  0:36 left   "},
      // At the very start nothing has moved yet.
      {0, 600, 0, 4000, 0.0, "0/600 frames  replay 0/4000 steps  0 steps/s  0:00 left   "},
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

}  // namespace
