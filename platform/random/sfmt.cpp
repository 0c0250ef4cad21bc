#include "platform/random/sfmt.h"

namespace {

// SFMT19937's parameters: 156 blocks of four words, the recursion's
// partner block, its shifts (SL2 and SR2 in bytes of the 128-bit block),
// masks and the parity vector of the period certification.
constexpr int kBlocks = 19937 / 128 + 1;
constexpr int kWords = kBlocks * 4;
constexpr int kPos1 = 122;
constexpr int kSl1 = 18;
constexpr int kSl2 = 1;
constexpr int kSr1 = 11;
constexpr int kSr2 = 1;
constexpr SceUInt32 kMask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
constexpr SceUInt32 kParity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};
static_assert(kWords == 624, "the context holds 624 words");

using Block = SceUInt32*;

// The 128-bit value of four little-endian words shifted by whole bytes.
void ShiftLeft128(SceUInt32 (&out)[4], const SceUInt32* in, int bytes) {
  const uint64_t high = (static_cast<uint64_t>(in[3]) << 32) | in[2];
  const uint64_t low = (static_cast<uint64_t>(in[1]) << 32) | in[0];
  const uint64_t outHigh = (high << (bytes * 8)) | (low >> (64 - bytes * 8));
  const uint64_t outLow = low << (bytes * 8);
  out[0] = static_cast<SceUInt32>(outLow);
  out[1] = static_cast<SceUInt32>(outLow >> 32);
  out[2] = static_cast<SceUInt32>(outHigh);
  out[3] = static_cast<SceUInt32>(outHigh >> 32);
}

void ShiftRight128(SceUInt32 (&out)[4], const SceUInt32* in, int bytes) {
  const uint64_t high = (static_cast<uint64_t>(in[3]) << 32) | in[2];
  const uint64_t low = (static_cast<uint64_t>(in[1]) << 32) | in[0];
  const uint64_t outLow = (low >> (bytes * 8)) | (high << (64 - bytes * 8));
  const uint64_t outHigh = high >> (bytes * 8);
  out[0] = static_cast<SceUInt32>(outLow);
  out[1] = static_cast<SceUInt32>(outLow >> 32);
  out[2] = static_cast<SceUInt32>(outHigh);
  out[3] = static_cast<SceUInt32>(outHigh >> 32);
}

// r = a ^ (a << SL2 bytes) ^ ((b >> SR1) & mask) ^ (c >> SR2 bytes) ^ (d << SL1),
// word by word where the shift is by bits. r may be a.
void Recursion(Block r, const SceUInt32* a, const SceUInt32* b, const SceUInt32* c, const SceUInt32* d) {
  SceUInt32 x[4];
  SceUInt32 y[4];
  ShiftLeft128(x, a, kSl2);
  ShiftRight128(y, c, kSr2);
  for (int i = 0; i < 4; ++i) r[i] = a[i] ^ x[i] ^ ((b[i] >> kSr1) & kMask[i]) ^ y[i] ^ (d[i] << kSl1);
}

void GenerateAll(SceUInt32* state) {
  const SceUInt32* r1 = &state[(kBlocks - 2) * 4];
  const SceUInt32* r2 = &state[(kBlocks - 1) * 4];
  for (int i = 0; i < kBlocks; ++i) {
    const int partner = i < kBlocks - kPos1 ? i + kPos1 : i + kPos1 - kBlocks;
    Block block = &state[i * 4];
    Recursion(block, block, &state[partner * 4], r1, r2);
    r1 = r2;
    r2 = block;
  }
}

// A state whose first block has an even inner product with the parity vector
// lies off the full period: flipping the lowest parity bit puts it on.
void CertifyPeriod(SceUInt32* state) {
  SceUInt32 inner = 0;
  for (int i = 0; i < 4; ++i) inner ^= state[i] & kParity[i];
  for (int shift = 16; shift > 0; shift >>= 1) inner ^= inner >> shift;
  if (inner & 1) return;
  for (int i = 0; i < 4; ++i) {
    for (int bit = 0; bit < 32; ++bit) {
      const SceUInt32 work = 1u << bit;
      if (work & kParity[i]) {
        state[i] ^= work;
        return;
      }
    }
  }
}

}  // namespace

int sceSfmt19937InitGenRand(SceSfmt19937Context* sfmt, SceUInt32 seed) {
  SceUInt32* state = sfmt->state;
  state[0] = seed;
  for (int i = 1; i < kWords; ++i)
    state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<SceUInt32>(i);
  sfmt->idx = kWords;
  CertifyPeriod(state);
  return 0;
}

SceUInt32 sceSfmt19937GenRand32(SceSfmt19937Context* sfmt) {
  if (sfmt->idx >= kWords) {
    GenerateAll(sfmt->state);
    sfmt->idx = 0;
  }
  return sfmt->state[sfmt->idx++];
}
