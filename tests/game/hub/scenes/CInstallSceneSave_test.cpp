// Loading the system save from the title menu with scripted save-utility
// answers: a cancel, a stick without a save and a failed read return to the
// menu; a loaded save leads to the hub, and one that asks for an installed
// copy that is not there falls back to the disc with the recovery message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/hub/scenes/CInstallScene.h"
#include "tests/game/hub/scenes/TitleSceneFixture.h"

namespace {

using title_test::TitleSceneTest;

constexpr int32_t kInstalledDataFlag = 4;
// A music volume other than the default.
constexpr int32_t kLoadedBgm = 40;

class TitleSaveTest : public TitleSceneTest {
 protected:
  // The game data's record, with `bgm` and the installed-data flag, as
  // system save slot 0; the game data then back to its defaults.
  void PutSystemSave(int32_t bgm, bool installed) {
    CKruSaveData& record = GetGameData().GetSaveData();
    record.SetBgmVolume(bgm);
    record.SetFlagByte(kInstalledDataFlag, installed ? 1 : 0);
    CKruSystemSave save;
    save.SetSlot(0);
    save.SetData(&record, static_cast<int32_t>(sizeof(CKruSaveData)));
    ASSERT_TRUE(save.Start(CTovPspSave::kAutoSave));
    int32_t frames = 0;
    while (!save.Update() && frames++ < 400) AfterUpdate(title_test::kDt);
    ASSERT_TRUE(save.IsSucceeded());
    GetGameData().Reset();
  }
  // The menu's item 1 decided, then frames until the load has left its
  // state: the state reached.
  CInstallScene::Handler LoadFromMenu() {
    OpenMenu();
    Frame({kPadCircle});
    EXPECT_EQ(scene.update, &CInstallScene::LoadSystemSave);
    RunUntil([&] { return scene.update != &CInstallScene::LoadSystemSave; }, 800);
    return scene.update;
  }
};

TEST_F(TitleSaveTest, AFailedOrCancelledLoadReturnsToTheMenu) {
  const struct {
    const char* name;
    bool present;
    bool cancel;
    int32_t injected;
  } cases[] = {
      {"cancelled", true, true, 0},
      {"no save", false, false, 0},
      {"read error", true, false, static_cast<int32_t>(0x80110307)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::utility::resetSavedata();
    std::filesystem::remove_all(platform::utility::savedataFolder("KRUA00012", "MAIN00"));
    if (c.present) PutSystemSave(kLoadedBgm, false);
    if (c.cancel) platform::utility::setSavedataAnswer(-1, true);
    if (c.injected != 0) platform::utility::injectSavedataResult(c.injected);
    scene.Reset();
    EXPECT_EQ(LoadFromMenu(), &CInstallScene::TitleMenu);
    EXPECT_EQ(scene.systemSave, nullptr) << "the wrapper is gone";
    EXPECT_EQ(scene.subStep, 0);
    EXPECT_EQ(scene.goToHub, 0);
    EXPECT_NE(GetGameData().GetSaveData().GetBgmVolume(), kLoadedBgm);
    const ui::CSpriteManager& sprites = ui::GetSpriteManager();
    for (int32_t id = kTitleMark; id < kTitleSpriteCount; ++id)
      EXPECT_EQ(sprites.IsVisible(kTitleSpriteGroup, id), 1) << "sprite " << id;
    EXPECT_TRUE(scene.backgroundShown);
  }
}

TEST_F(TitleSaveTest, ALoadedSaveLeadsToTheHub) {
  PutSystemSave(kLoadedBgm, false);
  EXPECT_EQ(LoadFromMenu(), &CInstallScene::LeaveScene);
  EXPECT_EQ(scene.goToHub, 1);
  EXPECT_EQ(scene.systemSave, nullptr);
  EXPECT_EQ(GetGameData().GetSaveData().GetBgmVolume(), kLoadedBgm);
  EXPECT_EQ(CKruSystemSave::GetCurrentSlot(), 0);
  EXPECT_FALSE(GetKruFile().IsInstalledDataActive());
}

TEST_F(TitleSaveTest, ASaveAskingForAMissingInstalledCopyFallsBackToTheDisc) {
  PutSystemSave(kLoadedBgm, true);
  EXPECT_EQ(LoadFromMenu(), &CInstallScene::LeaveScene);
  EXPECT_EQ(scene.goToHub, 1);
  EXPECT_EQ(GetGameData().GetSaveData().GetFlagByte(kInstalledDataFlag), 0) << "the option cleared";
  EXPECT_FALSE(GetKruFile().IsInstalledDataActive());
  EXPECT_FALSE(GetKruFile().IsRecoveryRunning());
  EXPECT_NE(platform::utility::lastMsgDialogMessage().find("Installed data: OFF"), std::string::npos)
      << platform::utility::lastMsgDialogMessage();
}

}  // namespace
