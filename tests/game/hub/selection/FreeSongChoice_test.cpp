// The free-play choices without a window: the rows of each category, the
// row the list opens on and the difficulty a song starts at and moves
// between.
#include "game/hub/selection/FreeSongChoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/selection/FreeSongRows.h"

namespace MyRoom {
namespace {

// Checks the rules behind the free-play list as plain functions over a save built for each case.
// SaveWithSongs locks the 47 built-in songs and then unlocks the ones named, so availability is
// exactly what a case lists. RowSongs turns a category and a row count into song ids, which
// FindInitialRow searches for the opening row. The difficulty functions work on a count of offered
// difficulties, and the exit table and singer count cover what follows a decision.
std::unique_ptr<CKruSaveData> SaveWithSongs(std::initializer_list<int32_t> songs) {
  auto save = std::make_unique<CKruSaveData>();
  for (int32_t song = 0; song < 47; ++song) save->SetUnlockA(UnlockKind::kSongs, song, 0);
  for (int32_t song : songs) save->SetUnlockA(UnlockKind::kSongs, song, 1);
  return save;
}

std::vector<int32_t> RowSongs(int32_t category, int32_t rows) {
  std::vector<int32_t> songs;
  for (int32_t row = 0; row < rows; ++row) songs.push_back(GetFreeSongAt(category, row));
  return songs;
}

TEST(FreeSongRows, CategoriesListTheirSongsAndExtraContentStaysWithinTheRecords) {
  EXPECT_EQ(RowSongs(0, GetFreeRowCount(0, 0)), std::vector<int32_t>{46});
  // The fixed order of category 1: songs 0 to 45, once each. Song 46 is missing because category 0
  // holds it alone.
  const std::vector<int32_t> order = {22, 23, 27, 39, 34, 3,  35, 4,  11, 45, 2,  40, 25, 14, 19, 7,
                                      38, 28, 37, 16, 6,  12, 32, 24, 26, 30, 0,  5,  9,  13, 43, 33,
                                      42, 1,  31, 18, 41, 10, 44, 8,  29, 17, 20, 36, 15, 21};
  EXPECT_EQ(RowSongs(1, GetFreeRowCount(1, 0)), order);
  EXPECT_EQ(GetFreeSongAt(1, 46), -1);
  EXPECT_EQ(GetFreeSongAt(2, 7), 7) << "an extra-content row stands for its catalogue index";

  struct Case {
    int32_t found;
    int32_t rows;
  };
  // The number of found items is held between 0 and 100: 101 and 255 give 100 rows, and -4 gives
  // none.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{100, 100}, Case{101, 100}, Case{255, 100}, Case{-4, 0}}) {
    SCOPED_TRACE(c.found);
    EXPECT_EQ(GetFreeRowCount(2, c.found), c.rows);
  }
  EXPECT_EQ(GetFreeSongAt(2, 100), -1);
  EXPECT_EQ(GetFreeRowCount(3, 5), 0);

  struct Item {
    int32_t number;
    int32_t song;
  };
  // Built-in songs take ids 0 to 46, so item n becomes song 47 + n, up to 146 for item 99. Items
  // outside 0 to 99 have no song and give -1.
  for (const Item& i : {Item{0, 47}, Item{99, 146}, Item{100, -1}, Item{254, -1}, Item{-1, -1}}) {
    SCOPED_TRACE(i.number);
    EXPECT_EQ(ExtraSongId(i.number), i.song);
  }
  EXPECT_EQ(GetFreeRowIcon(0), 21);
  EXPECT_EQ(GetFreeRowIcon(1), 22);
  EXPECT_EQ(GetFreeRowIcon(2), 23);
  EXPECT_EQ(GetFreeRowIcon(-1), 19);
}

TEST(FindInitialRow, FirstAvailableSongOrTheSongReturnedTo) {
  struct Case {
    const char* name;
    int32_t category;
    std::initializer_list<int32_t> available;
    bool returning;
    int32_t returnSong;
    int32_t row;
  };
  // Deliberately out of numerical order, so a row found by position cannot be mistaken for one
  // worked out from the item number.
  const std::vector<int32_t> extraRows = {47 + 5, 47 + 9, 47 + 2};
  // In the first case 27 wins with row 2: song 3 stands in row 5 and 21 in row 45, so the row
  // order decides, not the lowest id. Returning to 39 gives row 3 although only 22 is unlocked, so
  // a return does not ask whether the song is available.
  const Case cases[] = {
      {"the first available song in the fixed order", 1, {3, 27, 21}, false, -1, 2},
      {"nothing available gives row 0", 1, {}, false, -1, 0},
      {"the single song's only row", 0, {46}, false, -1, 0},
      {"returning selects the song played", 1, {22}, true, 39, 3},
      {"returning to a song not listed gives row 0", 1, {3}, true, 46, 0},
      {"returning with no song gives row 0", 1, {3}, true, -1, 0},
      {"extra content: no candidate outside a return", 2, {}, false, -1, 0},
      {"extra content: the row of item number + 47", 2, {}, true, 47 + 2, 2},
      {"extra content: an item no longer found", 2, {}, true, 47 + 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto save = SaveWithSongs(c.available);
    // Extra content needs its rows given as song ids, since GetFreeSongAt returns the bare
    // catalogue index for category 2.
    const std::vector<int32_t> rows =
        c.category == 2 ? extraRows : RowSongs(c.category, GetFreeRowCount(c.category, 0));
    EXPECT_EQ(FindInitialRow(c.category, rows, *save, c.returning, c.returnSong), c.row);
  }
}

TEST(FreeDifficulty, NormalWhenTwoAreOfferedAndStepsStayWithinTheCount) {
  struct Start {
    int32_t count;
    int32_t difficulty;
  };
  // With two or more difficulties the start is 1, with a single one it is 0, and -1 stands for
  // none at all.
  for (const Start& s : {Start{4, 1}, Start{3, 1}, Start{2, 1}, Start{1, 0}, Start{0, -1}}) {
    SCOPED_TRACE(s.count);
    EXPECT_EQ(InitialFreeDifficulty(s.count), s.difficulty);
  }

  struct Step {
    int32_t difficulty;
    int32_t step;
    int32_t count;
    int32_t next;
  };
  // Steps stop at the ends and do not wrap: 3 + 1 of 4 stays 3, and 0 - 1 stays 0. With a count of
  // 0 the result stays -1.
  const Step steps[] = {{1, -1, 4, 0}, {0, -1, 4, 0}, {1, 1, 4, 2},  {3, 1, 4, 3},
                        {2, 1, 3, 2},  {0, 1, 1, 0},  {0, -1, 1, 0}, {-1, 1, 0, -1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.difficulty << " " << s.step << " of " << s.count);
    EXPECT_EQ(StepFreeDifficulty(s.difficulty, s.step, s.count), s.next);
  }

  struct Restore {
    int32_t saved;
    int32_t count;
    int32_t difficulty;
  };
  // A saved difficulty is pulled into the range on offer: 3 of 2 becomes 1 and -5 of 3 becomes 0.
  // With nothing offered the saved value is dropped for -1.
  for (const Restore& r : {Restore{2, 4, 2}, Restore{3, 2, 1}, Restore{-5, 3, 0}, Restore{1, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << r.saved << " of " << r.count);
    EXPECT_EQ(RestoreFreeDifficulty(r.saved, r.count), r.difficulty);
  }
}

TEST(FreeDifficulty, CountsTheSongsOfferedDifficultiesAndAllFourForExtraContent) {
  auto save = std::make_unique<CKruSaveData>();
  // Clears the song's four difficulties first, so the count of 2 below comes from the two set
  // afterwards.
  for (int32_t d = 0; d < 4; ++d) save->SetSongDifficulty(d, 5, 0);
  EXPECT_EQ(CountFreeDifficulties(*save, 1, 5), 0);
  save->SetSongDifficulty(0, 5, 1);
  save->SetSongDifficulty(1, 5, 1);
  EXPECT_EQ(CountFreeDifficulties(*save, 1, 5), 2);
  // Nothing was set in the save for song 47: extra content counts four without it.
  EXPECT_EQ(CountFreeDifficulties(*save, 2, 47), 4);
  EXPECT_EQ(CountFreeDifficulties(*save, 1, 500), 0) << "an id past the sets reads nothing";
}

TEST(FreeExit, EachDecisionWritesItsChoiceAndShifts) {
  struct Case {
    int32_t decision;
    int32_t request;
    uint8_t writesChoice, setsPlayType, fadesIn, stopsPreview;
  };
  // In these rows fadesIn and stopsPreview are opposites, and the play type is set by play alone.
  // Decision 7 has no entry of its own and gets the values of going back.
  const Case cases[] = {
      {0, 15, 0, 0, 0, 1},  // back to the categories
      {1, 4, 1, 1, 1, 0},   // play
      {2, 17, 1, 0, 0, 1},  // help
      {3, 16, 1, 0, 1, 0},  // modules
      {7, 15, 0, 0, 0, 1},  // anything else: back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decision);
    const FreeExit& exit = GetFreeExit(c.decision);
    EXPECT_EQ(exit.request, c.request);
    EXPECT_EQ(exit.writesChoice, c.writesChoice);
    EXPECT_EQ(exit.setsPlayType, c.setsPlayType);
    EXPECT_EQ(exit.fadesIn, c.fadesIn);
    EXPECT_EQ(exit.stopsPreview, c.stopsPreview);
  }
}

TEST(FreeExit, DuetsTakeTwoSingers) {
  SongSelection extra{};
  ResetSongSelection(extra);
  struct Case {
    int32_t category;
    int32_t song;
    int32_t second;
    int32_t singers;
  };
  // The five built-in duets count two singers with no second singer in the selection. For extra
  // content that value decides: song 47 has one singer at -1 and two at 12.
  const Case cases[] = {{1, 20, -1, 2}, {1, 23, -1, 2}, {1, 26, -1, 2}, {1, 37, -1, 2}, {1, 41, -1, 2},
                        {1, 22, -1, 1}, {0, 46, -1, 1}, {2, 47, -1, 1}, {2, 47, 12, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.category << " " << c.song << " " << c.second);
    // Written for every case, because the selection is shared by the loop and an earlier value
    // would carry over.
    extra.values[6] = c.second;
    EXPECT_EQ(CountFreeSongSingers(c.category, c.song, extra), c.singers);
  }
}

}  // namespace
}  // namespace MyRoom
