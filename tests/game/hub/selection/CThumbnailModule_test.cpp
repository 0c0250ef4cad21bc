// The module thumbnail on the program's sprite manager: the badge above or
// below the singers' panel, the song's singers' faces and the mark of the
// dressed singer in place of the picture, nothing of them from the menu,
// and the pictures' sets and frames.
#include "game/hub/selection/CThumbnailModule.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/hub/core/CThumbnailSprites.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace MyRoom {
namespace {

// Compares with 0 to get a plain bool, which the tests can set against a condition such as face ==
// c.secondFace.
bool Visible(int32_t id) { return ui::GetSpriteManager().IsVisible(kHubSpriteGroup, id) != 0; }

class ModuleThumbnailTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // The order matters: the sprite manager takes the graphics context made by the base fixture, and
  // the hub sprites are created in the manager.
  void SetUp() override {
    PSPContextFixture::SetUp();
    ui::GetSpriteManager().Init(context);
    CreateHubSprites();
  }
  // Takes down in the reverse order, so the sprites go while their manager still runs and the
  // manager goes before the context.
  void TearDown() override {
    DeleteHubSprites();
    ui::GetSpriteManager().Shutdown();
    PSPContextFixture::TearDown();
  }
};

TEST_F(ModuleThumbnailTest, FromASongTheSongsSingersStandInPlaceOfThePicture) {
  struct Case {
    const char* name;
    int32_t singers;
    // 1 dresses the first singer and 0 the second; it shows no mark when there is a single singer.
    uint8_t dressFirst;
    int32_t songSecond;
    int32_t secondFace;   // -1: none
    int32_t dressedMark;  // -1: none
  };
  // Song modules: Qeli's 46 first (face 47), Drel's 75 second (face 50).
  const Case cases[] = {
      {"one singer", 1, 1, -1, -1, -1},
      {"a duet, the first dressed", 2, 1, 75, 50, kSpriteDressedFirst},
      {"a duet, the second dressed", 2, 0, 75, 50, kSpriteDressedSecond},
      {"a duet without a second module", 2, 1, -1, -1, kSpriteDressedFirst},
  };
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The thumbnail is new for each case, but the sprites belong to the shared manager, so what
    // one case left visible would show up in the next.
    CThumbnailModule thumbnail;
    thumbnail.singerCount = c.singers;
    thumbnail.dressFirstSinger = c.dressFirst;
    thumbnail.songFirst = 46;
    thumbnail.songSecond = c.songSecond;
    thumbnail.Show(true);
    EXPECT_FALSE(Visible(kSpritePicturePanel));
    EXPECT_FALSE(Visible(kSpriteFrame0));
    EXPECT_FALSE(Visible(kSpriteFrame1));
    // Show has to hide what belongs to the picture view, the panel, both frames and the highlight,
    // besides showing the singers.
    EXPECT_FALSE(Visible(kSpriteHighlight1)) << "the base's highlight gave way";
    EXPECT_TRUE(Visible(kSpriteSingersPanel));
    EXPECT_TRUE(Visible(kSpriteModuleMark));
    EXPECT_TRUE(Visible(kSpriteSingerFaces + 0));
    EXPECT_FLOAT_EQ(sprites.GetPositionX(kHubSpriteGroup, kSpriteSingerFaces + 0), 316.0f);
    EXPECT_FLOAT_EQ(sprites.GetPositionY(kHubSpriteGroup, kSpriteSingerFaces + 0), 97.0f);
    // Goes over the other eight faces, 48 to 55. In a duet with module 75 face 50 alone may be
    // visible; with secondFace -1 none may be, so a missing second module must not bring up a
    // stray face.
    for (int32_t face = kSpriteSingerFaces + 1; face < kSpriteSingerFaces + 9; ++face) {
      EXPECT_EQ(Visible(face), face == c.secondFace) << face;
    }
    // The second face stands 33 below the first one's 97. Without a second face there is no
    // position to check.
    if (c.secondFace >= 0) { EXPECT_FLOAT_EQ(sprites.GetPositionY(kHubSpriteGroup, c.secondFace), 130.0f); }
    // At most one mark is up. The duet without a second module still marks its first singer, while
    // the single singer gets neither mark.
    EXPECT_EQ(Visible(kSpriteDressedFirst), c.dressedMark == kSpriteDressedFirst);
    EXPECT_EQ(Visible(kSpriteDressedSecond), c.dressedMark == kSpriteDressedSecond);
    thumbnail.ShowBadge(true);
    EXPECT_TRUE(Visible(kSpriteBadge));
    EXPECT_FLOAT_EQ(sprites.GetPositionX(kHubSpriteGroup, kSpriteBadge), 351.0f);
    EXPECT_FLOAT_EQ(sprites.GetPositionY(kHubSpriteGroup, kSpriteBadge + 3), 176.0f) << "below the faces";
    // The badge is switched off by itself first, then the whole thumbnail.
    thumbnail.ShowBadge(false);
    // Off: nothing of the singers stays.
    thumbnail.Select(false, false);
    // The range runs from the first singer's mark to the last face, 47 + 8 = 55, so one leftover
    // sprite of the group fails here with its number.
    for (int32_t id = kSpriteDressedFirst; id <= 55; ++id) EXPECT_FALSE(Visible(id)) << id;
  }
}

TEST_F(ModuleThumbnailTest, FromTheMenuThePictureStandsWithTheBadgeAboveIt) {
  CThumbnailModule thumbnail;
  // No singers means the menu's view. The song's first module is set all the same, to show that it
  // brings up no face here.
  thumbnail.singerCount = 0;
  thumbnail.songFirst = 46;
  thumbnail.Show(true);
  EXPECT_TRUE(Visible(kSpritePicturePanel));
  EXPECT_TRUE(Visible(kSpriteFrame1)) << "frame style 1";
  EXPECT_TRUE(Visible(kSpriteHighlight1));
  for (int32_t id = kSpriteDressedFirst; id <= 55; ++id) EXPECT_FALSE(Visible(id)) << id;
  thumbnail.ShowBadge(true);
  // The badge's first sprite is checked here; the song view checks its fourth, at 176.
  EXPECT_FLOAT_EQ(ui::GetSpriteManager().GetPositionY(kHubSpriteGroup, kSpriteBadge), 146.0f);
}

TEST(ModuleThumbnailPictures, ThreeSetsOfSixtyFourThirtyTwoAndTheRest) {
  CThumbnailModule thumbnail;
  EXPECT_EQ(thumbnail.GetSetNumber(0), 704);
  EXPECT_EQ(thumbnail.GetSetNumber(1), 706);
  EXPECT_EQ(thumbnail.GetSetNumber(2), 708);
  // Past the third set there is no number, and -1 says so.
  EXPECT_EQ(thumbnail.GetSetNumber(3), -1);
  struct Case {
    int32_t picture, set, frame;
  };
  // The cases sit on both sides of each border. The frame is counted from the set's first picture:
  // 95 is 95 - 64 = 31 in set 1, and 105 is 105 - 96 = 9 in set 2.
  for (const Case& c : {Case{0, 0, 0}, Case{63, 0, 63}, Case{64, 1, 0}, Case{95, 1, 31}, Case{96, 2, 0},
                        Case{105, 2, 9}, Case{106, 2, 10}}) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(thumbnail.GetImageSet(c.picture, 0), c.set);
    EXPECT_EQ(thumbnail.GetImageFrame(c.picture, 0), c.frame);
  }
}

}  // namespace
}  // namespace MyRoom
