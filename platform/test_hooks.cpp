// The choices tests make through the seams of test_hooks.h, which the shared front reads.
// Compiled only into the tests' build of the front (ZENTRIVO_TEST_HOOKS).
#include "platform/test_hooks.h"

#include "platform/backend.h"

namespace platform {
namespace {
testing::Step failingStep = testing::Step::None;
bool acceptAnyMode = false;
testing::BoxHandler givenBoxHandler = nullptr;
}  // namespace

namespace testing {
void failStep(Step step) { failingStep = step; }
void acceptModeSwitch(bool accept) { acceptAnyMode = accept; }
void handleBoxes(BoxHandler handler) { givenBoxHandler = handler; }
}  // namespace testing

namespace detail {
bool stepFails(testing::Step step) { return step != testing::Step::None && step == failingStep; }
bool anyModeAccepted() { return acceptAnyMode; }
testing::BoxHandler boxHandler() { return givenBoxHandler; }
}  // namespace detail

}  // namespace platform
