// Fifty F1 restarts in a row through the real restart loop, headless: every pass
// rebuilds window, context, music and start-up, and the resident memory stays flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/messages.h"
#include "tests/reliability/loop_probe.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZENTRIVO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTRIVO_UNDER_ASAN 1
#endif
#endif
#ifndef ZENTRIVO_UNDER_ASAN
#define ZENTRIVO_UNDER_ASAN 0
#endif

namespace {
constexpr int kPasses = 50;
constexpr long kFramesPerPass = 4;

TEST(RestartSoak, FiftyF1RestartsKeepResidentMemoryFlatAndRaiseNoGLError) {
  const reliability::LoopRecord run = reliability::runLoop([](int pass, long frame) {
    if (frame != kFramesPerPass - 1) return;
    reliability::pressKey(pass < kPasses ? platform::kKeyF1 : platform::kKeyEscape);
  });
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.passes, kPasses);
  // The key is read one frame after the press, and the toggle one frame after that.
  EXPECT_EQ(run.frames, kPasses * (kFramesPerPass + 1));
  EXPECT_TRUE(run.glErrors.empty()) << run.glErrors.front();

  ASSERT_EQ(run.residentKb.size(), static_cast<size_t>(kPasses));
  std::string figures;
  for (long kb : run.residentKb) figures += std::to_string(kb / 1024) + " ";
  std::printf("resident MiB per pass: %s\n", figures.c_str());
  // AddressSanitizer keeps freed memory in quarantine: there resident memory is no
  // measure of a leak, and only the restarts and the GL state are checked.
  if (ZENTRIVO_UNDER_ASAN) return;
  // The first passes settle the allocators' pools; from then on a leak of a pass's
  // textures or meshes (the first pass takes about 16 MiB) would add up past this bound.
  const long settled = run.residentKb[kPasses - 41];
  const long highest = *std::max_element(run.residentKb.end() - 40, run.residentKb.end());
  EXPECT_LT(highest - settled, 8 * 1024) << figures;
}

}  // namespace
