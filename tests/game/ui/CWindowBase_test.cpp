// The list window base: columns filled from their descriptions (leading
// entry, marks, availability, highlights, per-item buttons), the counts and
// completion over the counting columns, the default queries, and a window
// the UI context refuses.
#include "game/ui/CWindowBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/game/ui/ListWindowFixture.h"

namespace Window {
namespace {

// Labels "item N" by source.
const char* Label(int32_t source) {
  // The strings are static so that the returned pointer stays valid after the call. The low eight
  // bits of the source choose the entry: sources 0 and 256 share entry 0, and the later call
  // overwrites the earlier text.
  static std::string labels[256];
  std::string& label = labels[source & 255];
  label = "item " + std::to_string(source);
  return label.c_str();
}

// Items whose value is in the set are available (highlighted).
std::vector<int32_t> gAvailable;
// The column descriptions take plain function pointers, which carry no state, so the value sets
// they consult live at namespace scope. A test fills them before it opens its window.
std::vector<int32_t> gHighlighted;
bool InSet(const std::vector<int32_t>& set, int32_t value) {
  for (int32_t v : set) {
    if (v == value) return true;
  }
  return false;
}
bool Available(const CKruSaveData&, int32_t value) { return InSet(gAvailable, value); }
bool Highlighted(const CKruSaveData&, int32_t value) { return InSet(gHighlighted, value); }

// A window whose columns are the descriptions it is given.
class TableWindow : public CWindowBase {
 public:
  // Base classes are initialized before members, so the size is read from the parameter before
  // columns_ takes its contents by move.
  TableWindow(int32_t id, std::vector<tagColumnInfo> columns)
      : CWindowBase(id, static_cast<int32_t>(columns.size())), columns_(std::move(columns)) {}
  const char* GetColumnTitle(int32_t) override { return "TITLE"; }
  void GetColumnInfo(int32_t column, tagColumnInfo& info) override { info = columns_[column]; }

 private:
  std::vector<tagColumnInfo> columns_;
};

// A column of plain items with sources from 0 on. The value 65535 for current matches no row in
// these tests, so nothing is marked until a test sets another one.
tagColumnInfo Column(int32_t items) {
  tagColumnInfo info;
  info.text = &Label;
  info.itemCount = items;
  info.current = 65535;
  return info;
}

class ListWindowBaseTest : public ui_test::ListWindowFixture {
 protected:
  void TearDown() override {
    // The sets outlive the test object, so they are emptied here; otherwise one test's available
    // values would change the rows of the next.
    gAvailable.clear();
    gHighlighted.clear();
    ListWindowFixture::TearDown();
  }
  static ui::CUiListMenu* List(int32_t id, int32_t column = 0) { return ui::CUiContext::GetWindowList(id, column); }
  static uint32_t Flags(int32_t id, int32_t row) { return List(id)->GetItem(row)->flags; }
  // Rows of the first column carrying the icon.
  static std::vector<int32_t> RowsWith(int32_t id, uint32_t icon) {
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < List(id)->GetCount(); ++r) {
      if ((Flags(id, r) & icon) != 0) rows.push_back(r);
    }
    return rows;
  }
};

TEST_F(ListWindowBaseTest, ColumnEdgeCasesFillAsDescribed) {
  struct Case {
    const char* name;
    tagColumnInfo info;
    uint8_t mark;
    int32_t count;
    int32_t available;
    std::vector<int32_t> marked;
  };
  // Three items and the leading entry make four rows, but the available count stays 3. The current
  // value -1 equals the leading entry's value, so the mark falls on row 0.
  tagColumnInfo leading = Column(3);
  leading.leadingEntry = 1;
  leading.current = -1;
  tagColumnInfo current2 = Column(4);
  current2.current = 2;
  const Case cases[] = {
      {"empty column", Column(0), 1, 0, 0, {}},
      {"leading entry current -1, marking", leading, 1, 4, 3, {0}},
      {"leading entry current -1, no marking", leading, 0, 4, 3, {}},
      {"current matching nothing", Column(56), 1, 56, 56, {}},
      {"current 2 marks row 2", current2, 1, 4, 4, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableWindow window(3, {c.info});
    ASSERT_EQ(window.Open(-1, -1, c.mark, kStyleSized, 20.0f, 6.0f), 1);
    EXPECT_EQ(List(3)->GetCount(), c.count);
    EXPECT_EQ(window.FillColumn(List(3), 0, c.info), c.available);
    EXPECT_EQ(RowsWith(3, kIconMark), c.marked);
    EXPECT_STREQ(List(3)->GetTitle(), "TITLE");
    if (c.info.leadingEntry != 0) {
      EXPECT_STREQ(List(3)->GetItem(0)->text, kLeadingEntryLabel);
      EXPECT_EQ(List(3)->GetItem(0)->value, -1);
      EXPECT_STREQ(List(3)->GetItem(1)->text, "item 0") << "the first source is row 1";
    }
    window.Close();
  }
}

TEST_F(ListWindowBaseTest, AnUnavailableItemShowsThePlaceholderAndTakesNoDecideMarkOrHighlight) {
  tagColumnInfo info = Column(3);
  info.available = &Available;
  info.highlighted = &Highlighted;
  info.valueBase = 10;
  info.current = 1;
  // valueBase 10 turns sources 0, 1 and 2 into values 10, 11 and 12. Value 11 is missing from the
  // available set yet present in the highlighted one, so a plain row 1 shows that unavailability
  // wins over the highlight.
  gAvailable = {10, 12};
  gHighlighted = {10, 11, 12};
  TableWindow window(5, {info});
  ASSERT_EQ(window.Open(10, 10, 1, kStyleSized, 20.0f, 6.0f), 1);
  const ui::UiListItem& off = *List(5)->GetItem(1);
  EXPECT_STREQ(off.text, kUnavailableLabel);
  EXPECT_EQ(std::strlen(kUnavailableLabel), 10u);
  EXPECT_EQ(std::strlen(kLeadingEntryLabel), 2u);
  EXPECT_EQ(off.value, 11) << "the value is kept";
  EXPECT_EQ(off.decideAllowed, 0);
  EXPECT_EQ(off.flags, 0u) << "no mark although current, no highlight";
  EXPECT_STREQ(List(5)->GetItem(0)->text, "item 0");
  EXPECT_EQ(List(5)->GetItem(0)->decideAllowed, 1);
  EXPECT_EQ(List(5)->GetItem(0)->flags, static_cast<uint32_t>(kIconHighlight));
  EXPECT_EQ(List(5)->GetItem(2)->flags, static_cast<uint32_t>(kIconHighlight));
  EXPECT_EQ(window.FillColumn(List(5), 0, info), 2);
}

TEST_F(ListWindowBaseTest, CountingColumnsGiveTheCompletionAndARefreshRecountsTheSame) {
  tagColumnInfo a = Column(4);
  a.available = &Available;
  a.countsTowardCompletion = 1;
  tagColumnInfo b = a;
  b.valueBase = 100;
  tagColumnInfo notCounting = Column(7);
  // Column a has values 0 to 3, of which three are available; column b has 100 to 103, of which
  // one is. That gives 4 of 8, or 50 percent. The seven items of the third column would make it 11
  // of 15 if they counted.
  gAvailable = {0, 1, 2, 103};
  TableWindow window(2, {a, b, notCounting});
  ASSERT_EQ(window.Open(-1, 20, 0, kStyleSized, 20.0f, 6.0f), 1);
  // The second pass reads the figures after a refresh. Totals that were added up instead of
  // restarted would read 8 and 16, while the percentage would still be 50, so the counts are
  // checked as well.
  for (int32_t pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(window.GetAvailableCount(), 4);
    EXPECT_EQ(window.GetTotalCount(), 8);
    EXPECT_FLOAT_EQ(window.GetCompletion(), 50.0f);
    window.RefreshLists();
  }
  window.Close();
  EXPECT_EQ(window.GetTotalCount(), 0);

  // Id 2 is free again because of the Close above; the first window object is still alive at this
  // point.
  TableWindow none(2, {notCounting});
  ASSERT_EQ(none.Open(-1, 20, 0, kStyleSized, 20.0f, 6.0f), 1);
  EXPECT_EQ(none.GetTotalCount(), 0);
  // With no counting column the total is 0, and the completion is given as 0 rather than as a
  // division by zero.
  EXPECT_EQ(none.GetCompletion(), 0.0f);
}

TEST_F(ListWindowBaseTest, DefaultQueriesLetSquareAndTriangleReactOnAvailableItemsOnly) {
  tagColumnInfo withButtons = Column(4);
  withButtons.available = &Available;
  withButtons.squarePerItem = 1;
  withButtons.trianglePerItem = 1;
  tagColumnInfo without = withButtons;
  without.squarePerItem = 0;
  without.trianglePerItem = 0;
  gAvailable = {0, 3};
  TableWindow window(6, {withButtons, without});
  ASSERT_EQ(window.Open(-1, -1, 0, kStyleSized, 20.0f, 6.0f), 1);
  for (int32_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const uint8_t available = row == 0 || row == 3 ? 1 : 0;
    const ui::UiListItem& item = *List(6, 0)->GetItem(row);
    EXPECT_EQ(item.b5Reacts, available);
    EXPECT_EQ(item.b5Allowed, available);
    EXPECT_EQ(item.b6Reacts, available);
    EXPECT_EQ(item.b6Allowed, available);
    const ui::UiListItem& plain = *List(6, 1)->GetItem(row);
    EXPECT_EQ(plain.b5Reacts, 0);
    EXPECT_EQ(plain.b6Reacts, 0);
    for (const ui::UiListItem* it : {&item, &plain}) {
      EXPECT_EQ(it->b7Reacts | it->b8Reacts | it->b9Reacts | it->b10Reacts, 0) << "START, SELECT, L, R never react";
    }
  }
  // Without an override the extra value is -2, a row is its own source, and the mapped value is
  // base plus source: 10 + 7 = 17.
  EXPECT_EQ(window.GetColumnExtra(0), -2.0f);
  EXPECT_EQ(window.GetItemSource(1, 7), 7);
  EXPECT_EQ(window.MapValue(10, 7), 17);
}

TEST_F(ListWindowBaseTest, APercentageColumnShowsTheExtraValueAndALargeColumnIsEnlarged) {
  tagColumnInfo info = Column(ui::kWindowColumnItems + 10);
  info.leadingEntry = 1;
  info.percentShown = 1;
  info.squarePerItem = 1;
  TableWindow window(7, {info});
  ASSERT_EQ(window.Open(-1, -1, 0, kStyleSized, 20.0f, 6.0f), 1);
  EXPECT_EQ(List(7)->GetCapacity(), ui::kWindowColumnItems + 11);
  EXPECT_EQ(List(7)->GetCount(), ui::kWindowColumnItems + 11) << "no item is dropped";
  EXPECT_EQ(List(7)->IsBadgeShown(), 1);
  EXPECT_EQ(List(7)->GetBadgeValue(), -2.0f);
  EXPECT_EQ(List(7)->GetItem(0)->b5Reacts, 1) << "the leading entry keeps the column's SQUARE";
}

TEST_F(ListWindowBaseTest, MarkItemMovesTheOneMarkOnlyWhenMarkingIsEnabled) {
  tagColumnInfo info = Column(4);
  info.current = 1;
  TableWindow marking(8, {info});
  ASSERT_EQ(marking.Open(-1, -1, 1, kStyleSized, 20.0f, 6.0f), 1);
  EXPECT_EQ(RowsWith(8, kIconMark), std::vector<int32_t>{1});
  marking.MarkItem(List(8), 3, 1);
  EXPECT_EQ(RowsWith(8, kIconMark), std::vector<int32_t>{3});
  marking.MarkItem(List(8), 3, 0);
  EXPECT_TRUE(RowsWith(8, kIconMark).empty());
  marking.Close();

  TableWindow plain(8, {info});
  ASSERT_EQ(plain.Open(-1, -1, 0, kStyleSized, 20.0f, 6.0f), 1);
  // The mark is set directly on the list, past the window. MarkItem must then neither set row 0
  // nor clear row 2.
  List(8)->SetItemFlag(2, kIconMark, 1);
  plain.MarkItem(List(8), 0, 1);
  EXPECT_EQ(RowsWith(8, kIconMark), std::vector<int32_t>{2}) << "nothing changes";
}

TEST_F(ListWindowBaseTest, UpdateGivesTheFocusedWindowsResult) {
  TableWindow window(9, {Column(3)});
  ASSERT_EQ(window.Open(-1, -1, 0, kStyleSized, 20.0f, 6.0f), 1);
  ShowOpen(9);
  Press({kPadCircle});
  EXPECT_EQ(window.Update(), ui::kWindowDecide);
  Press({kPadCross});
  EXPECT_EQ(window.Update(), ui::kWindowCancel);
  Press({});
  EXPECT_EQ(window.Update(), ui::kWindowNoResult);
}

// The UI context refuses a window when the id is in use, when both slots
// are taken, or for an unknown style: Open then reports 0 and neither
// focuses nor refills the window that holds the slot.
TEST_F(ListWindowBaseTest, ARefusedWindowLeavesTheOtherWindowsFocusAndListsAlone) {
  ASSERT_EQ(ui::CUiContext::CreateSizedWindow(1, 1, ui::kWindowList, 0, 10.0f, 10.0f, 10.0f, 4.0f), 1);
  // One item with a known text serves as a witness: a refill by the refused window, which
  // describes five items, would change the count or the text.
  ASSERT_TRUE(List(1)->AddItem("other", 77));
  ui::CUiContext::FocusWindow(1);
  struct Case {
    const char* name;
    int32_t id;
    int32_t style;
    bool fillSecondSlot;
  };
  // The case that fills the second slot comes last, since window 2 is not deleted in the loop and
  // would leave no free slot for cases after it.
  const Case cases[] = {
      {"id in use", 1, kStyleSized, false},
      {"unknown style", 4, 2, false},
      {"no free slot", 4, kStyleSized, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fillSecondSlot) {
      ASSERT_EQ(ui::CUiContext::CreateSizedWindow(2, 1, ui::kWindowList, 0, 0.0f, 0.0f, 10.0f, 4.0f), 1);
      ui::CUiContext::FocusWindow(1);
    }
    TableWindow window(c.id, {Column(5)});
    EXPECT_EQ(window.Open(-1, -1, 1, c.style, 20.0f, 6.0f), 0);
    EXPECT_EQ(ui::CUiContext::GetFocusedSlot(), ui::CUiContext::FindWindowSlot(1));
    ASSERT_EQ(List(1)->GetCount(), 1);
    EXPECT_STREQ(List(1)->GetItem(0)->text, "other");
    EXPECT_EQ(window.GetTotalCount(), 0);
    // In the first case id 1 names the window created above, so Close is checked for id 4 alone.
    // Later cases still read list 1, which shows that destroying a refused window leaves that list
    // in place.
    if (c.id != 1) { EXPECT_EQ(window.Close(), 0) << "nothing of its own to delete"; }
  }
}

TEST_F(ListWindowBaseTest, TheBarStyleOpensTheBarWindowAndDestructionDeletesIt) {
  {
    // The inner block ends the window's life without a call to Close, so the check after it
    // depends on the destructor.
    TableWindow window(11, {Column(2), Column(3)});
    ASSERT_EQ(window.Open(0, 0, 0, kStyleBar, 0.0f, 0.0f), 1);
    ASSERT_NE(ui::CUiContext::FindWindow(11), nullptr);
    EXPECT_EQ(ui::CUiContext::FindWindow(11)->type, ui::kWindowScrollList);
    EXPECT_EQ(List(11, 1)->GetCount(), 3);
  }
  EXPECT_FALSE(ui::CUiContext::WindowExists(11));
}

}  // namespace
}  // namespace Window
