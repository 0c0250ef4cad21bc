// The UI context's window slots: finding a window by id, focus, and the
// getters and setters that touch only the slot record, with absent ids,
// missing columns and columns outside the window answering null or 0.
#include <gtest/gtest.h>

#include "game/ui/CUiContext.h"

namespace ui {
namespace {

// Works on the slot records alone. Windows are written straight into the slots instead of going
// through CreateWindow, so no sprites, sets or real lists are needed.
class UiWindowSlotsTest : public testing::Test {
 protected:
  void SetUp() override { CUiContext::Reset(); }
  // The context is static and outlives each test. Without this reset its slots would keep pointers
  // into the lists_ array of a destroyed fixture.
  void TearDown() override { CUiContext::Reset(); }

  // A window record put straight into a slot, with columnCount fake column
  // pointers (never dereferenced by these getters).
  UiWindow& Place(int32_t slot, int32_t id, int32_t type, int32_t state, int32_t columnCount) {
    // Returns the live record, so a test can change its state afterwards. The slot must be 0 or 1,
    // since any other gives null here. Fields not set below keep their values from Reset.
    UiWindow& window = *CUiContext::GetWindowSlot(slot);
    window.used = 1;
    window.id = id;
    window.type = type;
    window.state = state;
    // The result names its slot: 10 for slot 0 and 11 for slot 1, so a getter that reads the wrong
    // slot is noticed.
    window.result = 10 + slot;
    window.columnCount = columnCount;
    // The array has room for three columns per slot. Its entries are null until SetFakeColumns has
    // run, so tests that compare lists call that first.
    window.columns = columnCount > 0 ? lists_[slot] : nullptr;
    return window;
  }

  // Only the address matters: each marker gives a distinct pointer to compare, and there is no
  // list behind it.
  CUiListMenu* Fake(int32_t n) { return reinterpret_cast<CUiListMenu*>(&markers_[n]); }

  void SetFakeColumns() {
    for (int32_t slot = 0; slot < kWindowSlotCount; ++slot) {
      // Slot 0 gets markers 0 to 2 and slot 1 gets 3 to 5, so column 2 of slot 1 is Fake(5).
      // markers_ must hold three entries for every slot.
      for (int32_t c = 0; c < 3; ++c) lists_[slot][c] = Fake(slot * 3 + c);
    }
  }

  int markers_[6] = {};
  CUiListMenu* lists_[kWindowSlotCount][3] = {};
};

TEST_F(UiWindowSlotsTest, ResetLeavesBothSlotsFreeAndNothingFocused) {
  for (int32_t slot = 0; slot < kWindowSlotCount; ++slot) {
    const UiWindow& window = *CUiContext::GetWindowSlot(slot);
    EXPECT_EQ(window.used, 0);
    EXPECT_EQ(window.id, -1);
    EXPECT_EQ(window.state, kWindowFree);
    EXPECT_EQ(window.animStep, kAnimIdle);
    EXPECT_EQ(window.displayParam, 1);
    EXPECT_FLOAT_EQ(window.pieceScales[8].sy, 1.0f);
  }
  EXPECT_EQ(CUiContext::GetFocusedSlot(), -1);
  EXPECT_EQ(CUiContext::FindFreeWindowSlot(), 0);
  // Slots run from 0 to 1; an index on either side gives null.
  EXPECT_EQ(CUiContext::GetWindowSlot(2), nullptr);
  EXPECT_EQ(CUiContext::GetWindowSlot(-1), nullptr);
  EXPECT_EQ(CUiContext::IsInitialised(), 0);
  EXPECT_EQ(CUiContext::GetFrameTime(), 0.0f);
}

TEST_F(UiWindowSlotsTest, IdsAreFoundInSlotOneFirst) {
  Place(0, 5, kWindowList, kWindowOpen, 0);
  EXPECT_EQ(CUiContext::FindWindowSlot(5), 0);
  EXPECT_EQ(CUiContext::FindFreeWindowSlot(), 1);
  // CreateWindow refuses an id in use, so only a direct placement can put id 5 in both slots. Slot
  // 1 then wins, and the state read is Created, not the Open of slot 0. The search for a free slot
  // runs the other way and offers slot 0 first.
  Place(1, 5, kWindowPanel, kWindowCreated, 0);
  EXPECT_EQ(CUiContext::FindWindowSlot(5), 1);
  EXPECT_EQ(CUiContext::GetWindowState(5), kWindowCreated);
  EXPECT_EQ(CUiContext::FindFreeWindowSlot(), -1);
  EXPECT_EQ(CUiContext::FindWindowSlot(6), -1);
  EXPECT_TRUE(CUiContext::WindowExists(5));
  EXPECT_FALSE(CUiContext::WindowExists(6));
}

TEST_F(UiWindowSlotsTest, GettersReadTheSlotOfTheId) {
  SetFakeColumns();
  UiWindow& window = Place(1, 9, kWindowList, kWindowOpening, 3);
  window.column = 2;
  EXPECT_EQ(CUiContext::GetWindowResult(9), 11);
  EXPECT_TRUE(CUiContext::IsWindowAnimating(9));
  EXPECT_EQ(CUiContext::GetWindowColumn(9), 2);
  EXPECT_EQ(CUiContext::GetWindowColumnCount(9), 3);
  // Column 0 of slot 1 is marker 1 * 3 + 0 = 3.
  EXPECT_EQ(CUiContext::GetWindowList(9, 0), Fake(3));
  EXPECT_EQ(CUiContext::GetWindowList(9, 2), Fake(5));
  // Opening and closing both count as animating; open does not.
  window.state = kWindowClosing;
  EXPECT_TRUE(CUiContext::IsWindowAnimating(9));
  window.state = kWindowOpen;
  EXPECT_FALSE(CUiContext::IsWindowAnimating(9));
}

TEST_F(UiWindowSlotsTest, AbsentIdsAndColumnsAnswerNothing) {
  SetFakeColumns();
  Place(0, 4, kWindowList, kWindowOpen, 2);
  Place(1, 8, kWindowPanel, kWindowOpen, 0);
  struct Case {
    int32_t id, column;
  };
  // In turn: a column below the range, a column equal to the count of 2, a window without columns,
  // and an id that is absent.
  for (const Case& c : {Case{4, -1}, Case{4, 2}, Case{8, 0}, Case{3, 0}}) {
    EXPECT_EQ(CUiContext::GetWindowList(c.id, c.column), nullptr) << c.id << " " << c.column;
  }
  EXPECT_EQ(CUiContext::GetWindowResult(3), 0);
  // An absent id reads the same as a free slot, so the state alone cannot tell them apart.
  EXPECT_EQ(CUiContext::GetWindowState(3), kWindowFree);
  EXPECT_FALSE(CUiContext::IsWindowAnimating(3));
  EXPECT_EQ(CUiContext::GetWindowColumn(3), 0);
  EXPECT_EQ(CUiContext::GetWindowColumnCount(3), 0);
  EXPECT_EQ(CUiContext::FindWindow(3), nullptr);
  // A count without its array reads as no columns.
  CUiContext::GetWindowSlot(1)->columnCount = 2;
  // Column 0 now passes the check against the count, so null here depends on the array pointer
  // being checked as well.
  EXPECT_EQ(CUiContext::GetWindowList(8, 0), nullptr);
}

TEST_F(UiWindowSlotsTest, SettersChangeOnlyExistingWindowsAndColumns) {
  SetFakeColumns();
  UiWindow& window = Place(0, 4, kWindowList, kWindowOpen, 2);
  CUiContext::SetWindowColumn(4, 1);
  EXPECT_EQ(window.column, 1);
  // One value past each end of the two columns; the setter ignores them and does not clamp.
  for (int32_t bad : {-1, 2}) {
    CUiContext::SetWindowColumn(4, bad);
    EXPECT_EQ(window.column, 1);
  }
  CUiContext::SetWindowParam(4, 0);
  EXPECT_EQ(window.displayParam, 0);
  CUiContext::SetWindowParam(7, 0);
  CUiContext::SetWindowColumn(7, 0);
  // Slot 1 is unused and still holds the 1 from Reset, so the write for the absent id 7 did not
  // land there.
  EXPECT_EQ(CUiContext::GetWindowSlot(1)->displayParam, 1);
  EXPECT_EQ(CUiContext::GetWindowSlot(1)->column, 0);
}

TEST_F(UiWindowSlotsTest, FocusFollowsUsedSlotsAndFocusedGettersReadIt) {
  SetFakeColumns();
  Place(0, 4, kWindowList, kWindowOpen, 2);
  // The window is hidden on purpose: focus needs only a used slot with that id, whatever its
  // state.
  UiWindow& panel = Place(1, 8, kWindowPanelHints, kWindowHidden, 1);
  EXPECT_EQ(CUiContext::GetFocusedWindowType(), -1);
  EXPECT_EQ(CUiContext::GetFocusedWindowState(), kWindowFree);
  EXPECT_EQ(CUiContext::GetFocusedWindowResult(), 0);
  EXPECT_EQ(CUiContext::GetFocusedWindowList(0), nullptr);
  // An absent id leaves the focus as it was, here at none.
  CUiContext::FocusWindow(3);
  EXPECT_EQ(CUiContext::GetFocusedSlot(), -1);
  CUiContext::FocusWindow(8);
  EXPECT_EQ(CUiContext::GetFocusedSlot(), 1);
  EXPECT_EQ(CUiContext::GetFocusedWindowType(), kWindowPanelHints);
  EXPECT_EQ(CUiContext::GetFocusedWindowState(), kWindowHidden);
  EXPECT_EQ(CUiContext::GetFocusedWindowResult(), 11);
  EXPECT_EQ(CUiContext::GetFocusedWindowList(0), Fake(3));
  // The array does hold a pointer at index 1, but the window has only one column, so the count
  // decides.
  EXPECT_EQ(CUiContext::GetFocusedWindowList(1), nullptr);
  panel.column = 0;
  EXPECT_EQ(CUiContext::GetFocusedWindowColumn(), 0);
  CUiContext::FocusWindow(4);
  EXPECT_EQ(CUiContext::GetFocusedSlot(), 0);
}

}  // namespace
}  // namespace ui
