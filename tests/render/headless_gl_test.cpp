/*
 * Clears the headless context to red and checks that the pixels read back match, without GL
 * errors.
 */
#include <gtest/gtest.h>

#include "tests/support/gl_context.h"

TEST(HeadlessGL, ClearsAndReadsBack) {
  testing_support::HeadlessGL gl;
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  auto pixels = testing_support::readPixelsTopDown(0, 0, 4, 4);
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(testing_support::glErrorText(), "");
}
