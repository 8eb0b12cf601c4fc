// A message that ends the run, on Linux: its text on its stream exactly as formatted, the
// status, and no box beside it (standard error is where a Linux program's last words go).
#include <gtest/gtest.h>

#include "platform/end_run.h"
#include "tests/support/box_recorder.h"
#include "tests/support/child_process.h"

namespace {
TEST(EndRun, WritesTheMessageToItsStreamAndEndsWithTheStatusShowingNoBox) {
  struct Case {
    bool toOutput;
    int status;
  };
  for (const Case c : {Case{false, 1}, Case{true, 1}, Case{false, 3}}) {
    const auto result = testing_support::runInChild([c] {
      testing_support::answerBoxes(1);
      std::printf("before\n");
      platform::endRun(c.status, c.toOutput ? stdout : stderr, "File %s not found!\n", "data/x.jpg");
    });
    EXPECT_EQ(result.exitStatus, c.status);
    const std::string message = "File data/x.jpg not found!\n";
    EXPECT_EQ(result.out, c.toOutput ? "before\n" + message : "before\n");
    EXPECT_EQ(result.err, c.toOutput ? "" : message);
  }
  // In this process too: the box recorder saw nothing.
  testing_support::answerBoxes(1);
  platform::writeEndingMessage(stderr, "Zentrivo needs a display and found none (%s).\n", "test");
  EXPECT_TRUE(testing_support::shownBoxes().empty());
  testing_support::answerBoxes(0);
}
}  // namespace
