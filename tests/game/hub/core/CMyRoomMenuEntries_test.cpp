// The top menu's rows: every entry's shift target (and TRIANGLE target),
// icon, line count and confirmation, typed from the menu's table.
#include "game/hub/core/CMyRoomMenuEntries.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/game/hub/HubTextsFixture.h"

namespace {

using MyRoom::GetMenuEntry;
using MyRoom::GetMenuTarget;
using MyRoom::GetMenuTexts;
using MyRoom::IsMenuEntryLeaving;
using MyRoom::MenuEntryRow;
using MyRoom::MenuTexts;

// One expected row. A target of 0 means that the button leads nowhere, and entries that do not
// leave the hub have a confirmation width and row count of 0.
struct EntryCase {
  int32_t entry;
  int32_t icon;
  int32_t lines;
  int32_t target;
  int32_t triangleTarget;
  bool leaves;
  int32_t confirmWidth;
  int32_t confirmItems;
};

// Entry 8 alone has a TRIANGLE target: the plain choice leads to 11, TRIANGLE to 12.
constexpr EntryCase kEntryCases[] = {
    {0, 0, 2, 15, 0, false, 0, 0}, {1, 1, 2, 16, 0, false, 0, 0}, {2, 2, 3, 6, 0, false, 0, 0},
    {3, 8, 2, 9, 0, true, 11, 1},  {4, 6, 3, 8, 0, true, 14, 1},  {5, 3, 3, 2, 0, true, 15, 1},
    {6, 7, 4, 10, 0, true, 12, 1}, {7, 5, 3, 13, 0, false, 0, 0}, {8, 4, 3, 11, 12, false, 0, 0},
    {9, 9, 2, 14, 0, true, 17, 3},
};

TEST(MyRoomMenuEntries, EachEntryLeadsToItsTarget) {
  // The texts must be loaded before the rows are read, since the loop checks lines, confirmation
  // texts and labels.
  LoadDataHubTexts();
  for (const EntryCase& c : kEntryCases) {
    SCOPED_TRACE(c.entry);
    const MenuEntryRow* row = GetMenuEntry(c.entry);
    const MenuTexts* texts = GetMenuTexts(c.entry);
    // ASSERT rather than EXPECT, as both pointers are dereferenced below.
    ASSERT_NE(row, nullptr);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(row->icon, c.icon);
    EXPECT_EQ(row->lineCount, c.lines);
    EXPECT_EQ(GetMenuTarget(c.entry, false), c.target);
    EXPECT_EQ(GetMenuTarget(c.entry, true), c.triangleTarget);
    EXPECT_EQ(IsMenuEntryLeaving(c.entry), c.leaves);
    EXPECT_EQ(row->confirmWidth, c.confirmWidth);
    EXPECT_EQ(row->confirmRows, c.confirmItems);
    // Every line and confirmation item the counts name has a text.
    ASSERT_LE(row->lineCount, MyRoom::kMenuLineCount);
    // The counts index fixed arrays of texts, so both are bounded before the loops use them.
    ASSERT_LE(row->confirmRows, MyRoom::kMenuConfirmTexts);
    for (int32_t i = 0; i < row->lineCount; ++i) EXPECT_NE(texts->lines[i], nullptr);
    for (int32_t i = 0; i < row->confirmRows; ++i) EXPECT_GT(std::strlen(texts->confirmTexts[i]), 0u);
    EXPECT_GT(std::strlen(MyRoom::GetMenuLabel(c.entry)), 0u);
  }
}

TEST(MyRoomMenuEntries, OutsideTheTableThereIsNoEntry) {
  // 10 is the first number past the last entry, 9. A missing entry answers with null rows, target
  // 0 and an empty label, never a null label.
  for (int32_t entry : {-1, 10, 1000}) {
    EXPECT_EQ(GetMenuEntry(entry), nullptr);
    EXPECT_EQ(GetMenuTexts(entry), nullptr);
    EXPECT_EQ(GetMenuTarget(entry, false), 0);
    EXPECT_FALSE(IsMenuEntryLeaving(entry));
    EXPECT_STREQ(MyRoom::GetMenuLabel(entry), "");
  }
}

TEST(MyRoomMenuEntries, DescriptionLinesAreCentredOnY116) {
  struct Case {
    int32_t line, count, height, y;
  };
  // y = 116 + i h - n trunc(h / 2).
  constexpr Case kCases[] = {{0, 2, 16, 100}, {1, 2, 16, 116}, {0, 3, 15, 95},
                             {2, 3, 15, 125}, {0, 4, 12, 92},  {3, 4, 12, 128}};
  for (const Case& c : kCases) {
    EXPECT_EQ(MyRoom::DescriptionLineY(c.line, c.count, c.height), c.y) << c.line << " of " << c.count;
  }
}

}  // namespace
