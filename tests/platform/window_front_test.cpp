// The window layer's front over the backend: the class registry and the counts of what is
// alive, the same on every system.
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/window.h"

using namespace platform;

namespace {
char instanceTag = 0;
char otherInstance = 0;

WindowCreation creationOf(const char* className) {
  WindowCreation creation;
  creation.className = className;
  creation.title = "front";
  creation.style = kStyleOverlapped;
  creation.width = 64;
  creation.height = 48;
  creation.instance = &instanceTag;
  return creation;
}

TEST(WindowClasses, EachNameIsRegisteredOnceAndGivenBackOnceByItsOwner) {
  ASSERT_TRUE(startVideo()) << lastError();
  const WindowClass front{"Front", defaultProcedure, &instanceTag};
  ASSERT_TRUE(registerClass(front)) << lastError();
  EXPECT_FALSE(registerClass(front));
  EXPECT_FALSE(registerClass({"Incomplete", nullptr, &instanceTag}));
  EXPECT_EQ(createWindow(creationOf("Unknown")), nullptr);

  EXPECT_FALSE(unregisterClass("Front", &otherInstance));
  EXPECT_TRUE(unregisterClass("Front", &instanceTag));
  EXPECT_FALSE(unregisterClass("Front", &instanceTag));
  EXPECT_EQ(createWindow(creationOf("Front")), nullptr);
  // Given back, the name is free again.
  EXPECT_TRUE(registerClass(front)) << lastError();
  EXPECT_TRUE(unregisterClass("Front", &instanceTag));
}

TEST(WindowCounts, EachDrawableTakenCountsUntilGivenBackAndWindowsUntilDestroyed) {
  ASSERT_TRUE(startVideo()) << lastError();
  ASSERT_TRUE(registerClass({"Counted", defaultProcedure, &instanceTag})) << lastError();
  // What other cases of this process left alive is theirs.
  const int windows = liveWindowCount();
  const int drawables = liveDrawableCount();
  Window* window = createWindow(creationOf("Counted"));
  ASSERT_NE(window, nullptr) << lastError();
  EXPECT_EQ(liveWindowCount(), windows + 1);

  // Taken twice (as GetDC may be), given back twice; once more changes nothing.
  Drawable* first = getDrawable(window);
  Drawable* second = getDrawable(window);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(liveDrawableCount(), drawables + 2);
  releaseDrawable(window, second);
  EXPECT_EQ(liveDrawableCount(), drawables + 1);
  releaseDrawable(window, first);
  EXPECT_EQ(liveDrawableCount(), drawables);
  releaseDrawable(window, first);
  EXPECT_EQ(liveDrawableCount(), drawables);

  destroyWindow(window);
  EXPECT_EQ(liveWindowCount(), windows);
  EXPECT_TRUE(unregisterClass("Counted", &instanceTag));
}
}  // namespace
