// The game-song table of edits and the built-in modules' costs, against
// what the game gives of them.
#include "game/app/GameSongTable.h"

#include <gtest/gtest.h>

#include "game/app/BuiltInSongRows.h"
#include "game/app/EditSongTempoMaps.h"
#include "game/app/HitSoundSets.h"
#include "game/app/ModuleCost.h"

namespace {

// Walks the whole table after checking that both neighbours of its range, -1 and 56, give null.
// Each row is also held against the other tables indexed by song, so a song added to one of them
// alone shows up here.
TEST(GameSongTableTest, FiftySixSongsWithTheirLengthsMusicAndStart) {
  EXPECT_EQ(GetGameSongEntry(-1), nullptr);
  EXPECT_EQ(GetGameSongEntry(56), nullptr);
  const struct { int32_t song, measures; } lengths[] = {{0, 114}, {1, 130}, {7, 65}};
  for (const auto& l : lengths) EXPECT_EQ(GetGameSongEntry(l.song)->measures, l.measures) << l.song;
  for (int32_t song = 0; song < 56; ++song) {
    SCOPED_TRACE(song);
    const stage::GameSongRow* row = GetGameSongEntry(song);
    ASSERT_NE(row, nullptr);
    EXPECT_GE(row->measures, 65);
    EXPECT_LE(row->measures, 159);
    EXPECT_TRUE(row->startOffset == 0 || row->startOffset == 4 || row->startOffset == 8);
    ASSERT_NE(row->name, nullptr);
    EXPECT_NE(row->name[0], '\0');
    // Every change of the song's tempo map lies within its measures.
    const EditSongTempoMap* map = GetEditSongTempoMap(song);
    ASSERT_NE(map, nullptr);
    // Slots with a negative measure are unused and are passed over; measures count from 0, so a
    // change must lie strictly below the song's length.
    for (const auto& pair : map->tempos) {
      if (pair[0] >= 0) { EXPECT_LT(pair[0], row->measures); }
    }
    // The built-in songs play the music and show the title of their song.
    if (song < stage::kBuiltInSongCount) {
      EXPECT_EQ(row->soundId, stage::kBuiltInSongRows[song].music);
      EXPECT_STREQ(row->name, stage::kBuiltInSongRows[song].title);
    }
    // The list maps each song to itself and gives -1 just past the end.
    EXPECT_EQ(GetSongList56(song), song);
  }
  EXPECT_EQ(GetSongList56(56), -1);
}

TEST(GameSongTableTest, ModuleCostsLieInTheirRange) {
  // Modules 70 and 58 have the lowest and highest costs, 1161 and 1444, which are the bounds of
  // the loop below. Outside 0 to 105 the cost is 0, not an error.
  const struct { int32_t module, cost; } given[] = {{0, 1271}, {1, 1216}, {58, 1444}, {70, 1161}, {-1, 0}, {106, 0}};
  for (const auto& g : given) EXPECT_EQ(GetModuleCost(g.module), g.cost) << g.module;
  for (int32_t module = 0; module < 106; ++module) {
    EXPECT_GE(GetModuleCost(module), 1161) << module;
    EXPECT_LE(GetModuleCost(module), 1444) << module;
  }
}

TEST(GameSongTableTest, HitSoundSetsNameTheirBanks) {
  // The rows sit where the sound numbers jump, such as 145 to 147 between sets 31 and 32 or 1542
  // to 155 between sets 41 and 42. The sound therefore has to be looked up and cannot be worked
  // out from the set number.
  const struct {
    int32_t set, sound;
  } rows[] = {{0, -1},   {1, 1534}, {2, 121},   {15, 1538}, {16, 130}, {31, 145},
              {32, 147}, {39, 154}, {40, 1541}, {41, 1542}, {42, 155}};
  // Set 0 is a real entry whose sound is -1, unlike sets outside 0 to 42, which have no entry at
  // all.
  for (const auto& r : rows) EXPECT_EQ(GetHitSoundSetEntry(r.set)->soundId, r.sound) << r.set;
  EXPECT_EQ(GetHitSoundSetEntry(43), nullptr);
  EXPECT_EQ(GetHitSoundSetEntry(-1), nullptr);
}

}  // namespace
