/*
 * Builds one counter string for the caller and leaves the buffer untouched when it is null or has
 * size 0.
 */
#include "game/edit/session/EditFooterText.h"

#include <cstdio>

void FormatFooterCounter(char* out, size_t size, const char* label, int32_t value, int32_t freed, int32_t used) {
  if (out == nullptr || size == 0) return;
  if (freed >= 0) {
    // Subtracted in 64 bits, since a negative `used` could overflow 32.
    std::snprintf(out, size, "%s:%5d(%d)", label, static_cast<int>(value),
                  static_cast<int>(static_cast<int64_t>(freed) - used));
  } else {
    std::snprintf(out, size, "%s:%5d", label, static_cast<int>(value));
  }
}
