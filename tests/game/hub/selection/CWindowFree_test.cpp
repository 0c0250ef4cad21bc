// The free-play list windows over a save of the test's own: the song rows
// with their labels, icons, marks and per-button permissions, the refused
// decide of a song without a difficulty, the extra-content rows bounded to
// 100, the percentages of the badges, the category rows and the help-item
// rows with their toggle.
#include "game/hub/selection/CWindowFree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "game/app/CDlcCatalogue.h"
#include "game/app/save/UnlockKinds.h"
#include "game/hub/selection/CWindowFreeCategory.h"
#include "game/hub/selection/CWindowFreeHelp.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/CWindowMusic.h"
#include "game/ui/UiWindowInput.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

class FreeWindowTest : public ui_test::ListWindowFixture {
 protected:
  // Locks all 47 songs and clears their new marks, so each test starts from nothing and adds what
  // it needs. The catalogue is shared by the whole program and is emptied too.
  void SetUp() override {
    ListWindowFixture::SetUp();
    for (int32_t song = 0; song < 47; ++song) {
      Save().SetUnlockA(UnlockKind::kSongs, song, 0);
      Save().SetNewMarkA(UnlockKind::kSongs, song, 0);
    }
    GetDlcCatalogue().Reset();
  }
  // The catalogue is emptied again so that the found items of one test do not reach the next.
  void TearDown() override {
    GetDlcCatalogue().Reset();
    ListWindowFixture::TearDown();
  }
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  static ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(0, 0); }
  // Dereferences without a check, so a window must be open and the row must be below its count.
  static const ui::UiListItem& Item(int32_t row) { return *List()->GetItem(row); }
  // The icons are read from the shared scroll list and not from the list items.
  static int32_t Icon(int32_t row) { return ui::GetScrollList().rowIcons[row]; }
  // A song available with the difficulties given.
  static void Offer(int32_t song, std::initializer_list<int32_t> difficulties) {
    // Unlocks the song, drops its new mark and leaves exactly the listed difficulties. An empty
    // list gives a song that is available but has nothing to play.
    Save().SetUnlockA(UnlockKind::kSongs, song, 1);
    Save().SetNewMarkA(UnlockKind::kSongs, song, 0);
    for (int32_t d = 0; d < 4; ++d) Save().SetSongDifficulty(d, song, 0);
    for (int32_t d : difficulties) Save().SetSongDifficulty(d, song, 1);
  }
  // Selects the row and asks for the decision on a single press, giving back its sound alone. The
  // window's own update does not run, so nothing is opened or toggled by it.
  static int32_t SoundOfPress(int32_t row, int32_t bit) {
    List()->SetSelected(row);
    return ui::DecideWindowInput(*ui::CUiContext::FindWindow(0), static_cast<uint16_t>(1 << bit)).sound;
  }
};

TEST_F(FreeWindowTest, SongRowsCarryTheirSongsAvailabilityIconsAndButtons) {
  Offer(22, {0, 1});  // row 0
  Offer(27, {0});     // row 2
  // Set after Offer, which clears the new mark.
  Save().SetNewMarkA(UnlockKind::kSongs, 27, 1);
  CWindowFreeC01 window;
  ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f), 1);
  ShowOpen(0);
  // 46 of the 47 songs; the remaining one, 46, is listed by the other window.
  ASSERT_EQ(List()->GetCount(), 46);

  struct Row {
    int32_t row;
    int32_t song;
    bool available;
    bool isNew;
  };
  // Rows follow a fixed song order and not the numbers: row 2 holds 27. Row 1 was left locked, so
  // it covers the unavailable side of each check.
  for (const Row& r : {Row{0, 22, true, false}, Row{1, 23, false, false}, Row{2, 27, true, true}}) {
    SCOPED_TRACE(r.row);
    const ui::UiListItem& item = Item(r.row);
    EXPECT_EQ(item.value, r.song);
    EXPECT_STREQ(item.text, r.available ? Window::GetSongTitle(r.song) : Window::kUnavailableLabel);
    // A locked song shows icon 19 in place of the list's own 22.
    EXPECT_EQ(Icon(r.row), r.available ? 22 : 19);
    EXPECT_EQ(item.decideAllowed, r.available ? 1 : 0);
    EXPECT_EQ(item.b5Reacts, 1) << "SQUARE previews built-in songs";
    // Reacting and being allowed are separate: a locked row still reacts to the button but does
    // not permit its action.
    EXPECT_EQ(item.b5Allowed, r.available ? 1 : 0);
    EXPECT_EQ(item.b6Reacts, 1);
    EXPECT_EQ(item.b6Allowed, r.available ? 1 : 0);
    EXPECT_EQ(item.b9Reacts, 1) << "L opens the help from every row";
    EXPECT_EQ(item.b9Allowed, 1);
    EXPECT_EQ((item.flags & Window::kIconHighlight) != 0, r.isNew);
    EXPECT_EQ(item.flags & Window::kIconMark, 0u) << "marking is off";
  }
  EXPECT_EQ(SoundOfPress(1, kPadCircle), ui::kSoundRefuse);
  EXPECT_EQ(SoundOfPress(0, kPadCircle), ui::kSoundAccept);
  // L is accepted on the same locked row that refuses CIRCLE, so the permission is held per button
  // and not per row.
  EXPECT_EQ(SoundOfPress(1, kPadL), ui::kSoundAccept);
}

TEST_F(FreeWindowTest, AnAvailableSongWithoutADifficultyRefusesTheDecide) {
  Offer(46, {});
  CWindowFreeC00 window;
  ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f), 1);
  ShowOpen(0);
  ASSERT_EQ(List()->GetCount(), 1);
  // Being available is enough for the real title and the list's own icon, 21; the missing
  // difficulty takes away the decide and nothing else.
  EXPECT_STREQ(Item(0).text, Window::GetSongTitle(46));
  EXPECT_EQ(Icon(0), 21);
  EXPECT_EQ(Item(0).decideAllowed, 0);
  EXPECT_EQ(SoundOfPress(0, kPadCircle), 5) << "the refusal sound";
  EXPECT_EQ(Item(0).b6Allowed, 1) << "the modules stay open to it";
}

TEST_F(FreeWindowTest, ExtraContentRowsAreTheFoundItemsAtMostAHundred) {
  CDlcCatalogue& catalogue = GetDlcCatalogue();
  // Fills the whole list with each item's own number, so foundCount alone sets how many rows
  // appear.
  for (int32_t n = 0; n < CDlcCatalogue::kItemCount; ++n) catalogue.foundList[n] = n;
  catalogue.items[4].name[0] = 'Q';
  struct Case {
    int32_t found;
    int32_t rows;
  };
  // Below the bound, exactly on it and above it: 180 found items still give 100 rows.
  for (const Case& c : {Case{3, 3}, Case{100, 100}, Case{180, 100}}) {
    SCOPED_TRACE(c.found);
    catalogue.foundCount = c.found;
    CWindowFreeDLC window;
    ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f), 1);
    ASSERT_EQ(List()->GetCount(), c.rows);
    // The last row is 2 or 99 depending on the case, yet its value is 47 each time, the number
    // after the built-in songs 0 to 46. The value therefore does not tell one item from another.
    EXPECT_EQ(Item(c.rows - 1).value, 47);
    EXPECT_EQ(Item(0).b5Reacts, 0) << "no preview of extra content";
    EXPECT_EQ(Item(0).b6Reacts, 1);
    EXPECT_EQ(Item(0).decideAllowed, 1);
    EXPECT_EQ(Icon(0), 23);
    EXPECT_EQ(window.GetTotalCount(), 0) << "extra content does not count towards completion";
    // Closed before the next case, because List() reads the window in slot 0 and each case opens
    // its own there.
    window.Close();
  }
  catalogue.foundCount = 5;
  // Row 2 now stands for item 150 while its neighbours keep their own numbers, so the refusal has
  // to come from the item and not from the row or the count.
  catalogue.foundList[2] = 150;
  CWindowFreeDLC window;
  ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f), 1);
  // Row 4 is item 4, whose name was set above; the row takes its text from the catalogue.
  EXPECT_STREQ(Item(4).text, "Q");
  EXPECT_EQ(Item(2).decideAllowed, 0) << "an item numbered past the song records cannot be played";
  EXPECT_EQ(SoundOfPress(2, kPadCircle), ui::kSoundRefuse);
  EXPECT_EQ(Item(1).decideAllowed, 1);
}

// The three windows share the unlocks but divide by different totals: song 46 alone, the 46
// built-in songs, and all 47. In the last case songs 0, 1 and 2 give 300 / 46, about 6.5, and
// together with song 46 they give 400 / 47, about 8.5.
TEST_F(FreeWindowTest, BadgesShowTheShareOfAvailableSongs) {
  struct Case {
    std::initializer_list<int32_t> available;
    float single;
    float builtIn;
    float all;
  };
  const Case cases[] = {
      {{}, 0.0f, 0.0f, 0.0f},
      {{46}, 100.0f, 0.0f, 100.0f / 47.0f},
      {{22, 23}, 0.0f, 200.0f / 46.0f, 200.0f / 47.0f},
      {{46, 0, 1, 2}, 100.0f, 300.0f / 46.0f, 400.0f / 47.0f},
  };
  for (const Case& c : cases) {
    // Locks everything again, so the songs of the case before do not add to this one.
    for (int32_t song = 0; song < 47; ++song) Save().SetUnlockA(UnlockKind::kSongs, song, 0);
    for (int32_t song : c.available) Save().SetUnlockA(UnlockKind::kSongs, song, 1);
    CWindowFreeC00 single;
    CWindowFreeC01 builtIn;
    CWindowFreeCategory categories;
    // The windows are not opened: the share has to come from the save itself and not from listed
    // rows.
    EXPECT_NEAR(single.GetColumnExtra(0), c.single, 1e-4f);
    EXPECT_NEAR(builtIn.GetColumnExtra(0), c.builtIn, 1e-4f);
    EXPECT_NEAR(categories.GetColumnExtra(0), c.all, 1e-4f);
  }
}

TEST_F(FreeWindowTest, CategoryRowsAreNewWhileAnyOfTheirSongsIs) {
  // Song 3 is a built-in one, so row 1 alone is highlighted. The set-up left it locked, so a new
  // mark counts without the song being available.
  Save().SetNewMarkA(UnlockKind::kSongs, 3, 1);
  CWindowFreeCategory window;
  ASSERT_EQ(window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f), 1);
  ASSERT_EQ(List()->GetCount(), 3);
  for (int32_t row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Item(row).value, row);
    EXPECT_STREQ(Item(row).text, GetFreeCategoryText(row));
    // 21, 22 and 23 are the same icons that the playable rows of the matching song lists carry.
    EXPECT_EQ(Icon(row), 21 + row);
    EXPECT_EQ((Item(row).flags & Window::kIconHighlight) != 0, row == 1);
    EXPECT_EQ(Item(row).decideAllowed, 1);
  }
}

TEST_F(FreeWindowTest, HelpRowsShowTheirItemIconsAndDecidingToggles) {
  const UnlockKindLayout& layout = kUnlockKinds[static_cast<int32_t>(UnlockKind::kSixKind)];
  // The counts are signed bytes inside the save, found by the kind's offset from the start of the
  // save data.
  int8_t* stock = reinterpret_cast<int8_t*>(&Save()) + layout.counts;
  for (int32_t n = 0; n < 6; ++n) {
    stock[n] = 2;
    Save().SetUnlockB(UnlockKind::kSixKind, n, 1);
  }
  // Two different reasons to refuse: item 1 is unlocked but out of stock, item 4 is in stock but
  // locked. Only the locked one loses its icon to 19; the empty one keeps 43.
  stock[1] = 0;
  Save().SetUnlockB(UnlockKind::kSixKind, 4, 0);
  CWindowFreeHelp window;
  ASSERT_EQ(window.OpenWithCounts(Window::kStyleBar), 1);
  ShowOpen(0);
  const int32_t icons[6] = {42, 43, 44, 45, 19, 47};
  const uint8_t decidable[6] = {1, 0, 1, 1, 0, 1};
  for (int32_t row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Icon(row), icons[row]);
    EXPECT_EQ(Item(row).decideAllowed, decidable[row]);
  }

  struct Step {
    int32_t row;
    int32_t condition;
  };
  // The steps build on each other: 2 is set, 5 replaces it, and 5 again clears it to -1. Row 1 is
  // refused and leaves -1, row 0 sets 0, and row 4 is refused and leaves that 0.
  for (const Step& s : {Step{2, 2}, Step{5, 5}, Step{5, -1}, Step{1, -1}, Step{0, 0}, Step{4, 0}}) {
    SCOPED_TRACE(s.row);
    List()->SetSelected(s.row);
    // The press lasts for one update. Left on, it would toggle again on the next one.
    Press({kPadCircle});
    window.Update();
    Press({});
    EXPECT_EQ(GetGameData().GetPlayCondition(), s.condition);
  }
}

}  // namespace
}  // namespace MyRoom
