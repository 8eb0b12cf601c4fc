// Deterministic pseudo-random values for the generator: an integer hash and
// smooth value noise that can tile. No global state, so every picture and mesh
// gets the same numbers however the generator's steps are ordered.
#pragma once

#include <cstdint>

// A well-mixed 32-bit hash of three integers and a seed.
uint32_t hash3(int32_t x, int32_t y, int32_t z, uint32_t seed);
// The same hash as a float in 0..1.
float hashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed);

// Smooth value noise in 0..1 over lattice cells; wraps every periodX / periodY
// lattice cells when those are above 0 (so pictures tile).
float valueNoise(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
// Sum of `octaves` noise layers, each twice the frequency and half the weight;
// periods double with the frequency so tiling holds. Result in 0..1.
float fractalNoise(float x, float y, uint32_t seed, int octaves, int periodX = 0, int periodY = 0);
