// The loading indicator on a disc with its generated sets: the wave it runs,
// where it shows, the black background and the illustrations.
#include "game/ui/CLoadingIndicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/CGameData.h"
#include "game/app/Random.h"
#include "game/app/RandomRange.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/ui/UiDiscFixture.h"

namespace ui {
namespace {

class LoadingIndicatorTest : public ui_test::UiDiscFixture {
 protected:
  void SetUp() override {
    UiDiscFixture::SetUp();
    GetGameData().Reset();
    GetRandom().Seed(37);
  }
  void TearDown() override {
    indicator.Hide();
    GetGameData().Reset();
    UiDiscFixture::TearDown();
  }
  void InitIndicator() {
    for (int32_t call = 0; call < 32 && !indicator.Init(); ++call) loader->Pump();
    ASSERT_TRUE(indicator.IsInitialised());
  }
  static SpriteRecord Sprite(int32_t id) {
    SpriteRecord record;
    GetSpriteManager().GetSpriteRecord(kLoadingGroup, id, record);
    return record;
  }
  // The sprite (0 to 8) showing the bright frame 3 nearest the left.
  static int32_t BrightSprite() {
    for (int32_t i = 0; i < kLoadingSpriteCount; ++i)
      if (Sprite(i + 1).frame == 3) return i;
    return -1;
  }
  // Runs the wait out and the advance that follows.
  void Advance() {
    indicator.Step(kLoadingStepTime);
    ASSERT_FALSE(indicator.IsWaiting());
    indicator.Step(0.0f);
  }
  static int32_t CollectionEntriesSet() {
    int32_t set = 0;
    for (int32_t r = 0; r < kIllustrationCount; ++r)
      set += GetGameData().GetSaveData().IsCollectionOwned(kFirstIllustrationEntry + r) ? 1 : 0;
    return set;
  }

  CLoadingIndicator indicator;
};

TEST_F(LoadingIndicatorTest, InitCreatesNineHiddenSpritesOnceTheSetIsIn) {
  MakeDisc({kLoadingSetNumber});
  EXPECT_EQ(indicator.Init(), 0);  // the set's load has only begun
  InitIndicator();
  EXPECT_NE(GetSpriteManager().GetSetSlot(kLoadingGroup, 1), kFreeSetSlot);
  const float xs[kLoadingSpriteCount] = {310, 326, 342, 366, 382, 398, 414, 430, 446};
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i) {
    const SpriteRecord sprite = Sprite(i + 1);
    EXPECT_EQ(sprite.used, 1) << i;
    EXPECT_EQ(sprite.visible, 0) << i;
    EXPECT_FLOAT_EQ(sprite.depth, 0.45f) << i;
    EXPECT_EQ(sprite.anchor, 1) << i;
    EXPECT_FLOAT_EQ(sprite.x, xs[i]) << i;
  }
  EXPECT_EQ(indicator.Init(), 1);
}

// The bright sprite runs right, then back left, one row each 0.05 s; the
// row after 19 is 0 again, and a second Show starts where the first left.
TEST_F(LoadingIndicatorTest, TheWaveRunsRightThenLeftAndWraps) {
  MakeDisc({kLoadingSetNumber});
  InitIndicator();
  indicator.Show(1);
  // Placed on row 0, still hidden until the first advance.
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i) {
    const SpriteRecord sprite = Sprite(i + 1);
    EXPECT_FLOAT_EQ(sprite.x, 397.0f + 9.0f * static_cast<float>(i)) << i;
    EXPECT_FLOAT_EQ(sprite.y, 260.0f) << i;
    EXPECT_EQ(sprite.visible, 0) << i;
  }
  EXPECT_EQ(BrightSprite(), 0);
  EXPECT_EQ(indicator.GetWaveRow(), 1);

  // The wait counts down over frames; the advance comes on the next step.
  indicator.Step(0.03f);
  EXPECT_TRUE(indicator.IsWaiting());
  indicator.Step(0.03f);
  EXPECT_FALSE(indicator.IsWaiting());
  indicator.Step(0.03f);
  EXPECT_TRUE(indicator.IsWaiting());
  EXPECT_FLOAT_EQ(indicator.GetStepTime(), kLoadingStepTime);
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i) EXPECT_EQ(Sprite(i + 1).visible, 1) << i;

  // Rows 1 to 19, then 0: where the bright frame is, and the frames of the
  // sprites either side of it.
  const struct {
    int32_t bright;
    uint8_t frames[kLoadingSpriteCount];
  } rows[kLoadingWaveRows] = {
      {0, {3, 0, 0, 0, 0, 0, 0, 0, 0}}, {1, {2, 3, 0, 0, 0, 0, 0, 0, 0}}, {2, {1, 2, 3, 0, 0, 0, 0, 0, 0}},
      {3, {0, 1, 2, 3, 0, 0, 0, 0, 0}}, {4, {0, 0, 1, 2, 3, 0, 0, 0, 0}}, {5, {0, 0, 0, 1, 2, 3, 0, 0, 0}},
      {6, {0, 0, 0, 0, 1, 2, 3, 0, 0}}, {7, {0, 0, 0, 0, 0, 1, 2, 3, 0}}, {8, {0, 0, 0, 0, 0, 0, 1, 2, 3}},
      {8, {0, 0, 0, 0, 0, 0, 0, 1, 3}}, {8, {0, 0, 0, 0, 0, 0, 0, 0, 3}}, {7, {0, 0, 0, 0, 0, 0, 0, 3, 2}},
      {6, {0, 0, 0, 0, 0, 0, 3, 2, 1}}, {5, {0, 0, 0, 0, 0, 3, 2, 1, 0}}, {4, {0, 0, 0, 0, 3, 2, 1, 0, 0}},
      {3, {0, 0, 0, 3, 2, 1, 0, 0, 0}}, {2, {0, 0, 3, 2, 1, 0, 0, 0, 0}}, {1, {0, 3, 2, 1, 0, 0, 0, 0, 0}},
      {0, {3, 2, 1, 0, 0, 0, 0, 0, 0}}, {0, {3, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (int32_t n = 1; n <= kLoadingWaveRows; ++n) {
    const int32_t row = n % kLoadingWaveRows;
    if (n > 1) Advance();
    SCOPED_TRACE(row);
    for (int32_t i = 0; i < kLoadingSpriteCount; ++i) EXPECT_EQ(Sprite(i + 1).frame, rows[row].frames[i]) << i;
    EXPECT_EQ(BrightSprite(), rows[row].bright);
  }
  EXPECT_EQ(indicator.GetWaveRow(), 1);

  Advance();  // row 1 shown, row 2 next
  indicator.Hide();
  EXPECT_FALSE(indicator.IsShown());
  EXPECT_FALSE(indicator.IsWaiting());
  indicator.Show(1);
  EXPECT_EQ(BrightSprite(), 2);
  EXPECT_EQ(indicator.GetWaveRow(), 1);
}

// At 30 frames a second the wave moves every third frame.
TEST_F(LoadingIndicatorTest, AtThirtyFramesASecondTheWaveMovesEveryThirdFrame) {
  MakeDisc({kLoadingSetNumber});
  InitIndicator();
  indicator.Show(1);
  std::vector<int32_t> moves;
  int32_t last = BrightSprite();
  for (int32_t frame = 1; frame <= 24; ++frame) {
    indicator.Step(1.0f / 30.0f);
    if (BrightSprite() != last) moves.push_back(frame);
    last = BrightSprite();
  }
  EXPECT_EQ(moves, (std::vector<int32_t>{3, 6, 9, 12, 15, 18, 21, 24}));
}

TEST_F(LoadingIndicatorTest, BlackBackgroundIsUiRectangleZeroAndHideRemovesEveryRectangle) {
  MakeDisc({kLoadingSetNumber});
  InitIndicator();
  CUiContext::FillRect(2, 10, 20, 30, 255, 0, 0, 10, 10, 1.0f);
  indicator.Show(1);
  EXPECT_TRUE(indicator.IsBlack());
  const int32_t rect = CUiContext::FindHandleSprite(kUiOwnLayer, kFirstRectHandle);
  ASSERT_GE(rect, 0);
  const SpriteRecord& black = GetSpriteManager().GetRecord(rect);
  EXPECT_EQ(black.visible, 1);
  EXPECT_EQ(black.color[0], 0);
  EXPECT_EQ(black.color[3], 255);
  EXPECT_FLOAT_EQ(black.depth, 0.5f);
  EXPECT_LT(GetSpriteManager().GetSpriteIndex(kLoadingGroup, 0), 0);  // no illustration
  indicator.Show(1);                                                  // shown already: nothing
  indicator.Hide();
  for (int32_t n = 0; n < kRectCount; ++n)
    EXPECT_LT(CUiContext::FindHandleSprite(kUiOwnLayer, kFirstRectHandle + n), 0);
  for (int32_t i = 0; i < kLoadingSpriteCount; ++i) EXPECT_EQ(Sprite(i + 1).visible, 0) << i;
}

// Show draws the illustration the generator picks; the disc holds only the
// one the seeded generator will choose.
TEST_F(LoadingIndicatorTest, AnIllustrationShowsCentredAndHideDropsIt) {
  CRandom next = GetRandom();
  const int32_t r = RandomRange(next, 0, kIllustrationCount - 1);
  MakeDisc({kLoadingSetNumber, kFirstIllustrationSet + 2 * r});
  InitIndicator();
  indicator.Show(0);
  EXPECT_TRUE(indicator.IsIllustrationLoaded());
  EXPECT_TRUE(GetGameData().GetSaveData().IsCollectionOwned(kFirstIllustrationEntry + r));
  const SpriteRecord picture = Sprite(0);
  EXPECT_EQ(picture.used, 1);
  EXPECT_EQ(picture.visible, 1);
  EXPECT_EQ(picture.anchor, 0);
  EXPECT_FLOAT_EQ(picture.x, 240.0f);
  EXPECT_FLOAT_EQ(picture.y, 136.0f);
  EXPECT_FLOAT_EQ(picture.depth, 0.5f);
  indicator.Hide();
  EXPECT_FALSE(indicator.IsIllustrationLoaded());
  EXPECT_LT(GetSpriteManager().GetSpriteIndex(kLoadingGroup, 0), 0);
  EXPECT_EQ(GetSpriteManager().GetSetSlot(kLoadingGroup, 0), kFreeSetSlot);
}

// An illustration missing from the disc still ends the load, but no sprite
// stands for it; the pick is marked in the collection all the same.
TEST_F(LoadingIndicatorTest, AMissingIllustrationMakesNoSprite) {
  MakeDisc({kLoadingSetNumber});
  InitIndicator();
  indicator.Show(0);
  EXPECT_TRUE(indicator.IsShown());
  EXPECT_FALSE(indicator.IsIllustrationLoaded());
  EXPECT_LT(GetSpriteManager().GetSpriteIndex(kLoadingGroup, 0), 0);
  EXPECT_EQ(CollectionEntriesSet(), 1);
  indicator.Hide();
  indicator.Show(0);  // a fresh pick each time
  EXPECT_GE(CollectionEntriesSet(), 1);
}

TEST_F(LoadingIndicatorTest, NothingBeforeInit) {
  indicator.Show(1);
  EXPECT_FALSE(indicator.IsShown());
  EXPECT_LT(CUiContext::FindHandleSprite(kUiOwnLayer, kFirstRectHandle), 0);
  indicator.Update();
  indicator.Hide();
  EXPECT_FALSE(indicator.IsShown());
}

}  // namespace
}  // namespace ui
