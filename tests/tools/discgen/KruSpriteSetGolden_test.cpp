// The disc's sprite sets drawn by the sprite manager through the console
// context, compared with a picture reviewed once by eye: the start-up
// picture in the background pass, the three logos in the foreground (one
// plain, one turned, tinted and shrunk, one mirrored and cropped to its
// left half), and a quarter-strength black fade over everything.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/gfx/psp/PSPShownFrame.h"
#include "tests/golden_image.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace koru2::discgen {
namespace {

class SpriteSetGoldenTest : public Gap::Gfx::testing::PSPContextFixture {};

TEST_F(SpriteSetGoldenTest, StartUpPictureLogosAndFadeMatchTheirPicture) {
  ui::CSpriteManager manager;
  manager.Init(context);
  for (int32_t slot = 0; slot < 4; ++slot) {
    SpriteSetFiles files;
    std::string message;
    const std::string path = koru2SourcePath(std::string("data/sprites/") + kSpriteSets[slot].descriptionFile).string();
    ASSERT_TRUE(WriteSpriteSetFile(path, files, message)) << message;
    ASSERT_EQ(manager.LoadSpriteSetFromData(
                  1, slot, reinterpret_cast<const uint8_t*>(files.description.data()), files.description.size(),
                  reinterpret_cast<const uint8_t*>(files.texture.data()), files.texture.size()),
              slot);
  }
  ASSERT_EQ(manager.CreateSprite(1, 0, 0, 0, ui::kAnchorTopLeft, 0, 0, 50.0f), 0);
  manager.SetBackground(1, 0, ui::kBackgroundPass);
  manager.SetColor(1, 0, 255, 255, 255, 160);
  ASSERT_GE(manager.CreateSprite(1, 1, 1, 0, ui::kAnchorCentre, 240, 64, 3.0f), 0);
  ASSERT_GE(manager.CreateSprite(1, 2, 2, 0, ui::kAnchorBottomLeft, 20, 250, 2.0f), 0);
  manager.SetRotation(1, 2, 15.0f);
  manager.SetScale(1, 2, 0.75f);
  manager.SetColor(1, 2, 255, 220, 120, 255);
  ASSERT_GE(manager.CreateSprite(1, 3, 3, 0, ui::kAnchorBottomRight, 470, 260, 1.0f), 0);
  manager.SetMirror(1, 3, 0, 1);
  manager.SetCrop(1, 3, 0.0f, 0.0f, 0.5f, 1.0f);
  manager.SetFadeColor(0, 0, 0, 64);
  manager.Tick(1.0f / 30);

  const std::vector<uint8_t> rgb = Gap::Gfx::testing::shownFrame(context, [&] {
    context->setClearColorPacked(0xFF402010u);
    context->clear(3);
    manager.Draw(ui::kBackgroundPass);
    manager.Draw(ui::kForegroundPass);
    manager.DrawFade();
  });
  EXPECT_TRUE(koru2::testing::matchesGoldenRgb(koru2SourcePath("tests/tools/discgen/fixtures/sprite_sets.png").string(),
                                               rgb, 480, 272));
  manager.Shutdown();
}

}  // namespace
}  // namespace koru2::discgen
