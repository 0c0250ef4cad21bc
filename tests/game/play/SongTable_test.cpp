#include "game/play/SongTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/play/CPlayScene.h"
#include "game/play/PvScript.h"
#include "tests/game/play/SongScripts.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruSongCharts.h"

namespace play {
namespace {

TEST(SongTableTest, RecordsExistForBuiltInIdsOnly) {
  for (int32_t id : {0, 1, 30, 46}) EXPECT_NE(GetSongRecord(id), nullptr) << id;
  for (int32_t id : {-1, 47, 100}) EXPECT_EQ(GetSongRecord(id), nullptr) << id;
}

// The title's demos play songs 22, 24, 27 and 31 with one singer and song 23
// with two.
TEST(SongTableTest, TheTitlesDemoSongsHaveTheirSingers) {
  for (int32_t id : {22, 24, 27, 31}) EXPECT_EQ(GetSongRecord(id)[kSongSecondModule], kNoModule) << id;
  EXPECT_NE(GetSongRecord(23)[kSongSecondModule], kNoModule);
}

TEST(SongTableTest, EveryRecordNamesFilesTheLoaderCanRead) {
  for (int32_t id = 0; id < kBuiltInSongs; ++id) {
    SCOPED_TRACE(id);
    const int32_t* record = GetSongRecord(id);
    ASSERT_NE(SongRecordPointer<char>(record, kSongText), nullptr);
    EXPECT_EQ(record[kSongScriptBase], 4 * id);
    EXPECT_EQ(record[kSongStageModels], 714);
    EXPECT_EQ(record[kSongStageModels + 1], 937);
    EXPECT_EQ(record[kSongStageModels + 2], -1);
    EXPECT_EQ(record[kSongCameraScenes], 2308);
    EXPECT_EQ(record[kSongCameraScenes + 1], -1);
    EXPECT_EQ(record[kSongMotionSet], 1656);
    // Songs below 16 have no eye-target model for the first singer.
    EXPECT_EQ(record[kSongEyeTargets], id >= 16 ? 2211 : -1);
    const int32_t* motions = SongRecordPointer<int32_t>(record, kSongMotionTable);
    ASSERT_NE(motions, nullptr);
    EXPECT_EQ(motions[0], 1656);
    EXPECT_EQ(motions[3], 1660);
    const int32_t* cameras = SongRecordPointer<int32_t>(record, kSongCameraTable);
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras[8], 2308);
    // Songs reusing song 0's content hang its props.
    EXPECT_EQ(SongRecordPointer<SongPropEntry>(record, kSongPropList) != nullptr, id % 2 == 0);
    for (int32_t d = 0; d < 4; ++d) EXPECT_GT(record[kSongLevels + d], 0);
  }
}

// Every screen names the chart the song plays: its title, tempo and music
// are the chart's (data/scripts/charts.tsv through reuse.tsv), and the
// chart's own script opens with that tempo. A duet chart goes to a song with
// two singers.
TEST(SongTableTest, EveryRecordNamesTheChartItPlays) {
  const std::string data = koru2SourcePath("data").string();
  std::vector<koru2::discgen::SongChart> charts;
  std::string message;
  ASSERT_TRUE(koru2::discgen::readSongCharts(data, charts, message)) << message;
  for (int32_t id = 0; id < kBuiltInSongs; ++id) {
    SCOPED_TRACE(id);
    const int32_t* record = GetSongRecord(id);
    const koru2::discgen::SongChart* chart = koru2::discgen::chartOfSong(charts, data, id);
    ASSERT_NE(chart, nullptr);
    EXPECT_STREQ(SongRecordPointer<char>(record, kSongText), chart->title.c_str());
    EXPECT_EQ(record[kSongTempo], chart->bpm);
    EXPECT_EQ(record[kSongMusic], chart->music);
    EXPECT_EQ(chart->singers == 2, record[kSongSecondModule] != kNoModule);
    // The script's first tempo instruction.
    const std::vector<int32_t> words = test::LoadSongScript(id, 1).words;
    size_t at = 0;
    while (at < words.size() && words[at] != kOpTempo && words[at] != kOpEnd)
      at += 1 + static_cast<size_t>(PvParamCount(words[at], true));
    ASSERT_LT(at + 1, words.size());
    EXPECT_EQ(words[at], kOpTempo);
    EXPECT_EQ(words[at + 1], chart->bpm);
  }
}

TEST(SongTableTest, HandItemListsEndWithMinusOne) {
  // The songs whose result pose holds items, and song 0, hold four; others
  // none.
  const int32_t items[] = {1403, 1404, 1406, 1407};
  for (int32_t id : {0, 20, 24, 27, 29, 39, 43, 45}) {
    const int32_t* record = GetSongRecord(id);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(record[kSongHandItems + i], items[i]) << id;
    for (int32_t i = 4; i < kMaxHandItems; ++i) EXPECT_EQ(record[kSongHandItems + i], -1) << id;
  }
  for (int32_t id : {1, 2, 46}) EXPECT_EQ(GetSongRecord(id)[kSongHandItems], -1) << id;
}

TEST(SongTableTest, EffectGroupsAreOneOnceCopyAGroup) {
  const int32_t* record = GetSongRecord(0);
  ASSERT_EQ(record[kSongEffectGroupCount], 3);
  const auto* descriptors = reinterpret_cast<const PoolLoadDescriptor*>(&record[kSongEffectGroupEntries]);
  const auto* pumps = reinterpret_cast<const stage::PumpSelection*>(&record[kSongEffectGroupFiles]);
  ASSERT_EQ(reinterpret_cast<uintptr_t>(pumps) % 8, 0u);
  for (int32_t g = 0; g < 3; ++g) {
    EXPECT_EQ(descriptors[g].playMode, stage::kPlayOnce);
    EXPECT_EQ(descriptors[g].extra, 0);
    EXPECT_EQ(descriptors[g].layerOne, 0);
    EXPECT_EQ(pumps[g].first, 2 * g);
    EXPECT_EQ(pumps[g].second, 2 * g + 1);
    EXPECT_EQ(pumps[g].endTime, 666666686);
  }
  // Files 1400 and 1401 are hand items: songs 44 and 45 have no effects.
  EXPECT_EQ(GetSongRecord(44)[kSongEffectGroupCount], 0);
  EXPECT_EQ(GetSongRecord(45)[kSongEffectGroupCount], 0);
  EXPECT_EQ(GetSongRecord(46)[kSongEffectGroupCount], 3);
}

TEST(SongTableTest, SongZeroHangsTwoPropsBesideTheSinger) {
  const SongPropEntry* props = SongRecordPointer<SongPropEntry>(GetSongRecord(0), kSongPropList);
  ASSERT_NE(props, nullptr);
  EXPECT_STREQ(props[0].nodeName, "prop_root_02");
  EXPECT_EQ(props[0].fileId, 1331);
  EXPECT_LT(props[0].cloneSource, 0);
  EXPECT_EQ(props[0].stageSlot, 0);
  EXPECT_EQ(props[0].randomStart, 1);
  EXPECT_STREQ(props[1].nodeName, "prop_root_03");
  EXPECT_EQ(props[1].cloneSource, 0);
  EXPECT_EQ(props[1].randomStart, 0);
  EXPECT_EQ(reinterpret_cast<intptr_t>(props[2].nodeName), kSongPropListEnd);
}

struct SongValuesCase {
  int32_t song;
  int32_t first;
  int32_t second;
};

TEST(SongTableTest, SongValuesReadTheModuleWords) {
  // Even songs reuse song 0's one-singer content, odd songs song 1's duet;
  // 106 (one singer) reads as -1.
  // Extra songs read values 7 and 8 of the selected extra song (8: a
  // built-in module, else -1).
  SongSelection& extra = GetGameData().GetSelectedExtraSong();
  extra.values[5] = 22;
  extra.values[6] = 106;
  const SongValuesCase cases[] = {{0, 0, -1},  {1, 0, 0},    {2, 0, -1},  {45, 0, 0},
                                  {46, 0, -1}, {47, 22, -1}, {-3, -1, -1}};
  for (const SongValuesCase& c : cases) {
    int32_t first = 99;
    int32_t second = 99;
    EXPECT_EQ(GetSongValues(GetGameData(), c.song, &first, &second), 1);
    EXPECT_EQ(first, c.first) << c.song;
    EXPECT_EQ(second, c.second) << c.song;
  }
  extra.values[6] = 105;
  int32_t first = 0;
  int32_t second = 0;
  GetSongValues(GetGameData(), 60, &first, &second);
  EXPECT_EQ(second, 105);
  ResetSongSelection(extra);
}

}  // namespace
}  // namespace play
