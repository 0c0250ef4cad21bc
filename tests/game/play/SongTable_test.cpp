#include "game/play/SongTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "game/app/CGameData.h"

namespace play {
namespace {

TEST(SongTableTest, RecordsExistForBuiltInIdsOnly) {
  for (int32_t id : {0, 1, 30, 46}) EXPECT_NE(GetSongRecord(id), nullptr) << id;
  for (int32_t id : {-1, 47, 100}) EXPECT_EQ(GetSongRecord(id), nullptr) << id;
}

TEST(SongTableTest, EveryRecordNamesFilesTheLoaderCanRead) {
  for (int32_t id = 0; id < kBuiltInSongs; ++id) {
    SCOPED_TRACE(id);
    const int32_t* record = GetSongRecord(id);
    // The song's text block starts with its title.
    const char* text = SongRecordPointer<char>(record, kSongText);
    ASSERT_NE(text, nullptr);
    char title[24];
    std::snprintf(title, sizeof(title), "Song %02d", id + 1);
    EXPECT_STREQ(text, title);
    EXPECT_EQ(record[kSongScriptBase], 4 * id);
    EXPECT_EQ(record[kSongMusic], id % 2);
    EXPECT_EQ(record[kSongStageModels], 714);
    EXPECT_EQ(record[kSongStageModels + 1], 937);
    EXPECT_EQ(record[kSongStageModels + 2], -1);
    EXPECT_EQ(record[kSongHandItems], -1);
    EXPECT_EQ(record[kSongCameraScenes], 2308);
    EXPECT_EQ(record[kSongCameraScenes + 1], -1);
    EXPECT_EQ(record[kSongMotionSet], 1656);
    // Songs below 16 have no eye-target model for the first singer.
    EXPECT_EQ(record[kSongEyeTargets], id >= 16 ? 698 : -1);
    const int32_t* motions = SongRecordPointer<int32_t>(record, kSongMotionTable);
    ASSERT_NE(motions, nullptr);
    EXPECT_EQ(motions[0], 1656);
    EXPECT_EQ(motions[3], 1660);
    const int32_t* cameras = SongRecordPointer<int32_t>(record, kSongCameraTable);
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras[8], 2308);
    EXPECT_EQ(SongRecordPointer<int32_t>(record, kSongPropList), nullptr);
    for (int32_t d = 0; d < 4; ++d) EXPECT_GT(record[kSongLevels + d], 0);
  }
}

struct SongValuesCase {
  int32_t song;
  int32_t first;
  int32_t second;
};

TEST(SongTableTest, SongValuesReadTheModuleWords) {
  // Even songs reuse song 0's one-singer content, odd songs song 1's duet;
  // 106 (one singer) reads as -1.
  const SongValuesCase cases[] = {{0, 0, -1},  {1, 0, 0},    {2, 0, -1},  {45, 0, 0},
                                  {46, 0, -1}, {47, -1, -1}, {-3, -1, -1}};
  for (const SongValuesCase& c : cases) {
    int32_t first = 99;
    int32_t second = 99;
    EXPECT_EQ(GetSongValues(GetGameData(), c.song, &first, &second), 1);
    EXPECT_EQ(first, c.first) << c.song;
    EXPECT_EQ(second, c.second) << c.song;
  }
}

}  // namespace
}  // namespace play
