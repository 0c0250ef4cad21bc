/*
 * Checks how a room theme's files are numbered, chosen and loaded, and how furniture near the
 * camera is hidden. FakeHost plays the room and records notices and saves, while ScriptedTheme
 * answers the file polls from a set of failing ids. RunLoad calls LoadRoomTheme once per frame
 * until it reports kThemeLoaded; the tests then read the order of files asked for, the current
 * theme and what the host was told. The furniture tests use a plain CVRRoomTheme without host or
 * files.
 */
#include "game/room/support/CVRRoomTheme.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace LumisongRoom {
namespace {

using Gap::Math::igVec3f;

// A theme owns seven consecutive ids, the stage first and then its furniture, so theme t starts at
// 2376 + 7 * t: theme 15 at 2376 + 105 = 2481.
TEST(CVRRoomThemeTest, BuiltInThemesReadSevenFilesEach) {
  EXPECT_EQ(GetThemeStageFile(0), 2376);
  EXPECT_EQ(GetThemeFurnitureFile(0, 0), 2377);
  EXPECT_EQ(GetThemeFurnitureFile(0, 5), 2382);
  EXPECT_EQ(GetThemeStageFile(15), 2481);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(GetThemeFurnitureFile(15, i), 2482 + i);
}

TEST(CVRRoomThemeTest, ChosenAndSavedThemesMapToThemesThatLoad) {
  EXPECT_EQ(MapRoomTheme(3, 5), 5);
  EXPECT_EQ(MapRoomTheme(0, 5), 5);
  EXPECT_EQ(MapRoomTheme(8, 2), 2);
  EXPECT_EQ(MapRoomTheme(12, 5), 12);
  EXPECT_EQ(MapRoomTheme(16, 5), 16);
  // Extra themes count from 16, so a saved 17 needs two extras and gives 6 when there is one. With
  // a count of -1 the 17 is kept, but a saved -1 still gives 6.
  const struct {
    int32_t saved, extras, result;
  } cases[] = {{4, 0, 4},  {15, 0, 15},  {16, 0, 6},   {16, 1, 16}, {17, 1, 6},
               {-1, 3, 6}, {1000, 2, 6}, {17, -1, 17}, {-1, -1, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(ChooseSavedTheme(c.saved, c.extras, 6), c.result) << "saved " << c.saved << " extras " << c.extras;
}

// A room and disc of the test's making: the stage and furniture files that
// fail, the extra records that exist.
class FakeHost : public IVRThemeHost {
 public:
  int32_t GetSinger() override { return singer; }
  bool GetNotice2() override { return notice2; }
  void SetNotice2() override {
    notice2 = true;
    ++notices;
  }
  void SaveTheme(int32_t s, int32_t theme) override { saved.push_back({s, theme}); }
  // Furniture ids go in 0 to 5 and the stage last, at index 6, hence 9006. Record 0 belongs to
  // theme 16; any other record returns 2 and leaves the array untouched.
  int32_t PrepareExtraTheme(int32_t record, int32_t files[kFurnitureCount + 1]) override {
    if (record != 0) return 2;
    for (int32_t i = 0; i <= kFurnitureCount; ++i) files[i] = 9000 + i;
    return 1;
  }
  void RouteToExtra(bool extra) override { routedExtra = extra; }
  int64_t GetNow() override { return 0; }

  int32_t singer = 5;
  bool notice2 = false;
  int32_t notices = 0;
  bool routedExtra = false;
  std::vector<std::pair<int32_t, int32_t>> saved;
};

class ScriptedTheme : public CVRRoomTheme {
 public:
  std::set<int32_t> failing;
  std::vector<int32_t> asked;

 private:
  int32_t PollStage(int32_t fileId) override { return Poll(fileId); }
  int32_t PollFurniture(int32_t, int32_t fileId) override { return Poll(fileId); }
  // Every file is busy for one poll, then loads unless it fails.
  int32_t Poll(int32_t fileId) {
    // A new id is noted and answered busy; the next poll of it gives 1 for loaded or 0 for failed.
    // Comparing with the last id keeps repeated polls of one file to a single entry.
    if (asked.empty() || asked.back() != fileId) {
      asked.push_back(fileId);
      return -1;
    }
    return failing.count(fileId) ? 0 : 1;
  }
};

// Polls the load until it finishes; the frames it took, or -1 past 200.
int32_t RunLoad(ScriptedTheme& theme, FakeHost& host, int32_t asked) {
  for (int32_t frame = 1; frame <= 200; ++frame)
    if (theme.LoadRoomTheme(host, asked, false) == kThemeLoaded) return frame;
  return -1;
}

TEST(CVRRoomThemeTest, ABuiltInThemeLoadsItsStageThenSixFurniture) {
  FakeHost host;
  ScriptedTheme theme;
  // Each file takes two polls, but the poll that finishes one file shares a frame with the first
  // poll of the next, so 7 files take 8 frames.
  EXPECT_EQ(RunLoad(theme, host, 15), 8);
  EXPECT_EQ(theme.asked, (std::vector<int32_t>{2481, 2482, 2483, 2484, 2485, 2486, 2487}));
  EXPECT_EQ(theme.GetCurrentTheme(), 15);
  EXPECT_EQ(host.notices, 0);
  EXPECT_TRUE(host.saved.empty());
}

TEST(CVRRoomThemeTest, AnExtraThemeReadsItsRecordFilesAndAMissingOneFallsBack) {
  FakeHost host;
  ScriptedTheme theme;
  ASSERT_GT(RunLoad(theme, host, 16), 0);
  EXPECT_EQ(theme.asked.front(), 9006) << "the stage file follows the six furniture files";
  EXPECT_EQ(theme.asked[1], 9000);
  EXPECT_EQ(theme.GetCurrentTheme(), 16);
  EXPECT_FALSE(host.routedExtra) << "the files go back to the normal archives";

  // Theme 17 asks for record 1, which the host refuses, so none of its files is polled: the first
  // id is already the stage of theme 5, 2376 + 35 = 2411.
  FakeHost missing;
  ScriptedTheme other;
  ASSERT_GT(RunLoad(other, missing, 17), 0);
  EXPECT_EQ(other.GetCurrentTheme(), 5);
  EXPECT_EQ(other.asked.front(), GetThemeStageFile(5));
  EXPECT_TRUE(missing.notice2);
  EXPECT_EQ(missing.saved, (std::vector<std::pair<int32_t, int32_t>>{{5, 5}}));
}

TEST(CVRRoomThemeTest, AFailingFileFallsBackToTheOwnThemeAndAFailingOwnThemeEndsWithout) {
  const struct {
    const char* name;
    int32_t asked;
    std::set<int32_t> failing;
    int32_t current;
    // Falling back saves the own theme once, even if that theme then fails too. Asking for the own
    // theme from the start leaves nothing to fall back to, so nothing is saved.
    size_t saves;
  } cases[] = {
      {"stage fails", 12, {GetThemeStageFile(12)}, 5, 1},
      {"furniture fails", 12, {GetThemeFurnitureFile(12, 3)}, 5, 1},
      {"then the own theme fails", 12, {GetThemeStageFile(12), GetThemeFurnitureFile(5, 0)}, kNoTheme, 1},
      {"the own theme itself fails", 5, {GetThemeStageFile(5)}, kNoTheme, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    ScriptedTheme theme;
    theme.failing = c.failing;
    EXPECT_GT(RunLoad(theme, host, c.asked), 0) << "the load ends";
    EXPECT_EQ(theme.GetCurrentTheme(), c.current);
    EXPECT_EQ(host.notices, 1) << "notice 2 once";
    EXPECT_EQ(host.saved.size(), c.saves);
    EXPECT_EQ(theme.GetStep(), 0);
  }
}

TEST(CVRRoomThemeTest, FurnitureTooCloseToTheCameraIsHiddenUntilItMovesAway) {
  CVRRoomTheme theme;
  for (int32_t i = 0; i < kFurnitureCount; ++i) theme.ShowFurniture(i, true);
  theme.GetFurniture(3).radius = 2.0f;
  // Furniture 3's keep-out point: offset (-10.5, 0, -12.75), unturned.
  const igVec3f point = theme.GetKeepOutPoint(3);
  EXPECT_FLOAT_EQ(point.x, -10.5f);
  EXPECT_FLOAT_EQ(point.z, -12.75f);
  theme.UpdateRoomTheme(0, igVec3f(-9.5f, 0.0f, -12.75f), 0.0f);
  EXPECT_FALSE(theme.IsFurnitureShown(3));
  EXPECT_TRUE(theme.IsFurnitureShown(2));
  theme.UpdateRoomTheme(0, igVec3f(-9.5f, 0.0f, -12.75f), 0.0f);
  EXPECT_FALSE(theme.IsFurnitureShown(3));
  theme.UpdateRoomTheme(0, igVec3f(-7.5f, 0.0f, -12.75f), 0.0f);
  EXPECT_TRUE(theme.IsFurnitureShown(3)) << "3 units away, beyond radius 2";
  // A margin widens the sphere.
  theme.UpdateRoomTheme(0, igVec3f(-7.5f, 0.0f, -12.75f), 1.5f);
  // The camera is still 3 units away, but the reach is now 2 + 1.5 = 3.5.
  EXPECT_FALSE(theme.IsFurnitureShown(3));
}

TEST(CVRRoomThemeTest, TheKeepOutOffsetTurnsWithTheModelAndAddsPositionAndCentre) {
  CVRRoomTheme theme;
  theme.SetFurniturePosition(1, igVec3f(1.0f, 2.0f, 3.0f));
  theme.SetFurnitureRotation(1, igVec3f(0.0f, 180.0f, 0.0f));
  theme.GetFurniture(1).centre = igVec3f(0.0f, 0.5f, 0.0f);
  // The turned offset is (-8.5, 0, -0.75); position and centre bring it to (-7.5, 2.5, 2.25).
  const igVec3f point = theme.GetKeepOutPoint(1);
  // Offset (8.5, 0, 0.75) turned half round about y.
  EXPECT_NEAR(point.x, 1.0f - 8.5f, 1e-4f);
  EXPECT_NEAR(point.y, 2.5f, 1e-4f);
  EXPECT_NEAR(point.z, 3.0f - 0.75f, 1e-4f);
}

}  // namespace
}  // namespace LumisongRoom
