// The menu's and the options' list windows: their items, row icons, which
// buttons the rows answer, and the value marks.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/core/CMyRoomMenuEntries.h"
#include "game/hub/core/CMyRoomMenuWindow.h"
#include "game/hub/core/CMyRoomOptionWindow.h"
#include "game/ui/CUiScrollList.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

// Opens the hub's menu and options windows through Open and inspects the list that results,
// reading it back as window list (0, 0) of the UI context. Row icons live apart from the items, in
// the shared scroll list, so Icon reads them there. The options test first puts values in the
// global save data, formats labels from them and publishes those buffers, because the window takes
// its texts from whatever was published before Open. Reopening after a change to the save shows
// that the rows are chosen at Open.
class HubWindowsTest : public ui_test::ListWindowFixture {
 protected:
  static ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(0, 0); }
  static int32_t Icon(int32_t row) { return ui::GetScrollList().rowIcons[row]; }
};

TEST_F(HubWindowsTest, TheMenuListsTheTenEntriesWithTheirIcons) {
  CWindowMenu window;
  ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0, 0), 1);
  ui::CUiListMenu* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), kMenuEntryCount);
  // Icon numbers do not follow row order: row 3, for example, shows icon 8. A reordered menu needs
  // this table reordered with it.
  constexpr int32_t kIcons[kMenuEntryCount] = {0, 1, 2, 8, 6, 3, 7, 5, 4, 9};
  for (int32_t row = 0; row < kMenuEntryCount; ++row) {
    SCOPED_TRACE(row);
    EXPECT_STREQ(list->GetItem(row)->text, GetMenuLabel(row));
    EXPECT_EQ(list->GetItem(row)->value, row);
    EXPECT_EQ(Icon(row), kIcons[row]);
    EXPECT_EQ(list->GetItem(row)->b6Reacts, row == kMenuSaveEntry ? 1 : 0) << "only the save answers TRIANGLE";
    EXPECT_EQ(list->GetItem(row)->flags, 0u) << "no item is marked";
  }
  EXPECT_EQ(list->IsCancelEnabled(), 0) << "cancel does nothing in the top menu";
}

TEST_F(HubWindowsTest, TheOptionsListTheirLabelsIconsAndMarks) {
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetBgmVolume(70);
  save.SetSeVolume(0);
  // Byte 2 at 0 gives the list its fifth, system-data row; the end of the test sets it to 1 and
  // expects four.
  save.SetFlagByte(2, 0);
  save.SetFlagByte(3, 1);
  save.SetFlagByte(4, 0);
  char labels[kOptionValueItems][kOptionLabelBytes];
  for (int32_t item = 0; item < kOptionValueItems; ++item) {
    FormatOptionLabel(labels[item], item, GetOptionValue(save, item));
  }
  CWindowOption::PublishLabels(labels);

  CWindowOption window;
  ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0, 0), 1);
  ui::CUiListMenu* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 5);
  constexpr int32_t kMarks[kOptionValueItems] = {2, 4, 3, 4};
  for (int32_t row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Icon(row), 37 + row);
    EXPECT_EQ(list->GetItem(row)->decideReacts, row == kOptionSystemData ? 1 : 0);
    if (row < kOptionValueItems) {
      // Both sides are char pointers, so this compares addresses, not characters; a copied label
      // would fail even with equal text.
      EXPECT_EQ(list->GetItem(row)->text, labels[row]) << "the window shows the state's own buffers";
      EXPECT_EQ(list->GetItem(row)->extra, kMarks[row]);
    }
  }
  EXPECT_STREQ(list->GetItem(4)->text, GetSystemDataLabel());
  EXPECT_EQ(list->IsPagingEnabled(), 0) << "LEFT and RIGHT change values, not the cursor";
  window.Close();

  save.SetFlagByte(2, 1);
  ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0, 0), 1);
  EXPECT_EQ(List()->GetCount(), 4) << "no system-data item once byte 2 is set";
  window.Close();
  // The labels array is local to this test, so the published pointer is cleared before the array
  // goes out of scope.
  CWindowOption::PublishLabels(nullptr);
}

}  // namespace
}  // namespace MyRoom
