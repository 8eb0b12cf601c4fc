/*
 * Steps one linear congruential state shared by all three functions, so a draw through one shifts
 * what the others return next.
 */
#include "demo/random.h"

namespace {
uint32_t state = 1;
}

int32_t randomInt() {
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

double randUnit() {
  const int32_t residue = randomInt() % 10000;
  return static_cast<double>(residue) * static_cast<double>(0.0001f);
}

float randomFraction() {
  constexpr float kFromDraw = 3.0518509447574615e-05f;   // 1/32767
  return static_cast<float>(randomInt()) * kFromDraw;
}
