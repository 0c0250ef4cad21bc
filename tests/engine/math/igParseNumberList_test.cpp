/*
 * Checks the parser that reads a given count of numbers from text into packed slots of a given
 * byte width and answers how many characters it used, or 0 when it fails. A table drives the main
 * test: each text is parsed into zeroed memory, and valueAt decodes the slots for comparison. Two
 * further tests cover null pointers and the longest token.
 */
#include "engine/math/igParseNumberList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Gap::Math::igParseNumberList;

// The value at slot i of a destination written with `width` bytes a value.
double valueAt(const unsigned char* memory, int i, int width, bool floating) {
  // Slots lie side by side without padding, and memcpy reads them without asking for alignment.
  const unsigned char* at = memory + i * width;
  if (floating && width == 4) {
    float value;
    std::memcpy(&value, at, 4);
    return value;
  }
  if (floating) {
    double value;
    std::memcpy(&value, at, 8);
    return value;
  }
  // One and two bytes are read back unsigned, so a stored -1 shows as 255 or 65535; the wider
  // integers keep their sign.
  switch (width) {
    case 1:
      return *at;
    case 2: {
      uint16_t value;
      std::memcpy(&value, at, 2);
      return value;
    }
    case 4: {
      int32_t value;
      std::memcpy(&value, at, 4);
      return value;
    }
    default: {
      int64_t value;
      std::memcpy(&value, at, 8);
      return static_cast<double>(value);
    }
  }
}

struct Case {
  const char* text;
  int count;
  int width;
  bool floating;
  // Counted from the start of the text, with leading blanks and the closing bracket: " [1 2 3]
  // more" gives 8. It is 0 on failure.
  int consumed;
  // The first values, checked also after a failure (values read before it stay).
  std::vector<double> values;
};

TEST(igParseNumberListTest, ReadsListsAsTheirSeparatorsAndBracketsAllow) {
  // The end of the last value ends the reading, so "1,2,3.5" read as integers uses 5 characters
  // and leaves ".5". In "1.5,2,3" the point stands where a separator is due, and the call fails
  // with 1 already stored. Of 256 only the low byte is kept, which is 0.
  const Case cases[] = {
      {"1,2,3", 3, 4, true, 5, {1, 2, 3}},
      {"1, 2, 3", 3, 4, true, 7, {1, 2, 3}},
      {"1 2 3", 3, 4, true, 5, {1, 2, 3}},
      {" [1 2 3] more", 3, 4, true, 8, {1, 2, 3}},
      {"{1,2,3}", 3, 4, true, 7, {1, 2, 3}},
      {"<1 2 3 >", 3, 4, true, 8, {1, 2, 3}},
      {"(1 2 3", 3, 4, true, 0, {1, 2, 3}},
      {"{1 2 3]", 3, 4, true, 0, {1, 2, 3}},
      // Once the first separator is a comma, every later one must be.
      {"1,2 3", 3, 4, true, 0, {1, 2}},
      {"1 2,3", 3, 4, true, 0, {1, 2}},
      {"+1 2 3", 3, 4, true, 0, {}},
      {"1e5 -2.5E-1 3e+2", 3, 4, true, 16, {100000, -0.25, 300}},
      {"1e,2,3", 3, 4, true, 0, {}},
      {".5 1. -.25", 3, 4, true, 10, {0.5, 1, -0.25}},
      {"- 1 2", 3, 4, true, 0, {}},
      {"0.1 0.2", 2, 8, true, 7, {0.1, 0.2}},
      {"1 2", 2, 3, true, 0, {}},
      // Integers: low bytes kept, no point, 64-bit sign-extended.
      {"255,256,-1", 3, 1, false, 10, {255, 0, 255}},
      {"1,2,3.5", 3, 1, false, 5, {1, 2, 3}},
      {"1.5,2,3", 3, 1, false, 0, {1}},
      {"65537 -1", 2, 2, false, 8, {1, 65535}},
      {"-7 2147483647", 2, 4, false, 13, {-7, 2147483647}},
      {"-3", 1, 8, false, 2, {-3}},
      {".5", 1, 4, false, 0, {}},
      {"1", 1, 3, false, 0, {}},
      // Nothing after the last value is looked at.
      {"7 x", 1, 4, false, 2, {7}},
      {"", 1, 4, true, 0, {}},
      {"1", 0, 4, true, 0, {}},
      {"1", 1, 0, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" count " + std::to_string(c.count) + " width " +
                 std::to_string(c.width) + (c.floating ? " floating" : " integer"));
    // The largest case writes two values of 8 bytes, 16 in all.
    unsigned char memory[64] = {};
    EXPECT_EQ(igParseNumberList(c.text, memory, c.count, c.width, c.floating), c.consumed);
    // Runs over the listed values, not over count, because a failed case lists only what was
    // stored before the failure.
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // The expected double is narrowed first, since a decimal that is not exact in binary differs
      // between float and double.
      if (c.floating && c.width == 4)
        EXPECT_EQ(valueAt(memory, static_cast<int>(i), c.width, c.floating), static_cast<float>(c.values[i]));
      else
        EXPECT_EQ(valueAt(memory, static_cast<int>(i), c.width, c.floating), c.values[i]);
    }
  }
}

TEST(igParseNumberListTest, NullTextOrDestinationReadsNothing) {
  float value = 5;
  EXPECT_EQ(igParseNumberList(nullptr, &value, 1, 4, true), 0);
  EXPECT_EQ(igParseNumberList("1", nullptr, 1, 4, true), 0);
  EXPECT_EQ(value, 5);
}

// A token is copied into a 512-byte buffer with its terminator.
TEST(igParseNumberListTest, TokensOfFiveHundredTwelveCharactersFail) {
  for (bool floating : {true, false}) {
    SCOPED_TRACE(floating ? "floating" : "integer");
    // 511 characters, which fill the buffer together with the terminator. The leading zeros keep
    // the value at 7 whatever the length.
    const std::string longest = std::string(510, '0') + "7";
    const std::string tooLong = "0" + longest;
    int32_t value = 0;
    EXPECT_EQ(igParseNumberList(longest.c_str(), &value, 1, 4, floating), 511);
    if (floating) {
      // The integer only lends its four bytes; in floating mode they hold the bits of a float.
      float read;
      std::memcpy(&read, &value, 4);
      EXPECT_EQ(read, 7.0f);
    } else {
      EXPECT_EQ(value, 7);
    }
    EXPECT_EQ(igParseNumberList(tooLong.c_str(), &value, 1, 4, floating), 0);
  }
}

}  // namespace
