// The message dialog's box draws its message: centred lines that wrap at
// the last space or between characters, cut below the text area, the same
// pixels every time.
#include "platform/utility/msg_dialog_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/golden_image.h"
#include "tests/test_paths.h"

namespace {

using platform::utility::kMsgDialogBox;
using platform::utility::kMsgDialogLineHeight;
using platform::utility::kMsgDialogTextArea;

// An 8888 frame with the box and `text` drawn.
std::vector<uint32_t> drawn(const std::string& text) {
  // 512 pixels to a row and 272 rows, all zero; the 3 below is the 8888 format.
  std::vector<uint32_t> pixels(512 * 272, 0);
  // The text has to be set first, since the draw call takes only the frame.
  platform::utility::setMsgDialogBoxText(text);
  platform::utility::drawMsgDialogBox({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pixels.data())), 512, 3});
  return pixels;
}

// The text area's pixels of line slot `n`, as drawn.
std::vector<uint32_t> lineSlot(const std::vector<uint32_t>& frame, int n) {
  std::vector<uint32_t> slot;
  for (int y = n * kMsgDialogLineHeight; y < (n + 1) * kMsgDialogLineHeight; ++y) {
    // Rows are 512 pixels apart in the frame, though only the text area's width is copied from
    // each.
    const uint32_t* row = &frame[(kMsgDialogTextArea.y + y) * 512 + kMsgDialogTextArea.x];
    slot.insert(slot.end(), row, row + kMsgDialogTextArea.width);
  }
  return slot;
}

// Line slots with text in them.
int linesWithText(const std::vector<uint32_t>& frame) {
  // Takes the area's top left pixel as the panel's plain colour, which holds only as long as no
  // glyph covers that corner.
  const uint32_t panel = frame[(kMsgDialogTextArea.y) * 512 + kMsgDialogTextArea.x];
  int lines = 0;
  // Only slots that fit whole into the area are looked at.
  for (int n = 0; (n + 1) * kMsgDialogLineHeight <= kMsgDialogTextArea.height; ++n) {
    const std::vector<uint32_t> slot = lineSlot(frame, n);
    for (const uint32_t pixel : slot) {
      if (pixel != panel) {
        ++lines;
        // One differing pixel is enough; going on would count the same slot again.
        break;
      }
    }
  }
  return lines;
}

TEST(MsgDialogBoxTextTest, LinesBreakAtNewLinesAndWidthAndAreCutBelowTheArea) {
  // 30 characters of 12 pixels make 360, more than the 300 of a line: 25 fit on the first and 5 go
  // to the second.
  const std::string kanji30 = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "\xE6\xBC\xA2";  // 漢, 12 pixels each
    return s;
  }();
  struct Case {
    std::string text;
    int lines;
  };
  // The empty line in the fourth case has no text and is not counted, so three slots give 2. Eight
  // short lines give 6, since the last two fall below the area. The two bytes that are no valid
  // UTF-8 still draw something on one line.
  for (const Case& c : {Case{"", 0}, Case{"OK", 1}, Case{"one\ntwo", 2}, Case{"one\r\n\r\nthree", 2}, Case{kanji30, 2},
                        Case{"a\nb\nc\nd\ne\nf\ng\nh", 6}, Case{"\xFF\xFE", 1}}) {
    EXPECT_EQ(linesWithText(drawn(c.text)), c.lines) << c.text;
  }
  // The empty line keeps its slot, so the third slot holds what would be first if drawn alone.
  EXPECT_EQ(lineSlot(drawn("one\r\n\r\nthree"), 2), lineSlot(drawn("three"), 0)) << "an empty line between";
}

TEST(MsgDialogBoxTextTest, ALongLineBreaksAfterItsLastSpace) {
  const std::string first(40, 'o'), second(20, 'x');  // 240 + 6 + 120 pixels: more than 300
  const std::vector<uint32_t> both = drawn(first + " " + second);
  // The two parts come to 366 pixels, so the break falls at the space. Each slot then equals its
  // part drawn alone, which also shows that the space adds no shift to the second line.
  EXPECT_EQ(lineSlot(both, 0), lineSlot(drawn(first), 0));
  EXPECT_EQ(lineSlot(both, 1), lineSlot(drawn(second), 0));
  // Without a space the break falls between characters: 50 fill a line.
  const std::vector<uint32_t> unbroken = drawn(std::string(60, 'o'));
  // 50 characters of 6 pixels fill the 300 exactly, and the other 10 begin the next line.
  EXPECT_EQ(lineSlot(unbroken, 0), lineSlot(drawn(std::string(50, 'o')), 0));
  EXPECT_EQ(lineSlot(unbroken, 1), lineSlot(drawn(std::string(10, 'o')), 0));
}

TEST(MsgDialogBoxTextTest, TheBoxWithItsMessageMatchesItsPicture) {
  const std::vector<uint32_t> frame = drawn(
      "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\xE3\x82\x92\xE4\xBF\x9D\xE5\xAD\x98\xE3\x81\x97\xE3\x81\xBE\xE3\x81"
      "\x99\xE3\x80\x82\n"
      "Saving. Do not remove the Memory Stick, turn off the power or press the HOME button.");
  // Each call draws into a new frame, so nothing of an earlier drawing may show up in the next.
  EXPECT_EQ(drawn("Saving."), drawn("Saving.")) << "the same text, the same pixels";
  std::vector<uint8_t> rgb;
  // Only the box is compared, so the picture does not depend on the rest of the frame.
  for (int y = kMsgDialogBox.y; y < kMsgDialogBox.y + kMsgDialogBox.height; ++y) {
    for (int x = kMsgDialogBox.x; x < kMsgDialogBox.x + kMsgDialogBox.width; ++x) {
      const uint32_t pixel = frame[y * 512 + x];
      // Red is in the lowest byte, then green and blue; the top byte is left out of the picture.
      rgb.insert(rgb.end(),
                 {static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel >> 16)});
    }
  }
  EXPECT_TRUE(
      koru2::testing::matchesGoldenRgb(koru2SourcePath("tests/platform/utility/msg_dialog_box_text.png").string(), rgb,
                                       kMsgDialogBox.width, kMsgDialogBox.height));
}

}  // namespace
