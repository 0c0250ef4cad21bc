// The screen print queue: its line limit, the cut, and which entries the
// colour, size, spacing and scale reach.
#include "game/ui/CScreenPrint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the print queue through a draw callback that copies what it is given into a global list.
// Each test queues lines with ScreenPrintf, changes settings between them, and draws; the recorded
// lines then show which settings each one carried. A draw empties the queue and starts a new
// frame, but the settings live on in the entries and the defaults, so the tests often draw twice
// to see what passes from one frame to the next.
struct DrawnLine {
  std::string text;
  int32_t x, y;
  float scaleX, colourR;
  int32_t glyphSize, spacing;
};

std::vector<DrawnLine> gDrawn;

// The text is copied into a string, because the queue reuses its entries for later lines and a
// kept pointer would show those instead.
void recordLine(ScreenPrintLine* line) {
  gDrawn.push_back({line->text, line->x, line->y, line->scaleX, line->colour[0], line->glyphSize, line->spacing});
}

class ScreenPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record and the queue's settings are global and outlive a test, so both are put back to
    // known values here.
    gDrawn.clear();
    ScreenPrintInit(&recordLine);
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
    ScreenPrintSetFontSize(0);
    ScreenPrintSetSpacing(0);
  }
};

TEST_F(ScreenPrintTest, ThirtyOneLinesAreDrawnAndTheThirtySecondIsDropped) {
  for (int i = 0; i < kScreenPrintMaxLines; ++i) EXPECT_EQ(ScreenPrintf(i, 2 * i, "line %d", i), i < 10 ? 6 : 7);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ScreenPrintf(0, 0, "one too many %d", 32), -1);
  EXPECT_EQ(ScreenPrintf(0, 0, "and %s", "another"), -1);
  // The message holds the format string as passed, with its %d and %s not filled in.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "font count over [one too many %d]\nfont count over [and %s]\n");
  EXPECT_EQ(ScreenPrintGetCount(), kScreenPrintMaxLines);
  ScreenPrintDraw();
  ASSERT_EQ(gDrawn.size(), 31u);
  for (int i = 0; i < kScreenPrintMaxLines; ++i) {
    EXPECT_EQ(gDrawn[i].text, "line " + std::to_string(i));
    EXPECT_EQ(gDrawn[i].x, i);
    EXPECT_EQ(gDrawn[i].y, 2 * i);
  }
  EXPECT_EQ(ScreenPrintGetCount(), 0);
  gDrawn.clear();
  ScreenPrintDraw();  // the queue is empty now
  EXPECT_TRUE(gDrawn.empty());
}

TEST_F(ScreenPrintTest, LongLinesAreCutAtSixtySevenCharacters) {
  // The lengths lie on both sides of the limit: 67 is kept whole and 68 loses one character. The
  // answer is the length kept, not the length asked for.
  const struct { size_t length, kept; } cases[] = {{0, 0}, {66, 66}, {67, 67}, {68, 67}, {300, 67}};
  for (const auto& entry : cases) {
    const std::string text(entry.length, 'w');
    EXPECT_EQ(ScreenPrintf(0, 0, "%s", text.c_str()), static_cast<int>(entry.kept)) << entry.length;
  }
  ScreenPrintf(0, 0, "%s", "after");  // the entry after a cut one is whole
  ScreenPrintDraw();
  ASSERT_EQ(gDrawn.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(gDrawn[i].text, std::string(cases[i].kept, 'w'));
  EXPECT_EQ(gDrawn.back().text, "after");
}

TEST_F(ScreenPrintTest, ColourSizeAndSpacingReachLaterLinesAndLaterFrames) {
  for (int i = 0; i < 3; ++i) ScreenPrintf(0, 0, "before");
  ScreenPrintSetColor(0.5f, 0.0f, 0.0f, 1.0f);
  ScreenPrintSetFontSize(2);
  ScreenPrintSetSpacing(3);
  ScreenPrintf(0, 0, "after");
  ScreenPrintDraw();
  // This line takes entry 0 again, which was queued before the settings changed. It shows the new
  // values because the draw before it applied the defaults to the entries.
  ScreenPrintf(0, 0, "next frame");
  ScreenPrintDraw();
  ASSERT_EQ(gDrawn.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gDrawn[i].colourR, 1.0f) << i;
    EXPECT_EQ(gDrawn[i].glyphSize, 0) << i;
    EXPECT_EQ(gDrawn[i].spacing, 0) << i;
  }
  for (int i = 3; i < 5; ++i) {
    EXPECT_EQ(gDrawn[i].colourR, 0.5f) << i;
    EXPECT_EQ(gDrawn[i].glyphSize, 2) << i;
    EXPECT_EQ(gDrawn[i].spacing, 3) << i;
  }
}

TEST_F(ScreenPrintTest, ClearingDropsTheLinesWithoutApplyingTheDefaults) {
  ScreenPrintf(0, 0, "dropped");
  ScreenPrintSetColor(0.25f, 0.0f, 0.0f, 1.0f);  // default and entries 1 onward
  ScreenPrintClear();
  EXPECT_EQ(ScreenPrintGetCount(), 0);
  EXPECT_STREQ(ScreenPrintGetEntries()[0].text, "");
  EXPECT_EQ(ScreenPrintGetEntries()[0].colour[0], 1.0f);  // entry 0 keeps its colour
  ScreenPrintf(0, 0, "kept");
  ScreenPrintDraw();
  ASSERT_EQ(gDrawn.size(), 1u);
  EXPECT_EQ(gDrawn[0].text, "kept");
  // The colour was set after entry 0 had been queued and so missed it. Clearing leaves that entry
  // as it was, so the new line in it is still drawn with 1.0.
  EXPECT_EQ(gDrawn[0].colourR, 1.0f);
  EXPECT_EQ(ScreenPrintGetEntries()[0].colour[0], 0.25f);  // the draw applied the default
}

TEST_F(ScreenPrintTest, AScaleHoldsForTheFollowingLinesAndFrames) {
  ScreenPrintf(0, 0, "one");
  ScreenPrintSetScale(2.0f, 2.0f);
  for (int i = 0; i < 3; ++i) ScreenPrintf(0, 0, "scaled");
  ScreenPrintDraw();
  ScreenPrintf(0, 0, "next frame");  // entry 0 still has scale 1
  ScreenPrintf(0, 0, "second");      // and passes it on
  ScreenPrintDraw();
  // Four lines come from the first frame and two from the second. Unlike the colour, the scale is
  // not renewed by the draw: each line takes over the scale of the one before it, so entry 0
  // decides for the next frame.
  const float scales[] = {1.0f, 2.0f, 2.0f, 2.0f, 1.0f, 1.0f};
  ASSERT_EQ(gDrawn.size(), std::size(scales));
  for (size_t i = 0; i < std::size(scales); ++i) EXPECT_EQ(gDrawn[i].scaleX, scales[i]) << i;

  // A frame with scale 2 on every line: the next frame keeps it.
  gDrawn.clear();
  // Set while the queue is empty, the scale reaches entry 0 this time, and so the following frame
  // too.
  ScreenPrintSetScale(2.0f, 2.0f);
  for (int i = 0; i < 4; ++i) ScreenPrintf(0, 0, "big");
  ScreenPrintDraw();
  for (int i = 0; i < 4; ++i) ScreenPrintf(0, 0, "still big");
  ScreenPrintDraw();
  ASSERT_EQ(gDrawn.size(), 8u);
  for (const DrawnLine& line : gDrawn) EXPECT_EQ(line.scaleX, 2.0f) << line.text;
}

}  // namespace
