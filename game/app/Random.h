// The program-wide random generator: one SFMT19937 state, seeded once at
// start-up from the local time and drawn by anything that needs chance
// (through ui::IRandomSource for RandomRange).
#pragma once

#include <cstdint>

#include "game/app/RandomRange.h"
#include "platform/random/sfmt.h"

class CRandom final : public ui::IRandomSource {
 public:
  // Seeds the state with a 32-bit value.
  void Seed(uint32_t seed);
  // The next 32-bit value. Draws before the first Seed give zeros.
  uint32_t Next() override;

 private:
  SceSfmt19937Context _state = {};
};

// The one generator of the program.
CRandom& GetRandom();

// Seeds `generator` with the low 32 bits of the local time in seconds since
// 1970.
void SeedRandomFromClock(CRandom& generator);
