#include "game/app/GameTextChars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Framed {
  const char* bytes;
  uint16_t number;
};

// Numbers are JIS X 0208 rows and cells (+0x20), the plane bit for F0-FC.
constexpr Framed kFramed[] = {
    {"A", 0x41},          {"\xA0", 0xA0},       {"\xDF", 0xDF},
    {"\xFD", 0xFD},       {"\xFF", 0xFF},       {"\x81\x40", 0x2121},  // first cell, the ideographic space
    {"\x81\x7E", 0x215F}, {"\x81\x80", 0x2160}, {"\x81\x9E", 0x217E},  // cells 63, 64 and 94 of an odd row
    {"\x82\xA0", 0x2422},                                              // the even row of a lead
    {"\x9F\xFC", 0x5E7E}, {"\xE0\x40", 0x5F21}, {"\xEF\xFC", 0x7E7E},  // rows 62, 63, 94
    {"\xF0\x40", 0xA121}, {"\xF0\x9F", 0xA821}, {"\xF1\x40", 0xA921},  // plane rows 7 -> 1, 8, 9
    {"\xF2\x40", 0xA521}, {"\xF3\xFC", 0xAE7E}, {"\xF4\x40", 0xAF21},  // 11 -> 5, 14, 77 -> 15
    {"\xF4\x9F", 0xEE21}, {"\xFC\xFC", 0xFE7E},                        // 78, 94
};

TEST(GameTextChars, FramedCodesDecodeToTheirNumbersAndEncodeBack) {
  for (const Framed& f : kFramed) {
    SCOPED_TRACE(f.number);
    const std::string bytes = f.bytes;
    const ui::GameTextChar c = ui::DecodeGameTextChar(f.bytes);
    EXPECT_EQ(c.number, f.number);
    EXPECT_EQ(c.length, static_cast<int32_t>(bytes.size()));
    char out[2] = {};
    ASSERT_EQ(ui::EncodeGameTextChar(f.number, out), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::string(out, bytes.size()), bytes);
  }
}

TEST(GameTextChars, TextEndsAtBytesThatFrameNoCharacter) {
  // Each is followed by the terminator; a lead before it reads no further.
  for (const char* bytes : {"", "\x80", "\x81", "\x81\x3F", "\x81\x7F", "\x81\xFD", "\xE0\x20", "\xFC\xFF"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    const ui::GameTextChar c = ui::DecodeGameTextChar(bytes);
    EXPECT_EQ(c.number, 0);
    EXPECT_EQ(c.length, 0);
  }
}

TEST(GameTextChars, NumbersNoBytesFrameEncodeToNothing) {
  // Lead bytes and 0x80 alone, row or cell 0 or 95, and plane rows the
  // framing cannot reach (2) or only under another number (7, 11, 77).
  for (const uint16_t number :
       {0x00, 0x80, 0x81, 0xE0, 0x2021, 0x2120, 0x217F, 0x7F21, 0xA221, 0xA721, 0xAB21, 0xED21}) {
    SCOPED_TRACE(number);
    char out[2] = {'x', 'y'};
    EXPECT_EQ(ui::EncodeGameTextChar(number, out), 0);
    EXPECT_EQ(out[0], 'x');
  }
}

}  // namespace
