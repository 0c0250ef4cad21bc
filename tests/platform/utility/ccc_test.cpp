/*
 * Converts strings between UTF-8 and UTF-16 in both directions, from tables that pair an input and
 * a buffer size in bytes with the output it must give. The output ends at a whole character and is
 * followed by a terminator that the returned length leaves out. Each buffer has one marked element
 * past the size handed over, which must come back unchanged.
 */
#include "platform/utility/ccc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ToUtf16Case {
  // `bytes` covers the terminator too: 6 bytes are three units, so two characters and the zero.
  const char* utf8;
  SceSize bytes;
  std::vector<SceCccUTF16> units;
};

TEST(CccTest, Utf8ToUtf16StopsBeforeACharacterThatDoesNotFit) {
  const ToUtf16Case cases[] = {
      {"abc", 16, {'a', 'b', 'c'}},
      {"abc", 6, {'a', 'b'}},                            // room for two and the terminator
      {"\xC3\xA9\xE3\x81\x82", 16, {0xE9, 0x3042}},      // two and three bytes
      {"a\xF0\x9F\x8E\xB5", 16, {'a', 0xD83C, 0xDFB5}},  // a pair beyond the basic plane
      {"a\xF0\x9F\x8E\xB5", 6, {'a'}},                   // the pair does not fit whole
      {"\xFF"
       "b",
       16,
       {0xFFFD, 'b'}},
      {"\xE3\x81", 16, {0xFFFD}},  // cut short by the terminator
      {"\xC0\x80", 16, {0xFFFD}},  // overlong: one bad character
      {"", 2, {}},
  };
  for (const ToUtf16Case& c : cases) {
    // For 6 bytes this makes four units: three to write and the marker at index 3.
    std::vector<SceCccUTF16> out(c.bytes / 2 + 1, 0x7777);
    const int units = sceCccUTF8toUTF16(out.data(), c.bytes, reinterpret_cast<const SceCccUTF8*>(c.utf8));
    ASSERT_EQ(units, static_cast<int>(c.units.size())) << c.utf8;
    EXPECT_EQ(std::vector<SceCccUTF16>(out.begin(), out.begin() + units), c.units) << c.utf8;
    EXPECT_EQ(out[units], 0) << c.utf8;
    EXPECT_EQ(out[c.bytes / 2], 0x7777) << "wrote past the end";
  }
}

struct ToUtf8Case {
  std::vector<SceCccUTF16> units;
  SceSize bytes;
  std::string utf8;
};

TEST(CccTest, Utf16ToUtf8StopsBeforeACharacterThatDoesNotFit) {
  // In the 5-byte row the first character takes 2 bytes; the second would need 3 more and the
  // terminator a sixth, so it is left out.
  const ToUtf8Case cases[] = {
      {{'h', 'i'}, 8, "hi"},
      {{0xE9, 0x3042}, 8, "\xC3\xA9\xE3\x81\x82"},
      {{0xE9, 0x3042}, 5, "\xC3\xA9"},
      {{0xD83C, 0xDFB5}, 8, "\xF0\x9F\x8E\xB5"},
      {{0xDFB5, 'x'},
       8,
       "\xEF\xBF\xBD"
       "x"},  // unpaired low surrogate
      {{'a', 'b'}, 1, ""},
  };
  for (const ToUtf8Case& c : cases) {
    std::vector<SceCccUTF16> src = c.units;
    // The call is given no source length and finds the end by this zero.
    src.push_back(0);
    std::vector<SceCccUTF8> out(c.bytes + 1, 0x77);
    const int bytes = sceCccUTF16toUTF8(out.data(), c.bytes, src.data());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()), bytes), c.utf8);
    EXPECT_EQ(out[bytes], 0);
    EXPECT_EQ(out[c.bytes], 0x77) << "wrote past the end";
  }
}

}  // namespace
