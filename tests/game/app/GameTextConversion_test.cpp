/*
 * Checks the conversion between UTF-8 and the game's two-byte text in both directions, against two
 * small tables the fixture builds and installs for each test. One table leads from a character's
 * number to Unicode and the other back; an entry of 0 means the character is unknown. The
 * directions differ in what they do then: towards game text a substitute is written and the
 * conversion goes on, towards UTF-8 the text ends there. They also differ in capacity, since only
 * the UTF-8 output keeps room for its terminator. The tables and the unknown-character pass are
 * process-wide, so they are taken back after each test.
 */
#include "game/app/GameTextConversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameTextTables.h"

namespace {

// Small tables typed here: a few characters each way, everything else 0.
class GameTextConversion : public testing::Test {
 protected:
  void SetUp() override {
    const std::pair<uint16_t, uint16_t> pairs[] = {
        {0x41, 'A'},      {0x42, 'B'},      {0x5C, '\\'},  // one-byte
        {0xB1, 0xFF71},                                    // half-width katakana a
        {0x2129, 0xFF1F},                                  // the substitute, 81 48
        {0x2422, 0x3042}, {0x3441, 0x6F22},                // hiragana a (82 A0), kan (8A BF)
        {0xA121, 0xE000},                                  // the first user cell, F0 40
    };
    // Each pair goes into both tables, so these characters convert there and back.
    for (const auto& [number, unicode] : pairs) {
      put(_g, number, unicode);
      put(_u, unicode, number);
    }
    // These two entries exist in one direction only and are faulty on purpose: 0xD800 is a
    // surrogate, and 0x2020 has a cell below the first one, 0x21.
    put(_g, 0x2423, 0xD800);  // 82 A1: a value UTF-8 cannot hold
    put(_u, 0x00E9, 0x2020);  // e acute: an entry that frames no character
    ui::SetGameTextTables(_g.data(), _u.data());
  }
  // The installed pointers lead into this fixture's vectors, which die with it.
  void TearDown() override {
    ui::SetGameTextTables(nullptr, nullptr);
    ui::SetUnknownCharPass(nullptr);
  }
  // An entry is two bytes, low byte first. Index 0x2422 with value 0x3042 puts 0x42 at byte 0x4844
  // and 0x30 at 0x4845.
  static void put(std::vector<uint8_t>& table, uint16_t index, uint16_t value) {
    table[2 * index] = value & 0xFF;
    table[2 * index + 1] = value >> 8;
  }
  // Starts as all zeros, which makes every character unknown until put() gives it a value.
  std::vector<uint8_t> _g = std::vector<uint8_t>(ui::kGameTextTableBytes);
  std::vector<uint8_t> _u = std::vector<uint8_t>(ui::kGameTextTableBytes);
};

// One conversion: the input, the output's capacity, what it writes and the
// characters it counts.
struct Case {
  const char* what;
  std::string from;
  int32_t capacity;
  std::string to;
  int32_t count;
};

// The input in bytes that end at its terminator, so that a read past it is caught.
std::vector<char> Terminated(const std::string& text) {
  std::vector<char> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// 0x41 is "A", 0x42 "B".
TEST_F(GameTextConversion, Utf8ToGameText) {
  // The count is of characters, not bytes: the yen sign becomes two backslashes but counts once.
  // An ill-formed sequence is taken at the length its first byte announces, so C3 swallows the
  // 0x41 after it and only B follows the substitute. A character that does not fit whole is left
  // out and ends the output.
  const Case cases[] = {
      {"mixed widths", "A\xEF\xBD\xB1\xE3\x81\x82\xE6\xBC\xA2", 16, "A\xB1\x82\xA0\x8A\xBF", 4},
      {"the yen sign has no entry", "\xC2\xA5\x41", 16, "\\\\A", 2},
      {"a character without entry", "\xC3\xA8", 16, "\x81\x48", 1},
      {"an entry framing nothing", "\xC3\xA9", 16, "\x81\x48", 1},
      {"four bytes are beyond the table", "\xF0\x9F\x98\x80\x41", 16, "\x81\x48\x41", 2},
      {"five and six bytes too", "\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80", 16, "\x81\x48\x81\x48", 2},
      {"ill-formed bytes, taken whole", "\xC3\x41\x42", 16, "\x81\x48\x42", 2},
      {"a byte starting nothing ends", "A\x80\x42", 16, "A", 1},
      {"0xFE ends", "A\xFE\x42", 16, "A", 1},
      {"cut by the terminator ends", "A\xE3\x81", 16, "A", 1},
      {"cut after its first byte", "A\xF0", 16, "A", 1},
      {"fills the capacity exactly", "A\xE3\x81\x82", 3, "A\x82\xA0", 2},
      {"a two-byte character one short", "A\xE3\x81\x82", 2, "A", 1},
      {"the substitute one short", "\xC3\xA8", 1, "", 0},
      {"capacity 0", "A", 0, "", 0},
      {"empty", "", 16, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<char> text = Terminated(c.from);
    // Zeros fill the room and a mark stands just past the capacity. An output that fills its room
    // exactly has no terminator, which is why its length is taken with strnlen below.
    std::vector<char> out(c.capacity + 1, 0);
    out.back() = '#';
    EXPECT_EQ(ui::Utf8ToGameText(out.data(), c.capacity, text.data()), c.count);
    EXPECT_EQ(std::string(out.data(), strnlen(out.data(), c.capacity)), c.to);
    EXPECT_EQ(out.back(), '#') << "wrote past the capacity";
  }
}

TEST_F(GameTextConversion, Utf8ToGameTextRunsTheUnknownCharPassOverTheBytesWritten) {
  // Static because the pass is a plain function pointer: a lambda with captures would not convert
  // to one.
  static std::string seen;
  ui::SetUnknownCharPass([](char* text, int32_t length) {
    seen.assign(text, length);
    text[0] = 'Z';
  });
  char out[8] = {};
  // With a capacity of 3 the kan takes two bytes and A the third, so B is not reached. The pass
  // gets those three bytes with their length, and its change to the first one stays in the output.
  EXPECT_EQ(ui::Utf8ToGameText(out, 3, "\xE6\xBC\xA2\x41\x42"), 2);
  EXPECT_EQ(seen, "\x8A\xBF\x41");
  EXPECT_EQ(std::string(out), "Z\xBF\x41");
}

TEST_F(GameTextConversion, GameTextToUtf8) {
  // The output needs a byte more than its text: A and a three-byte character fill a capacity of 5,
  // and at 4 the second character is dropped whole. Two backslashes stay two characters and do not
  // turn back into a yen sign.
  const Case cases[] = {
      {"mixed widths", "A\xB1\x82\xA0\x8A\xBF", 16, "A\xEF\xBD\xB1\xE3\x81\x82\xE6\xBC\xA2", 4},
      {"a user cell", "\xF0\x40", 16, "\xEE\x80\x80", 1},
      {"two backslashes", "\\\\", 16, "\\\\", 2},
      {"a character without value ends", "A\x82\xA2\x42", 16, "A", 1},
      {"a value UTF-8 cannot hold ends", "A\x82\xA1\x42", 16, "A", 1},
      {"a lead cut by the terminator ends", "A\x82", 16, "A", 1},
      {"a trail framing no cell ends", "A\x82\x20\x42", 16, "A", 1},
      {"0x80 ends", "A\x80\x42", 16, "A", 1},
      {"fills the capacity exactly", "A\x82\xA0", 5, "A\xE3\x81\x82", 2},
      {"one short of the last character", "A\x82\xA0", 4, "A", 1},
      {"room for the terminator only", "A", 1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<char> text = Terminated(c.from);
    std::vector<char> out(c.capacity + 1, '#');
    EXPECT_EQ(ui::GameTextToUtf8(out.data(), c.capacity, text.data()), c.count);
    // Compares one byte beyond the text, so the terminator has to be in its place too.
    EXPECT_EQ(std::string(out.data(), c.to.size() + 1), c.to + '\0') << "terminated";
    EXPECT_EQ(out.back(), '#') << "wrote past the capacity";
  }
  char untouched = '#';
  // With capacity 0 there is no room even for the terminator, so nothing may be written.
  EXPECT_EQ(ui::GameTextToUtf8(&untouched, 0, "A"), 0);
  EXPECT_EQ(untouched, '#');
}

TEST_F(GameTextConversion, WithoutTablesEveryCharacterIsUnknown) {
  // The substitute is written even though no table is there to give it. The other direction has no
  // substitute and ends at the first character.
  ui::SetGameTextTables(nullptr, nullptr);
  char game[8] = {};
  EXPECT_EQ(ui::Utf8ToGameText(game, 8, "A"), 1);
  EXPECT_EQ(std::string(game), "\x81\x48");
  // Starts with a mark, so the 0 checked below must have been written by the call.
  char utf8[8] = {'#'};
  EXPECT_EQ(ui::GameTextToUtf8(utf8, 8, "A"), 0);
  EXPECT_EQ(utf8[0], 0);
}

}  // namespace
