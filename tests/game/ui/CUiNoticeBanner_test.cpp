// The notice banner on a disc with its generated sets 25 and 27: the row's
// layout, the slides and their cross-fade, the marquee and the refusals.
#include "game/ui/CUiNoticeBanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/ui/UiDiscFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace ui {
namespace {

class NoticeBannerTest : public ui_test::UiDiscFixture {
 protected:
  void SetUp() override {
    UiDiscFixture::SetUp();
    MakeDisc({25, 27});
    ASSERT_EQ(banner.Init(), 1);
  }
  static SpriteRecord Sprite(int32_t handle) {
    const int32_t index = CUiContext::FindHandleSprite(kBannerLayer, handle);
    EXPECT_GE(index, 0) << "handle " << handle;
    return index < 0 ? SpriteRecord{} : GetSpriteManager().GetRecord(index);
  }
  static float X(int32_t handle) { return CUiContext::GetHandleX(kBannerLayer, handle); }
  static float W(int32_t handle) { return CUiContext::GetHandleWidth(kBannerLayer, handle); }
  // Reset, the ids, Start and SlideIn; then the slide runs out.
  void ShowRow(const std::vector<int32_t>& ids, int32_t style = 0) {
    banner.Reset();
    for (int32_t id : ids) ASSERT_EQ(banner.Add(id), 1) << id;
    banner.Start(style);
    ASSERT_EQ(banner.SlideIn(), 1);
    for (int32_t frame = 0; frame < 40 && banner.IsSliding(); ++frame) banner.Update(1.0f / 30.0f);
    ASSERT_EQ(banner.GetState(), kBannerShown);
  }

  CUiNoticeBanner banner;
};

TEST_F(NoticeBannerTest, InitLoadsBothSetsAndHidesBothFrames) {
  EXPECT_NE(GetSpriteManager().GetSetSlot(kBannerLayer, 2), kFreeSetSlot);
  EXPECT_NE(GetSpriteManager().GetSetSlot(kBannerLayer, 3), kFreeSetSlot);
  EXPECT_EQ(banner.GetState(), kBannerReady);
  for (int32_t frame : {0, 1}) {
    EXPECT_EQ(Sprite(frame).visible, 0);
    EXPECT_FLOAT_EQ(CUiContext::GetHandleY(kBannerLayer, frame),
                    272.0f - CUiContext::GetHandleHeight(kBannerLayer, frame));
  }
  EXPECT_EQ(banner.Init(), 1);
}

// Messages follow each other left to right in the order added, 12 px
// apart, on the frame's bottom line less 2 px; the row ends 32 px short of
// the right edge.
TEST_F(NoticeBannerTest, MessagesAreLaidOutLeftToRightInTheirOrder) {
  const std::vector<int32_t> ids = {88, 41, 2, 11};
  ShowRow(ids);
  const float width = banner.RowWidth();
  EXPECT_FLOAT_EQ(width, W(88) + W(41) + W(2) + W(11) + 4 * 12.0f);
  EXPECT_FLOAT_EQ(banner.GetRowX(), 480.0f - (width + 32.0f));
  EXPECT_FLOAT_EQ(X(88), banner.GetRowX() + 32.0f);
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_FLOAT_EQ(X(ids[i]), X(ids[i - 1]) + W(ids[i - 1]) + 12.0f) << i;
  const float frameBottom = CUiContext::GetHandleY(kBannerLayer, 0) + CUiContext::GetHandleHeight(kBannerLayer, 0);
  EXPECT_FLOAT_EQ(CUiContext::GetHandleY(kBannerLayer, 0), 254.0f);
  for (int32_t id : ids) {
    EXPECT_FLOAT_EQ(CUiContext::GetHandleY(kBannerLayer, id) + CUiContext::GetHandleHeight(kBannerLayer, id),
                    frameBottom - 2.0f)
        << id;
    EXPECT_EQ(Sprite(id).visible, 1) << id;
    EXPECT_EQ(Sprite(id).color[3], 255) << id;
  }
  EXPECT_FALSE(banner.IsMarquee());
  EXPECT_EQ(Sprite(0).visible, 1);
  EXPECT_EQ(Sprite(1).visible, 0);
}

// The frame labels of a banner set's description in data/sprites.
std::vector<std::string> BannerLabels(const char* file) {
  std::string text, message;
  EXPECT_TRUE(
      koru2::discgen::readHostFile(koru2SourcePath(std::string("data/sprites/") + file).string(), text, message))
      << message;
  return koru2::discgen::SpriteSetLabels(text);
}

// Each message's picture names its button first ("O DECIDE", "L/R
// MEASURE"): a screen's row names every button the screen answers, each
// once.
TEST_F(NoticeBannerTest, ARowNamesEachButtonOfItsScreenOnce) {
  const std::vector<std::string> labels[] = {BannerLabels("set025_notices_a.txt"),
                                             BannerLabels("set027_notices_b.txt")};
  const struct {
    const char* screen;
    std::vector<int32_t> ids;
    std::multiset<std::string> buttons;
  } rows[] = {
      {"the main edit grid",
       {41, 89, 33, 23, 2, 12, 62, 56},
       {"DPAD", "L/R", "SQUARE", "TRIANGLE", "O", "X", "SELECT", "START"}},
      {"the grid's copy mode", {41, 89, 20, 29, 8, 11}, {"DPAD", "L/R", "TRIANGLE", "SQUARE", "O", "X"}},
      {"a yes or no question", {3, 13}, {"O", "X"}},
      {"a list window", {41, 2, 11}, {"DPAD", "O", "X"}},
      {"an edit menu's top page",
       {51, 46, 89, 33, 23, 2, 11, 62},
       {"UP/DOWN", "LEFT/RIGHT", "L/R", "SQUARE", "TRIANGLE", "O", "X", "SELECT"}},
      {"tapping the tempo", {33, 21, 11}, {"SQUARE", "TRIANGLE", "X"}},
      {"a play list", {41, 88, 23, 2, 11, 65, 60}, {"DPAD", "L/R", "TRIANGLE", "O", "X", "SELECT", "START"}},
      {"editing a play list", {41, 86, 84, 38, 20, 11}, {"DPAD", "L", "R", "SQUARE", "TRIANGLE", "X"}},
      {"the room's furniture", {41, 88, 37, 24, 2, 11, 64}, {"DPAD", "L/R", "SQUARE", "TRIANGLE", "O", "X", "SELECT"}},
      {"recording notes", {42, 78, 79, 59}, {"DPAD", "BUTTONS", "L+BUTTON", "START"}},
  };
  const int32_t firstSet = GetSpriteManager().GetSetSlot(kBannerLayer, 2);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.screen);
    ShowRow(row.ids);
    std::multiset<std::string> named;
    for (int32_t id : row.ids) {
      const SpriteRecord sprite = Sprite(id);
      const std::vector<std::string>& set = labels[sprite.set == firstSet ? 0 : 1];
      ASSERT_LT(static_cast<size_t>(sprite.frame), set.size()) << id;
      const std::string& label = set[sprite.frame];
      named.insert(label.substr(0, label.find('_')));
    }
    EXPECT_EQ(named, row.buttons);
  }
}

TEST_F(NoticeBannerTest, AddRefusesIdsOutOfRangeAndATwelfthId) {
  banner.Reset();
  const struct { int32_t id, result; } cases[] = {{1, 0}, {90, 0}, {-1, 0}, {2, 1}, {89, 1}};
  for (const auto& c : cases) EXPECT_EQ(banner.Add(c.id), c.result) << c.id;
  EXPECT_EQ(banner.GetCount(), 2);
  for (int32_t id = 3; id < 12; ++id) EXPECT_EQ(banner.Add(id), 1) << id;
  EXPECT_EQ(banner.Add(12), 0);
  EXPECT_EQ(banner.GetCount(), kBannerRowSize);

  CUiNoticeBanner fresh;  // not initialised
  EXPECT_EQ(fresh.Add(5), 0);
  EXPECT_EQ(fresh.SlideIn(), 0);
  EXPECT_EQ(fresh.SlideOut(), 0);
  EXPECT_FALSE(fresh.IsSliding());
}

// A refill while shown: the new row fades in over the second 0.15 s while
// the frame eases up from below. The old row's messages the new row does not
// reuse go at the slide's first step; a reused one takes the new row's
// alpha.
TEST_F(NoticeBannerTest, ARefillFadesTheNewRowInAsTheFrameRises) {
  ShowRow({5, 6});
  banner.Reset();
  ASSERT_EQ(banner.Add(7), 1);
  ASSERT_EQ(banner.Add(6), 1);
  banner.Start(0);
  ASSERT_EQ(banner.SlideIn(), 1);
  EXPECT_EQ(banner.GetState(), kBannerSlidingIn);
  // y = 254 + 18 ((0.3 - t) / 0.3)^3.
  const struct {
    float dt;
    int32_t alpha;
    float frameY;
  } steps[] = {
      {0.075f, 0, 261.59375f},
      {0.075f, 0, 256.25f},
      {0.075f, 127, 254.28125f},
      {0.1f, 255, 254.0f},
  };
  for (const auto& s : steps) {
    banner.Update(s.dt);
    SCOPED_TRACE(banner.GetTime());
    EXPECT_NEAR(Sprite(7).color[3], s.alpha, 1);
    EXPECT_NEAR(Sprite(6).color[3], s.alpha, 1);
    EXPECT_NEAR(CUiContext::GetHandleY(kBannerLayer, 0), s.frameY, 1e-3f);
    EXPECT_LT(CUiContext::FindHandleSprite(kBannerLayer, 5), 0);
  }
  EXPECT_EQ(banner.GetStep(), 255);
  EXPECT_EQ(banner.GetState(), kBannerSlidingIn);
  banner.Update(1.0f / 30.0f);
  EXPECT_EQ(banner.GetState(), kBannerShown);
  EXPECT_EQ(banner.GetStep(), -1);
  EXPECT_EQ(Sprite(7).color[3], 255);
  EXPECT_FLOAT_EQ(X(7), banner.GetRowX() + 32.0f);
}

TEST_F(NoticeBannerTest, TheSameRowAgainIsShownAtOnce) {
  ShowRow({20, 30});
  banner.Reset();
  ASSERT_EQ(banner.Add(20), 1);
  ASSERT_EQ(banner.Add(30), 1);
  banner.Start(0);
  ASSERT_EQ(banner.SlideIn(), 1);
  EXPECT_EQ(banner.GetState(), kBannerShown);
  EXPECT_EQ(Sprite(20).color[3], 255);
  EXPECT_FLOAT_EQ(CUiContext::GetHandleY(kBannerLayer, 0), 254.0f);
}

// Eleven messages are wider than the screen allows: once shown, the row
// moves 2 px left a frame, and a message past the left edge comes round
// behind the last.
TEST_F(NoticeBannerTest, AWideRowScrollsAsAMarquee) {
  const std::vector<int32_t> ids = {55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65};
  ShowRow(ids);
  ASSERT_LT(480.0f - (banner.RowWidth() + 32.0f), -20.0f);
  EXPECT_TRUE(banner.IsMarquee());
  EXPECT_FLOAT_EQ(banner.GetRowX(), -20.0f);
  std::vector<float> laidOut;
  for (int32_t id : ids) laidOut.push_back(X(id));
  float widest = 0.0f;
  for (int32_t id : ids) widest = std::max(widest, W(id));
  const float width = banner.RowWidth();
  for (int32_t frame = 1; frame <= 90; ++frame) {
    banner.Update(1.0f / 30.0f);
    for (size_t i = 0; i < ids.size(); ++i) {
      float expected = laidOut[i] - 2.0f * static_cast<float>(frame);
      if (expected < -widest) expected += width + widest;
      EXPECT_FLOAT_EQ(X(ids[i]), expected) << "frame " << frame << " message " << ids[i];
    }
  }
  EXPECT_EQ(banner.GetMarqueeFrames(), 90);
  // The first message has wrapped round by now.
  EXPECT_GT(X(55), X(65));
}

TEST_F(NoticeBannerTest, SlideOutHidesEverythingAndResetEndsARunningOne) {
  ShowRow({40, 41, 42}, 1);
  EXPECT_EQ(Sprite(1).visible, 1);
  EXPECT_EQ(Sprite(0).visible, 0);
  ASSERT_EQ(banner.SlideOut(), 1);
  banner.Update(0.1f);
  EXPECT_TRUE(banner.IsSliding());
  EXPECT_NEAR(Sprite(40).color[3], 85, 1);
  banner.Reset();
  EXPECT_EQ(banner.GetState(), kBannerHidden);
  EXPECT_FALSE(banner.IsSliding());
  EXPECT_EQ(Sprite(1).visible, 0);
  for (int32_t id : {40, 41, 42}) EXPECT_EQ(Sprite(id).visible, 0) << id;

  ShowRow({40});
  ASSERT_EQ(banner.SlideOut(), 1);
  for (int32_t frame = 0; frame < 12; ++frame) banner.Update(1.0f / 30.0f);
  EXPECT_EQ(banner.GetState(), kBannerHidden);
  EXPECT_EQ(Sprite(0).visible, 0);
  EXPECT_EQ(Sprite(40).visible, 0);
  EXPECT_FLOAT_EQ(CUiContext::GetHandleY(kBannerLayer, 0), 272.0f);
}

}  // namespace
}  // namespace ui
