/*
 * Checks a first-byte length lookup, an encoder and a decoder for UTF-8 against fixed tables. The
 * length found from the first byte is what the decoder is handed along with the bytes. The encoder
 * returns how many bytes it wrote, or 0 for a value it refuses, while the decoder signals refusal
 * with kNotUtf8. Overlong forms pass the length lookup and are caught in the decoder.
 */
#include "game/app/Utf8Chars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Chars, LengthFollowsTheFirstByte) {
  struct Case {
    uint8_t first;
    int32_t length;
  };
  const Case cases[] = {{0x00, 0}, {0x01, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2},
                        {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 5},
                        {0xFB, 5}, {0xFC, 6}, {0xFD, 6}, {0xFE, 0}, {0xFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(ui::Utf8CharLength(c.first), c.length) << int(c.first);
}

TEST(Utf8Chars, ValuesEncodeAndDecodeAtEveryLength) {
  struct Case {
    uint32_t value;
    const char* bytes;
  };
  // The pairs include both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
  // and 0x10000. For 0x3042, E3 gives 3 << 12, 81 gives 1 << 6 and 82 gives 2.
  const Case cases[] = {{0x41, "A"},
                        {0x7F, "\x7F"},
                        {0x80, "\xC2\x80"},
                        {0xA5, "\xC2\xA5"},
                        {0x7FF, "\xDF\xBF"},
                        {0x800, "\xE0\xA0\x80"},
                        {0x3042, "\xE3\x81\x82"},
                        {0xFFFF, "\xEF\xBF\xBF"},
                        {0x10000, "\xF0\x90\x80\x80"},
                        {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string bytes = c.bytes;
    char out[4] = {};
    ASSERT_EQ(ui::EncodeUtf8Char(c.value, out), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::string(out, bytes.size()), bytes);
    EXPECT_EQ(ui::DecodeUtf8Char(c.bytes, static_cast<int32_t>(bytes.size())), c.value);
  }
}

TEST(Utf8Chars, UnencodableValuesAndIllFormedBytesAreRefused) {
  char out[4] = {};
  for (const uint32_t value : {0xD800u, 0xDFFFu, 0x110000u}) EXPECT_EQ(ui::EncodeUtf8Char(value, out), 0) << value;
  // Longer forms, a following byte outside 0x80-0xBF.
  for (const char* bytes : {"\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xC3\x41", "\xE3\x81\xC0"}) {
    // C0 80 would decode to 0, which fits one byte, so the decoder refuses it although C0 counts
    // as the start of two.
    const auto length = ui::Utf8CharLength(static_cast<uint8_t>(bytes[0]));
    EXPECT_EQ(ui::DecodeUtf8Char(bytes, length), ui::kNotUtf8) << testing::PrintToString(std::string(bytes));
  }
  // Five and six bytes decode, beyond every table.
  EXPECT_EQ(ui::DecodeUtf8Char("\xF8\x88\x80\x80\x80", 5), 0x200000u);
  // FD carries one bit, shifted by 30, and the five bytes after it carry six bits each: 31 ones.
  EXPECT_EQ(ui::DecodeUtf8Char("\xFD\xBF\xBF\xBF\xBF\xBF", 6), 0x7FFFFFFFu);
}

}  // namespace
