// One frame of the play HUD over its generated sprite sets, compared with a
// picture reviewed once by eye: the bars, a counted score, gauge level 10,
// a grade word, a combo of 128, a score pop-up, the rank indicator and four
// play-condition markers (one spent).
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/game/play/PlayHudFixture.h"
#include "tests/golden_image.h"

namespace play {
namespace {

class PlayHudGoldenTest : public play_test::PlayHudFixture {};

TEST_F(PlayHudGoldenTest, APlayFrameMatchesItsPicture) {
  ASSERT_GT(LoadHud(false), 0);
  GetGameData().SetPlayCondition(1);
  hud.CreateConditionMarkers(1, 4);
  hud.ShowRank(7);
  hud.SetShown(true, true, false, 0.0f);
  hud.HideConditionMarker(3);
  while (hud.GetDisplayedScore() != 1234560) hud.UpdateScore(1234560);
  hud.ShowGaugeLevel(10, 0.0f);
  hud.ShowGradeAt(0, 200.0f, 150.0f);
  hud.UpdateGrade(0.0f);
  hud.ShowCombo(128, {200.0f, 150.0f});
  hud.UpdateBanners(0.0f);
  hud.ShowScorePopup(350, 300.0f, 120.0f);
  sprites.Tick(1.0f / 30);

  const std::vector<uint8_t> rgb = Gap::Gfx::testing::shownFrame(context, [&] {
    context->setClearColorPacked(0xFF402010u);
    context->clear(3);
    sprites.Draw(ui::kBackgroundPass);
    sprites.Draw(ui::kForegroundPass);
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(koru2SourcePath("tests/game/play/fixtures/hud_frame.png").string(), rgb,
                                               480, 272));
}

}  // namespace
}  // namespace play
