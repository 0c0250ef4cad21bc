// The SIMD-oriented Fast Mersenne Twister, SFMT19937: a generator of 32-bit
// values with period 2^19937 - 1, as the console's SFMT library offers it.
// The context is opaque to callers: they only hold it, seed it and draw.
#pragma once

#include "platform/psptypes.h"

// The generator state: 624 words (156 blocks of 128 bits) and the index of
// the next word to hand out. Its fields belong to the library.
typedef struct SceSfmt19937Context {
  alignas(16) SceUInt32 state[624];
  int idx;
} SceSfmt19937Context;

// Seeds the generator with a 32-bit value and certifies the state's period.
// 0.
int sceSfmt19937InitGenRand(SceSfmt19937Context* sfmt, SceUInt32 seed);
// The next 32-bit value; the whole state is regenerated every 624 draws.
// The context must have been seeded.
SceUInt32 sceSfmt19937GenRand32(SceSfmt19937Context* sfmt);
