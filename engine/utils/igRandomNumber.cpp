/*
 * Produces pseudo-random numbers in two independent ways. The Mersenne Twister spreads a seed over
 * a block of state words, hands out one scrambled word a call and rebuilds the block once `_mti`
 * reaches its end. The normalized generator steps a single word and scales it.
 */
#include "engine/utils/igRandomNumber.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

namespace {
void setupRandomNumberClass() { igRandomNumber::_Meta->_abstractProxy = &igProxyTo<igMersenneTwisterRandomNumber>; }
}  // namespace

IG_DEFINE_META(igRandomNumber, igObject, .abstract = true, .fieldSetup = &setupRandomNumberClass)

// --- Mersenne Twister ------------------------------------------------------------------

IG_FIELDS(igMersenneTwisterRandomNumber) = {
    IG_FIELD(igIntMetaField, _mti),
    IG_FIELD(igUnsignedIntArrayMetaField, _mt),
};
IG_DEFINE_META(igMersenneTwisterRandomNumber, igRandomNumber, .fields = &igMersenneTwisterRandomNumber::_fields)

void igMersenneTwisterRandomNumber::userReset(bool fresh) {
  igRandomNumber::userReset(fresh);
  setSeed(kDefaultSeed);
}

void igMersenneTwisterRandomNumber::setSeed(uint32_t seed) {
  for (int i = 0; i < kStateWords; ++i) {
    // Two successive upper halves of 16 bits make one word: seed 5150 has upper half 0 and 5150 x
    // 69069 + 1 has 5427, so `_mt[0]` is 5427.
    _mt[i] = (seed & 0xFFFF0000u) | (((seed * 69069u + 1u) & 0xFFFF0000u) >> 16);
    seed = seed * 475559465u + 69070u;  // two steps of 69069 x + 1
  }
  _mti = kStateWords;
}

namespace {

constexpr int kShift = 397;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

inline uint32_t twist(uint32_t word, uint32_t next, uint32_t far) {
  const uint32_t y = (word & kUpperMask) | (next & kLowerMask);
  // 0 - (y & 1) is all ones for an odd `y` and 0 for an even one, so only odd values mix in the
  // constant.
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908B0DFu);
}

}  // namespace

uint32_t igMersenneTwisterRandomNumber::getRandom() {
  if (_mti >= kStateWords) {
    int k = 0;
    for (; k < kStateWords - kShift; ++k) _mt[k] = twist(_mt[k], _mt[k + 1], _mt[k + kShift]);
    // From k = 227 on the far word wraps to k - 227, already rewritten in this pass, so the loops
    // must run upwards.
    for (; k < kStateWords - 1; ++k) _mt[k] = twist(_mt[k], _mt[k + 1], _mt[k + kShift - kStateWords]);
    _mt[kStateWords - 1] = twist(_mt[kStateWords - 1], _mt[0], _mt[kShift - 1]);
    _mti = 0;
  }
  uint32_t y = _mt[_mti++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// --- Normalised generator --------------------------------------------------------------

IG_FIELDS(igNormalizedRandomNumber) = {
    IG_FIELD(igUnsignedIntMetaField, _seed).value(1u),
};
IG_DEFINE_META(igNormalizedRandomNumber, igObject, .fields = &igNormalizedRandomNumber::_fields)

void igNormalizedRandomNumber::setSeed(uint32_t seed) { _seed = seed; }

float igNormalizedRandomNumber::getRandom() {
  // Unsigned arithmetic wraps modulo 2^32: the default seed 1 becomes 134775814, which gives about
  // 0.0314.
  _seed = _seed * 134775813u + 1u;
  constexpr float kTwoToMinus16 = 1.0f / 65536.0f;
  return static_cast<float>(_seed) * kTwoToMinus16 * kTwoToMinus16;
}

}  // namespace Gap::Utils
