/*
 * Wraps one SFMT19937 state, built at the first GetRandom call and shared by its callers.
 */
#include "game/app/Random.h"

#include "platform/rtc/rtc.h"

void CRandom::Seed(uint32_t seed) { sceSfmt19937InitGenRand(&_state, seed); }

uint32_t CRandom::Next() { return sceSfmt19937GenRand32(&_state); }

CRandom& GetRandom() {
  static CRandom random;
  return random;
}

void SeedRandomFromClock(CRandom& generator) {
  ScePspDateTime now = {};
  SceUInt64 seconds = 0;
  sceRtcGetCurrentClockLocalTime(&now);
  sceRtcGetTime64_t(&now, &seconds);
  // Starts within the same local second draw the same sequence.
  generator.Seed(static_cast<uint32_t>(seconds));
}
