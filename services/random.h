// The one random sequence of the process: a 15-bit linear congruential generator
// (state 1 at process start, never reseeded). Every random choice draws from it in
// program order, so the first start-up of a process always looks the same.
#pragma once

#include <cstdint>

namespace services {

// Next value, 0..32767.
int32_t randomInt();

// randomInt() mod 10000 in steps of 0.0001 (single-precision step): 0 up to just under 1.
double randUnit();

// randomInt() times 1/32767 as a single-precision factor: 0 to 1, both included.
float randomFraction();

// Starts the sequence over from its state at process start. The demo never does (a
// restart of the piece draws on); tests that replay the sequence from its start do.
void restartRandomSequence();

}  // namespace services
