/*
 * Checks the table of title conditions and the code that judges them against a save record. The
 * threshold test starts each case from a default record, applies a craft that stops just short of
 * the condition and expects false, then applies a second craft on top and expects true. Since the
 * crafts add up, the second one changes only the last missing value. The other tests feed
 * parameters and kinds outside the table's ranges, and run the full check twice to see that a
 * title is unlocked and marked new once.
 */
#include "game/hub/cards/TitleUnlocks.h"

#include <functional>
#include <set>

#include "game/hub/cards/ReceivedCards.h"
#include "tests/game/app/save/SaveTestSupport.h"

namespace {

using save_test::SaveTest;
using Craft = std::function<void(CKruSaveData&)>;

// One hour in microseconds, 3600 x 1,000,000. The type has to be 64 bits wide: the 100 hours used
// below are 360,000,000,000.
constexpr uint64_t kHour = 3600000000ull;

// The result of GetDifficulty is dereferenced unchecked, so pass only a slot and difficulty the
// record has; the crafts stay within slots 0 to 146 and difficulties 0 to 3.
SaveDifficultyRecord& Record(CKruSaveData& save, int32_t slot, int32_t difficulty) {
  return *save.GetDifficulty(slot, difficulty);
}

// Clears by the kind's own entry count, so that entries already set by the defaults cannot add to
// a rate under test.
void ClearSetA(CKruSaveData& save, UnlockKind kind) {
  for (int32_t n = 0; n < LayoutOf(kind).entries; ++n) save.SetUnlockA(kind, n, 0);
}

// Both ends are included: 0 to 20 sets 21 entries.
void SetRangeA(CKruSaveData& save, UnlockKind kind, int32_t first, int32_t last) {
  for (int32_t n = first; n <= last; ++n) save.SetUnlockA(kind, n, 1);
}

// The room rate pools these four kinds, so all of them must be empty before a craft counts its
// entries.
void ClearRoomSets(CKruSaveData& save) {
  for (UnlockKind kind : {UnlockKind::kLayoutCategories, UnlockKind::kLayoutTypes, UnlockKind::kRoomItems,
                          UnlockKind::kSecondRoomItems}) {
    ClearSetA(save, kind);
  }
}

// Gives each id its own creation time, so that the cards of one test differ; the + 1 keeps id 0
// off time 0.
tagProfileCard Sent(int32_t id) {
  tagProfileCard card;
  card.Init();
  card.SetCreationTime(static_cast<uint64_t>(id) + 1);
  return card;
}

using TitleTable = SaveTest;

TEST_F(TitleTable, RowsAsTheTitlesAreNumbered) {
  struct Row {
    int32_t title, kind, parameter;
  };
  // Samples the runs of each kind. Within a run the parameter usually climbs with the title, as
  // with kind 1 from title 1 (0) to title 4 (3), while songs such as 4 and 5 break the order.
  const Row rows[] = {
      {0, 0, 0},       {1, 1, 0},        {4, 1, 3},         {5, 2, 0},     {8, 2, 3},    {9, 3, 16},   {12, 3, 18},
      {13, 3, 20},     {31, 3, 38},      {32, 3, 45},       {33, 3, 39},   {38, 3, 44},  {39, 3, 0},   {43, 3, 5},
      {44, 3, 4},      {45, 3, 6},       {54, 3, 15},       {55, 4, 20},   {58, 4, 100}, {59, 5, 20},  {62, 5, 100},
      {63, 6, 100000}, {66, 6, 5000000}, {69, 6, 99999999}, {70, 7, 50},   {71, 7, 100}, {86, 15, 50}, {87, 15, 100},
      {88, 16, 50},    {89, 16, 100},    {90, 17, 50},      {91, 17, 100}, {92, 18, 50}, {93, 19, 50}, {94, 19, 100},
      {95, 20, 0},     {96, 21, 1000},   {97, 22, 100},     {98, 23, 100}, {99, 24, 0},  {102, 24, 3},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(kTitleConditions[row.title].kind, row.kind) << "title " << row.title;
    EXPECT_EQ(kTitleConditions[row.title].parameter, row.parameter) << "title " << row.title;
  }
  // Titles 9..54 name each built-in song but 46 once.
  std::set<int32_t> songs;
  // Titles 9 to 54 are 46 titles, so 46 different parameters mean that no song repeats; with 45 as
  // the largest, song 46 is the one without a title.
  for (int32_t title = 9; title <= 54; ++title) songs.insert(kTitleConditions[title].parameter);
  EXPECT_EQ(songs.size(), 46u);
  EXPECT_EQ(*songs.rbegin(), 45);
}

// Each kind on a record crafted just short of its condition, then reaching it.
TEST_F(TitleTable, EachKindHoldsExactlyFromItsThreshold) {
  // `reach` runs on the record `shortOf` left, not on a fresh one.
  struct Case {
    const char* name;
    int32_t title;
    Craft shortOf, reach;
  };
  const Case cases[] = {
      {"all cleared on difficulty 1", 2,
       [](CKruSaveData& s) {
         // Slot 45 has its clear on difficulty 2 alone, so difficulty 1 is one slot short. Neither
         // craft touches slot 46 or later, so those are not asked for.
         for (int32_t slot = 0; slot < 45; ++slot) Record(s, slot, 1).countersA[2] = 1;
         Record(s, 45, 2).countersA[5] = 1;  // another difficulty
       },
       [](CKruSaveData& s) { Record(s, 45, 1).countersA[3] = 1; }},
      {"the card's rate of difficulty 3", 8,
       [](CKruSaveData& s) {
         // The full rate on difficulty 2 must not stand in for difficulty 3.
         s.GetOwnCard().SetDifficultyRate(3, 99.99f);
         s.GetOwnCard().SetDifficultyRate(2, 100.0f);
       },
       [](CKruSaveData& s) { s.GetOwnCard().SetDifficultyRate(3, 100.0f); }},
      {"song 4 cleared on difficulty 3", 44,
       [](CKruSaveData& s) {
         // The right song on another difficulty, then another song on the right difficulty:
         // neither may count.
         Record(s, 4, 2).countersA[5] = 1;
         Record(s, 5, 3).countersA[5] = 1;
         Record(s, 4, 3).countersA[1] = 9;  // ranks 0 and 1 are no clear
       },
       [](CKruSaveData& s) { Record(s, 4, 3).countersA[2] = 1; }},
      {"module rate 20", 55,
       [](CKruSaveData& s) {
         ClearSetA(s, UnlockKind::kModules);
         // The last entry, 105, then makes 22 of 106, or 20.75 percent.
         SetRangeA(s, UnlockKind::kModules, 0, 20);  // 21 of 106: 19.8
       },
       [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kModules, 105, 1); }},
      {"room rate 20", 59,
       [](CKruSaveData& s) {
         ClearRoomSets(s);
         // One more entry makes 26 of 129, or 20.2 percent. It comes from another of the four
         // kinds, which shows that they are summed.
         SetRangeA(s, UnlockKind::kRoomItems, 0, 24);  // 25 of 129: 19.4
       },
       [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kSecondRoomItems, 48, 1); }},
      {"total points 99,999,999", 69, [](CKruSaveData& s) { s.SetTotalPoints(99999998); },
       [](CKruSaveData& s) { s.SetTotalPoints(99999999); }},
      {"singer 0's clears 100", 71,
       [](CKruSaveData& s) {
         // Clears are the counters from index 2 up. The 99 here and the one added on slot 146,
         // difficulty 3, make 100 across slots and difficulties.
         Record(s, 0, 0).singerCounters[0][5] = 99;
         Record(s, 0, 0).singerCounters[0][1] = 50;   // no clear
         Record(s, 0, 0).singerCounters[1][2] = 100;  // another singer
       },
       [](CKruSaveData& s) { Record(s, 146, 3).singerCounters[0][2] = 1; }},
      {"singer 8's clears 100", 87,
       [](CKruSaveData& s) {
         // Singer 7's 100 clears must not count for singer 8.
         Record(s, 10, 1).singerCounters[8][3] = 99;
         Record(s, 10, 1).singerCounters[7][3] = 100;
       },
       [](CKruSaveData& s) { Record(s, 146, 0).singerCounters[8][4] = 1; }},
      {"play counter 100", 89, [](CKruSaveData& s) { s.SetPlayCounter(99); },
       [](CKruSaveData& s) { s.SetPlayCounter(100); }},
      {"counter total 100", 91,
       [](CKruSaveData& s) {
         // 50 + 49 = 99 over the singers; raising the last counter to 50 gives the 100.
         s.SetSingerCounter(0, 50);
         s.SetSingerCounter(8, 49);
       },
       [](CKruSaveData& s) { s.SetSingerCounter(8, 50); }},
      {"50 received cards", 92,
       [](CKruSaveData& s) {
         for (int32_t id = 0; id < 49; ++id) StoreReceivedCard(s, Sent(id));
       },
       [](CKruSaveData& s) { StoreReceivedCard(s, Sent(49)); }},
      {"all 47 songs owned", 94,
       [](CKruSaveData& s) {
         // Leaves song 46 as the single one missing from the 47 that count.
         ClearSetA(s, UnlockKind::kSongs);
         SetRangeA(s, UnlockKind::kSongs, 0, 45);
         s.SetUnlockA(UnlockKind::kSongs, 47, 1);  // past the 47 counted
       },
       [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kSongs, 46, 1); }},
      {"flag byte 2", 95,
       [](CKruSaveData& s) {
         // The neighbouring flag bytes are set to show that byte 2 alone decides.
         s.SetFlagByte(1, 1);
         s.SetFlagByte(3, 1);
       },
       [](CKruSaveData& s) { s.SetFlagByte(2, 1); }},
      {"1,000 plays", 96,
       [](CKruSaveData& s) {
         // Plays count at each rank, 0 included. Were countersB added, 999 + 10 would already pass
         // 1,000.
         Record(s, 0, 0).countersA[0] = 999;
         Record(s, 0, 0).countersB[5] = 10;  // alternative plays are in A too
       },
       [](CKruSaveData& s) { Record(s, 146, 3).countersA[5] = 1; }},
      {"100 hours of edit time", 97,
       [](CKruSaveData& s) {
         // One microsecond short; the play time is past 100 hours but is a separate value.
         s.SetEditTime(100 * kHour - 1);
         s.SetPlayTime(200 * kHour);
       },
       [](CKruSaveData& s) { s.SetEditTime(100 * kHour); }},
      {"the 67-entry kind complete", 98, [](CKruSaveData& s) { SetRangeA(s, UnlockKind::kSixtySevenKind, 0, 65); },
       [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kSixtySevenKind, 66, 1); }},
      {"a top rank on difficulty 1", 100,
       [](CKruSaveData& s) {
         // Three near misses: the slot that holds no song, another difficulty, and counter 4, one
         // rank below the top.
         Record(s, 46, 1).countersA[5] = 1;  // the separator's slot
         Record(s, 3, 2).countersA[5] = 1;
         Record(s, 3, 1).countersA[4] = 1;
       },
       [](CKruSaveData& s) { Record(s, 146, 1).countersA[5] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, values crafted for one case would carry over into the next.
    save->SetDefaults();
    c.shortOf(*save);
    EXPECT_FALSE(IsTitleConditionMet(*save, kTitleConditions[c.title]));
    c.reach(*save);
    EXPECT_TRUE(IsTitleConditionMet(*save, kTitleConditions[c.title]));
  }
}

TEST_F(TitleTable, NoParameterOrKindReadsOutsideTheRecord) {
  // This meets title 95's condition, so the record is not simply one that meets nothing.
  save->SetFlagByte(2, 1);
  // Difficulties run from 0 to 3 and slots to 146, so 4, -1 and 147 lie just outside; kinds 25 and
  // -1 lie outside the kinds of the table.
  const TitleCondition never[] = {{kTitleNever, 0},
                                  {kTitleAllCleared, 4},
                                  {kTitleAllTopRank, -1},
                                  {kTitleSongCleared, 147},
                                  {kTitleAnyTopRank, 4},
                                  {25, 0},
                                  {-1, 0}};
  for (const TitleCondition& c : never) EXPECT_FALSE(IsTitleConditionMet(*save, c)) << c.kind << " " << c.parameter;
}

TEST_F(TitleTable, TheCheckUnlocksEachMetTitleOnceWithItsNewMark) {
  save->SetFlagByte(2, 1);
  save->SetPlayCounter(100);
  // A play counter of 100 meets both the 50 of title 88 and the 100 of title 89, and flag byte 2
  // meets title 95: three new titles.
  EXPECT_EQ(CheckTitleUnlocks(*save), 3);
  for (int32_t title : {88, 89, 95}) {
    EXPECT_NE(save->TestUnlockA(UnlockKind::kTitles, title), 0) << title;
    EXPECT_NE(save->IsNewA(UnlockKind::kTitles, title), 0) << title;
  }
  EXPECT_EQ(save->TestUnlockA(UnlockKind::kTitles, 90), 0);
  // Title 0 (set by the defaults) and 88, 89 count; 95 is left out.
  EXPECT_FLOAT_EQ(save->GetOwnCard().titleRate, 3.0f / 102.0f * 100.0f);
  // With the mark cleared as if the title had been looked at, the second check must neither count
  // title 88 again nor mark it new again.
  save->SetNewMarkA(UnlockKind::kTitles, 88, 0);
  EXPECT_EQ(CheckTitleUnlocks(*save), 0);
  EXPECT_EQ(save->IsNewA(UnlockKind::kTitles, 88), 0);
}

}  // namespace
