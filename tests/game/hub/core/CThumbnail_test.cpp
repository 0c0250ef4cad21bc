// The hub thumbnail on the program's sprite manager: the text layout, the
// selector marks, the fade with its sprite alphas (out with no time hides at
// once), and the transition animator's steps with and without a thumbnail.
#include "game/hub/core/CThumbnail.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/hub/core/CHubTransition.h"
#include "game/hub/core/CThumbnailSprites.h"
#include "game/ui/CSpriteManager.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"

namespace MyRoom {
namespace {

// Checks the hub thumbnail from its pure layout functions up to the transition that drives its
// fade. The layout tests need no graphics, while the others run on a fixture that sets up the
// sprite manager and the hub's sprites, then read visibility, position and alpha back from that
// manager. PlainThumbnail fills in the image queries with constants so that a CThumbnail can be
// created. StartFade sets the direction and time, UpdateFade advances it and returns true at the
// end, and CHubTransition steps through the same fade by frame time.
class PlainThumbnail final : public CThumbnail {
 public:
  PlainThumbnail() : CThumbnail(0, 0) {}
  int32_t GetSetNumber(int32_t) override { return -1; }
  int32_t GetImageSet(int32_t, int32_t) override { return 0; }
  int32_t GetImageFrame(int32_t, int32_t) override { return 0; }
};

bool Visible(int32_t id) { return ui::GetSpriteManager().IsVisible(kHubSpriteGroup, id) != 0; }

// The program's sprite manager on the console context, with the hub's
// sprites.
class ThumbnailTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // The order matters: Init takes the context the base fixture creates, and the hub's sprites are
  // made in the manager it prepares. TearDown undoes this in reverse, so the sprites go while
  // their manager is still up.
  void SetUp() override {
    PSPContextFixture::SetUp();
    ui::GetSpriteManager().Init(context);
    CreateHubSprites();
  }
  void TearDown() override {
    DeleteHubSprites();
    ui::GetSpriteManager().Shutdown();
    PSPContextFixture::TearDown();
  }
  static ModeRecord Frame(float seconds) {
    ModeRecord mode{};
    mode.frameTime = seconds;
    return mode;
  }
};

TEST(ThumbnailLayout, LinesAreCentredBelowY148) {
  struct Case {
    const char* text;
    int32_t line, lineCount, spacing, glyphWidth, glyphHeight;
    int32_t x, y;
  };
  // The x values fit 375 - length * (glyphWidth / 2) / 2 with the offset cut to a whole number:
  // "abcd" at width 16 gives 375 - 16 = 359. For n lines the y step is (60 + glyphHeight) / n, and
  // the first line sits at 148 + step - glyphHeight: 148 + 38 - 16 = 170 for two. With three lines
  // the first offset 9.33 and the line offset 50.67 are cut separately, so the last line lands on
  // 207, not 208.
  const Case cases[] = {
      {"abcd", 0, 2, 1, 16, 16, 359, 170},                                     // step 60 / 2 + 16 / 2 = 38
      {"abcd", 1, 2, 1, 16, 16, 359, 208}, {"ab", 0, 1, 0, 16, 12, 367, 208},  // step 72
      {"abc", 0, 3, 2, 13, 16, 366, 157},                                      // half glyph 6.5: 9.75 cut to 9
      {"abc", 1, 3, 2, 13, 16, 366, 182},                                      // step 25.33: 25 + 157
      {"abc", 2, 3, 2, 13, 16, 366, 207},                                      // 50 + 157
      {"", 0, 1, 0, 16, 16, 375, 208},
  };
  for (const Case& c : cases) {
    ThumbnailText lines[CThumbnail::kTextLines] = {};
    // -5 is a position that no row expects, so a line the layout should leave alone can be told
    // from one it moved.
    for (ThumbnailText& line : lines) line = {c.text, -5, -5, 1.0f};
    LayoutTextLines(lines, c.lineCount, c.spacing, c.glyphWidth, c.glyphHeight);
    EXPECT_EQ(lines[c.line].x, c.x) << c.text << " line " << c.line;
    EXPECT_EQ(lines[c.line].y, c.y) << c.text << " line " << c.line;
    for (int32_t i = c.lineCount; i < CThumbnail::kTextLines; ++i)
      EXPECT_EQ(lines[i].x, -5) << "lines past the count stay";
  }
  ThumbnailText lines[CThumbnail::kTextLines] = {{nullptr, 7, 8, 1.0f}, {"a", 0, 0, 1.0f}};
  LayoutTextLines(lines, 9, 0, 16, 16);
  EXPECT_EQ(lines[0].x, 7) << "a line without text is not moved";
  EXPECT_EQ(lines[0].y, 8);
}

TEST(ThumbnailLayout, SelectorMarksSpreadByCount) {
  // Marks are 43 apart and centred on 351.5, with the fraction cut: four start at 351.5 - 64.5 =
  // 287, three at 308.5, which becomes 308. An index at or past the count gives -1, as do the
  // counts 0 and 5 and the negative index below.
  const int32_t expected[4][4] = {{351, -1, -1, -1}, {330, 373, -1, -1}, {308, 351, 394, -1}, {287, 330, 373, 416}};
  for (int32_t count = 1; count <= 4; ++count)
    for (int32_t index = 0; index < 4; ++index)
      EXPECT_EQ(SelectorMarkX(index, count), expected[count - 1][index]) << count << " " << index;
  EXPECT_EQ(SelectorMarkX(0, 0), -1);
  EXPECT_EQ(SelectorMarkX(0, 5), -1);
  EXPECT_EQ(SelectorMarkX(-1, 2), -1);
}

TEST_F(ThumbnailTest, ShowSelectorShowsTheMarksAndTheSelectedOne) {
  CThumbnail::ShowSelector(1, true, 3);
  for (int32_t mark = 0; mark < 4; ++mark) {
    // A mark takes four consecutive sprite ids: a base, shown for marks below the count, and three
    // parts, shown for the selected mark alone. Mark 1 thus starts at kSpriteSelectorMarks + 4.
    const int32_t first = kSpriteSelectorMarks + 4 * mark;
    EXPECT_EQ(Visible(first), mark < 3) << "base of mark " << mark;
    for (int32_t part = 1; part < 4; ++part) EXPECT_EQ(Visible(first + part), mark == 1) << mark << " " << part;
  }
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const int32_t xs[3] = {308, 351, 394};
  for (int32_t mark = 0; mark < 3; ++mark) {
    EXPECT_FLOAT_EQ(sprites.GetPositionX(kHubSpriteGroup, kSpriteSelectorMarks + 4 * mark), xs[mark]);
    EXPECT_FLOAT_EQ(sprites.GetPositionY(kHubSpriteGroup, kSpriteSelectorMarks + 4 * mark + 3), 215.0f);
  }
  EXPECT_TRUE(sprites.IsColorTweening(kHubSpriteGroup, kSpriteSelectorMarks + 4 + 2)) << "the flash pulses";

  // Hiding has to clear the full 16 ids, including the selected mark's extra parts, although the
  // count passed is 3.
  CThumbnail::ShowSelector(1, false, 3);
  for (int32_t id = kSpriteSelectorMarks; id < kSpriteSelectorMarks + 16; ++id) EXPECT_FALSE(Visible(id)) << id;
}

TEST_F(ThumbnailTest, FadeInSetsEveryHubSpritesAlpha) {
  PlainThumbnail thumbnail;
  thumbnail.StartFade(true, -1.0f);
  EXPECT_FLOAT_EQ(thumbnail.fadeTime, 0.2f) << "negative: the default";
  EXPECT_TRUE(Visible(kSpritePicturePanel));
  EXPECT_TRUE(Visible(kSpriteFrame0));
  EXPECT_FALSE(Visible(kSpriteFrame1));
  EXPECT_FALSE(thumbnail.UpdateFade(0.1f));
  EXPECT_FLOAT_EQ(thumbnail.fadeFraction, 0.5f);
  // Half of 255 is 127.5, cut to 127. Ids 0 and 55 are sampled to show that the alpha reaches well
  // beyond the picture's own sprites.
  EXPECT_EQ(ui::GetSpriteManager().GetAlpha(kHubSpriteGroup, 0), 127);
  EXPECT_EQ(ui::GetSpriteManager().GetAlpha(kHubSpriteGroup, 55), 127);
  // 0.1 + 0.15 seconds overshoots the 0.2 second fade, so the fraction has to stop at 1.
  EXPECT_TRUE(thumbnail.UpdateFade(0.15f));
  EXPECT_FLOAT_EQ(thumbnail.fadeFraction, 1.0f) << "clamped";
  EXPECT_FALSE(Visible(kSpriteSelectorMarks)) << "visibility untouched by the fade";
}

TEST_F(ThumbnailTest, FadeOutWithNoTimeHidesAtOnce) {
  PlainThumbnail thumbnail;
  thumbnail.StartFade(true, 0.0f);
  EXPECT_TRUE(thumbnail.UpdateFade(0.0f));
  EXPECT_FLOAT_EQ(thumbnail.fadeFraction, 1.0f) << "in with no time: shown";
  ASSERT_TRUE(Visible(kSpritePicturePanel));
  thumbnail.StartFade(false, 0.0f);
  // The sprites are already hidden before UpdateFade is called, so a caller that starts a
  // zero-time fade-out need not wait a frame. The later UpdateFade reports the end and leaves the
  // fraction at 0.
  EXPECT_FALSE(Visible(kSpritePicturePanel));
  EXPECT_FALSE(Visible(kSpriteFrame0));
  EXPECT_FALSE(Visible(kSpriteHighlight0));
  EXPECT_TRUE(thumbnail.UpdateFade(0.0f));
  EXPECT_FLOAT_EQ(thumbnail.fadeFraction, 0.0f);
}

TEST_F(ThumbnailTest, TransitionOpensAndClosesWithTheThumbnail) {
  PlainThumbnail thumbnail;
  CHubTransition transition;
  transition.Start(true, &thumbnail, false);
  EXPECT_FALSE(transition.IsClosing());
  EXPECT_FALSE(transition.Update(Frame(0.1f))) << "no window: the fade starts at once";
  EXPECT_EQ(transition.step, CHubTransition::kWaitFadeIn);
  EXPECT_TRUE(transition.Update(Frame(0.1f)));
  EXPECT_EQ(transition.step, CHubTransition::kOpened);
  EXPECT_TRUE(transition.Update(Frame(0.1f))) << "done stays done";

  transition.Start(false, &thumbnail, false);
  EXPECT_TRUE(transition.IsClosing());
  EXPECT_FALSE(transition.Update(Frame(0.1f)));
  EXPECT_TRUE(transition.Update(Frame(0.1f)));
  EXPECT_EQ(transition.step, CHubTransition::kClosed);
  EXPECT_FLOAT_EQ(thumbnail.fadeFraction, 0.0f);

  // The last argument limits the transition to the thumbnail: Start goes straight to the fade
  // step, and IsClosing stays false even though the direction is out.
  transition.Start(false, &thumbnail, true);
  EXPECT_FALSE(transition.IsClosing()) << "thumbnail-only is not closing";
  EXPECT_EQ(transition.step, CHubTransition::kFadeOut);
  transition.Update(Frame(0.3f));
  EXPECT_EQ(transition.step, CHubTransition::kWaitFadeOut) << "thumbnail-only ends at the fade";

  transition.Start(true, &thumbnail, true);
  EXPECT_EQ(transition.step, CHubTransition::kFadeIn);
  EXPECT_TRUE(transition.Update(Frame(0.3f)));
  // In this mode the step never reaches kOpened, so the end shows in the value Update returns, not
  // in the step.
  EXPECT_EQ(transition.step, CHubTransition::kWaitFadeIn) << "thumbnail-only stays at step 3";

  // With nothing to animate, a frame of zero length is enough to finish, so callers may pass a
  // null thumbnail without a special case.
  transition.Start(true, nullptr, false);
  EXPECT_TRUE(transition.Update(Frame(0.0f))) << "no thumbnail, no window: done at once";
}

}  // namespace
}  // namespace MyRoom
