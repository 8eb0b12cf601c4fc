// The whole piece through the real loop, headless, on a clock stepped a fixed time per
// frame: every scene and every transition drawn, GL's error state read after every
// frame finding none, and the run ending by itself after 186.1 s with 0.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/message_box.h"
#include "services/music_clock.h"
#include "tests/reliability/loop_probe.h"
#include "tests/support/box_recorder.h"

namespace {
constexpr double kStep = 0.2;  // seconds of music per frame

struct PieceCase {
  const char* label;
  int answer;  // to the anaglyph question
};

// Names the case in test output.
void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.label; }

class WholePiece : public testing::TestWithParam<PieceCase> {};

TEST_P(WholePiece, EveryFrameLeavesNoGLErrorAndThePieceEndsBy186) {
  testing_support::answerBoxes(GetParam().answer);
  const reliability::LoopRecord run = reliability::runLoop(
      [](int, long frame) { services::setManualMusicTime(static_cast<double>(frame) * kStep); });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.passes, 1);
  // 186.1 s at kStep a frame: the frame at or after 186.1 asks for the end.
  EXPECT_EQ(run.frames, 932);
  std::string errors;
  for (size_t i = 0; i < run.glErrors.size() && i < 10; ++i) errors += run.glErrors[i] + "\n";
  EXPECT_TRUE(run.glErrors.empty()) << run.glErrors.size() << " errors, the first:\n" << errors;
}

INSTANTIATE_TEST_SUITE_P(BothModes, WholePiece,
                         testing::Values(PieceCase{"anaglyph", platform::kAnswerYes},
                                         PieceCase{"mono", platform::kAnswerNo}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
