// The predecessor title's system record (60,696 bytes), read for import
// only: of its contents the import reads bits 122 to 174 of the first
// 176-bit set.
#pragma once

#include <cstdint>

inline constexpr int32_t kKr1SystemRecordBytes = 60696;

struct CKr1SystemRecord {
  // Defaults: the header words 1, 0, 70, 70, 0, 1, 0 and five of -1;
  // everything else zero.
  CKr1SystemRecord();

  // Bit n (0..175) of the first 176-bit set; 0 outside.
  bool TestFirstSetBit(int32_t n) const;
  void SetFirstSetBit(int32_t n);

  uint8_t bytes[kKr1SystemRecordBytes];
};
static_assert(sizeof(CKr1SystemRecord) == kKr1SystemRecordBytes, "file format");

// The module the predecessor's module index stands for (0 for any index not
// in its table); the edit import uses the same map.
int32_t PredecessorModule(int32_t index);
