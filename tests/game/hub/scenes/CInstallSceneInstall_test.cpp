// The data install from the title menu with scripted utility answers: an
// accepted install copies the disc's data archive to the stick and shows
// the result window; a failed install and a declined offer copy nothing;
// the delete run offered to make room reopens the offer whatever its
// outcome. Every way ends in the menu with the cursor on the install item.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/system/CKruInstall.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/ui/UiWindow.h"
#include "tests/game/hub/HubTextsFixture.h"
#include "tests/game/hub/scenes/TitleSceneFixture.h"

namespace {

using title_test::TitleSceneTest;

constexpr const char* kInstalledHostPath = "ms0/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS";

class TitleInstallTest : public TitleSceneTest {
 protected:
  static bool WindowOpen() { return ui::CUiContext::GetWindowState(kTitleWindow) == ui::kWindowOpen; }
  // The menu's item 2 decided, then frames until the offer window is open.
  void OpenOffer() {
    OpenMenu();
    Frame({kPadDown});
    Frame({kPadCircle});
    ASSERT_EQ(scene.update, &CInstallScene::PrepareInstall);
    ASSERT_GE(RunUntil([&] { return scene.subStep == CInstallScene::kOfferInput && WindowOpen(); }), 0);
  }
  // `button` in the offer, CIRCLE in a result window, until the menu is
  // back: whether the result window was shown.
  bool AnswerOffer(int32_t button) {
    Frame({button});
    bool result = false;
    RunUntil(
        [&] {
          if (scene.update == &CInstallScene::InstallWindow && scene.subStep == CInstallScene::kResultInput &&
              WindowOpen()) {
            result = true;
            Frame({kPadCircle});
          }
          return scene.update == &CInstallScene::TitleMenu;
        },
        1200);
    return result;
  }
  void ExpectBackInTheMenu() {
    EXPECT_EQ(scene.update, &CInstallScene::TitleMenu);
    EXPECT_EQ(scene.cursor, kItemInstall) << "the cursor stays";
    EXPECT_EQ(scene.install, nullptr);
    EXPECT_EQ(scene.systemSave, nullptr);
    EXPECT_FALSE(ui::CUiContext::WindowExists(kTitleWindow));
    EXPECT_FALSE(ui::GetSpriteManager().IsFading());
    EXPECT_TRUE(scene.backgroundShown);
  }
};

TEST_F(TitleInstallTest, TheOfferEndsInTheMenuAndOnlyAnAcceptedInstallCopiesTheArchive) {
  const struct {
    const char* name;
    int32_t button;
    int32_t answer;
    bool copied;
  } cases[] = {
      {"accepted", kPadCircle, 0, true},
      {"utility failed", kPadCircle, 1, false},
      {"declined", kPadCross, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(sandbox->host(kInstalledHostPath));
    platform::utility::setInstallAnswer(c.answer);
    scene.Reset();
    OpenOffer();
    ASSERT_NE(scene.install, nullptr);
    EXPECT_EQ(scene.install->GetMode(), 1) << "type 2";
    EXPECT_EQ(AnswerOffer(c.button), c.copied) << "the result window";
    ExpectBackInTheMenu();
    EXPECT_EQ(std::filesystem::exists(sandbox->host(kInstalledHostPath)), c.copied);
    if (c.copied) { EXPECT_EQ(sandbox->read(kInstalledHostPath), kit_test::kTinyArchive); }
  }
}

TEST_F(TitleInstallTest, TheOfferLinesArePaddedAndNameTheSize) {
  LoadDataHubTexts();
  OpenOffer();
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kTitleWindow, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 8);
  for (int32_t row = 0; row < 8; ++row) EXPECT_EQ(std::string(list->GetItem(row)->text).size(), 64u) << row;
  EXPECT_EQ(std::string(list->GetItem(3)->text).find("460MB"), 0u);
  EXPECT_EQ(std::string(list->GetItem(4)->text), std::string(64, ' '));
  AnswerOffer(kPadCross);
}

// The delete run (TRIANGLE) used to keep polling after a successful delete:
// now every outcome reopens the offer.
TEST_F(TitleInstallTest, TheDeleteRunReopensTheOfferWhateverItsOutcome) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    platform::utility::resetSavedata();
    CKruSystemSave save;
    save.SetSlot(0);
    save.SetData(&GetGameData().GetSaveData(), static_cast<int32_t>(sizeof(CKruSaveData)));
    ASSERT_TRUE(save.Start(CTovPspSave::kAutoSave));
    for (int32_t frame = 0; frame < 400 && !save.Update(); ++frame) AfterUpdate(title_test::kDt);
    ASSERT_TRUE(save.IsSucceeded());
    const std::string folder = platform::utility::savedataFolder("KRUA00012", "MAIN00");
    ASSERT_TRUE(std::filesystem::exists(folder));
    platform::utility::setSavedataAnswer(-1, cancel);

    scene.Reset();
    OpenOffer();
    Frame({kPadTriangle});
    ASSERT_GE(RunUntil([&] { return scene.subStep == CInstallScene::kDeleteRun; }), 0);
    ASSERT_GE(RunUntil([&] { return scene.subStep == CInstallScene::kOfferInput && WindowOpen(); }, 800), 0)
        << "the offer opens again";
    EXPECT_EQ(scene.systemSave, nullptr);
    EXPECT_EQ(std::filesystem::exists(folder), cancel) << "deleted unless cancelled";
    EXPECT_FALSE(AnswerOffer(kPadCross));
    ExpectBackInTheMenu();
  }
}

}  // namespace
