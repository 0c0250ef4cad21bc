// Text into a fixed field of a utility record: cut to the field and
// terminated, the rest of the field zero.
#pragma once

#include <cstddef>
#include <cstring>

inline void CopyField(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text && size > 0) std::memcpy(field, text, strnlen(text, size - 1));
}
