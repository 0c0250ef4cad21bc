// List columns: storage in the game pool, adding and clearing items, marks,
// per-button permissions, selection, and indexes outside the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/app/DefaultSettingsText.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextListMarks.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/engine/math/igMathTestCore.h"

namespace ui {
namespace {

// The Core with the game's settings, so that the game pool exists.
class UiListTest : public ::testing::Test {
 protected:
  // The Core has to start before Allocate, because the items come from the game pool. When an
  // ASSERT fails here, gtest skips the test body but still runs TearDown, where deleting a null
  // list does nothing.
  void SetUp() override {
    Gap::Math::testing::igStartMathTestCore(kDefaultSettingsText);
    CUiContext::Reset();
    list = new CUiListMenu;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Allocate(kWindowColumnItems), 1);
  }
  void TearDown() override {
    delete list;
    // Window slots and focus belong to the static context, not to the list, so without this reset
    // a window focused by one test would still be there afterwards.
    CUiContext::Reset();
  }
  // The bytes of the list and its items, to show that nothing changed.
  std::vector<uint8_t> Snapshot() const {
    // The object comes first, then its items up to the capacity, so writes beyond the count show
    // too. The object's bytes include the items pointer, so moved storage also counts as a change.
    // The list must be allocated, since items is read without a check.
    std::vector<uint8_t> bytes(sizeof(CUiListMenu) + sizeof(UiListItem) * list->capacity);
    std::memcpy(bytes.data(), list, sizeof(CUiListMenu));
    std::memcpy(bytes.data() + sizeof(CUiListMenu), list->items, sizeof(UiListItem) * list->capacity);
    return bytes;
  }
  // The bytes go in pairs, reacts then allowed. By default decide and cancel have both set,
  // buttons 5 and 6 are allowed but do not react, and buttons 7 to 10 have neither. The index only
  // labels a failure.
  static void ExpectDefaultPermissions(const UiListItem& item, int32_t i) {
    const uint8_t got[16] = {item.decideReacts, item.decideAllowed, item.cancelReacts, item.cancelAllowed,
                             item.b5Reacts,     item.b5Allowed,     item.b6Reacts,     item.b6Allowed,
                             item.b7Reacts,     item.b7Allowed,     item.b8Reacts,     item.b8Allowed,
                             item.b9Reacts,     item.b9Allowed,     item.b10Reacts,    item.b10Allowed};
    const uint8_t want[16] = {1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(got[k], want[k]) << "item " << i << " byte " << k;
  }

  CUiListMenu* list = nullptr;
};

TEST_F(UiListTest, AWindowColumnHoldsAtMost192Items) {
  EXPECT_EQ(list->allocated, 1);
  EXPECT_EQ(list->GetCapacity(), 192);
  EXPECT_EQ(list->Allocate(10), 0) << "already allocated";
  EXPECT_EQ(list->GetCapacity(), 192);
  static const char kText[] = "row";
  // Each value is its index plus 100, so that the checks below can tell items apart: item 191
  // holds 291, and value 150 belongs to item 50.
  for (int32_t i = 0; i < 192; ++i) ASSERT_TRUE(list->AddItem(kText, 100 + i)) << i;
  EXPECT_FALSE(list->AddItem(kText, 999));
  EXPECT_EQ(list->GetCount(), 192);
  EXPECT_EQ(list->GetItem(191)->value, 291);
  // This compares addresses, not characters. The list keeps the caller's pointer, so the text must
  // live as long as the item uses it.
  EXPECT_EQ(list->GetItem(5)->text, kText) << "the caller's text, not a copy";
  // A value that no item holds gives 0. Value 150 turns off item 50 alone, which its neighbour 51
  // confirms.
  EXPECT_EQ(list->SetDecideReactByValue(12345, 0), 0);
  EXPECT_EQ(list->SetDecideReactByValue(150, 0), 1);
  EXPECT_EQ(list->GetItem(50)->decideReacts, 0);
  EXPECT_EQ(list->GetItem(51)->decideReacts, 1);
}

// Clear restores every item up to the capacity, used or not, and every
// switch.
TEST_F(UiListTest, ClearRestoresEveryItemAndSwitch) {
  list->AddItem("a", 1);
  list->SetAllDecideReact(0);
  list->SetAllCancelReact(0);
  list->SetAllButton5React(1);
  list->SetAllButton6React(1);
  // Only item 0 was added. Items 100 and 191 lie beyond the count but within the capacity, where
  // the setters still write, so Clear must not stop at the count.
  for (int32_t i : {0, 100, 191}) {
    list->SetDecideAllowed(i, 0);
    list->SetButton5Allowed(i, 0);
    list->SetButton6Allowed(i, 0);
    list->SetButton7React(i, 1), list->SetButton7Allowed(i, 1);
    list->SetButton8React(i, 1), list->SetButton8Allowed(i, 1);
    list->SetButton9React(i, 1), list->SetButton9Allowed(i, 1);
    list->SetButton10React(i, 1), list->SetButton10Allowed(i, 1);
    list->SetItemFlag(i, 5, 1);
    list->SetItemState(i, 3);
  }
  list->Select(4);
  list->SetTitle("title");
  list->SetStyleFlag(2);
  list->SetCancelEnabled(0), list->SetDecideEnabled(0), list->SetColumnSwitchEnabled(0), list->SetPagingEnabled(0);
  list->SetCursorFull(0), list->SetBadgeShown(1), list->SetBadgeValue(40.0f), list->SetScrollPx(9.0f);
  list->SetLeftArrow(1), list->SetRightArrow(1);
  // This starts the hiding and both effects, which gives Clear something to undo in those three
  // fields.
  list->SetCursorVisible(0);

  list->Clear();
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->selected, 0);
  EXPECT_EQ(list->topRow, 0);
  for (int32_t i : {0, 100, 191}) {
    ExpectDefaultPermissions(*list->GetItem(i), i);
    EXPECT_EQ(list->GetItem(i)->flags, 0u);
    EXPECT_EQ(list->GetItemState(i), 0);
  }
  EXPECT_EQ(list->title, nullptr);
  EXPECT_EQ(list->textAlign, 0);
  EXPECT_EQ(list->badgeShown, 0);
  EXPECT_EQ(list->badgeValue, 0.0f);
  EXPECT_EQ(list->scrollPx, 0.0f);
  const uint8_t switches[] = {list->cancelEnabled, list->decideEnabled, list->columnSwitchEnabled,
                              list->flag2,         list->cursorVisible, list->cursorFull};
  for (uint8_t s : switches) EXPECT_EQ(s, 1);
  const uint8_t cleared[] = {list->hiding, list->effectA, list->effectB, list->leftArrow, list->rightArrow};
  for (uint8_t s : cleared) EXPECT_EQ(s, 0);
  // The count is 0 here, yet the answer is 1: the check looks at items by capacity, not by count.
  // SetAllCancelReact reaches the same unused items, or the next answer would not be 0.
  EXPECT_EQ(list->AnyCancelReacts(), 1);
  list->SetAllCancelReact(0);
  EXPECT_EQ(list->AnyCancelReacts(), 0);
}

// The lowest set mark bit decides; extra alone gives the plain mark.
TEST_F(UiListTest, MarksResolveToTheLowestSetBit) {
  // The handle is the mark's first handle plus the row. Bit 2 starts at 182, so row 3 gives 185;
  // bit 4 starts at 173, so row 8 gives 181. Flags 6 holds both bits and takes 182 from bit 2. A
  // set bit wins over extra, as flags 8 with extra 1 shows, and bit 128 alone gives no mark.
  const struct {
    uint32_t flags;
    int32_t extra, row, result, handle, frame;
  } cases[] = {
      {0, 0, 0, kNoMark, -1, -1},          {0, 7, 0, kPlainMark, -1, -1}, {1, 0, 0, kBitMark, 155, 25},
      {2, 0, 3, kBitMark, 185, 24},        {6, 0, 0, kBitMark, 182, 24},  {4, 0, 8, kBitMark, 181, 27},
      {8, 1, 0, kBitMark, 164, 26},        {16, 0, 1, kBitMark, 192, 28}, {32, 0, 0, kBitMark, 200, 29},
      {64 | 128, 0, 2, kBitMark, 211, 30}, {128, 0, 0, kNoMark, -1, -1},
  };
  for (const auto& c : cases) {
    // SetItemFlag adds bits to those already set, so without the reset a lower bit from an earlier
    // case would decide the later ones.
    list->ResetItem(0);
    list->SetItemFlag(0, c.flags, 1);
    list->GetItem(0)->extra = c.extra;
    // Both start at -1 because the plain mark and no mark must leave them untouched.
    int32_t handle = -1, frame = -1;
    EXPECT_EQ(list->GetItemMark(0, c.row, &handle, &frame), c.result) << c.flags;
    EXPECT_EQ(handle, c.handle) << c.flags;
    EXPECT_EQ(frame, c.frame) << c.flags;
  }
  // Flags 3 less bit 1 leaves 2 in item 1. ClearFlagAll(2) then leaves 0 there and 1 in item 2, so
  // it takes out the given bit and keeps the others.
  list->SetItemFlag(1, 3, 1);
  list->SetItemFlag(2, 3, 1);
  list->SetItemFlag(1, 1, 0);
  EXPECT_EQ(list->GetItem(1)->flags, 2u);
  list->ClearFlagAll(2);
  EXPECT_EQ(list->GetItem(1)->flags, 0u);
  EXPECT_EQ(list->GetItem(2)->flags, 1u);
}

// Indexes outside 0 to capacity - 1 read as null or 0 and change nothing.
TEST_F(UiListTest, IndexesOutsideTheListChangeNothing) {
  list->AddItem("a", 1);
  const std::vector<uint8_t> before = Snapshot();
  // -1 and 192 are the nearest indexes outside. The other two are so far out that multiplying them
  // by the item size in 32 bits would overflow.
  for (int32_t i : {-1, 192, 1 << 30, INT32_MIN}) {
    EXPECT_EQ(list->GetItem(i), nullptr) << i;
    EXPECT_EQ(static_cast<const CUiListMenu*>(list)->GetItem(i), nullptr) << i;
    EXPECT_EQ(list->SetItemFlag(i, 1, 1), 0) << i;
    list->SetItemState(i, 4);
    EXPECT_EQ(list->GetItemState(i), 0) << i;
    list->ResetItem(i);
    EXPECT_EQ(list->GetItemMark(i, 0, nullptr, nullptr), kNoMark) << i;
    EXPECT_EQ(list->GetDecideAllowed(i), 0) << i;
    // Each value is the opposite of that permission's default, so a write that landed on a real
    // item would show in the snapshot.
    const int32_t written[] = {
        list->SetDecideReact(i, 0),    list->SetDecideAllowed(i, 0),   list->SetButton5React(i, 1),
        list->SetButton5Allowed(i, 0), list->SetButton6React(i, 1),    list->SetButton6Allowed(i, 0),
        list->SetButton7React(i, 1),   list->SetButton7Allowed(i, 1),  list->SetButton8React(i, 1),
        list->SetButton8Allowed(i, 1), list->SetButton9React(i, 1),    list->SetButton9Allowed(i, 1),
        list->SetButton10React(i, 1),  list->SetButton10Allowed(i, 1),
    };
    for (int32_t w : written) EXPECT_EQ(w, 0) << i;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(UiListTest, AListWithoutItemsRefusesEverything) {
  CUiListMenu empty;
  EXPECT_FALSE(empty.AddItem("a", 1));
  EXPECT_EQ(empty.GetItem(0), nullptr);
  // The result is 1 even with no items, so it does not tell the caller that an item changed.
  EXPECT_EQ(empty.SetAllDecideReact(0), 1);
  EXPECT_EQ(empty.AnyCancelReacts(), 0);
  empty.Free();
  EXPECT_EQ(empty.allocated, 0);
}

// Reallocate replaces the items but keeps the count, so the list still counts two items whose
// texts are now null; the caller has to fill them again.
TEST_F(UiListTest, ReallocateKeepsCountSelectionAndSwitches) {
  list->AddItem("a", 1);
  list->AddItem("b", 2);
  list->SetSelected(1);
  list->SetDecideEnabled(0);
  list->Reallocate(3);
  EXPECT_EQ(list->GetCapacity(), 3);
  EXPECT_EQ(list->count, 2);
  EXPECT_EQ(list->selected, 1);
  EXPECT_EQ(list->decideEnabled, 0);
  for (int32_t i = 0; i < 3; ++i) {
    ExpectDefaultPermissions(*list->GetItem(i), i);
    EXPECT_EQ(list->GetItem(i)->text, nullptr);
  }
  // The kept count of 2 leaves room for one more item at capacity 3.
  EXPECT_TRUE(list->AddItem("c", 3));
  EXPECT_FALSE(list->AddItem("d", 4)) << "full at the new size";
  // Free also clears the count, unlike Reallocate, and clears allocated, without which Allocate
  // would refuse as it does on a list in use.
  list->Free();
  EXPECT_EQ(list->allocated, 0);
  EXPECT_EQ(list->GetCapacity(), 0);
  EXPECT_EQ(list->items, nullptr);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->Allocate(4), 1) << "allocatable again";
}

// Switching the cursor off hides it once both effects end; on restarts
// effect A only.
TEST_F(UiListTest, CursorVisibilityRestartsTheEffects) {
  // A time other than zero shows that the call itself restarts effect A from 0.
  list->effectATime = 0.3f;
  list->SetCursorVisible(0);
  EXPECT_EQ(list->hiding, 1);
  EXPECT_EQ(list->effectA, 1);
  EXPECT_EQ(list->effectB, 1);
  EXPECT_EQ(list->effectATime, 0.0f);
  EXPECT_EQ(list->cursorVisible, 1) << "still shown until effect B ends";
  // No update runs in this test, so the end of effect B is set by hand. Switching on must then
  // show the cursor again and stop effect B.
  list->cursorVisible = 0;
  list->SetCursorVisible(1);
  EXPECT_EQ(list->hiding, 0);
  EXPECT_EQ(list->effectA, 1);
  EXPECT_EQ(list->effectB, 0);
  EXPECT_EQ(list->cursorVisible, 1);
}

// Without a focused window Select leaves the scroll alone; with one, the
// scroll goes to the item's row at the type's pitch.
TEST_F(UiListTest, SelectScrollsByTheFocusedWindowsRowPitch) {
  list->SetScrollPx(7.0f);
  list->Select(5);
  EXPECT_EQ(list->selected, 5);
  EXPECT_EQ(list->topRow, 5);
  EXPECT_EQ(list->scrollPx, 7.0f);
  // The scroll is the item times the pitch: 5 x 33 = 165 for the list and the scroll list, 5 x 22
  // = 110 for the bar list. Neighbouring cases differ, so a scroll left over from the case before
  // cannot pass.
  const struct {
    int32_t type;
    float px;
  } cases[] = {{kWindowList, 165.0f}, {kWindowBarList, 110.0f}, {kWindowScrollList, 165.0f}};
  for (const auto& c : cases) {
    // The slot is filled by hand and reused by each case. The id must be in place before
    // FocusWindow looks for it.
    UiWindow& window = *CUiContext::GetWindowSlot(1);
    window.used = 1;
    window.id = 40;
    window.type = c.type;
    CUiContext::FocusWindow(40);
    ASSERT_EQ(CUiContext::GetFocusedSlot(), 1);
    list->Select(5);
    EXPECT_EQ(list->scrollPx, c.px) << c.type;
  }
}

}  // namespace
}  // namespace ui
