/*
 * Runs the play scene's unlock checks directly, without playing a song. A test marks songs as
 * cleared in the global save, tells the scene which song, difficulty and rank were just played,
 * then calls a check or a grant. The result shows in three places: the returned flag, the scene's
 * queue of notices and what the save then owns. Ownership and queued notices carry over from one
 * call to the next within a test, so the order of the calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/save/DifficultyRecord.h"
#include "game/play/CPlayScene.h"
#include "game/play/UnlockTables.h"

namespace play {
namespace {

// The state under test is split between the scene and the global game data. A test that loops over
// independent cases has to renew both, or rewards owned from one case would silence the next.
class UnlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
  }
  // The game data outlives the fixture, so clears and owned rewards would otherwise leak into
  // later tests.
  void TearDown() override { GetGameData().Reset(); }

  // The song just played, on `difficulty`, with `rank`.
  void Played(int32_t song, int32_t difficulty, int32_t rank) {
    // Song and rank go to the scene but the difficulty goes to the game data, so this must follow
    // any reset or new scene. It records no clear in the save; that is Clear's part.
    scene->SetSongId(song);
    GetGameData().difficulty = difficulty;
    scene->SetClearRank(rank);
  }
  static void Clear(int32_t song, int32_t difficulty) {
    AddResultA(*GetGameData().GetSaveData().GetDifficulty(song, difficulty), 2, 1);
  }
  // Both ends are included: 0 to 45 clears 46 songs.
  static void ClearRange(int32_t first, int32_t last, int32_t difficulty) {
    for (int32_t song = first; song <= last; ++song) Clear(song, difficulty);
  }
  // Keeps the queue's order, so comparing the list also checks the order in which rewards are
  // granted.
  std::vector<int32_t> NoticeKinds() const {
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < scene->GetNoticeCount(); ++i) kinds.push_back(scene->GetNotices()[i].id);
    return kinds;
  }
  std::string NoticeText(int32_t i) const { return scene->GetNotices()[i].text; }

  std::unique_ptr<CPlayScene> scene = std::make_unique<CPlayScene>();
};

TEST(UnlockTablesTest, NextSongs) {
  // A next song of -1 means that nothing follows, and -1 as the played song gives the same answer.
  const struct {
    int32_t played;
    int32_t next;
  } cases[] = {{0, 43},  {13, 1},  {32, 0},  {45, 14}, {27, 35}, {38, 6},  {15, -1}, {17, -1},
               {20, -1}, {21, -1}, {29, -1}, {36, -1}, {46, -1}, {47, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(NextSongOf(c.played), c.next) << c.played;
}

TEST(UnlockTablesTest, CompletionRewardCounts) {
  const struct {
    int32_t difficulty;
    size_t grants;
  } cases[] = {{0, 10}, {1, 9}, {2, 20}, {3, 0}};
  for (const auto& c : cases) {
    // Starts at a count no case expects, so a call that left it unwritten would fail even where 0
    // is right.
    size_t count = 99;
    CompletionRewards(c.difficulty, count);
    EXPECT_EQ(count, c.grants) << c.difficulty;
  }
}

TEST_F(UnlockTest, NextSongNeedsAClearRankOfTwo) {
  struct Case {
    int32_t playType;
    int32_t rank;
    bool unlocked;
  };
  // The play type matters as well as the rank: watching a video unlocks nothing even at rank 5,
  // while type 0 unlocks like a played song.
  const Case cases[] = {{kPlaySong, 2, true}, {0, 5, true}, {kPlaySong, 1, false}, {kPlayWatchVideo, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.playType << " rank " << c.rank);
    GetGameData().Reset();
    scene = std::make_unique<CPlayScene>();
    GetGameData().SetPlayType(c.playType);
    Played(0, 1, c.rank);
    EXPECT_EQ(scene->CheckNextSongUnlock(), c.unlocked);
    EXPECT_EQ(GetGameData().GetSaveData().IsSongOwned(43), c.unlocked);
    if (c.unlocked) {
      EXPECT_EQ(NoticeKinds(), std::vector<int32_t>{0});
      EXPECT_EQ(GetGameData().GetNewestSong(), 43);
      EXPECT_FALSE(NoticeText(0).empty());
    }
  }
}

TEST_F(UnlockTest, SongSixOnHardAddsOnlyTheMissingRewards) {
  Clear(6, 0);
  Clear(6, 1);
  Played(6, 1, 3);
  EXPECT_TRUE(scene->CheckSongRewards());
  // EASY: M 100, C 22; NORMAL: L 5, P 7.
  EXPECT_EQ(NoticeKinds(), (std::vector<int32_t>{4, 8, 5, 6}));

  // Only the queue is emptied; the save keeps the EASY and NORMAL rewards, so the next list holds
  // just what HARD adds.
  scene->EmptyNotices();
  Clear(6, 2);
  Played(6, 2, 4);
  EXPECT_TRUE(scene->CheckSongRewards());
  // HARD: L 101, C 47; the earlier columns run again without news.
  EXPECT_EQ(NoticeKinds(), (std::vector<int32_t>{5, 8}));
  EXPECT_TRUE(GetGameData().GetSaveData().IsModuleOwned(100));
  // Second room item 47 is also collection entry 205.
  EXPECT_TRUE(GetGameData().GetSaveData().IsCollectionOwned(205));
}

TEST_F(UnlockTest, RankOneStillChecksTheCompletionRewards) {
  ClearRange(0, 45, 0);
  Played(3, 0, 1);
  EXPECT_FALSE(scene->CheckNextSongUnlock());
  EXPECT_FALSE(scene->CheckHardUnlock());
  EXPECT_FALSE(scene->CheckSongRewards());
  EXPECT_TRUE(scene->CheckCompletionRewards());
  // Ten notices, one for each of the ten grants that CompletionRewardCounts expects for difficulty
  // 0.
  EXPECT_EQ(NoticeKinds(), (std::vector<int32_t>{5, 5, 5, 5, 5, 5, 5, 5, 7, 9}));
  // Already granted: nothing the second time.
  EXPECT_FALSE(scene->CheckCompletionRewards());
  EXPECT_EQ(scene->GetNoticeCount(), 10);
}

TEST_F(UnlockTest, CollectionRangesAreAnnouncedAsNumbers) {
  // The announced number is the entry less an offset that depends on the kind: 149 for kind 10
  // (150 becomes No.01, 194 becomes No.45) and 1 for kind 9 (72 becomes No.71).
  const struct {
    int32_t first;
    int32_t last;
    int32_t kind;
    const char* numbers;
  } cases[] = {{150, 174, 10, "No.01 - No.25"}, {72, 99, 9, "No.71 - No.98"}, {175, 194, 10, "No.26 - No.45"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // The queue is not emptied between cases, so the count before the grant is the index of the
    // notice it adds.
    const int32_t index = scene->GetNoticeCount();
    EXPECT_TRUE(scene->GrantCollection(c.first, c.last, c.kind));
    EXPECT_EQ(scene->GetNotices()[index].id, c.kind);
    EXPECT_NE(NoticeText(index).find(c.numbers), std::string::npos) << NoticeText(index);
    EXPECT_FALSE(scene->GrantCollection(c.first, c.last, c.kind));
  }
  EXPECT_FALSE(scene->GrantCollection(200, 201, 8));
}

TEST_F(UnlockTest, SongRewardColumns) {
  struct Case {
    int32_t song;
    std::vector<int32_t> cleared;
    std::vector<int32_t> kinds;
  };
  const std::vector<Case> cases = {
      {15, {0}, {}},           // song 15 has no EASY rewards
      {15, {1}, {5, 7, 8}},    // NORMAL (and so EASY): L 4, Q 14, C 13
      {16, {2}, {8, 5}},       // HARD counts for EASY and NORMAL; HARD has none
      {17, {0}, {8, 9}},       // B 41, R9 27 to 41
      {0, {3}, {8, 5, 8, 5}},  // EXTREME adds nothing of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
    scene = std::make_unique<CPlayScene>();
    for (int32_t d : c.cleared) Clear(c.song, d);
    // The last difficulty listed is the one just played, so a case must list at least one.
    Played(c.song, c.cleared.back(), 2);
    EXPECT_EQ(scene->CheckSongRewards(), !c.kinds.empty());
    EXPECT_EQ(NoticeKinds(), c.kinds);
  }
}

TEST_F(UnlockTest, HiddenSongs) {
  ClearRange(0, 14, 1);
  Played(20, 0, 0);
  EXPECT_FALSE(scene->CheckHiddenSongUnlock());  // after song 16 on only song 21 counts
  Played(3, 0, 0);
  EXPECT_TRUE(scene->CheckHiddenSongUnlock());
  EXPECT_TRUE(GetGameData().GetSaveData().IsSongOwned(15));

  // Songs 15 and 21 are left uncleared: the second unlock requires neither the hidden song already
  // opened nor the one it opens.
  ClearRange(16, 20, 1);
  ClearRange(22, 45, 0);
  Played(30, 0, 0);
  EXPECT_FALSE(scene->CheckHiddenSongUnlock());  // cleared only on EASY
  ClearRange(22, 45, 1);
  EXPECT_TRUE(scene->CheckHiddenSongUnlock());
  EXPECT_TRUE(GetGameData().GetSaveData().IsSongOwned(21));
  EXPECT_EQ(NoticeKinds(), (std::vector<int32_t>{0, 0}));
}

TEST_F(UnlockTest, FirstClearNoticeTakesTheFlag) {
  Played(2, 1, 3);
  EXPECT_FALSE(scene->CheckFirstClear());
  GetGameData().SetFirstClearFlag(true);
  EXPECT_TRUE(scene->CheckFirstClear());
  // The check lowers the flag itself, which is why the next call finds nothing to announce.
  EXPECT_FALSE(GetGameData().GetFirstClearFlag());
  EXPECT_FALSE(scene->CheckFirstClear());
  EXPECT_EQ(NoticeKinds(), std::vector<int32_t>{1});
}

TEST_F(UnlockTest, HarderDifficulties) {
  Played(4, 0, 5);
  EXPECT_FALSE(scene->CheckHardUnlock());  // EASY opens nothing
  Played(4, 1, 2);
  EXPECT_TRUE(scene->CheckHardUnlock());
  EXPECT_FALSE(scene->CheckExtremeUnlock());
  Played(4, 2, 2);
  EXPECT_FALSE(scene->CheckHardUnlock());  // already open
  EXPECT_TRUE(scene->CheckExtremeUnlock());
  EXPECT_EQ(NoticeKinds(), (std::vector<int32_t>{2, 3}));
  // The difficulty comes first here and the song second, the reverse of GetDifficulty.
  EXPECT_EQ(GetGameData().GetSaveData().TestSongDifficulty(2, 4), 1);
  EXPECT_EQ(GetGameData().GetSaveData().TestSongDifficulty(3, 4), 1);
  EXPECT_FALSE(scene->GrantDifficulty(4, 1));
}

TEST_F(UnlockTest, FortiethNoticeIsTheLast) {
  // Starts at 1 because module 0 is owned by default and would queue nothing.
  for (int32_t module = 1; module <= 40; ++module) EXPECT_TRUE(scene->GrantModule(module)) << module;
  EXPECT_EQ(scene->GetNoticeCount(), kUnlockNotices);
  // Granted without a notice.
  EXPECT_FALSE(scene->GrantModule(41));
  EXPECT_TRUE(GetGameData().GetSaveData().IsModuleOwned(41));
  EXPECT_EQ(scene->GetNoticeCount(), kUnlockNotices);
  EXPECT_TRUE(scene->IsUnlocked());

  // Resets the count, which IsUnlocked follows; EmptyNotices below is what leaves the first
  // entry's id at -1.
  scene->ClearNoticeCount();
  EXPECT_EQ(scene->GetNoticeCount(), 0);
  EXPECT_FALSE(scene->IsUnlocked());
  EXPECT_FALSE(scene->GrantModule(41));  // owned already: no notice
  scene->EmptyNotices();
  EXPECT_EQ(scene->GetNotices()[0].id, -1);
}

TEST_F(UnlockTest, OwnedRewardsQueueNothing) {
  struct Case {
    bool (CPlayScene::*grant)(int32_t);
    int32_t entry;
    int32_t kind;
  };
  // Each entry is one the fresh save doesn't own, so the first grant queues its kind and the
  // second returns false.
  const Case cases[] = {{&CPlayScene::GrantModule, 100, 4}, {&CPlayScene::ListModule, 101, 5},
                        {&CPlayScene::GrantList16, 7, 6},   {&CPlayScene::GrantList24, 9, 7},
                        {&CPlayScene::GrantItemA, 12, 8},   {&CPlayScene::GrantItemB, 50, 8},
                        {&CPlayScene::GrantItemC, 48, 8},   {&CPlayScene::GrantSong, 44, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const int32_t index = scene->GetNoticeCount();
    EXPECT_TRUE((scene.get()->*c.grant)(c.entry));
    EXPECT_EQ(scene->GetNotices()[index].id, c.kind);
    EXPECT_FALSE((scene.get()->*c.grant)(c.entry));
  }
  // Defaults are owned from the start.
  EXPECT_FALSE(scene->GrantModule(0));
  EXPECT_FALSE(scene->GrantList24(3));
}

TEST_F(UnlockTest, StaffRollOpensOnceEverySongIsCleared) {
  ClearRange(0, 44, 0);
  Played(45, 3, 2);
  scene->CheckStaffRollUnlock();
  EXPECT_FALSE(scene->GetStaffRollFlag());
  // Playing song 45 was not enough; its clear must be in the save. EXTREME here and EASY for the
  // others count alike.
  Clear(45, 3);
  scene->CheckStaffRollUnlock();
  EXPECT_TRUE(scene->GetStaffRollFlag());
  EXPECT_TRUE(GetGameData().GetSaveData().IsCollectionOwned(1));
  EXPECT_EQ(scene->GetNoticeCount(), 0);

  // A new scene starts with the flag down while the save keeps entry 1, so the flag rises only in
  // the check that opens the entry.
  scene = std::make_unique<CPlayScene>();
  Played(45, 3, 2);
  scene->CheckStaffRollUnlock();
  EXPECT_FALSE(scene->GetStaffRollFlag());  // entry 1 is open already
}

}  // namespace
}  // namespace play
