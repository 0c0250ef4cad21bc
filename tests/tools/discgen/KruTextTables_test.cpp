// The generated conversion tables read back by the game's conversion.
#include "tools/discgen/KruTextTables.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/GameTextConversion.h"
#include "game/app/GameTextTables.h"
#include "game/app/Utf8Chars.h"

namespace {

// Generates the two conversion tables in memory, hands them to the game's converter and checks
// text in both directions through it. SetUp must succeed before a test converts anything, because
// the converter reads tables installed globally rather than passed per call. The fixture's strings
// own the table bytes, and TearDown uninstalls them while those strings still exist.
class KruTextTables : public testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    ASSERT_TRUE(koru2::discgen::WriteGameTextTables(_g, _u, message)) << message;
    ASSERT_EQ(_g.size(), ui::kGameTextTableBytes);
    ASSERT_EQ(_u.size(), ui::kGameTextTableBytes);
    ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(_g.data()), reinterpret_cast<const uint8_t*>(_u.data()));
  }
  void TearDown() override { ui::SetGameTextTables(nullptr, nullptr); }

  static std::string toGame(const std::string& utf8) {
    char out[64] = {};
    // The limit of 63 leaves the last byte of the zeroed buffer as terminator.
    ui::Utf8ToGameText(out, 63, utf8.c_str());
    return out;
  }
  static std::string toUtf8(const std::string& game) {
    char out[64] = {};
    ui::GameTextToUtf8(out, 64, game.c_str());
    return out;
  }
  std::string _g, _u;
};

// Shift_JIS (CP932) bytes typed from its code chart.
TEST_F(KruTextTables, CharactersConvertBothWaysAsCp932CodesThem) {
  struct Case {
    const char* what;
    std::string utf8, game;
  };
  const Case cases[] = {
      {"ASCII with backslash and tilde", "A~\\z", "A~\\z"},
      {"half-width katakana", "\xEF\xBD\xB1\xEF\xBE\x9F", "\xB1\xDF"},
      {"kana and kanji", "\xE3\x81\x82\xE6\xBC\xA2\xE5\xAD\x97", "\x82\xA0\x8A\xBF\x8E\x9A"},
      {"full-width symbols", "\xEF\xBC\x9F\xEF\xBD\x9E\xE3\x80\x80", "\x81\x48\x81\x60\x81\x40"},
      {"NEC special row", "\xE2\x91\xA0", "\x87\x40"},
      {"the last JIS X 0208 row", "\xE7\x86\x99", "\xEA\xA4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(toGame(c.utf8), c.game);
    EXPECT_EQ(toUtf8(c.game), c.utf8);
  }
}

TEST_F(KruTextTables, YenAndCharactersOutsideCp932) {
  // The literal is split because a hex escape would otherwise swallow the following digit 1.
  EXPECT_EQ(toGame("\xC2\xA5"
                   "1"),
            "\\\\1");
  // 81 48 is the full-width question mark from the table above, here standing in for a character
  // without a code.
  EXPECT_EQ(toGame("\xC3\xA9"), "\x81\x48") << "e acute";
  EXPECT_EQ(toGame("\xF0\x9F\x98\x80"), "\x81\x48") << "beyond the basic plane";
  // A duplicate code decodes, and encodes as CP932's preferred one.
  EXPECT_EQ(toUtf8("\x87\x90"), "\xE2\x89\x92");
  EXPECT_EQ(toGame("\xE2\x89\x92"), "\x81\xE0");
}

// Starts from Unicode values, not game codes: a duplicate such as 87 90 would come back as 81 E0.
TEST_F(KruTextTables, EveryEncodableValueComesBackThroughGameText) {
  int encodable = 0;
  // The 32-bit counter can pass 0xFFFF and end the loop; 16 bits would wrap to 0.
  for (uint32_t value = 1; value <= 0xFFFF; ++value) {
    const uint16_t number = ui::LookUpGameChar(value);
    if (number == 0) continue;
    ++encodable;
    EXPECT_EQ(ui::LookUpUnicode(number), value);
    char utf8[5] = {};
    ASSERT_GT(ui::EncodeUtf8Char(value, utf8), 0);
    ASSERT_EQ(toUtf8(toGame(utf8)), utf8) << value;
  }
  // ASCII, half-width katakana, JIS X 0208 and the CP932 extensions.
  EXPECT_GT(encodable, 7000);
  EXPECT_EQ(ui::LookUpGameChar(0xA5), 0);
}

}  // namespace
