// The billboard words of the song records: where they lie, what the checked-in
// table gives, and the groups a lookup refuses.
#include "game/play/SongTableBillboards.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/play/SongTable.h"

namespace play {
namespace {

TEST(SongTableBillboardsTest, FlagBytesAndModeWordsLieFromWord172) {
  // Song 0 turns groups 17 and 20, song 1 groups 21 and 22, all in mode 3
  // (data/catalogues/billboards.tsv); song 2 none.
  struct Case {
    int32_t song;
    int32_t group;
    bool billboard;
  };
  const Case cases[] = {{0, 17, true}, {0, 20, true}, {0, 0, false},  {0, 21, false},
                        {1, 21, true}, {1, 22, true}, {1, 17, false}, {2, 17, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song * 100 + c.group);
    const int32_t* record = GetSongRecord(c.song);
    ASSERT_NE(record, nullptr);
    const auto* bytes = reinterpret_cast<const uint8_t*>(record);
    EXPECT_EQ(bytes[172 * 4 + c.group], c.billboard ? 1 : 0);
    EXPECT_EQ(record[178 + c.group], c.billboard ? 3 : 0);
    int32_t mode = -7;
    EXPECT_EQ(GetSongBillboard(record, c.group, &mode), c.billboard);
    EXPECT_EQ(mode, c.billboard ? 3 : -7);
  }
  // The flag bytes are the pool's per-group bytes: one a group, in order.
  EXPECT_EQ(SongBillboardFlags(GetSongRecord(0)), reinterpret_cast<const uint8_t*>(GetSongRecord(0) + 172));
}

TEST(SongTableBillboardsTest, GroupsOutsideThePoolAndMissingRecordsAreRefused) {
  const int32_t* record = GetSongRecord(0);
  for (int32_t group : {-1, 23, 24, 1 << 20}) {
    int32_t mode = -7;
    EXPECT_FALSE(GetSongBillboard(record, group, &mode)) << group;
    EXPECT_EQ(mode, -7);
  }
  int32_t mode = -7;
  EXPECT_FALSE(GetSongBillboard(nullptr, 17, &mode));
  EXPECT_EQ(GetSongRecord(47), nullptr) << "extra songs have no built-in record";
}

TEST(SongTableBillboardsTest, WritingTouchesOnlyTheBillboardWordsOfBuiltInSongs) {
  // Song 0's groups 17 and 20 have their flags in words 176 and 177, song
  // 1's groups 21 and 22 both in word 177; each group has its mode word.
  const struct {
    int32_t id;
    int32_t wordsSet;
  } cases[] = {{0, 4}, {1, 3}, {2, 0}, {46, 0}, {47, 0}, {-1, 0}};
  int32_t words[kSongRecordWords];
  for (const auto [id, wordsSet] : cases) {
    SCOPED_TRACE(id);
    std::memset(words, 0, sizeof(words));
    WriteSongBillboards(id, words);
    int32_t set = 0;
    for (int32_t w = 0; w < kSongRecordWords; ++w) {
      if (words[w] == 0) continue;
      ++set;
      EXPECT_TRUE(w >= 172 && w < 201) << w;
    }
    EXPECT_EQ(set, wordsSet);
  }
}

}  // namespace
}  // namespace play
