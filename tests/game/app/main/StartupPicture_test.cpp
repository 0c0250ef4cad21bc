// The start-up picture's fade and removal through the program's sprite
// manager (the picture's own loading and drawing are checked by the whole
// program's frames).
#include "game/app/main/StartupPicture.h"

#include <gtest/gtest.h>

#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace {

class StartupPictureTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    ui::GetSpriteManager().Init(context);
  }
  void TearDown() override {
    ui::GetSpriteManager().Shutdown();
    PSPContextFixture::TearDown();
  }
};

TEST_F(StartupPictureTest, ThePictureFadesToTransparentWhiteAndIsRemovedForTheNextFrame) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  ASSERT_GE(sprites.CreateSprite(kStartupPictureGroup, kStartupPictureSlot, kStartupPictureSprite, 0, 0, 240.0f, 136.0f,
                                 0.5f),
            0);
  sprites.Tick(0.0f);
  ASSERT_EQ(sprites.GetDrawList().count, 1);

  FadeOutStartupPicture(0.5f);
  EXPECT_EQ(sprites.IsColorTweening(kStartupPictureGroup, kStartupPictureSprite), 1);
  // A quarter of the fade a frame: it passes through partial alphas to 0.
  bool partial = false;
  for (int frame = 0; frame < 4; ++frame) {
    sprites.Tick(0.25f);
    const uint8_t alpha = sprites.GetAlpha(kStartupPictureGroup, kStartupPictureSprite);
    partial = partial || (alpha > 0 && alpha < 255);
  }
  EXPECT_TRUE(partial);
  EXPECT_EQ(sprites.GetAlpha(kStartupPictureGroup, kStartupPictureSprite), 0);
  EXPECT_EQ(sprites.IsColorTweening(kStartupPictureGroup, kStartupPictureSprite), 0);

  RemoveStartupPicture();
  EXPECT_EQ(sprites.GetSpriteIndex(kStartupPictureGroup, kStartupPictureSprite), -1);
  EXPECT_EQ(sprites.GetSpritesInUse(), 0);
  EXPECT_EQ(sprites.GetDrawList().count, 0) << "the next frame draws nothing of it";
  EXPECT_EQ(sprites.GetSetSlot(kStartupPictureGroup, kStartupPictureSlot), ui::kFreeSetSlot);
}

}  // namespace
