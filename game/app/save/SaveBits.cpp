/*
 * Reads and changes bits and signed bytes in arrays the caller owns, checking each number against
 * the given width or count before touching memory. The array must really hold that many entries.
 */
#include "game/app/save/SaveBits.h"

#include <algorithm>

namespace {

bool InRange(int32_t n, int32_t width) { return n >= 0 && n < width; }

uint8_t Mask(int32_t n) { return static_cast<uint8_t>(1u << (n % 8)); }

}  // namespace

// Bit 10 is byte 1 with mask 4. Any value but 1 clears, so 2 clears too.
int32_t SetBit(int32_t n, int32_t value, int32_t width, uint8_t* set) {
  if (!InRange(n, width)) return 0;
  uint8_t& byte = set[n / 8];
  if (value == 1) {
    const bool was = (byte & Mask(n)) != 0;
    byte = static_cast<uint8_t>(byte | Mask(n));
    return was ? 0 : 1;
  }
  byte = static_cast<uint8_t>(byte & ~Mask(n));
  return 0;
}

int32_t SetBitMarked(int32_t n, int32_t value, int32_t width, uint8_t* set, uint8_t* marks) {
  const int32_t changed = SetBit(n, value, width, set);
  // Only a fresh 0 to 1 change marks, so setting a bit again doesn't bring back a cleared mark.
  if (changed == 1) SetBit(n, 1, width, marks);
  return changed;
}

int32_t TestBit(int32_t n, int32_t width, const uint8_t* set) {
  return InRange(n, width) && (set[n / 8] & Mask(n)) != 0 ? 1 : 0;
}

// max must lie within 0..127, or the result would not fit a signed byte.
void SetByteClamped(int32_t n, int32_t count, int32_t value, int32_t max, int8_t* bytes) {
  if (InRange(n, count)) bytes[n] = static_cast<int8_t>(std::clamp(value, 0, max));
}

void AddByteClamped(int32_t n, int32_t count, int32_t delta, int32_t max, int8_t* bytes) {
  if (InRange(n, count)) bytes[n] = static_cast<int8_t>(std::clamp<int64_t>(int64_t{bytes[n]} + delta, 0, max));
}

int32_t GetByte(int32_t n, int32_t count, const int8_t* bytes) { return InRange(n, count) ? bytes[n] : 0; }

// False outside the range even for value 0, where comparing GetByte's 0 would say true.
bool ByteAtLeast(int32_t n, int32_t count, int32_t value, const int8_t* bytes) {
  return InRange(n, count) && bytes[n] >= value;
}

float PercentOfBits(int32_t first, int32_t last, int32_t width, const uint8_t* set) {
  // Tested first, so a range past the width gives -1 even when it is also empty.
  if (last >= width) return -1.0f;
  if (first < 0 || last < first) return 0.0f;
  int32_t count = 0;
  for (int32_t n = first; n <= last; ++n) count += TestBit(n, width, set);
  return Percent(count, last - first + 1);
}

float Percent(int32_t count, int32_t total) {
  return total == 0 ? 0.0f : static_cast<float>(count) / static_cast<float>(total) * 100.0f;
}
