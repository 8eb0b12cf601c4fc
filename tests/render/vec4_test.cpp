/*
 * Checks that a default Vec4 has x 0 and w 1.
 */
#include <gtest/gtest.h>

#include "render/vec4.h"

TEST(Vec4, DefaultIsOriginWithUnitW) {
  render::Vec4 v;
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.w, 1.0f);
}
