// The edit scroll list: UP and DOWN paging and wrapping, the selection
// set by a page, the scroll bar's thumb and arrows and the overlay's blink.
#include "game/edit/menus/CEditScrollList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/CPadState.h"

namespace {

constexpr int16_t Bit(int32_t button) { return static_cast<int16_t>(1 << button); }

// One frame with `button` freshly pressed, or only repeating while held.
void Press(int32_t button, bool fresh) {
  CPadState* pad = GetPadState();
  *pad = CPadState{};
  pad->held = Bit(button);
  pad->repeat = Bit(button);
  // A held button repeats without this bit, and the list tells the two apart: both move the
  // cursor, but only a fresh press wraps.
  if (fresh) pad->pressed = Bit(button);
}

// Input tests put a press on the shared pad and call HandleInput; the others set the list up
// through Fill or call its static layout functions. Each test gets a new list, and the pad is
// reset on both sides because it outlives the fixture.
class CEditScrollListTest : public ::testing::Test {
 protected:
  void SetUp() override { *GetPadState() = CPadState{}; }
  void TearDown() override { *GetPadState() = CPadState{}; }
  // A list of `count` items at `selection`, scrolled as a page sets it.
  void Fill(int32_t count, int32_t selection) {
    // The order counts. Clear disables the list and sets the count to 1, so both are set after it,
    // and SetSelection checks against the count, so it comes last.
    list->Clear();
    list->SetEnabled(true);
    list->SetCount(count);
    list->SetSelection(selection);
  }
  std::unique_ptr<CEditScrollList> list = std::make_unique<CEditScrollList>();
};

TEST_F(CEditScrollListTest, UpAndDownPageThroughTheItemsAndWrapOnlyOnAFreshPress) {
  const struct {
    const char* what;
    int32_t count, selection;
    int32_t button;
    bool fresh;
    int32_t moved;
    // The selection is the top item plus the row, with rows 0 to 3. DOWN from item 3 of six keeps
    // row 3 and moves the top to 1, giving 4; UP from item 0 selects 5 on row 3, so the top is 2.
    int32_t outSelection, outRow, outTop;
  } cases[] = {
      {"down within the rows", 3, 0, kPadDown, false, 1, 1, 1, 0},
      {"three items: held DOWN stops at the last", 3, 2, kPadDown, false, 0, 2, 2, 0},
      {"three items: a fresh DOWN wraps to the first", 3, 2, kPadDown, true, 1, 0, 0, 0},
      {"three items: a fresh UP wraps to the last", 3, 0, kPadUp, true, 1, 2, 2, 0},
      {"held UP stops at the first", 3, 0, kPadUp, false, 0, 0, 0, 0},
      {"four items: UP wraps onto row 3", 4, 0, kPadUp, true, 1, 3, 3, 0},
      {"six items: DOWN from row 3 scrolls one on", 6, 3, kPadDown, false, 1, 4, 3, 1},
      {"six items: DOWN at the last wraps to the top", 6, 5, kPadDown, true, 1, 0, 0, 0},
      {"six items: UP at the first shows the last four", 6, 0, kPadUp, true, 1, 5, 3, 2},
      {"two items: DOWN wraps", 2, 1, kPadDown, true, 1, 0, 0, 0},
      {"another button moves nothing", 6, 2, kPadLeft, true, 0, 2, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(c.count, c.selection);
    Press(c.button, c.fresh);
    EXPECT_EQ(list->HandleInput(), c.moved);
    EXPECT_EQ(list->GetSelection(), c.outSelection);
    EXPECT_EQ(list->GetCursorRow(), c.outRow);
    EXPECT_EQ(list->GetTopItem(), c.outTop);
  }
}

TEST_F(CEditScrollListTest, UpOnRowZeroScrollsBackOneItemAtATime) {
  Fill(7, 5);  // items 2 to 5, the cursor on row 3
  // Pressed once for the whole loop: the pad keeps its repeat bit, so every HandleInput call is
  // one more repeat.
  Press(kPadUp, false);
  const struct { int32_t selection, row, top; } steps[] = {{4, 2, 2}, {3, 1, 2}, {2, 0, 2}, {1, 0, 1}, {0, 0, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(list->HandleInput(), 1);
    EXPECT_EQ(list->GetSelection(), s.selection);
    EXPECT_EQ(list->GetCursorRow(), s.row) << s.selection;
    EXPECT_EQ(list->GetTopItem(), s.top) << s.selection;
  }
  EXPECT_EQ(list->HandleInput(), 0) << "held: no wrap";
}

TEST_F(CEditScrollListTest, APageSelectionShowsTheRowsTheListWouldHaveScrolledTo) {
  const struct {
    int32_t count, selection;
    int32_t outSelection, outRow, outTop;
  } cases[] = {
      {6, 4, 4, 3, 1},                                    // items 1 to 4, the cursor on row 3
      {6, 5, 5, 3, 2},                                    // items 2 to 5
      {6, 2, 2, 2, 0}, {4, 3, 3, 3, 0}, {5, 9, 0, 0, 0},  // not below the count: the first
  };
  for (const auto& c : cases) {
    // Up to item 3 the row equals the selection and the top is 0. Beyond that the row stays 3 and
    // the top is the selection minus 3, so item 5 gives top 2.
    Fill(c.count, c.selection);
    EXPECT_EQ(list->GetSelection(), c.outSelection) << c.count << "/" << c.selection;
    EXPECT_EQ(list->GetCursorRow(), c.outRow) << c.count << "/" << c.selection;
    EXPECT_EQ(list->GetTopItem(), c.outTop) << c.count << "/" << c.selection;
  }
}

TEST_F(CEditScrollListTest, TheRowsShowTheItemsFromTheTopItem) {
  Fill(6, 5);
  // The temporary string is gone after each call, so the list has to keep its own copy of the
  // text.
  for (int32_t i = 0; i < 6; ++i) list->SetItemText(i, std::string(1, static_cast<char>('A' + i)).c_str());
  // With item 2 at the top, item 3 is on row 1.
  list->SetItemColour(3, 0.0f, 0.0f, 0.0f);
  list->Update(0.0f);
  const char* expected[] = {"C", "D", "E", "F"};
  for (int32_t row = 0; row < 4; ++row) EXPECT_STREQ(list->GetVisibleRow(row).text, expected[row]) << row;
  EXPECT_EQ(list->GetVisibleRow(1).red, 0.0f) << "an unavailable item keeps its colour";
  EXPECT_EQ(list->GetVisibleRow(0).red, 1.0f);
}

TEST_F(CEditScrollListTest, ItemTextsAreCutToFortyBytes) {
  const std::string longText(60, 'x');
  list->SetItemText(7, longText.c_str());
  EXPECT_EQ(std::strlen(list->GetItem(7).text), 40u);
  list->SetItemText(200, "outside");  // ignored
  // Reading outside the list gives an item with empty text, so the ignored write left nothing
  // behind.
  EXPECT_STREQ(list->GetItem(200).text, "");
}

TEST_F(CEditScrollListTest, ADisabledListKeepsItsItemsButReportsNoMovement) {
  Fill(6, 2);
  list->SetItemText(2, "kept");
  list->SetEnabled(false);
  // Enabled, the list would move from item 2 to 3 on this press.
  Press(kPadDown, true);
  EXPECT_EQ(list->HandleInput(), 0);
  EXPECT_EQ(list->GetSelection(), 2);
  list->Update(0.1f);
  EXPECT_STREQ(list->GetItem(2).text, "kept");
  list->Clear();
  EXPECT_FALSE(list->IsEnabled()) << "every page begins disabled";
  // An emptied list counts one item, not zero.
  EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(CEditScrollListTest, TheScrollBarShowsWhereTheRowsAreInTheList) {
  const struct {
    int32_t count, top;
    // The length is 64 * 4 / count, at most 64. The y is 73 + (length - 4) / 2 plus 64 / count for
    // each item above the top row: 8 items from item 2 give 73 + 14 + 16 = 103.
    float length, y;
    // Frame 10 is an active arrow and 11 an inactive one. Up is inactive at top 0, down once the
    // last four items show, as with 6 items from item 2.
    int32_t up, down;
  } cases[] = {
      {3, 0, 64.0f, 103.0f, 11, 11},                                             // no scrolling: both arrows inactive
      {6, 2, 256.0f / 6, 73.0f + (256.0f / 6 - 4) / 2 + 64.0f / 6 * 2, 10, 11},  // at the end
      {6, 0, 256.0f / 6, 73.0f + (256.0f / 6 - 4) / 2, 11, 10},                  // at the start
      {8, 2, 32.0f, 73.0f + 14.0f + 16.0f, 10, 10},                              // between
  };
  for (const auto& c : cases) {
    const CEditScrollList::ScrollBar bar = CEditScrollList::LayOutScrollBar(c.count, c.top);
    EXPECT_FLOAT_EQ(bar.thumbLength, c.length) << c.count << "/" << c.top;
    EXPECT_FLOAT_EQ(bar.thumbY, c.y) << c.count << "/" << c.top;
    EXPECT_EQ(bar.upFrame, c.up) << c.count << "/" << c.top;
    EXPECT_EQ(bar.downFrame, c.down) << c.count << "/" << c.top;
  }
}

TEST_F(CEditScrollListTest, TheOverlayBlinksFromOpaqueToClearAndBackEveryPeriod) {
  EXPECT_EQ(CEditScrollList::BlinkAlpha(0.0f), 255);
  // Halfway down is 127.5, cut to 127. The way back mirrors it: at 1.19 the alpha is 255 * 0.59 /
  // 0.6 = 250.75, cut to 250.
  EXPECT_EQ(CEditScrollList::BlinkAlpha(0.3f), 127);
  EXPECT_EQ(CEditScrollList::BlinkAlpha(0.6f), 0);
  EXPECT_EQ(CEditScrollList::BlinkAlpha(0.9f), 127);
  EXPECT_EQ(CEditScrollList::BlinkAlpha(1.19f), 250);
}

}  // namespace
