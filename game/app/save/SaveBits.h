// Bit sets and byte tables of the save record. Bit n lives in byte n / 8,
// bit n % 8 (least significant first). A bit or entry number below zero or
// at or past the width changes nothing and reads 0.
#pragma once

#include <cstdint>

// value 1 sets the bit and answers 1 only when it was 0; any other value
// clears it and answers 0.
int32_t SetBit(int32_t n, int32_t value, int32_t width, uint8_t* set);
// As SetBit; a bit going from 0 to 1 also sets the same bit in marks.
// Clearing never touches marks.
int32_t SetBitMarked(int32_t n, int32_t value, int32_t width, uint8_t* set, uint8_t* marks);
int32_t TestBit(int32_t n, int32_t width, const uint8_t* set);
// bytes[n] = value within 0..max (signed bytes).
void SetByteClamped(int32_t n, int32_t count, int32_t value, int32_t max, int8_t* bytes);
void AddByteClamped(int32_t n, int32_t count, int32_t delta, int32_t max, int8_t* bytes);
int32_t GetByte(int32_t n, int32_t count, const int8_t* bytes);
bool ByteAtLeast(int32_t n, int32_t count, int32_t value, const int8_t* bytes);
// Percent of set bits first..last; -1 when last >= width, 0 for an empty
// range.
float PercentOfBits(int32_t first, int32_t last, int32_t width, const uint8_t* set);
// count / total x 100, 0 when total is 0.
float Percent(int32_t count, int32_t total);
