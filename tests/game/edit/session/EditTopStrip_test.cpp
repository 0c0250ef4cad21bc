// The edit screens' top strip: the title path's tabs, the help line's text
// after them and the counter at the right never stand over each other.
#include "game/edit/session/EditTopStrip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/ui/CUiHelpLine.h"

namespace {

constexpr int32_t kBytePixels = 6;

// 39 bytes, the longest help text: icons, double-byte characters ("\x81\x9B"
// is a circle) and one-byte ones.
constexpr const char* kLongHelp = "\\7 \x81\x9B notes  \\8 copy  \\3 hear the parts";
constexpr const char* kShortHelp = "\\7 set";

struct Path {
  const char* labels[edit::kTitleLabels];
};

int32_t Bytes(const char* text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

TEST(EditTopStrip, TheHelpTextStartsPastThePathAndEndsBeforeTheCounter) {
  const Path paths[] = {
      {{nullptr, nullptr, nullptr}},        {{"EDIT", nullptr, nullptr}},
      {{"NOTES", "MENU", nullptr}},         {{"TOOLS", "MOUTH MOVEMENT", nullptr}},
      {{"NOTES", "MENU", "BONUS SECTION"}}, {{"SINGERS", "ACTIONS", "Automatic face"}},
      {{"TOOLS", "SETUP", "Hit sounds"}},
  };
  for (const Path& path : paths) {
    const edit::TitlePathLayout layout = edit::LayOutTitlePath(path.labels, 40);
    const std::string what = std::string(path.labels[0] != nullptr ? path.labels[0] : "no path") + ", " +
                             std::to_string(layout.count) + " labels";
    if (layout.count > 0) {
      // The path ends at its last tab's right end piece (14 wide); the
      // last label's text ends before it.
      EXPECT_EQ(layout.right, static_cast<int32_t>(layout.rightX[layout.last]) + 14) << what;
      EXPECT_LE(layout.textX[layout.last] + Bytes(path.labels[layout.last]) * kBytePixels, layout.right) << what;
    } else {
      EXPECT_EQ(layout.right, 0) << what;
    }
    for (const bool counter : {false, true}) {
      const edit::HelpTextSpan span = edit::HelpTextSpanAfter(layout.right, counter);
      EXPECT_GE(span.x, layout.right) << what;
      EXPECT_GE(span.x, ui::CUiHelpLine::kDefaultTextX) << what;
      EXPECT_EQ(span.right, counter ? edit::kCounterPlateLeft - 6 : edit::kStripRight) << what;
      for (const char* help : {kShortHelp, kLongHelp}) {
        const int32_t bytes = ui::TextBytesWithin(help, span.right - span.x);
        EXPECT_LE(span.x + bytes * kBytePixels, span.right) << what << ", " << help;
        if (span.x + Bytes(help) * kBytePixels <= span.right) {
          EXPECT_EQ(bytes, Bytes(help)) << what << " cuts " << help;
        }
      }
    }
  }
}

TEST(EditTopStrip, AShortPathLeavesTheHelpTextAtItsOwnPlace) {
  // No path, "EDIT" (ending at 54) and "NOTES" (60): the text stays at 90.
  const Path shortPaths[] = {
      {{nullptr, nullptr, nullptr}}, {{"EDIT", nullptr, nullptr}}, {{"NOTES", nullptr, nullptr}}};
  for (const Path& path : shortPaths) {
    const edit::TitlePathLayout layout = edit::LayOutTitlePath(path.labels, 40);
    EXPECT_LT(layout.right, 90);
    EXPECT_EQ(edit::HelpTextSpanAfter(layout.right, true).x, 90);
  }
  // Longer paths: the text follows the last tab one glyph cell later.
  const Path twoLabels = {{"NOTES", "MENU", nullptr}};
  EXPECT_EQ(edit::LayOutTitlePath(twoLabels.labels, 40).right, -4 + (20 + 10 + 14) + (20 + 24 + 14));
  const Path threeLabels = {{"NOTES", "MENU", "BONUS SECTION"}};
  const edit::TitlePathLayout layout = edit::LayOutTitlePath(threeLabels.labels, 40);
  EXPECT_EQ(layout.right, -4 + (20 + 10 + 14) + (20 + 4 + 14) + (20 + 78 + 14));
  EXPECT_EQ(edit::HelpTextSpanAfter(layout.right, true).x, layout.right + 6);
}

TEST(EditTopStrip, TheLabelsAreReadWithinTheirBytes) {
  // A full label has no terminator; an empty one is no label.
  const char full[40] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A',
                         'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A',
                         'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'};
  const char* const labels[edit::kTitleLabels] = {full, "", nullptr};
  const edit::TitlePathLayout layout = edit::LayOutTitlePath(labels, sizeof full);
  EXPECT_EQ(layout.count, 1);
  EXPECT_EQ(layout.width[0], 240);
  EXPECT_EQ(layout.right, -4 + 20 + 240 + 14);
}

TEST(HelpTextCut, OnlyWholeGlyphsThatFit) {
  struct Case {
    const char* text;
    int32_t width;
    int32_t bytes;
  } cases[] = {
      {nullptr, 100, 0},
      {"", 100, 0},
      {"ABC", 18, 3},
      {"ABC", 17, 2},
      {"ABC", -6, 0},
      // A double-byte character is 12 pixels and never split.
      {"A\x81\x9B", 17, 1},
      {"A\x81\x9B", 18, 3},
      // An icon escape is one 12-pixel glyph; a backslash before another
      // character is a character of its own.
      {"\\7B", 11, 0},
      {"\\7B", 12, 2},
      {"\\zB", 12, 2},
      // A lead byte right before the end is no glyph.
      {"AB\x81", 100, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::TextBytesWithin(c.text, c.width), c.bytes)
        << (c.text != nullptr ? c.text : "null") << " in " << c.width;
  }
}

}  // namespace
