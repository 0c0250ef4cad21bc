/*
 * Builds binary text tables in memory and checks which text File::FindTableText returns for an
 * index, or that it returns null. A table is a 32-bit count, that many 32-bit offsets from the
 * table's start, then zero-terminated texts.
 */
#include "game/app/files/TextTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lowest byte first, whatever the host's order: Word(12) is the bytes 0c 00 00 00.
std::string Word(uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

// Two texts, "ab" at 12 and "\x81\x9a" (one double-byte character) at 15.
const std::string kTable = Word(2) + Word(12) + Word(15) + std::string("ab\0\x81\x9a\0", 6);

TEST(TextTable, TextsAreFoundByTheirOffsetsWithinTheData) {
  struct Case {
    const char* what;
    std::string data;
    int32_t n;
    const char* text;  // null: none
  };
  // The cut count case has 10 bytes: after the count, one whole offset fits, so text 0 is found at
  // 8 and index 1 is refused.
  const Case cases[] = {
      {"first", kTable, 0, "ab"},
      {"double-byte", kTable, 1, "\x81\x9a"},
      {"past the count", kTable, 2, nullptr},
      {"negative", kTable, -1, nullptr},
      {"last zero byte cut off", kTable.substr(0, kTable.size() - 1), 1, nullptr},
      {"offset past the data", Word(1) + Word(99) + std::string("x\0", 2), 0, nullptr},
      {"offset into the header", Word(1) + Word(2) + std::string("x\0", 2), 0, nullptr},
      {"count cut to the offsets present", Word(1000) + Word(8) + std::string("x\0", 2), 0, "x"},
      {"past the cut count", Word(1000) + Word(8) + std::string("x\0", 2), 1, nullptr},
      {"shorter than the count", std::string("\x01\x00", 2), 0, nullptr},
      {"no data", "", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* text = File::FindTableText(c.data.data(), static_cast<int32_t>(c.data.size()), c.n);
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, c.text);
    }
  }
  EXPECT_EQ(File::GetTableTextCount(kTable.data(), static_cast<int32_t>(kTable.size())), 2);
  // The size of 100 would allow a count to be read, so the null pointer itself must be noticed.
  EXPECT_EQ(File::FindTableText(nullptr, 100, 0), nullptr);
}

}  // namespace
