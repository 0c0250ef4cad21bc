// Bob Jenkins' one-at-a-time hash of a text, without its zero byte; no text
// hashes as the empty text (0).
#pragma once

#include <cstdint>

namespace Gap::Core {

inline uint32_t igHashText(const char* text) {
  uint32_t h = 0;
  if (text) {
    for (const auto* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
      h += *c;
      h += h << 10;
      h ^= h >> 6;
    }
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

}  // namespace Gap::Core
