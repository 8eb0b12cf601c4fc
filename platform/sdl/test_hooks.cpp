// The step that tests make fail.
#include "platform/sdl/internal.h"
#include "platform/test_hooks.h"

namespace platform {
namespace {
testing::Step failingStep = testing::Step::None;
}

namespace testing {
void failStep(Step step) { failingStep = step; }
}  // namespace testing

namespace detail {
bool stepFails(testing::Step step) { return step != testing::Step::None && step == failingStep; }
}  // namespace detail

}  // namespace platform
