// The process's one random sequence, from its fixed start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "services/random.h"
#include "tests/support/child_process.h"

// A fresh process starts the sequence at its first value, and so does a restart of it.
TEST(Random, FirstValuesOfAProcessAndOfARestart) {
  const std::string firstValues = "41 18467 6334 26500 19169\n";
  const auto fresh = testing_support::runInFreshProcess([] {
    for (int i = 0; i < 5; ++i) std::printf(i < 4 ? "%d " : "%d\n", services::randomInt());
  });
  EXPECT_EQ(fresh.out.substr(0, firstValues.size()), firstValues) << "the mesh sets' exit trace may follow";

  services::randomInt();
  services::restartRandomSequence();
  const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
  for (int32_t value : expected) EXPECT_EQ(services::randomInt(), value);
}

// randUnit is the residue mod 10000 times the single-precision 0.0001.
TEST(Random, UnitValuesStayBelowOne) {
  services::restartRandomSequence();
  EXPECT_EQ(services::randUnit(), 41 * static_cast<double>(0.0001f));
  const double step = static_cast<double>(0.0001f);
  double largest = 0.0;
  for (int i = 0; i < 200000; ++i) {
    const double u = services::randUnit();
    ASSERT_GE(u, 0.0);
    const double residue = u / step;
    ASSERT_EQ(residue, std::round(residue));
    largest = std::max(largest, u);
  }
  EXPECT_EQ(largest, 9999 * step);
  EXPECT_LT(largest, 1.0);
  EXPECT_LT(1000 * step, 0.1) << "a residue of 1000 lights a cell";
}
