// The process's one random sequence and the forms the demo draws it in.
#include "services/random.h"

namespace services {

namespace {
constexpr uint32_t kFirstState = 1;
uint32_t state = kFirstState;
}  // namespace

// One step of the linear congruential rule; the state's bits 16..30.
int32_t randomInt() {
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

// The residue mod 10000 in single-precision steps of 0.0001, widened.
double randUnit() {
  const int32_t residue = randomInt() % 10000;
  return static_cast<double>(residue) * static_cast<double>(0.0001f);
}

// One draw scaled by the single-precision 1/32767.
float randomFraction() {
  constexpr float kFromDraw = 3.0518509447574615e-05f;   // 1/32767
  return static_cast<float>(randomInt()) * kFromDraw;
}

// Back to the state the process starts with.
void restartRandomSequence() { state = kFirstState; }

}  // namespace services
