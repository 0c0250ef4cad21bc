// The sprite-set description parsed from exactly the bytes loaded.
#include "game/ui/SpriteSetText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace ui {
namespace {

// Parses a heap copy of exactly the text's bytes, so that a read past them
// is caught by the sanitizer build.
SpriteSetTextResult Parse(const std::string& text, SpriteSetDescription& out) {
  // An empty text gives a zero-length array, from which not even one byte may be read.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[text.size()]);
  std::memcpy(bytes.get(), text.data(), text.size());
  return ParseSpriteSetText(bytes.get(), text.size(), out);
}

// The layout is the texture name, its size, the frame count, then one line for each frame with a
// label, x, y, width and height. Each line ends in \r\n.
const std::string kTwoFrames = "logo.png\r\n256 x 128\r\n2\r\nfirst 0 0 32 32\r\nsecond 32 0 64 16\r\n";

TEST(SpriteSetTextTest, ReadsNameSizeAndFrames) {
  SpriteSetDescription set{};
  ASSERT_EQ(Parse(kTwoFrames, set), SpriteSetTextResult::kOk);
  EXPECT_STREQ(set.textureName, "logo.png");
  EXPECT_EQ(set.textureWidth, 256);
  EXPECT_EQ(set.textureHeight, 128);
  ASSERT_EQ(set.frameCount, 2);
  EXPECT_EQ(set.frames[0].x, 0);
  EXPECT_EQ(set.frames[0].w, 32);
  EXPECT_EQ(set.frames[0].h, 32);
  EXPECT_EQ(set.frames[1].x, 32);
  EXPECT_EQ(set.frames[1].y, 0);
  EXPECT_EQ(set.frames[1].w, 64);
  EXPECT_EQ(set.frames[1].h, 16);
}

// Texts that must read exactly as kTwoFrames does: other separators, other
// labels, trailing bytes after the last frame line.
TEST(SpriteSetTextTest, SeparatorsLabelsAndTrailingBytesDoNotMatter) {
  SpriteSetDescription expected{};
  ASSERT_EQ(Parse(kTwoFrames, expected), SpriteSetTextResult::kOk);
  // The word between width and height and the frame labels are skipped whatever they say. Parsing
  // stops after the counted frames, so a further line, even one without an end, is no error.
  for (const std::string& text : {
           std::string("logo.png\r\n256 * 128\r\n2\r\nfirst 0 0 32 32\r\nsecond 32 0 64 16\r\n"),
           std::string("logo.png\r\n256 X 128\r\n2\r\nA 0 0 32 32\r\nB_label 32 0 64 16\r\n"),
           kTwoFrames + "extra 1 2 3 4\r\nno line end",
       }) {
    SCOPED_TRACE(text);
    SpriteSetDescription set{};
    ASSERT_EQ(Parse(text, set), SpriteSetTextResult::kOk);
    EXPECT_STREQ(set.textureName, expected.textureName);
    EXPECT_EQ(set.textureWidth, expected.textureWidth);
    EXPECT_EQ(set.textureHeight, expected.textureHeight);
    ASSERT_EQ(set.frameCount, expected.frameCount);
    // Only the counted frames are compared.
    EXPECT_EQ(std::memcmp(set.frames, expected.frames, sizeof(SpriteFrame) * set.frameCount), 0);
  }
}

// Numbers read as atoi reads them and are kept to 16 bits.
TEST(SpriteSetTextTest, NumbersAreReadLikeAtoiAndCutTo16Bits) {
  // 70000 becomes 4464. The 15 nines exceed 32 bits, yet their low 16 bits are kept, giving 32767
  // rather than a value clamped to the int range first.
  struct Case {
    const char* field;
    int16_t value;
  } cases[] = {{"12", 12},
               {"\t12", 12},
               {"+7", 7},
               {"-5", -5},
               {"12px", 12},
               {"px", 0},
               {"70000", static_cast<int16_t>(70000 - 65536)},
               {"999999999999999", static_cast<int16_t>(999999999999999 & 0xFFFF)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SpriteSetDescription set{};
    // The field stands as width, as height and as the last number of a frame line, where \r\n ends
    // it instead of a space.
    const std::string text = std::string("t\r\n") + c.field + " x " + c.field + "\r\n1\r\nl 1 2 3 " + c.field + "\r\n";
    ASSERT_EQ(Parse(text, set), SpriteSetTextResult::kOk);
    EXPECT_EQ(set.textureWidth, c.value);
    EXPECT_EQ(set.textureHeight, c.value);
    EXPECT_EQ(set.frames[0].h, c.value);
  }
}

// The pairs mark the limits: a 56-byte name passes and 57 bytes fail. A count of 64 passes the
// count check and fails only for want of frame lines, while 65 is refused outright. A 16-character
// number is too long. A bare \n does not end a line, and a last line with all its numbers still
// needs its \r\n.
TEST(SpriteSetTextTest, RefusesWhatDoesNotFitOrIsCutShort) {
  const std::string name56(56, 'n');
  struct Case {
    std::string text;
    SpriteSetTextResult result;
  } cases[] = {
      {name56 + "\r\n1 x 1\r\n0\r\n", SpriteSetTextResult::kOk},
      {name56 + "n\r\n1 x 1\r\n0\r\n", SpriteSetTextResult::kNameTooLong},
      {"t\r\n1 x 1\r\n64\r\n", SpriteSetTextResult::kUnterminatedLine},
      {"t\r\n1 x 1\r\n65\r\n", SpriteSetTextResult::kBadFrameCount},
      {"t\r\n1 x 1\r\n-1\r\n", SpriteSetTextResult::kBadFrameCount},
      {"t\r\n1 x 1\r\n321\r\n", SpriteSetTextResult::kBadFrameCount},
      {"t\r\n1234567890123456 x 1\r\n0\r\n", SpriteSetTextResult::kFieldTooLong},
      {"t\r\n1 x 1\r\n1\r\nl 1 2 3 1234567890123456\r\n", SpriteSetTextResult::kFieldTooLong},
      {"t\r\n256\r\n0\r\n", SpriteSetTextResult::kMissingField},
      {"t\r\n256 x\r\n0\r\n", SpriteSetTextResult::kMissingField},
      {"t\r\n1 x 1\r\n1\r\nl 1 2 3\r\n", SpriteSetTextResult::kMissingField},
      {"t\r\n1 x 1\r\n1\r\nl 1 2 3 4", SpriteSetTextResult::kUnterminatedLine},
      {"t\n1 x 1\n0\n", SpriteSetTextResult::kUnterminatedLine},
      {"", SpriteSetTextResult::kUnterminatedLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SpriteSetDescription set{};
    EXPECT_EQ(Parse(c.text, set), c.result);
  }
}

// Every proper prefix of a description is refused: the parse never takes a
// line from bytes that are not there.
TEST(SpriteSetTextTest, EveryCutShortPrefixIsRefused) {
  // The longest prefix lacks only the final \n. The result is the same at each size because a
  // line's end is looked for before its fields are read: "256" cut off there is an unterminated
  // line, not a missing field.
  for (size_t size = 0; size < kTwoFrames.size(); ++size) {
    SpriteSetDescription set{};
    EXPECT_EQ(Parse(kTwoFrames.substr(0, size), set), SpriteSetTextResult::kUnterminatedLine) << size;
  }
}

TEST(SpriteSetTextTest, EveryResultIsDescribed) {
  // Listed by hand, so a result added to the enum is checked only once it is added here too.
  for (auto result :
       {SpriteSetTextResult::kOk, SpriteSetTextResult::kUnterminatedLine, SpriteSetTextResult::kNameTooLong,
        SpriteSetTextResult::kFieldTooLong, SpriteSetTextResult::kBadFrameCount, SpriteSetTextResult::kMissingField}) {
    EXPECT_STRNE(DescribeSpriteSetTextResult(result), "unknown result");
  }
}

}  // namespace
}  // namespace ui
