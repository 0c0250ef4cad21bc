/*
 * Holds the predecessor's record as raw bytes, reads and writes bits at a fixed place in it, and
 * maps its module indexes to this game's modules.
 */
#include "game/app/save/CKr1SystemRecord.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int32_t kHeaderWords[12] = {1, 0, 70, 70, 0, 1, 0, -1, -1, -1, -1, -1};
// The first bit set follows the header (48 bytes) and 108 records of 560.
constexpr int32_t kFirstSet = 60528;
constexpr int32_t kFirstSetBits = 176;

// Indexes 40..52 of the module map; 3..39 map to index - 2.
constexpr int32_t kLateModules[] = {61, 69, 75, 103, 90, 83, 38, 39, 62, 70, 76, 91, 84};
static_assert(std::size(kLateModules) == 13, "indexes 40 to 52");

}  // namespace

CKr1SystemRecord::CKr1SystemRecord() {
  std::memset(bytes, 0, sizeof bytes);
  std::memcpy(bytes, kHeaderWords, sizeof kHeaderWords);
}

bool CKr1SystemRecord::TestFirstSetBit(int32_t n) const {
  if (n < 0 || n >= kFirstSetBits) return false;
  // Low bit first: n = 122 is bit 2 of byte 60,543 (60,528 + 15).
  return (bytes[kFirstSet + n / 8] >> (n % 8)) & 1;
}

void CKr1SystemRecord::SetFirstSetBit(int32_t n) {
  if (n >= 0 && n < kFirstSetBits) bytes[kFirstSet + n / 8] |= static_cast<uint8_t>(1 << (n % 8));
}

int32_t PredecessorModule(int32_t index) {
  if (index == 1) return 100;
  if (index == 2) return 97;
  if (index >= 3 && index <= 39) return index - 2;
  // The range test keeps the subscript within 0 to 12: index 40 gives 61, 52 gives 84.
  if (index >= 40 && index <= 52) return kLateModules[index - 40];
  return 0;
}
