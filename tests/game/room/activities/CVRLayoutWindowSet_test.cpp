// The layout windows in a room: what the theme and item windows list from
// the save record (names, placeholders, rows that cannot be decided, new
// marks), the type window's rows and where they lead, the cursor put back
// on reopening, decisions clearing new marks, and the extra-content kinds
// ending in the no-content message when the memory stick has none.
#include "game/room/activities/CVRLayoutWindowSet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CatalogueItems.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/room/core/RoomTexts.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/room/core/RoomFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"
#include "tools/discgen/KruDlcPackage.h"

namespace {

using namespace LumisongRoom;

class LayoutWindowSet : public room_test::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // A memory stick (empty unless a test puts packages on it) behind the
    // file loader.
    files_test::putDiscArchives(devices, kit_test::kTinyArchive);
    ASSERT_EQ(GetKruFile().Init(), 1);
    LoadDataProgramTexts();
    ui::CUiContext::Reset();
    GetGameData().SetRoomCharacter(2);
  }
  void TearDown() override {
    set.reset();
    RoomFixture::TearDown();
    ui::CUiContext::Reset();
  }
  CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  void Make(bool themes) {
    set = std::make_unique<CVRLayoutWindowSet>(themes);
    set->Reset();
  }
  // One frame: the pad, the set's update, then the UI context's windows.
  int32_t Step(std::initializer_list<int32_t> buttons = {}) {
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    GetPadState()->pressed = static_cast<int16_t>(mask);
    GetPadState()->repeat = static_cast<int16_t>(mask);
    const int32_t result = set->Update();
    GetKruFile().Update();
    GetPadState()->pressed = 0;
    GetPadState()->repeat = 0;
    ui::CUiContext::Update(1.0f / 30.0f);
    return result;
  }
  // Frames until `window` is current and standing still (results other
  // than 0 are kept in `seen`).
  bool Until(int32_t window) {
    for (int32_t i = 0; i < 2000; ++i) {
      const int32_t result = Step();
      if (result != 0) seen = result;
      if (set->GetCurrentWindow() == window && !set->IsClosing() && !ui::CUiContext::IsWindowAnimating(window))
        return true;
    }
    return false;
  }
  static ui::CUiListMenu* List(int32_t window, int32_t column = 0) {
    return ui::CUiContext::GetWindowList(window, column);
  }
  static std::string Label(int32_t window, int32_t column, int32_t row) {
    const ui::CUiListMenu* list = List(window, column);
    if (list == nullptr || row >= list->GetCount()) return "<none>";
    const ui::UiListItem* item = list->GetItem(row);
    return item->text != nullptr ? item->text : "<null>";
  }
  // Decides row `row` of the current window's `column`.
  int32_t Decide(int32_t window, int32_t row, int32_t column = 0) {
    ui::CUiContext::SetWindowColumn(window, column);
    List(window, column)->Select(row);
    return Step({kPadCircle});
  }

  // Extra-content item `number` of `category` (5-7) named `name`.
  void PutExtraItem(int32_t category, int32_t number, const std::string& name) const {
    std::vector<discgen::DlcEntry> entries{
        {"check", std::string(1, CDlcCatalogue::GetLetter(category)) + "\n" + std::to_string(number)}, {"name", name}};
    for (int32_t entry = 2; entry < CDlcCatalogue::GetEntryCount(category); ++entry)
      entries.push_back({"value" + std::to_string(entry), std::to_string(entry) + ".5"});
    std::string message;
    ASSERT_TRUE(discgen::writeDlcPackage(devices.host("ms0"), category, number, entries, message)) << message;
  }

  io_test::DeviceSandbox devices;
  std::unique_ptr<CVRLayoutWindowSet> set;
  int32_t seen = 0;
};

TEST_F(LayoutWindowSet, TheTypeWindowListsTheKindsAndLeadsToTheirWindows) {
  struct Case {
    bool themes;
    int32_t rows;
    int32_t row;
    int32_t window;
    RoomTextId label;
  };
  const Case cases[] = {
      {true, 4, 0, kLayoutThemeWindow, kTextLayoutKindLabel0},
      {true, 4, 1, kLayoutItemWindow, static_cast<RoomTextId>(kTextLayoutKindLabel0 + 1)},
      {false, 2, 0, kLayoutItemWindow, static_cast<RoomTextId>(kTextLayoutKindLabel0 + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "themes " << c.themes << " row " << c.row);
    Make(c.themes);
    set->OpenWindow(-1);
    ASSERT_TRUE(Until(kLayoutTypeSelect));
    EXPECT_EQ(List(kLayoutTypeSelect)->GetCount(), c.rows);
    EXPECT_EQ(Label(kLayoutTypeSelect, 0, c.row), GetRoomText(c.label));
    EXPECT_EQ(Decide(kLayoutTypeSelect, c.row), kLayoutResultNone);
    EXPECT_EQ(set->GetNextWindow(), c.window);
    ASSERT_TRUE(Until(c.window));
    EXPECT_EQ(set->GetLastWindow(), kLayoutTypeSelect);
    set.reset();
    ui::CUiContext::Reset();
  }
}

TEST_F(LayoutWindowSet, CancellingTheTypeWindowIsReportedOnceAndLeavesNoWindow) {
  Make(true);
  set->OpenWindow(0);
  ASSERT_TRUE(Until(kLayoutTypeSelect));
  EXPECT_EQ(Step({kPadCross}), kLayoutResultTypeCancelled);
  int32_t more = 0;
  for (int32_t i = 0; i < 60; ++i) more += Step() != 0 ? 1 : 0;
  EXPECT_EQ(more, 0);
  EXPECT_EQ(set->GetCurrentWindow(), kLayoutNoWindow);
  EXPECT_EQ(set->GetLastWindow(), kLayoutTypeSelect);
}

// Singer 2's room: row 0 is theme 2 (a singer's own, obtained in a new
// game), rows 1 to 7 themes 9 to 15; theme 11 obtained and new.
TEST_F(LayoutWindowSet, TheThemeWindowNamesObtainedThemesAndMarksNewOnes) {
  Save().SetUnlockA(UnlockKind::kLayoutCategories, 11, 1);
  Save().SetNewMarkA(UnlockKind::kLayoutCategories, 2, 0);
  Make(true);
  set->OpenWindow(kLayoutThemeWindow);
  ASSERT_TRUE(Until(kLayoutThemeWindow));
  ui::CUiListMenu* list = List(kLayoutThemeWindow);
  ASSERT_EQ(list->GetCount(), 8);
  struct Row {
    int32_t row;
    int32_t theme;  // -1: not obtained
    bool isNew;
  };
  const Row rows[] = {{0, 2, false}, {1, -1, false}, {2, -1, false}, {3, 11, true}, {7, -1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    const bool obtained = r.theme >= 0;
    EXPECT_EQ(Label(kLayoutThemeWindow, 0, r.row),
              obtained ? GetRoomText(kTextLayoutThemeName0 + r.theme) : GetRoomText(kTextLayoutPlaceholder));
    EXPECT_EQ(list->GetDecideAllowed(r.row), obtained ? 1 : 0);
    EXPECT_EQ((list->GetItem(r.row)->flags & Window::kIconHighlight) != 0, r.isNew);
  }
  EXPECT_EQ(GetThemeWindowTheme(0), 2);
  EXPECT_EQ(GetThemeWindowTheme(1), 9);
  EXPECT_EQ(GetThemeWindowTheme(8), -1);
  // Deciding theme 11 clears its new mark, in the list and in the save.
  EXPECT_EQ(Decide(kLayoutThemeWindow, 3), kLayoutResultDecided);
  EXPECT_EQ(set->GetRow(), 3);
  EXPECT_EQ(set->GetColumn(), 0);
  EXPECT_EQ(Save().IsNewA(UnlockKind::kLayoutCategories, 11), 0);
  EXPECT_EQ(list->GetItem(3)->flags & Window::kIconHighlight, 0u);
  EXPECT_EQ(set->GetCurrentWindow(), kLayoutThemeWindow) << "the window stays open";
}

// Item kinds 1-3 in columns 0-2, 14, 51 and 49 rows; obtained items are
// named by the catalogue, new ones marked; deciding clears the mark.
TEST_F(LayoutWindowSet, TheItemWindowListsEachKindFromTheSaveRecord) {
  Save().SetUnlockA(UnlockKind::kLayoutTypes, 3, 1);
  Save().SetUnlockA(UnlockKind::kRoomItems, 50, 1);
  Save().SetNewMarkA(UnlockKind::kRoomItems, 50, 0);
  Save().SetUnlockA(UnlockKind::kSecondRoomItems, 18, 1);
  Make(true);
  set->OpenWindow(kLayoutItemWindow);
  ASSERT_TRUE(Until(kLayoutItemWindow));
  struct Cell {
    int32_t column, row;
    bool obtained, isNew;
  };
  const Cell cells[] = {{0, 3, true, true},   {0, 2, false, false}, {1, 50, true, false},
                        {1, 0, false, false}, {2, 18, true, true},  {2, 48, false, false}};
  const int32_t counts[] = {14, 51, 49};
  for (int32_t column = 0; column < 3; ++column) EXPECT_EQ(List(kLayoutItemWindow, column)->GetCount(), counts[column]);
  for (const Cell& c : cells) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
    const char* lines[app::kCatalogueLineCount];
    app::GetCatalogueItemLines(c.column, c.row, lines);
    EXPECT_EQ(Label(kLayoutItemWindow, c.column, c.row),
              c.obtained ? std::string(lines[0]) : GetRoomText(kTextLayoutPlaceholder));
    ui::CUiListMenu* list = List(kLayoutItemWindow, c.column);
    EXPECT_EQ(list->GetDecideAllowed(c.row), c.obtained ? 1 : 0);
    EXPECT_EQ((list->GetItem(c.row)->flags & Window::kIconHighlight) != 0, c.isNew);
  }
  EXPECT_EQ(Decide(kLayoutItemWindow, 18, 2), kLayoutResultDecided);
  EXPECT_EQ(set->GetColumn(), 2);
  EXPECT_EQ(set->GetRow(), 18);
  EXPECT_EQ(Save().IsNewA(UnlockKind::kSecondRoomItems, 18), 0);
  EXPECT_NE(Save().TestUnlockA(UnlockKind::kSecondRoomItems, 18), 0) << "still obtained";
}

// The window closed last, opened again, stands on the remembered column
// and row; the cursor row is 0 for rows 0 to 7, row - 7 from row 8 on.
TEST_F(LayoutWindowSet, ReopeningTheLastWindowPutsTheCursorBack) {
  for (int32_t id = 0; id < 51; ++id) Save().SetUnlockA(UnlockKind::kRoomItems, id, 1);
  const int32_t rows[][2] = {{5, 0}, {9, 2}};
  for (const auto& [row, cursor] : rows) {
    SCOPED_TRACE(row);
    Make(true);
    set->OpenWindow(kLayoutItemWindow);
    ASSERT_TRUE(Until(kLayoutItemWindow));
    EXPECT_EQ(Decide(kLayoutItemWindow, row, 1), kLayoutResultDecided);
    set->CloseWindow(false);
    ASSERT_TRUE(Until(kLayoutNoWindow));
    EXPECT_EQ(set->GetLastWindow(), kLayoutItemWindow);
    set->OpenWindow(-1);
    // The cursor row as the set leaves it (the window then keeps the
    // selection on one of its visible rows).
    EXPECT_EQ(List(kLayoutItemWindow, 1)->GetCursorRow(), cursor);
    ASSERT_TRUE(Until(kLayoutItemWindow));
    EXPECT_EQ(ui::CUiContext::GetWindowColumn(kLayoutItemWindow), 1);
    EXPECT_EQ(List(kLayoutItemWindow, 1)->GetSelected(), row);
    set.reset();
    ui::CUiContext::Reset();
  }
}

// Without extra content on the stick both extra kinds wait, then show the
// no-content message with notice 2; CIRCLE goes back to the type window.
// The item kind tries its three pages first (the previous page starts at
// 0, so a wait from the type window gives up after the third).
TEST_F(LayoutWindowSet, ExtraKindsWithoutContentEndInTheNoContentMessage) {
  for (int32_t row : {2, 3}) {
    SCOPED_TRACE(row);
    Make(true);
    set->OpenWindow(kLayoutTypeSelect);
    ASSERT_TRUE(Until(kLayoutTypeSelect));
    Decide(kLayoutTypeSelect, row);
    EXPECT_EQ(set->GetNextWindow(), kLayoutWaitWindow);
    ASSERT_TRUE(Until(kLayoutNoContentWindow));
    EXPECT_TRUE(GetRoomNotice2());
    EXPECT_EQ(seen, 0) << "no decision reaches the owner";
    for (uint8_t mark : set->GetExItemWindow().wait.empty) EXPECT_EQ(mark, 0);
    Step({kPadCircle});
    EXPECT_FALSE(GetRoomNotice2());
    ASSERT_TRUE(Until(kLayoutTypeSelect));
    set.reset();
    ui::CUiContext::Reset();
  }
}

// Extra items of kinds 1 and 3 on the stick, none of kind 2: the item
// window opens on page 0 with the mark that a page follows; R turns the
// page (result 5), the wait finds page 1 empty and goes on in the turn's
// direction to page 2, which has the mark that a page precedes; R there
// and L on page 0 do nothing; a decision reports the page and the row.
TEST_F(LayoutWindowSet, ExtraItemPagesTurnOverEmptyPagesWithinTheThree) {
  PutExtraItem(5, 3, "floor extra");
  PutExtraItem(7, 8, "wall extra");
  Make(true);
  set->OpenWindow(kLayoutTypeSelect);
  ASSERT_TRUE(Until(kLayoutTypeSelect));
  Decide(kLayoutTypeSelect, 3);
  ASSERT_TRUE(Until(kLayoutExItemWindow));
  EXPECT_EQ(set->GetExItemWindow().GetPage(), 0);
  ASSERT_EQ(List(kLayoutExItemWindow)->GetCount(), 1);
  EXPECT_EQ(Label(kLayoutExItemWindow, 0, 0), "floor extra");
  EXPECT_EQ(List(kLayoutExItemWindow)->HasRightArrow(), 1);
  EXPECT_EQ(List(kLayoutExItemWindow)->HasLeftArrow(), 0);
  EXPECT_EQ(Step({kPadL}), kLayoutResultNone) << "no page before the first";
  EXPECT_EQ(Step({kPadR}), kLayoutResultPageChanged);
  EXPECT_EQ(set->GetNextWindow(), kLayoutWaitWindow);
  ASSERT_TRUE(Until(kLayoutExItemWindow));
  EXPECT_EQ(set->GetExItemWindow().GetPage(), 2);
  EXPECT_EQ(Label(kLayoutExItemWindow, 0, 0), "wall extra");
  EXPECT_EQ(List(kLayoutExItemWindow)->HasRightArrow(), 0);
  EXPECT_EQ(List(kLayoutExItemWindow)->HasLeftArrow(), 1);
  EXPECT_EQ(Step({kPadR}), kLayoutResultNone) << "no page after the last";
  EXPECT_EQ(Decide(kLayoutExItemWindow, 0), kLayoutResultDecided);
  EXPECT_EQ(set->GetColumn(), 2);
  EXPECT_EQ(set->GetRow(), 0);
}

// An extra theme on the stick: the extra-theme window lists it.
TEST_F(LayoutWindowSet, AnExtraThemeIsListedByItsName) {
  PutExtraItem(4, 2, "theme extra");
  Make(true);
  set->OpenWindow(kLayoutExThemeWindow);
  ASSERT_TRUE(Until(kLayoutExThemeWindow)) << "after the wait";
  EXPECT_EQ(set->GetLastWindow(), kLayoutWaitWindow);
  ASSERT_EQ(List(kLayoutExThemeWindow)->GetCount(), 1);
  EXPECT_EQ(Label(kLayoutExThemeWindow, 0, 0), "theme extra");
  EXPECT_EQ(Decide(kLayoutExThemeWindow, 0), kLayoutResultDecided);
}

}  // namespace
