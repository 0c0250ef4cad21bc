// The play scene's start of a song on a scene without a song, its HUD
// loaded: whether the play HUD slides in once the fade-in is over.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/play/EditPlayCase.h"
#include "tests/game/play/PlaySceneSongEndFixture.h"

namespace play {
namespace {

class PlaySceneUpdateTest : public play_test::PlaySceneSongEndFixture {
 protected:
  void TearDown() override {
    GetGameData().SetEditData(nullptr);
    PlaySceneSongEndFixture::TearDown();
  }
};

// Songs with notes slide the play HUD in after the fade; sessions without
// notes, and edit play of type 8 whose edit has its corner-marker flag at 0
// (it only shows the video), leave it out.
TEST_F(PlaySceneUpdateTest, TheHudSlidesInOnlyForPlaysWithNotes) {
  constexpr int32_t kSliding = 2;
  constexpr int32_t kIdle = 4;
  struct Case {
    int32_t playType;
    int32_t editFlag;  // -1: no edit data
    int32_t state;
  };
  const Case cases[] = {
      {kPlaySong, -1, kSliding},       {kPlayWatchVideo, -1, kIdle}, {kPlayEditTest, 0, kSliding},
      {kPlayEditNoIntro, 1, kSliding}, {kPlayEditNoIntro, 0, kIdle}, {kPlayEditNoIntro, -1, kSliding},
  };
  auto edit = std::make_unique<CKruEditData>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.playType << " flag " << c.editFlag);
    play_test::UsePlayTypeAndEdit(c.playType, c.editFlag, *edit);
    scene->Restart(now);
    ASSERT_FALSE(hud.IsLive());
    scene->UpdateHudIntro(kFrameSeconds);
    ASSERT_EQ(scene->GetHudIntroState(), 1) << "song 0 waits for the fade";
    sprites.SetFadeColor(255, 255, 255, 0);
    scene->UpdateHudIntro(kFrameSeconds);
    EXPECT_EQ(scene->GetHudIntroState(), c.state);
    EXPECT_EQ(hud.IsLive(), c.state == kSliding);
  }
}

}  // namespace
}  // namespace play
