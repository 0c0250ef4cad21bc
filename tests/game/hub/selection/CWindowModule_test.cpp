// The module windows over a save of the test's own: a singer's rows in the
// singer's order with their labels, icons, new marks and buttons, the tick
// marks of the worn modules, the module the other singer wears refused, the
// row the window opens on, the extra-content rows, and the category rows.
#include "game/hub/selection/CWindowModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "game/app/CDlcCatalogue.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/UnlockKinds.h"
#include "game/hub/selection/CWindowModuleCategory.h"
#include "game/hub/selection/ModulePercents.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowInput.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

// Opens real module and category windows on the fixture's UI and reads back what each list row
// holds. SetUp leaves the built-in modules locked and unmarked, so a test first calls Own and Wear
// and then opens a window, which fills its rows from the save. MarkWornModules and
// BlockOtherSingersModule then change the rows in place, so they come after the opening. The save,
// the catalogue and window slot 0 are shared, so the catalogue is reset at both ends and a window
// is closed before the same test opens another.
constexpr int32_t kYex = 1;

class ModuleWindowTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    for (int32_t module = 0; module < kBuiltInModules; ++module) {
      Save().SetUnlockA(UnlockKind::kModules, module, 0);
      Save().SetNewMarkA(UnlockKind::kModules, module, 0);
    }
    // Singers have unlocks of their own, apart from their modules; the category rows depend on
    // these.
    for (int32_t singer = 0; singer < 9; ++singer) Save().SetUnlockA(UnlockKind::kSingers, singer, 1);
    GetDlcCatalogue().Reset();
  }
  void TearDown() override {
    GetDlcCatalogue().Reset();
    ListWindowFixture::TearDown();
  }
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  // Looked up on each call, not kept, so the helpers below follow whichever window is open in slot
  // 0 after a close and a reopening.
  static ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(0, 0); }
  static const ui::UiListItem& Item(int32_t row) { return *List()->GetItem(row); }
  static int32_t Icon(int32_t row) { return ui::GetScrollList().rowIcons[row]; }
  static bool Ticked(int32_t row) { return (Item(row).flags & Window::kIconMark) != 0; }
  static bool New(int32_t row) { return (Item(row).flags & Window::kIconHighlight) != 0; }
  // Unlocked, without the new mark an unlock gives.
  static void Own(std::initializer_list<int32_t> modules) {
    for (int32_t module : modules) {
      Save().SetUnlockA(UnlockKind::kModules, module, 1);
      // Has to follow the unlock, which sets the mark this line clears.
      Save().SetNewMarkA(UnlockKind::kModules, module, 0);
    }
  }
  // Hands each saved entry back as it was, so only the two module ids change.
  static void Wear(int32_t first, int32_t second) {
    Save().SetFirstSelection(first, Save().GetFirstSelectionEntry());
    Save().SetSecondSelection(second, Save().GetSecondSelectionEntry());
  }
  // Yex's window (modules 61 to 68: rows 61, 63, 65, 66, 64, 67, 68, 62)
  // for `singers` singers, open with marking on.
  static void OpenYex(CWindowModule& window, int32_t singers) {
    window.category = kYex;
    window.singerCount = singers;
    // A failed ASSERT in a helper returns from the helper alone: ShowOpen is skipped, but the
    // calling test runs on.
    ASSERT_EQ(window.Open(0, 0, 1, Window::kStyleBar, 0.0f, 0.0f), 1);
    ShowOpen(0);
  }
};

TEST_F(ModuleWindowTest, SingerRowsCarryTheirModulesInTheSingersOrder) {
  Own({61, 65, 62});
  Save().SetNewMarkA(UnlockKind::kModules, 65, 1);
  // 75 is not among this singer's modules, so the second singer can put no tick in this window.
  Wear(61, 75);
  CWindowModule window;
  OpenYex(window, 0);
  ASSERT_EQ(List()->GetCount(), 8);
  EXPECT_NEAR(List()->GetBadgeValue(), GetSingerModulePercent(Save(), kYex), 1e-4f);
  // Three of the eight modules are owned, so 37.5. The number worked out by hand catches an error
  // that the window and GetSingerModulePercent would share.
  EXPECT_NEAR(List()->GetBadgeValue(), 300.0f / 8.0f, 1e-4f);
  struct Row {
    int32_t row;
    int32_t module;
    bool owned;
    bool isNew;
  };
  // One row of each kind: owned, locked, owned and new, and the last row, where module 62 shows
  // that rows do not follow the ids.
  for (const Row& r :
       {Row{0, 61, true, false}, Row{1, 63, false, false}, Row{2, 65, true, true}, Row{7, 62, true, false}}) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(Item(r.row).value, r.module);
    EXPECT_EQ(window.GetRowModule(r.row), r.module);
    EXPECT_STREQ(Item(r.row).text, r.owned ? GetModuleName(r.module) : Window::kUnavailableLabel);
    EXPECT_EQ(Icon(r.row), r.owned ? 11 : 19);
    EXPECT_EQ(Item(r.row).decideAllowed, r.owned ? 1 : 0);
    EXPECT_EQ(New(r.row), r.isNew);
    EXPECT_EQ(Item(r.row).b5Reacts, 1) << "SQUARE always toggles the thumbnail";
    EXPECT_EQ(Item(r.row).b6Reacts, 0) << "TRIANGLE only from a song";
  }
  EXPECT_TRUE(Ticked(0)) << "the worn module carries the mark as the window fills";
  window.Close();
  // A singer count other than 0 stands for a window reached from a song, which turns TRIANGLE on.
  OpenYex(window, 2);
  EXPECT_EQ(Item(0).b6Reacts, 1);
  // Row 1 holds the locked 63, so TRIANGLE does not depend on owning the module.
  EXPECT_EQ(Item(1).b6Allowed, 1);
}

TEST_F(ModuleWindowTest, TickMarksStandOnTheWornModulesAndTakeTheirNewMarks) {
  Own({61, 63, 65, 66});
  // Comes after Own, which would clear these marks again.
  for (int32_t module : {61, 63, 65}) Save().SetNewMarkA(UnlockKind::kModules, module, 1);
  Wear(63, 65);
  CWindowModule window;
  OpenYex(window, 2);
  // -1 means no override for that singer: the saved pair, 63 and 65, decides.
  window.MarkWornModules(-1, -1);
  const bool ticked[8] = {false, true, true, false, false, false, false, false};
  for (int32_t row = 0; row < 8; ++row) EXPECT_EQ(Ticked(row), ticked[row]) << row;
  EXPECT_FALSE(New(1));
  EXPECT_FALSE(New(2));
  EXPECT_TRUE(New(0)) << "a module not worn keeps its mark";
  // The mark goes from the save as well as from the row, so it would not return when the window is
  // filled again.
  EXPECT_EQ(Save().IsNewA(UnlockKind::kModules, 63), 0);
  EXPECT_EQ(Save().IsNewA(UnlockKind::kModules, 65), 0);
  EXPECT_NE(Save().IsNewA(UnlockKind::kModules, 61), 0);

  // The first singer puts on 66: the mark moves from 63, the second's stays.
  window.MarkWornModules(66, -1);
  EXPECT_FALSE(Ticked(1));
  EXPECT_TRUE(Ticked(3));
  EXPECT_TRUE(Ticked(2));
  // With one singer only the first singer's module is ticked.
  window.singerCount = 1;
  // The tick returns to row 1 because the save still holds 63: the 66 passed before counted for
  // that call alone and was not stored.
  window.MarkWornModules(-1, -1);
  EXPECT_TRUE(Ticked(1));
  EXPECT_FALSE(Ticked(2));
}

TEST_F(ModuleWindowTest, TheOtherSingersModuleCannotBeDecidedAndFollowsTheDressedSinger) {
  Own({61, 63, 65});
  Wear(63, 65);
  CWindowModule window;
  OpenYex(window, 2);
  // True means the first singer is being dressed, so the second singer's 65 in row 2 is refused.
  window.BlockOtherSingersModule(true);
  EXPECT_EQ(Item(0).decideAllowed, 1);
  EXPECT_EQ(Item(1).decideAllowed, 1) << "the dressed singer's own module";
  EXPECT_EQ(Item(2).decideAllowed, 0) << "the second singer's module";
  EXPECT_EQ(Item(3).decideAllowed, 0) << "locked";
  // Selects the blocked row to show that the flag reaches the input path: CIRCLE there gives the
  // refusing sound.
  List()->SetSelected(2);
  EXPECT_EQ(ui::DecideWindowInput(*ui::CUiContext::FindWindow(0), 1 << kPadCircle).sound, ui::kSoundRefuse);

  // The flags are worked out afresh, not only cleared: row 2 opens again, row 1 closes, and row 3
  // stays closed because 66 is locked.
  window.BlockOtherSingersModule(false);
  EXPECT_EQ(Item(1).decideAllowed, 0) << "now the first singer's";
  EXPECT_EQ(Item(2).decideAllowed, 1);
  EXPECT_EQ(Item(3).decideAllowed, 0);

  // One singer: the filled flags stand.
  window.singerCount = 1;
  window.BlockOtherSingersModule(true);
  // Row 1 keeps the 0 from the call before. Had the flags been recomputed for one singer, the
  // owned 63 would be decidable again.
  EXPECT_EQ(Item(1).decideAllowed, 0);
}

TEST_F(ModuleWindowTest, TheWindowOpensOnTheFirstSingersModuleOrTheFirstRow) {
  Own({61, 66});
  CWindowModule window;
  struct Case {
    int32_t first;
    int32_t row;
  };
  // 66 stands in row 3. 62 is found in row 7 although it is locked, so ownership plays no part. 0
  // belongs to another singer and 200 is no built-in module, so both fall back to row 0.
  for (const Case& c : {Case{66, 3}, Case{62, 7}, Case{0, 0}, Case{200, 0}}) {
    SCOPED_TRACE(c.first);
    Wear(c.first, 75);
    OpenYex(window, 0);
    EXPECT_EQ(window.FindWornRow(), c.row);
    window.Close();
  }
}

TEST_F(ModuleWindowTest, ExtraContentRowsAreTheFoundItems) {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  // Row n stands for item foundList[n], and foundCount limits the rows. With the two changes
  // below, the four rows are items 0, 7, 2 and 300.
  for (int32_t n = 0; n < CDlcCatalogue::kItemCount; ++n) catalogue.foundList[n] = n;
  catalogue.foundCount = 4;
  catalogue.foundList[1] = 7;
  catalogue.foundList[3] = 300;
  catalogue.items[2].name[0] = 'Z';
  // An extra module's id is 106 plus its item number, so 113 is item 7, in row 1.
  Wear(113, 75);
  CWindowModuleDLC window;
  window.singerCount = 2;
  ASSERT_EQ(window.Open(0, 0, 1, Window::kStyleBar, 0.0f, 0.0f), 1);
  ShowOpen(0);
  ASSERT_EQ(List()->GetCount(), 4);
  EXPECT_EQ(List()->IsBadgeShown(), 0);
  for (int32_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    // The rows share one value, so the module has to come from GetRowModule and cannot be read
    // from the item.
    EXPECT_EQ(Item(row).value, 106);
    EXPECT_EQ(Icon(row), 20);
    EXPECT_EQ(Item(row).decideAllowed, 1);
  }
  EXPECT_STREQ(Item(2).text, "Z");
  EXPECT_EQ(window.GetRowModule(1), 113);
  EXPECT_EQ(window.GetRowModule(3), -1) << "an item past the module ids";
  window.MarkWornModules(-1, -1);
  EXPECT_TRUE(Ticked(1));
  EXPECT_FALSE(Ticked(0));
  // False dresses the second singer, which blocks the first singer's 113. Row 3 was filled as
  // decidable and loses that here, having no module id.
  window.BlockOtherSingersModule(false);
  EXPECT_EQ(Item(1).decideAllowed, 0) << "the first singer wears it";
  EXPECT_EQ(Item(3).decideAllowed, 0) << "no module id";
  EXPECT_EQ(Item(0).decideAllowed, 1);
  EXPECT_EQ(window.FindWornRow(), 0) << "every extra row carries 106";
}

TEST_F(ModuleWindowTest, CategoryRowsNeedTheirSingerAndTheExtraRowIsAlwaysThere) {
  Save().SetUnlockA(UnlockKind::kSingers, 2, 0);
  Own({61});
  // One new module is enough to mark its singer's category row, here row 1.
  Save().SetNewMarkA(UnlockKind::kModules, 61, 1);
  for (int32_t singers : {0, 1}) {
    SCOPED_TRACE(singers);
    CWindowModuleCategory window;
    window.singerCount = singers;
    // The third argument, 0, opens the window with marking off; the module windows above pass 1.
    ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f), 1);
    ShowOpen(0);
    ASSERT_EQ(List()->GetCount(), 10);
    EXPECT_NEAR(List()->GetBadgeValue(), Save().ModulePercent(), 1e-4f);
    // The icons do not simply count up with the rows: rows 4 to 7 show 15, 14, 17 and 16. Row 2
    // shows 19, the icon of a locked entry, because singer 2 is locked.
    const int32_t icons[10] = {10, 11, 19, 13, 15, 14, 17, 16, 18, 20};
    for (int32_t row = 0; row < 10; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Item(row).value, row);
      EXPECT_EQ(Icon(row), icons[row]);
      // Only module 61 is owned, yet the other singers' rows can be decided: a category needs its
      // singer, not a module.
      EXPECT_EQ(Item(row).decideAllowed, row == 2 ? 0 : 1);
      EXPECT_STREQ(Item(row).text, row == 2 ? Window::kUnavailableLabel : GetModuleCategoryText(row));
      EXPECT_EQ(New(row), row == kYex);
      EXPECT_EQ(Item(row).b5Reacts, singers != 0 ? 1 : 0) << "SQUARE only from a song";
      EXPECT_FALSE(Ticked(row)) << "marking is off";
    }
    window.Close();
  }
  EXPECT_STREQ(GetModuleCategoryText(9), GetExtraModulesLabel());
  EXPECT_STREQ(GetModuleCategoryText(10), "");
}

}  // namespace
}  // namespace MyRoom
