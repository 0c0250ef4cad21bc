// The staff-roll script: its entries and measurements from the generator's
// text form, and files that end early, run long or name what does not
// exist.
#include "game/staffroll/StaffRollScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruStaffRoll.h"

namespace staffroll {
namespace {

// Draws a fixed sequence.
class FixedRandom final : public ui::IRandomSource {
 public:
  uint32_t Next() override { return value; }
  uint32_t value = 0;
};

constexpr StaffPictureSizes kPictures = {{40.0f, 96.0f, 96.0f, 96.0f}, {20.0f, 48.0f, 48.0f, 48.0f}};

std::string Compile(const std::string& text) {
  std::string bytes, message;
  EXPECT_TRUE(koru2::discgen::CompileStaffRollScript(text, bytes, message)) << message;
  return bytes;
}

std::vector<tagStaffEntry> Parse(const std::string& bytes, int32_t* count, uint32_t random = 0) {
  FixedRandom rng;
  rng.value = random;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<tagStaffEntry> entries(static_cast<size_t>(StaffScriptCapacity(data, bytes.size())));
  *count =
      ParseStaffRollScript(data, bytes.size(), kPictures, rng, entries.data(), static_cast<int32_t>(entries.size()));
  return entries;
}

TEST(StaffRollScriptTest, EveryKindReadsItsFieldsAndMeasures) {
  const std::string bytes = Compile(
      "texthold 500 0 2 1500 2000 255 0 51 10 AB\n"
      "text 0 1 12 500 0 255 0 -10 ABCD\n"
      "picturehold 250 2 0 1 750 0\n"
      "picture 100 0 3 0 0\n"
      "background 1000 2 600\n"
      "effect 0 1\n"
      "motion 0 5\n"
      "speed 0 300\n"
      "end 7000\n");
  int32_t count = 0;
  const std::vector<tagStaffEntry> e = Parse(bytes, &count);
  ASSERT_EQ(count, 9);
  // Text with hold: centred, row 2 = 2 x (16 + 8) + 56; width 2 x (2 x 8).
  EXPECT_EQ(e[0].kind, kEntryTextHold);
  EXPECT_STREQ(e[0].text, "AB");
  EXPECT_FLOAT_EQ(e[0].delay, 0.5f);
  EXPECT_FLOAT_EQ(e[0].hold, 1.5f);
  EXPECT_FLOAT_EQ(e[0].scale, 2.0f);
  EXPECT_FLOAT_EQ(e[0].colour[0], 1.0f);
  EXPECT_FLOAT_EQ(e[0].colour[1], 0.0f);
  EXPECT_FLOAT_EQ(e[0].colour[2], 0.2f);
  EXPECT_FLOAT_EQ(e[0].speedFactor, 2.0f);
  EXPECT_FLOAT_EQ(e[0].home.width, 32.0f);
  EXPECT_FLOAT_EQ(e[0].home.height, 32.0f);
  EXPECT_FLOAT_EQ(e[0].home.x, 224.0f);
  EXPECT_FLOAT_EQ(e[0].home.y, 104.0f);
  // Every rectangle starts one screen to the right of home.
  for (const StaffRect& r : {e[0].target, e[0].shown, e[0].previous}) {
    EXPECT_FLOAT_EQ(r.x, 224.0f + 480.0f);
    EXPECT_FLOAT_EQ(r.y, 104.0f);
  }
  // Text: x = 136, row 12 = 2 x 16 + 56, half scale, factor 2^-1.
  EXPECT_EQ(e[1].kind, kEntryText);
  EXPECT_FLOAT_EQ(e[1].home.x, 136.0f);
  EXPECT_FLOAT_EQ(e[1].home.y, 88.0f);
  EXPECT_FLOAT_EQ(e[1].home.width, 16.0f);
  EXPECT_FLOAT_EQ(e[1].speedFactor, 0.5f);
  // Pictures take their sprite's size; x = 256 or centred.
  EXPECT_EQ(e[2].parameter, 1);
  EXPECT_FLOAT_EQ(e[2].hold, 0.75f);
  EXPECT_FLOAT_EQ(e[2].home.x, 256.0f);
  EXPECT_FLOAT_EQ(e[2].home.width, 96.0f);
  EXPECT_FLOAT_EQ(e[2].home.height, 48.0f);
  EXPECT_EQ(e[3].parameter, 0);
  EXPECT_FLOAT_EQ(e[3].home.x, 220.0f);
  EXPECT_FLOAT_EQ(e[3].home.y, 3 * 24.0f + 56.0f);
  // Commands.
  EXPECT_EQ(e[4].parameter, 2);
  EXPECT_FLOAT_EQ(e[4].hold, 0.6f);
  EXPECT_EQ(e[5].parameter, 1);
  EXPECT_EQ(e[6].parameter, 5);
  EXPECT_FLOAT_EQ(e[7].hold, 300.0f);
  EXPECT_EQ(e[8].kind, kEntryEnd);
  EXPECT_FLOAT_EQ(e[8].delay, 7.0f);
  // Kinds without colour, scale or speed keep the defaults.
  EXPECT_EQ(e[8].parameter, -1);
  EXPECT_FLOAT_EQ(e[8].scale, 1.0f);
  EXPECT_FLOAT_EQ(e[8].speedFactor, 1.0f);
}

TEST(StaffRollScriptTest, RandomRowsStayAboveTheMiddle) {
  int32_t count = 0;
  // 136 - 16 = 120: values 0..120 by next mod 121.
  const std::vector<tagStaffEntry> e = Parse(Compile("text 0 0 -1 1000 255 255 255 0 X\n"), &count, 125);
  ASSERT_EQ(count, 1);
  EXPECT_FLOAT_EQ(e[0].home.y, 4.0f);
}

TEST(StaffRollScriptTest, TheGeneratedScriptParsesWhole) {
  std::string text, message;
  ASSERT_TRUE(koru2::discgen::readHostFile(koru2SourcePath("data/staffroll/script.txt").string(), text, message));
  const std::string bytes = Compile(text);
  int32_t lines = 0;
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) ++lines;
  int32_t count = 0;
  const std::vector<tagStaffEntry> e = Parse(bytes, &count);
  EXPECT_GT(count, 10);
  EXPECT_EQ(static_cast<uint32_t>(count), static_cast<uint32_t>(bytes[4]));
  EXPECT_EQ(e[static_cast<size_t>(count) - 1].kind, kEntryEnd);
}

// Outside input: bounded by its bytes.
TEST(StaffRollScriptTest, TruncatedFilesKeepTheEntriesTheyHold) {
  const std::string whole = Compile("text 0 0 0 1000 255 255 255 0 HELLO\nmotion 0 2\nend 0\n");
  int32_t count = 0;
  Parse(whole, &count);
  ASSERT_EQ(count, 3);
  // Every cut inside an entry loses that entry and the rest.
  const size_t firstEnd = 8 + 16 + 6 + 4 + 3 + 1;  // header, words, "HELLO\0", scale, colour, speed
  struct Case {
    size_t size;
    int32_t entries;
  };
  const Case cases[] = {{0, 0},
                        {7, 0},
                        {8, 0},
                        {8 + 10, 0},
                        {8 + 16 + 3, 0},
                        {firstEnd - 1, 0},
                        {firstEnd, 1},
                        {firstEnd + 11, 1},
                        {firstEnd + 12, 2},
                        {whole.size() - 1, 2}};
  for (const Case& c : cases) {
    const std::string cut = whole.substr(0, c.size);
    // A capacity from the stored count alone would be 3.
    Parse(cut, &count);
    EXPECT_EQ(count, c.entries) << "size " << c.size;
  }
}

TEST(StaffRollScriptTest, CountsBeyondTheFileAreBoundedByItsBytes) {
  std::string bytes = Compile("end 0\nend 0\n");
  const uint32_t huge = 0x7FFFFFFF;
  std::memcpy(&bytes[4], &huge, 4);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(StaffScriptCapacity(data, bytes.size()), 2);
  const uint32_t negative = 0xFFFFFFFF;
  std::memcpy(&bytes[4], &negative, 4);
  EXPECT_EQ(StaffScriptCapacity(data, bytes.size()), 0);
}

TEST(StaffRollScriptTest, LongTextsAreCutTo63Bytes) {
  const std::string longText(100, 'W');
  int32_t count = 0;
  std::vector<tagStaffEntry> e = Parse(Compile("text 0 0 0 1000 255 255 255 0 " + longText + "\nmotion 0 4\n"), &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::strlen(e[0].text), 63u);
  EXPECT_FLOAT_EQ(e[0].home.width, 63 * 8.0f);
  // The fields after the text are read from after its terminator.
  EXPECT_EQ(e[1].kind, kEntryMotion);
  EXPECT_EQ(e[1].parameter, 4);

  // A two-byte character across the cut is dropped whole.
  std::string bytes = Compile("text 0 0 0 1000 255 255 255 0 " + std::string(62, 'A') + "QQ\n");
  const size_t at = 8 + 16 + 62;
  bytes[at] = static_cast<char>(0x88);
  bytes[at + 1] = static_cast<char>(0x9F);
  e = Parse(bytes, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::strlen(e[0].text), 62u);
}

TEST(StaffRollScriptTest, AnUnknownKindEndsTheScript) {
  std::string bytes = Compile("motion 0 1\nmotion 0 2\nmotion 0 3\n");
  bytes[8 + 12 + 4] = 9;  // the second entry's kind
  int32_t count = 0;
  Parse(bytes, &count);
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace staffroll

namespace staffroll {
namespace {

// Scales and speeds from a script can put an entry anywhere; its pixel
// position stays a defined integer.
TEST(StaffRollScriptTest, PositionsBecomeBoundedPixels) {
  struct Case {
    float value;
    int32_t pixel;
  };
  const Case cases[] = {{0.0f, 0},         {12.75f, 12},     {-12.75f, -12},        {3e9f, 1000000},
                        {-3e9f, -1000000}, {1e38f, 1000000}, {-INFINITY, -1000000}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(StaffPixel(c.value), c.pixel) << c.value;
}

}  // namespace
}  // namespace staffroll
