// The theme load through the stage manager and the furniture models, on an
// archive of the generator's theme files: a theme the disc lacks falls back
// to the singer's own, and an own theme the disc lacks too ends the load.
#include <gtest/gtest.h>

#include <vector>

#include "game/room/support/CVRRoomTheme.h"
#include "tests/game/stage/DiscLoadFixture.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruRoomScenes.h"

namespace LumisongRoom {
namespace {

// Drives the theme load from an archive that holds only chosen themes and checks which theme it
// ends with. DiscHost plays the room's part: it names singer 5, remembers the notice and records
// the themes saved. BindThemes builds the archive, then Run repeats LoadRoomTheme and pumps the
// loader until the load reports its end. Reaching that end does not mean that a theme is there, so
// the tests read GetCurrentTheme as well.
class DiscHost : public IVRThemeHost {
 public:
  int32_t GetSinger() override { return 5; }
  bool GetNotice2() override { return notice2; }
  void SetNotice2() override {
    // The flag is what the load can read back, while the counter shows how often it was set, so a
    // repeated notice does not go unseen.
    notice2 = true;
    ++notices;
  }
  void SaveTheme(int32_t, int32_t theme) override { saved.push_back(theme); }
  int32_t PrepareExtraTheme(int32_t, int32_t*) override { return 2; }
  void RouteToExtra(bool) override {}
  int64_t GetNow() override { return 0; }

  bool notice2 = false;
  int32_t notices = 0;
  std::vector<int32_t> saved;
};

class CVRRoomThemeDisc : public stage::testing::DiscLoadFixture {
 protected:
  // An archive of the generated themes `themes`.
  void BindThemes(std::initializer_list<int> themes) {
    // The scene is started before the generator writes its files, and the archive is bound only
    // once it is complete.
    StartScene();
    std::vector<Gap::Sg::discgen::RoomSceneFile> files;
    std::string message;
    ASSERT_TRUE(Gap::Sg::discgen::writeRoomSceneFiles(files, message)) << message;
    discgen::KruArchiveWriter writer;
    for (const auto& file : files) {
      for (int theme : themes) {
        // A theme's files have consecutive ids, from its stage file to the furniture file with
        // index 5; anything outside that range belongs to another theme.
        if (file.id < GetThemeStageFile(theme) || file.id > GetThemeFurnitureFile(theme, 5)) continue;
        ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes));
      }
    }
    BindArchive(writer.bytes());
  }
  // Frames until the load answers 1; -1 past 300.
  int32_t Run(CVRRoomTheme& theme, DiscHost& host, int32_t asked) {
    // The load advances over many calls, with the loader pumped after each unfinished one; the
    // limit keeps an endless retry from hanging the test.
    for (int32_t frame = 1; frame <= 300; ++frame) {
      if (theme.LoadRoomTheme(host, asked, false) == kThemeLoaded) return frame;
      loader->Pump();
    }
    return -1;
  }
  void TearDown() override {
    // The theme lets go of its stage and models while the disc fixture is still up.
    theme.ReleaseTheme();
    DiscLoadFixture::TearDown();
  }

  CVRRoomTheme theme;
};

TEST_F(CVRRoomThemeDisc, AThemeOnTheDiscLoadsItsStageAndShowsItsFurniture) {
  BindThemes({5});
  DiscHost host;
  ASSERT_GT(Run(theme, host, 5), 0);
  EXPECT_EQ(theme.GetCurrentTheme(), 5);
  EXPECT_TRUE(theme.GetStageManager().IsUsed(0));
  for (int32_t i = 0; i < kFurnitureCount; ++i) {
    EXPECT_TRUE(theme.IsFurnitureShown(i));
    EXPECT_NE(theme.GetFurniture(i).model.GetSceneInfo(), nullptr) << "furniture " << i;
  }
  EXPECT_EQ(host.notices, 0);
}

TEST_F(CVRRoomThemeDisc, AThemeMissingFromTheDiscFallsBackToTheOwnTheme) {
  BindThemes({5});
  DiscHost host;
  // Theme 12 is asked for but only 5 is in the archive, so the load goes on to the singer's own
  // theme, gives one notice and saves 5 once.
  ASSERT_GT(Run(theme, host, 12), 0);
  EXPECT_EQ(theme.GetCurrentTheme(), 5);
  EXPECT_NE(theme.GetFurniture(5).model.GetSceneInfo(), nullptr);
  EXPECT_EQ(host.notices, 1);
  EXPECT_EQ(host.saved, std::vector<int32_t>{5});
}

TEST_F(CVRRoomThemeDisc, WithoutTheOwnThemeTheLoadEndsWithoutThemeAndOneNotice) {
  BindThemes({0});
  DiscHost host;
  // Both tries fail here, first 12 and then the singer's own 5. The load still has to report its
  // end, with no theme, no stage in use and a single notice for the two failures.
  ASSERT_GT(Run(theme, host, 12), 0) << "the load does not retry for ever";
  EXPECT_EQ(theme.GetCurrentTheme(), kNoTheme);
  EXPECT_FALSE(theme.GetStageManager().IsUsed(0));
  EXPECT_EQ(host.notices, 1);
}

}  // namespace
}  // namespace LumisongRoom
