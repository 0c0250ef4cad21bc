// A tiny archive container as bytes, typed from the container's layout
// (platform/kit/kru_archive.h) rather than made by its writer: content 3
// "one" holds "hello", content 7 "two" holds "xy"; the index is 56 bytes.
#pragma once

#include <string>

namespace kit_test {

inline const std::string kTinyArchive =
    std::string("KRUA\1\0\0\0\2\0\0\0\x8\0\0\0", 16) + std::string("\3\0\0\0\0\0\0\0\x40\0\0\0\5\0\0\0", 16) +
    std::string("\7\0\0\0\4\0\0\0\x60\0\0\0\2\0\0\0", 16) + std::string("one\0two\0", 8) + std::string(8, '\0') +
    "hello" + std::string(27, '\0') + "xy";

// A sound archive without contents: its header alone.
inline const std::string kEmptyArchive = std::string("KRUA\1\0\0\0\0\0\0\0\0\0\0\0", 16);

// The archive with `with` written over its bytes from `at`.
inline std::string patched(std::string bytes, size_t at, const std::string& with) {
  return bytes.replace(at, with.size(), with);
}

}  // namespace kit_test
