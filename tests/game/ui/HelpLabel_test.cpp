// The help-item label stays within its 32 bytes, cut at a character
// boundary, and always ends with the sign and the count.
#include "game/ui/HelpLabel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace Window {
namespace {

// Checks how an item name and a count become one fixed-size label. Short names are padded, while
// long ones give up bytes so that the sign, the count and the terminator still fit. Repeat builds
// the double-byte names, and each finished label is compared whole.
std::string Repeat(const std::string& text, int32_t n) {
  std::string out;
  for (int32_t i = 0; i < n; ++i) out += text;
  return out;
}

TEST(HelpLabel, LongNamesAreCutSoTheCountAlwaysShows) {
  const std::string twoByte = "\x82\xa0";  // one double-byte character
  struct Case {
    const char* what;
    std::string name;
    int32_t count;
    std::string label;
  };
  const std::string sign = kHelpCountSeparator;
  // Each extra count character costs one name byte: " 3" leaves room for 27, the four characters
  // of "-128" only for 25.
  const Case cases[] = {
      {"a short name is padded to 23 bytes", "TIME", 7, "TIME" + std::string(19, ' ') + sign + " 7"},
      {"27 bytes fit beside two digits", std::string(27, 'A'), 12, std::string(27, 'A') + sign + "12"},
      {"a longer name is cut", std::string(40, 'B'), 3, std::string(27, 'B') + sign + " 3"},
      {"a negative stock widens the count", std::string(40, 'C'), -128, std::string(25, 'C') + sign + "-128"},
      {"a cut never splits a character", "X" + Repeat(twoByte, 20), 5, "X" + Repeat(twoByte, 13) + sign + " 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char out[kHelpLabelBytes];
    // Non-zero filler, so the terminator found below must have been written by the call.
    std::memset(out, 0x55, sizeof out);
    FormatHelpLabel(out, c.name.c_str(), c.count);
    ASSERT_NE(std::memchr(out, '\0', sizeof out), nullptr);
    EXPECT_EQ(std::string(out), c.label);
  }
  char out[kHelpLabelBytes];
  // A null name gives the same label as an empty one: 23 spaces.
  FormatHelpLabel(out, nullptr, 1);
  EXPECT_EQ(std::string(out), std::string(23, ' ') + sign + " 1");
}

}  // namespace
}  // namespace Window
