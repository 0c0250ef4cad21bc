// The title's mode function on a disc without the title's files: the load
// still reaches the press-start screen (no stage, so no camera and the
// identity projection), the attract's demo starts the play mode with the
// demo's song and singers and keeps the scene, the new-game item leaves for
// the new-game path with the save record's defaults, and an opening movie
// that cannot play counts as watched and leads to the boot logos.
#include "game/hub/scenes/InstallScene.h"

#include <gtest/gtest.h>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "game/app/GamePool.h"
#include "game/app/main/BootMode.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/play/PlayMode.h"
#include "tests/game/hub/scenes/TitleSceneFixture.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/igDiscCamera.h"

namespace {

using title_test::kDt;
using title_test::TitleSceneTest;

class InstallSceneModeTest : public TitleSceneTest {
 protected:
  void SetUp() override {
    TitleSceneTest::SetUp();
    // The mode's own scene makes the sprites.
    scene.ReleaseAll();
    mode.kind = kModeTask;
    mode.active = 1;
    mode.function = &InstallScene;
  }
  void TearDown() override {
    if (CInstallScene*& kept = GetTitleState().scene) {
      kept->ReleaseAll();
      kept->~CInstallScene();
      FreeToGamePool(kept);
      kept = nullptr;
    }
    TitleSceneTest::TearDown();
  }
  // One frame of the mode with the buttons pressed.
  void ModeFrame(std::initializer_list<int32_t> buttons = {}, float dt = kDt) {
    PressButtons(buttons);
    mode.frameTime = dt;
    mode.absoluteTime += static_cast<uint64_t>(dt * 1e9f);
    CallModeFunction(&mode);
    PressButtons({});
    AfterUpdate(dt);
  }
  // Frames until `done` holds: the frames taken, -1 after `limit`.
  template <typename Done>
  int32_t ModeUntil(Done done, int32_t limit = 1000, float dt = kDt) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (done()) return frame;
      ModeFrame({}, dt);
    }
    return -1;
  }
  CInstallScene* Scene() const { return GetTitleState().scene; }
  // From the first entry to the press-start screen after the fade-in.
  void RunToPressStart() {
    ASSERT_GE(ModeUntil([&] { return Scene() && Scene()->update == &CInstallScene::PressStart; }), 0);
  }

  ModeRecord mode = {};
};

TEST_F(InstallSceneModeTest, WithoutAStageTheTitleLoadsWithTheIdentityProjection) {
  RunToPressStart();
  EXPECT_EQ(mode.phase, kModeRun);
  const CInstallScene& scene = *Scene();
  EXPECT_EQ(scene.cameraBound, 0);
  Gap::Math::igMatrix44f identity;
  Gap::Math::igMatrix44f::makeIdentity(identity);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(scene.projection.m[i], identity.m[i]) << i;
  EXPECT_FALSE(stage::GetRenderLayers().IsProjectionOverridden());
  EXPECT_FALSE(stage::GetSceneCamera().IsAnimated());
  EXPECT_EQ(GetTitleState().deckUninitialised, 0);
  EXPECT_EQ(ui::GetSpriteManager().IsVisible(kTitleSpriteGroup, kTitlePrompt), 1);
}

TEST_F(InstallSceneModeTest, TheDemoStartsThePlayModeAndKeepsTheScene) {
  GetTitleState().movieNext = 0;
  RunToPressStart();
  ASSERT_GE(ModeUntil([&] { return mode.function != &InstallScene; }, 1000, 0.1f), 0);
  EXPECT_EQ(mode.function, &play::PlayMode);
  EXPECT_EQ(mode.phase, kModeEnter);
  EXPECT_EQ(mode.active, 1);
  ASSERT_NE(Scene(), nullptr) << "kept for the return";
  const int32_t demo = Scene()->attract;
  ASSERT_GE(demo, 1);
  ASSERT_LE(demo, kTitleDemoCount);
  const TitleDemo& row = kTitleDemos[demo - 1];
  CGameData& game = GetGameData();
  EXPECT_EQ(game.songId, row.song);
  EXPECT_EQ(game.GetPlayType(), kPlayDemo);
  EXPECT_EQ(game.GetSaveData().GetFirstSelectionId(), row.firstModule);
  EXPECT_EQ(game.GetSaveData().GetSecondSelectionId(), row.secondModule);
  EXPECT_EQ(GetTitleState().movieNext, 1) << "the movie is next";

  // Back from the demo: the same object loads again.
  CInstallScene* kept = Scene();
  mode.function = &InstallScene;
  RunToPressStart();
  EXPECT_EQ(Scene(), kept);
  EXPECT_EQ(Scene()->attract, -1);
}

TEST_F(InstallSceneModeTest, TheNewGameItemLeavesForTheNewGamePathWithDefaults) {
  RunToPressStart();
  GetGameData().GetSaveData().SetBgmVolume(30);
  ModeFrame({kPadStart});
  ModeFrame({kPadUp});
  ModeFrame({kPadCircle});
  ASSERT_GE(ModeUntil([&] { return mode.function != &InstallScene; }), 0);
  EXPECT_EQ(mode.function, &SystemDataScene);
  EXPECT_EQ(Scene(), nullptr) << "destroyed";
  EXPECT_EQ(GetGameData().GetSaveData().GetBgmVolume(), CKruSaveData{}.GetBgmVolume());
}

TEST_F(InstallSceneModeTest, AMovieThatCannotPlayCountsAsWatchedAndTheLogosFollow) {
  RunToPressStart();
  ASSERT_GE(ModeUntil([&] { return mode.function != &InstallScene; }, 1000, 0.1f), 0);
  EXPECT_EQ(mode.function, &BootMode);
  EXPECT_EQ(Scene(), nullptr) << "destroyed";
  EXPECT_EQ(GetTitleState().movieNext, 0) << "a demo is next";
}

// A disc whose first background stage is the camera scene: its
// "camera_01Shape" becomes the title's camera and projection.
class InstallSceneStageTest : public InstallSceneModeTest {
 protected:
  void SetUp() override {
    InstallSceneModeTest::SetUp();
    if (HasFatalFailure()) return;
    Gap::Sg::igSgLibraryInit();
    stage::GetRenderLayers().Init(context, 480.0f, 272.0f);
  }
  // The scene's classes are registered first: the base's set-up writes the
  // archive.
  std::string DataArchive() const override {
    Gap::Attrs::igRegisterAttrsClasses();
    Gap::Sg::igRegisterSgClasses();
    Gap::Utils::igRegisterUtilsClasses();
    discgen::KruArchiveWriter data;
    data.add(static_cast<uint16_t>(kTitleBackgrounds[0].stage), "stage", Gap::Sg::discgen::writeCameraSceneBytes());
    return data.bytes();
  }
};

TEST_F(InstallSceneStageTest, TheStageCameraGivesTheProjection) {
  RunToPressStart();
  const CInstallScene& scene = *Scene();
  EXPECT_EQ(scene.cameraBound, 1);
  EXPECT_TRUE(scene.stages.IsUsed(0));
  EXPECT_TRUE(stage::GetSceneCamera().IsAnimated());
  stage::CRenderLayers& layers = stage::GetRenderLayers();
  EXPECT_TRUE(layers.IsProjectionOverridden());
  Gap::Math::igMatrix44f identity;
  Gap::Math::igMatrix44f::makeIdentity(identity);
  bool differs = false;
  for (int i = 0; i < 16; ++i) differs = differs || scene.projection.m[i] != identity.m[i];
  EXPECT_TRUE(differs) << "the camera's projection";
  GetTitleState().scene->ReleaseAll();
  EXPECT_FALSE(layers.IsProjectionOverridden()) << "released with the scene";
  EXPECT_FALSE(stage::GetSceneCamera().IsAnimated());
}

}  // namespace
