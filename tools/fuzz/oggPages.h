// Ogg page check sums, for the movie fuzz harness and the movie player's
// tests: inputs whose packets were changed get their pages' sums set right,
// so that the change reaches the decoders instead of failing the page check.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace oggpages {

// CRC-32, polynomial 0x04C11DB7, not reflected, over the page with its
// check-sum field (bytes 22 to 25) as zeros.
inline uint32_t pageChecksum(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Sets the check sum of each whole page from the start, each beginning where
// the one before ended; stops at the first thing that is not a whole page.
inline void repairChecksums(uint8_t* bytes, size_t length) {
  size_t at = 0;
  while (at + 27 <= length && std::equal(bytes + at, bytes + at + 4, "OggS")) {
    const size_t segments = bytes[at + 26];
    if (at + 27 + segments > length) return;
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += bytes[at + 27 + i];
    if (at + size > length) return;
    const uint32_t crc = pageChecksum(bytes + at, size);
    for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    at += size;
  }
}

inline void repairChecksums(std::string& bytes) {
  repairChecksums(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace oggpages
