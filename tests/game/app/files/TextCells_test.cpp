/*
 * Runs a table of small texts through File::FindTextCell and checks both results, the pointer and
 * the length, for cell n counted from 0.
 */
#include "game/app/files/TextCells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextCells, EachLineIsOneCellWithoutItsLineEnd) {
  struct Case {
    const char* what;
    std::string data;
    int32_t n;
    const char* cell;  // null: no cell
  };
  const Case cases[] = {
      {"first line", "12\r\n-5\r\nabc", 0, "12"},
      {"last line without an end", "12\r\n-5\r\nabc", 2, "abc"},
      {"past the last line", "12\r\n-5\r\nabc", 3, nullptr},
      {"after a final line end", "12\r\n", 1, nullptr},
      {"empty line", "a\r\n\r\nb", 1, ""},
      {"bare line feed keeps its last character", "ab\ncd", 0, "ab"},
      {"bare empty line", "\n\nx", 1, ""},
      {"carriage return alone stays", "a\rb", 0, "a\rb"},
      {"negative cell", "a", -1, nullptr},
      {"no data", "", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at -1, so the 0 expected for a missing cell must have been written by the call.
    int32_t length = -1;
    const char* cell = File::FindTextCell(c.data.data(), static_cast<int32_t>(c.data.size()), c.n, &length);
    if (!c.cell) {
      EXPECT_EQ(cell, nullptr);
      EXPECT_EQ(length, 0);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    // The length bounds the copy, since cell 0 of "12\r\n-5" is followed by "\r" and not by a zero
    // byte.
    EXPECT_EQ(std::string(cell, length), c.cell);
  }
}

}  // namespace
