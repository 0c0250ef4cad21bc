// The song end's result stage on song 0 loaded from the generated disc: the
// stage slot and the singer's motion follow the clear rank.
#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/play/PlaySceneLoadFixture.h"

namespace play {
namespace {

class PlaySceneSongEndLoadTest : public play_test::PlaySceneLoadFixture {};

TEST_F(PlaySceneSongEndLoadTest, TheClearRankChoosesTheResultStageAndPose) {
  ASSERT_EQ(LoadSong(0, 1), 1);
  scene->Restart(now);
  for (int32_t frame = 0; frame < 10; ++frame) ASSERT_EQ(Frame(), 0);
  struct Case {
    int32_t rank;
    int32_t slot;
    int32_t motion;
  };
  // A failed song stands on slot 26 in the failure pose; a top clear on 25.
  for (const Case& c : {Case{0, 26, 1}, Case{5, 25, 6}}) {
    SCOPED_TRACE(c.rank);
    scene->FinishPlay(c.rank == 0 ? 0 : 1, now);
    scene->SetClearRank(c.rank);
    ASSERT_EQ(scene->GetResultState(), 0);
    for (int32_t frame = 0; frame < 120 && scene->GetResultState() < 2; ++frame) ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(scene->GetResultState(), 2);
    EXPECT_EQ(scene->GetStageManager().GetCurrent(), c.slot);
    const CKruPvChara& singer = stage::GetPvCharacter();
    EXPECT_EQ(singer.GetCurrentMotionSet(), 0);
    EXPECT_EQ(singer.GetCurrentMotion(), c.motion);
    EXPECT_TRUE(singer.IsVisible());
    // The result poses the singer at the right, to slide in.
    EXPECT_FLOAT_EQ(singer.GetPosition().x, 4.8f);
  }
  // Once the fade from black has run, the slide ends with the singer in
  // the middle.
  for (int32_t frame = 0; frame < 60 && scene->GetResultState() < 4; ++frame) {
    Frame();
    ui::GetSpriteManager().Update(play_test::kFrameSeconds);
  }
  EXPECT_GE(scene->GetResultState(), 4);
  EXPECT_FLOAT_EQ(stage::GetPvCharacter().GetPosition().x, 0.0f);
}

}  // namespace
}  // namespace play
