// A message that ends the run, on Linux: its text on its stream exactly as formatted and
// the status; beside it a box titled "Error" where no one reads standard error (started
// from a desktop menu), none where it is a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "platform/end_run.h"
#include "platform/message_box.h"
#include "tests/support/box_recorder.h"
#include "tests/support/child_process.h"

namespace {
// Makes standard error a terminal of its own (a pseudo-terminal nobody reads).
void stderrToTerminal() {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(dup2(terminal, STDERR_FILENO), STDERR_FILENO);
}

TEST(EndRun, WritesTheMessageToItsStreamAndEndsWithTheStatus) {
  struct Case {
    bool toOutput;
    int status;
  };
  for (const Case c : {Case{false, 1}, Case{true, 1}, Case{false, 3}}) {
    const auto result = testing_support::runInChild([c] {
      testing_support::answerBoxes(platform::kAnswerOk);
      std::printf("before\n");
      platform::endRun(c.status, c.toOutput ? stdout : stderr, "File %s not found!\n", "data/x.jpg");
    });
    EXPECT_EQ(result.exitStatus, c.status);
    const std::string message = "File data/x.jpg not found!\n";
    EXPECT_EQ(result.out, c.toOutput ? "before\n" + message : "before\n");
    EXPECT_EQ(result.err, c.toOutput ? "" : message);
  }
}

// Standard error a file (as when started from a desktop menu) or a terminal: the box is
// shown in the first case only, with the message's text and the exclamation icon, and the
// text and status stay what they were.
TEST(EndRun, ShowsTheMessageInABoxTitledErrorWhereStandardErrorIsNoTerminal) {
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "standard error a terminal" : "standard error a file");
    const auto result = testing_support::runInChild([terminal] {
      if (terminal) stderrToTerminal();
      testing_support::answerBoxes(platform::kAnswerOk);
      std::atexit([] {
        for (const testing_support::ShownBox& box : testing_support::shownBoxes()) {
          std::printf("[%s|%s|%#x]", box.title.c_str(), box.text.c_str(), box.flags);
        }
      });
      platform::endRun(1, stderr, "File %s cannot be read: %s!\n", "data/x.jpg", "Is a directory");
    });
    EXPECT_EQ(result.exitStatus, 1);
    if (terminal) {
      EXPECT_EQ(result.out, "");
    } else {
      EXPECT_EQ(result.err, "File data/x.jpg cannot be read: Is a directory!\n");
      EXPECT_EQ(result.out, "[Error|File data/x.jpg cannot be read: Is a directory!|0x30]");
    }
  }
}
}  // namespace
