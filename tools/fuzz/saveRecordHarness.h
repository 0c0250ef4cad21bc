// What the save-record harnesses share: the checks that abort on a broken
// contract, and the record an input is laid over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/app/save/CKruSaveData.h"

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// The text ends within its field.
template <size_t N>
void CheckText(const char (&text)[N]) {
  Check(strnlen(text, N) < N);
}

inline const CKruSaveData& DefaultRecord() {
  static const auto* record = new CKruSaveData;
  return *record;
}

// The record an input works on, reset to the default, made once: large
// blocks allocated and freed for every input wear out the address
// sanitizer's quarantine under the i386 emulator.
inline CKruSaveData& WorkRecord() {
  static auto* record = new CKruSaveData;
  *record = DefaultRecord();
  return *record;
}

// Lays `bytes` over `target` at the offset their first four bytes give.
inline void Overlay(uint8_t* target, size_t targetSize, const uint8_t* bytes, size_t size) {
  if (size < 4) return;
  uint32_t offset = 0;
  std::memcpy(&offset, bytes, 4);
  offset %= static_cast<uint32_t>(targetSize);
  const size_t count = std::min(size - 4, targetSize - offset);
  std::memcpy(target + offset, bytes + 4, count);
}

}  // namespace fuzz
