#include "game/edit/screens/CutSongText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A 37-byte field with a guard byte behind it, filled from `text` (not
// terminated when it takes the whole field).
struct Field {
  char bytes[kSongTextField + 1];
  explicit Field(const std::string& text) {
    std::memset(bytes, 0, sizeof(bytes));
    std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), kSongTextField));
    bytes[kSongTextField] = '#';
  }
};

TEST(CutSongText, CutsALongTextWithoutSplittingACharacter) {
  const std::string a36(36, 'a');
  const std::string a34(34, 'a');
  const std::string kanji = "\x88\x9f";  // a two-byte character
  const struct {
    std::string text;
    std::string result;
  } cases[] = {
      {"Short", "Short"},
      {a36, a36},                        // fits: unchanged
      {a36 + "b", a36},                  // 37 bytes, not terminated: cut at 36
      {a34 + "b" + kanji, a34 + "b"},    // byte 35 leads a character: cut at 35
      {a34 + kanji + "c", a34 + kanji},  // byte 34 leads it: the character ends at 36
      {std::string(36, 'x') + "\x88", std::string(36, 'x')},
  };
  for (const auto& c : cases) {
    Field field(c.text);
    CutSongText(field.bytes);
    EXPECT_EQ(std::string(field.bytes), c.result) << c.text;
    // The rest of the field is cleared and nothing past it is written.
    for (size_t i = c.result.size(); i < kSongTextField; ++i) EXPECT_EQ(field.bytes[i], '\0') << c.text << " " << i;
    EXPECT_EQ(field.bytes[kSongTextField], '#');
  }
}

}  // namespace
