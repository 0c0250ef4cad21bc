// Pseudo-random generators as reflected objects. igRandomNumber is the
// abstract generator interface; creating one through its meta object yields
// an igMersenneTwisterRandomNumber. Each generator keeps its whole state in
// reflected fields, so it travels through files and copies unchanged.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Utils {

class igRandomNumber : public Core::igObject {
  IG_DECLARE_META(igRandomNumber)

 public:
  // --- Virtual operations after igObject's ---------------------------------
  virtual void setSeed(uint32_t seed) = 0;
  // The next value of the sequence.
  virtual uint32_t getRandom() = 0;
};

// MT19937 on 32-bit words, seeded as the 1998 reference generator seeds it
// (two steps of 69069 x + 1 per state word). A new generator starts from the
// seed 5150.
class igMersenneTwisterRandomNumber : public igRandomNumber {
  IG_DECLARE_META(igMersenneTwisterRandomNumber)

 public:
  static constexpr int kStateWords = 624;
  static constexpr uint32_t kDefaultSeed = 5150;

  // Seeds with kDefaultSeed after the inherited reset, whatever `fresh` says.
  void userReset(bool fresh) override;
  void setSeed(uint32_t seed) override;
  uint32_t getRandom() override;

  // Reflected fields, in registration order.
  // Index of the next state word to temper; kStateWords: regenerate first.
  int32_t _mti;
  uint32_t _mt[kStateWords];
};

// A linear congruential generator of floats in [0, 1]: the state is the
// 32-bit `_seed` (default 1). Not an igRandomNumber, but its two operations
// sit in the same places.
class igNormalizedRandomNumber : public Core::igObject {
  IG_DECLARE_META(igNormalizedRandomNumber)

 public:
  // --- Virtual operations after igObject's ---------------------------------
  virtual void setSeed(uint32_t seed);
  // The new state x 2^-32, rounded to a float: from 0xFFFFFF80 on exactly 1.
  virtual float getRandom();

  // Reflected field.
  uint32_t _seed;
};

}  // namespace Gap::Utils
