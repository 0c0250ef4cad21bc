// An extra song loaded into the play scene from the generated packages on
// the memory stick, with the extra singer module selected: the play mode's
// step 12 reads the song, the scene's singer sub-loader the module and the
// song's motions, and the stages from there take the song's record.
#include <gtest/gtest.h>

#include <string>

#include "game/app/CGameData.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayMode.h"
#include "game/stage/CExtraContentLoader.h"
#include "game/stage/CKruPvChara.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tools/discgen/KruExtraContent.h"

namespace play_test {
namespace {

constexpr int32_t kFirstExtraModule = 106;
constexpr int32_t kSongIdBase = 1000000 + 1 * 255000;
constexpr int32_t kModuleIdBase = 1000000 + 2 * 255000;
constexpr int32_t kLastLoadStep = 100;

class PlaySceneExtraSongTest : public PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    std::string message;
    ASSERT_TRUE(discgen::writeExtraContent(devices->host("ms0"), koru2SourcePath("data").string(), message)) << message;
  }

  // The play mode's step 12, then the scene's load, one call a frame, up to
  // its last step (the music, which this test's mixer does not stream, is
  // the whole program's test).
  int32_t LoadExtraSong(int32_t item, int32_t playType = kPlaySong) {
    CGameData& game = GetGameData();
    game.SetPlayType(playType);
    game.songId = 47 + item;
    game.difficulty = 1;
    game.GetSelectedExtraSong().firstId = item;
    scene = std::make_unique<play::CPlayScene>();
    scene->ResetLoadStep();
    int32_t call = 0;
    for (; call < kMaxLoadCalls; ++call) {
      const int32_t result = play::PlayModeLoadExtraSong(scene.get(), item);
      if (result != 0) {
        if (result < 0) return -1;
        break;
      }
      loader->Pump();
    }
    for (; call < kMaxLoadCalls; ++call) {
      if (scene->GetLoadStep() == kLastLoadStep) return 1;
      now += kFrameNs;
      const int32_t result = scene->Load(now);
      if (result != 0) return result;
      loader->Pump();
    }
    return 0;
  }
};

TEST_F(PlaySceneExtraSongTest, TheExtraSongLoadsWithTheExtraModuleFromThePackages) {
  SaveEntry entry;
  entry.Reset();
  GetGameData().GetSaveData().SetFirstSelection(kFirstExtraModule, entry);
  ASSERT_EQ(LoadExtraSong(0), 1) << scene->GetLoadStep();
  EXPECT_EQ(scene->GetFirstModule(), kFirstExtraModule);
  // The module's body and head came from its package (entries 6 and 7).
  const stage::CExtraContentLoader* extra = scene->GetExtraLoader();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetBodyFile(0), kModuleIdBase + 6);
  EXPECT_EQ(extra->GetHeadFile(0), kModuleIdBase + 7);
  EXPECT_TRUE(stage::GetPvCharacter().HasMotionSet(0));
  // One singer; the song's music, stage and props from its record.
  EXPECT_EQ(scene->GetSecondSinger(), nullptr);
  EXPECT_EQ(extra->GetRecord().songFile, kSongIdBase + 10);
  // The three props: two loaded by name, one cloned, each under its
  // stage transform.
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_NE(scene->GetPropManager().GetNode(slot), nullptr) << slot;
    EXPECT_NE(scene->GetPropManager().GetParent(slot), nullptr) << slot;
  }
  EXPECT_EQ(scene->GetPropManager().GetNode(3), nullptr);
  EXPECT_NE(scene->GetHud(), nullptr);
  // Its lyric lines.
  scene->SetLyricLine(1);
  EXPECT_STREQ(scene->GetLyricText(), "EXTRA LINE ONE");
  scene->SetLyricLine(100);
  EXPECT_STREQ(scene->GetLyricText(), "");
  // The card's level comes from the selected song's record.
  GetGameData().GetSelectedExtraSong().values[2] = 4;
  EXPECT_EQ(scene->GetDifficultyLevel(1), 4);
  scene->Teardown();
  EXPECT_EQ(scene->GetExtraLoader(), nullptr);
}

// The singer sings the extra song in every kind of play that offers one,
// also when it still holds the previous play's module: a built-in module
// with its body and head from the disc and the song's motions from the
// song's package, an extra module with all of them from the packages.
TEST_F(PlaySceneExtraSongTest, TheExtraSongLoadsAfterAnotherModule) {
  constexpr int32_t kPlayTypes[] = {kPlaySong, kPlayTheaterSingle};
  constexpr int32_t kModules[] = {0, 75, kFirstExtraModule, 75};
  for (const int32_t playType : kPlayTypes) {
    for (const int32_t module : kModules) {
      SCOPED_TRACE(::testing::Message() << "play type " << playType << ", module " << module);
      SaveEntry entry;
      entry.Reset();
      GetGameData().GetSaveData().SetFirstSelection(module, entry);
      ASSERT_EQ(LoadExtraSong(0, playType), 1) << scene->GetLoadStep();
      EXPECT_EQ(scene->GetFirstModule(), module);
      EXPECT_TRUE(stage::GetPvCharacter().HasMotionSet(0));
      EXPECT_EQ(scene->GetSecondSinger(), nullptr);
      scene->Teardown();
    }
  }
}

}  // namespace
}  // namespace play_test
