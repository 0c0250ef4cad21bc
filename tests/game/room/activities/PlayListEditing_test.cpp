/*
 * Checks the editing of the play lists in memory and the keyboard step that names a list. Most
 * tests build lists, run one operation that changes them in place, and read back names, entries,
 * count and index. The keyboard tests also need the engine core running, because they poll the
 * system keyboard until it is done. Its accepted flag and name are what ApplyListName takes to
 * create a list, rename one or leave the set alone.
 */
#include "game/room/activities/PlayListEditing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/GameTextTables.h"
#include "platform/utility/osk.h"
#include "tests/game/ui/DiscTextTables.h"

namespace LumisongRoom {
namespace {

// Fixed defaults handed to the naming functions, so the expected names don't depend on the loaded
// texts.
constexpr const char* kDefaults[kPlayListSlots] = {"LIST A", "LIST B", "LIST C"};
DefaultListNames& Defaults() { return kDefaults; }

// Keeps the set together with its count and current index, which the editing functions take as
// separate arguments and update in place.
struct Lists {
  PlayListSet lists;
  int32_t count = 0;
  int32_t index = 0;
};

// Lists named `names` in order, each with `entries` game songs numbered
// from 10 x its position.
std::unique_ptr<Lists> MakeLists(const std::vector<std::string>& names, int32_t entries = 2) {
  auto set = std::make_unique<Lists>();
  // The position is used directly as the slot, so there must not be more names than slots. Slots
  // after the last name stay as constructed, and the index stays 0.
  for (size_t i = 0; i < names.size(); ++i) {
    set->lists[i].SetName(names[i].c_str());
    for (int32_t e = 0; e < entries; ++e) set->lists[i].AddSong(static_cast<int32_t>(10 * i) + e);
  }
  set->count = static_cast<int32_t>(names.size());
  return set;
}

// Reads every slot, used or not, so an expected vector needs three strings, with "" for each empty
// slot.
std::vector<std::string> Names(const Lists& set) {
  std::vector<std::string> names;
  for (const CVRPlayList& list : set.lists) names.emplace_back(list.GetName());
  return names;
}

TEST(PlayListEditingTest, CopyKeepsEveryEntryKindAndTheName) {
  auto from = std::make_unique<CVRPlayList>();
  auto to = std::make_unique<CVRPlayList>();
  from->SetName("mine");
  from->AddSong(20);
  from->AddSongText(60, "extra song");
  from->AddFile("MUSIC/dir/track");
  // The target starts with four entries against the source's three, so a copy that only wrote over
  // the first three would leave one behind.
  to->AddSong(1);
  to->AddSong(2);
  to->AddSong(3);
  to->AddSong(4);
  CopyPlayList(*to, *from);
  EXPECT_STREQ(to->GetName(), "mine");
  ASSERT_EQ(to->GetCount(), 3);
  EXPECT_EQ(to->GetEntryId(0), 20);
  EXPECT_STREQ(to->GetEntryText(0), "");
  EXPECT_EQ(to->GetEntryId(1), 60);
  EXPECT_STREQ(to->GetEntryText(1), "extra song");
  // Having a text doesn't make an entry a file: song 60 carries one too.
  EXPECT_FALSE(to->IsEntryFile(1));
  EXPECT_TRUE(to->IsEntryFile(2));
  EXPECT_STREQ(to->GetEntryText(2), "MUSIC/dir/track");
  // The old fourth entry is gone.
  EXPECT_FALSE(to->IsEntryUsed(3));
}

TEST(PlayListEditingTest, DeleteMovesLaterListsDownAndKeepsTheIndexInside) {
  struct Case {
    int32_t lists;
    int32_t remove;
    int32_t index;
    std::vector<std::string> after;
    int32_t count;
    // The index is held to the new count minus one: index 2 with 2 lists left becomes 1, and with
    // no list left it becomes -1.
    int32_t indexAfter;
  };
  const Case cases[] = {
      {3, 0, 0, {"B", "C", ""}, 2, 0},  // the first of three
      {3, 1, 1, {"A", "C", ""}, 2, 1},  // the middle one, index stays
      {3, 2, 2, {"A", "B", ""}, 2, 1},  // the last one, index drops
      {1, 0, 0, {"", "", ""}, 0, -1},   // the only list
      {2, 0, 1, {"B", "", ""}, 1, 0},   // index past the new count
  };
  const std::vector<std::string> names = {"A", "B", "C"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lists << " lists, delete " << c.remove);
    // The braces hold two iterators, so this makes a vector of the first c.lists names, not one of
    // two strings.
    auto set = MakeLists({names.begin(), names.begin() + c.lists});
    set->index = c.index;
    DeletePlayList(set->lists, c.remove, set->count, set->index);
    EXPECT_EQ(Names(*set), c.after);
    EXPECT_EQ(set->count, c.count);
    EXPECT_EQ(set->index, c.indexAfter);
  }
  // The moved list took its entries along; the emptied slot has none.
  auto set = MakeLists({"A", "B", "C"});
  // Slot 0 now holds B with songs 10 and 11, and slot 1 holds C with 20 and 21, hence the 21
  // expected at entry 1.
  DeletePlayList(set->lists, 0, set->count, set->index);
  EXPECT_EQ(set->lists[0].GetEntryId(0), 10);
  EXPECT_EQ(set->lists[1].GetEntryId(1), 21);
  EXPECT_EQ(set->lists[2].GetCount(), 0);
  // A slot outside the three changes nothing.
  DeletePlayList(set->lists, 3, set->count, set->index);
  // Still the 2 left by the deletion above.
  EXPECT_EQ(set->count, 2);
}

// The order of the lists doesn't matter, only which defaults are in use: "mine" and "LIST A" leave
// "LIST B" as the first free one.
TEST(PlayListEditingTest, TheDefaultNameIsTheFirstFreeOneBeforeAnUnnamedList) {
  struct Case {
    std::vector<std::string> names;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "LIST A"},
      {{"LIST A"}, "LIST B"},
      {{"LIST B", "LIST A"}, "LIST C"},
      {{"mine", "LIST A"}, "LIST B"},
      {{"LIST C", "LIST B", "LIST A"}, "LIST A"},  // all taken: the first
  };
  for (const Case& c : cases) {
    auto set = MakeLists(c.names);
    EXPECT_STREQ(GetDefaultListName(set->lists, Defaults()), c.expected);
  }
  // A list behind an unnamed one is not looked at.
  auto set = MakeLists({"x", "y", "LIST A"});
  // The empty name in slot 1 ends the search, so "LIST A" in slot 2 doesn't count as taken and is
  // offered again.
  set->lists[1].SetName("");
  EXPECT_STREQ(GetDefaultListName(set->lists, Defaults()), "LIST A");
}

TEST(PlayListEditingTest, RemovingAnEntryClampsTheCursorAndTheLastEntryAsksForTheList) {
  struct Case {
    int32_t entries;
    int32_t cursor;
    // When true, nothing has been removed: the single entry stays and the count is still 1, since
    // the caller must first ask about deleting the whole list.
    bool ask;
    int32_t cursorAfter;
    int32_t countAfter;
  };
  // Removing at cursor 2 of 3 leaves two entries, so the cursor drops to 1; at cursor 1 it stays
  // and points to the entry that moved up.
  const Case cases[] = {
      {3, 0, false, 0, 2}, {3, 1, false, 1, 2}, {3, 2, false, 1, 2}, {2, 1, false, 0, 1}, {1, 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries, cursor " << c.cursor);
    auto list = std::make_unique<CVRPlayList>();
    for (int32_t i = 0; i < c.entries; ++i) list->AddSong(i);
    const EntryRemoval removal = RemoveEditedEntry(*list, c.cursor);
    EXPECT_EQ(removal.askDeleteList, c.ask);
    EXPECT_EQ(removal.cursor, c.cursorAfter);
    EXPECT_EQ(list->GetCount(), c.countAfter);
  }
}

// The first press only remembers a position and returns false; the second swaps and clears the
// pick. Presses on 0 and 3 turn 0 1 2 3 into 3 1 2 0, where a move would give 1 2 3 0.
TEST(PlayListEditingTest, TwoSquaresSwapTheTwoEntriesNotAMove) {
  auto list = std::make_unique<CVRPlayList>();
  for (int32_t i = 0; i < 4; ++i) list->AddSong(i);
  CVREntrySwap swap;
  EXPECT_FALSE(swap.Press(*list, 0));
  EXPECT_TRUE(swap.IsPicked());
  EXPECT_EQ(swap.GetPicked(), 0);
  EXPECT_TRUE(swap.Press(*list, 3));
  EXPECT_FALSE(swap.IsPicked());
  const int32_t expected[] = {3, 1, 2, 0};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(list->GetEntryId(i), expected[i]);
}

TEST(PlayListEditingTest, TheKeyboardsAnswerNamesCreatesOrRenames) {
  struct Case {
    const char* label;
    bool creating;
    bool accepted;
    // The cancelled rows pass "x" to show that the text is ignored without acceptance. An empty
    // accepted name falls back to the first free default, here "LIST A".
    const char* name;
    NamingNext next;
    std::vector<std::string> after;
    int32_t count;
    int32_t index;
  };
  const Case cases[] = {
      {"create", true, true, "new", NamingNext::kAddPieces, {"A", "new", ""}, 2, 1},
      {"create empty", true, true, "", NamingNext::kAddPieces, {"A", "LIST A", ""}, 2, 1},
      {"create cancelled", true, false, "x", NamingNext::kTopMenu, {"A", "", ""}, 1, 0},
      {"rename", false, true, "other", NamingNext::kEditor, {"other", "", ""}, 1, 0},
      {"rename empty", false, true, "", NamingNext::kEditor, {"LIST A", "", ""}, 1, 0},
      {"rename cancelled", false, false, "x", NamingNext::kEditor, {"A", "", ""}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts with one list at index 0. Creating fills slot 1 and moves the index there; renaming
    // works on slot 0.
    auto set = MakeLists({"A"});
    EXPECT_EQ(ApplyListName(set->lists, c.creating, c.accepted, c.name, set->count, set->index, Defaults()), c.next);
    EXPECT_EQ(Names(*set), c.after);
    EXPECT_EQ(set->count, c.count);
    EXPECT_EQ(set->index, c.index);
  }
}

// The engine core is started once for the suite, while the text tables are registered anew for
// each test. The keyboard and the tables are reset afterwards so that an answer set by one test
// can't reach the next.
class ListNamingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override { ui_test::RegisterDiscTextTables(); }
  void TearDown() override {
    platform::utility::resetOsk();
    ui::SetGameTextTables(nullptr, nullptr);
  }

  // Polls `naming` as the frames do, stepping the system keyboard; the
  // frames it took.
  static int32_t RunKeyboard(CVRListNaming& naming) {
    // At most 19 polls, so a keyboard that never finishes ends in -1 and a failed check instead of
    // a hang.
    for (int32_t frame = 1; frame < 20; ++frame) {
      sceUtilityOskUpdate(1);
      // The shutdown has to be started from this loop once the keyboard reports status 3, before
      // the naming is polled again.
      if (sceUtilityOskGetStatus() == 3) sceUtilityOskShutdownStart();
      if (naming.Update()) return frame;
    }
    return -1;
  }
};

TEST_F(ListNamingTest, TheKeyboardNamesInGameTextOrIsCancelled) {
  {
    // The answer is set before Open, so it is in place when the keyboard runs.
    platform::utility::setOskAnswer("Evening", true);
    CVRListNaming naming;
    naming.Open("LIST A");
    EXPECT_TRUE(naming.IsOpen());
    EXPECT_GT(RunKeyboard(naming), 0);
    EXPECT_TRUE(naming.IsAccepted());
    EXPECT_STREQ(naming.GetName(), "Evening");
    EXPECT_FALSE(naming.IsOpen());
  }
  {
    platform::utility::setOskAnswer("ignored", false);
    CVRListNaming naming;
    naming.Open("LIST A");
    EXPECT_GT(RunKeyboard(naming), 0);
    EXPECT_FALSE(naming.IsAccepted());
    // After a cancel the name is empty, neither the keyboard's text nor the "LIST A" it was opened
    // with.
    EXPECT_STREQ(naming.GetName(), "");
  }
}

TEST_F(ListNamingTest, AKeyboardThePoolRefusesCountsAsCancelled) {
  // An allocator that returns null makes Open fail. Update then returns true at once, so a caller
  // that polls for the end doesn't wait forever.
  CVRListNaming naming([](uint32_t) -> void* { return nullptr; });
  naming.Open("LIST A");
  EXPECT_FALSE(naming.IsOpen());
  EXPECT_TRUE(naming.Update());
  EXPECT_FALSE(naming.IsAccepted());
  // Creating then keeps no list; renaming goes back to the editor unchanged.
  auto set = MakeLists({"A"});
  // Both calls use the same set, so the second also relies on the first having left the count and
  // index alone.
  EXPECT_EQ(ApplyListName(set->lists, true, naming.IsAccepted(), naming.GetName(), set->count, set->index, Defaults()),
            NamingNext::kTopMenu);
  EXPECT_EQ(set->count, 1);
  EXPECT_EQ(ApplyListName(set->lists, false, naming.IsAccepted(), naming.GetName(), set->count, set->index, Defaults()),
            NamingNext::kEditor);
  EXPECT_STREQ(set->lists[0].GetName(), "A");
}

// The count is padded to two places, so 5 and 70 both give a text of nine characters.
TEST(PlayListEditingTest, TheFillCounterShowsTheCountOfSeventy) {
  char text[16];
  FormatListFill(text, sizeof text, 5);
  EXPECT_STREQ(text, "( 5 / 70)");
  FormatListFill(text, sizeof text, 70);
  EXPECT_STREQ(text, "(70 / 70)");
}

}  // namespace
}  // namespace LumisongRoom
