// The singer action menu's one-list pages: the expression and mouth shape
// lists' row orders as tables, then the pages driven a frame at a time:
// each puts the highlighted row's value at the cursor on CIRCLE and leaves
// the event list as it was on CROSS, and an empty hand-item list offers
// the none row only.
#include "game/edit/singer/EditSingerListPages.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/edit/singer/CharaMenuFixture.h"

namespace {

using namespace singer_test;

TEST(EditSingerListRows, TheExpressionAndMouthListsMapRowsToValuesAndBack) {
  struct Case {
    int32_t value, row;
  };
  // Preset 14 is not offered and opens on preset 13's row; 22 is the last.
  for (const Case c :
       {Case{21, 0}, Case{0, 1}, Case{13, 14}, Case{14, 14}, Case{15, 15}, Case{20, 20}, Case{22, 21}, Case{30, 0}}) {
    EXPECT_EQ(RowForExpression(c.value), c.row) << c.value;
  }
  for (int32_t row = 0; row < 22; ++row) {
    const int32_t value = ExpressionForRow(row);
    EXPECT_NE(value, 14) << row;
    EXPECT_EQ(RowForExpression(value), row) << row;
  }
  const int32_t mouth[9] = {8, 0, 1, 2, 5, 3, 4, 6, 7};
  for (int32_t row = 0; row < 9; ++row) {
    EXPECT_EQ(MouthForRow(row), mouth[row]) << row;
    EXPECT_EQ(RowForMouth(mouth[row]), row) << row;
  }
  EXPECT_EQ(RowForMouth(9), 0) << "a value not in the list opens on row 0";
}

using EditSingerListPagesTest = CharaMenuFixture;

TEST_F(EditSingerListPagesTest, TheOneListPagesPutTheHighlightedValueAndCrossKeepsTheEvents) {
  // DOWN once from the value at the cursor (the defaults) and CIRCLE.
  struct Case {
    int32_t item;
    int32_t value;  // row 1's value (the extra model's list wraps to row 0)
  };
  const Case cases[] = {
      {Menu::kItemHandItems, 0}, {Menu::kItemExpression, 0}, {Menu::kItemExtraModel, 1}, {Menu::kItemMouthShape, 0},
      {Menu::kItemAutoFace, 1},  {Menu::kItemOnOff, 0},      {Menu::kItemShown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const int32_t before = ValueAt(*edit, 0, c.item);
    // CROSS after moving: nothing is written.
    OpenTop(1, 2, c.item);
    Frame({kPadCircle});
    RunUntil(c.item);
    Frame({kPadDown});
    Frame({kPadCross});
    RunUntil(Menu::kStateTop);
    At(*edit, 1, 2);
    EXPECT_FALSE(Menu::HasItemEvent(*edit, 0, c.item));
    EXPECT_EQ(ValueAt(*edit, 0, c.item), before);
    // CIRCLE: the row's value at the cursor.
    Frame({kPadCircle});
    RunUntil(c.item);
    Frame({kPadDown});
    Frame({kPadCircle});
    RunUntil(Menu::kStateTop);
    EXPECT_TRUE(Menu::HasItemEvent(*edit, 0, c.item));
    EXPECT_EQ(ValueAt(*edit, 0, c.item), c.value);
    EXPECT_EQ(menu().scrollList->GetSelection(), c.item) << "the top page comes back on the item";
    Frame({kPadCross});
  }
}

TEST_F(EditSingerListPagesTest, AnEmptyHandItemListOffersNoneOnly) {
  edit->GetSlotTable()[kEditHandItemSlotFirst] = -1;
  At(*edit, 1, 0);
  ASSERT_NE(edit->PutHandItem(0, 0, -1), 0);
  OpenTop(1, 0, Menu::kItemHandItems);
  Frame({kPadCircle});
  RunUntil(Menu::kItemHandItems);
  EXPECT_EQ(menu().scrollList->GetCount(), 1);
  Frame({kPadCircle});
  RunUntil(Menu::kStateTop);
  EXPECT_EQ(ValueAt(*edit, 0, Menu::kItemHandItems), -1);
  EXPECT_TRUE(Menu::HasItemEvent(*edit, 0, Menu::kItemHandItems));
}

}  // namespace
