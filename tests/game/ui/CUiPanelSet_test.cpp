// The background panels: showing and hiding, the slide into place and the
// seven-digit points counter over the panels that carry it.
#include "game/ui/CUiPanelSet.h"

#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace ui {
namespace {

class UiPanelsTest : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    panels = CUiPanelSet();
    // The points digits come from the UI's set slot 1 (digit d is frame 1 + d).
    LoadFrames(kUiOwnLayer, 1, 11);
  }
  // Marks a panel loaded with a set put straight into its slot.
  void LoadPanel(int32_t panel) {
    LoadFrames(kPanelLayer, panel, 2);
    panels.panels[panel].loaded = 1;
    panels.panels[panel].state = kPanelLoaded;
    ASSERT_EQ(panels.Load(panel), 1);
  }
  CUiPanelSet panels;
};

TEST(UiPanelSets, EachPanelLoadsItsOwnSet) {
  const int32_t sets[kPanelCount] = {89, 2675, 2669, 95, 99, 91, 2667, 2671, 97, 2673, 2677, 93};
  for (int32_t panel = 0; panel < kPanelCount; ++panel) EXPECT_EQ(PanelSetNumber(panel), sets[panel]) << panel;
  EXPECT_EQ(PanelSetNumber(-1), -1);
  EXPECT_EQ(PanelSetNumber(kPanelCount), -1);
  for (int32_t panel = 0; panel < kPanelCount; ++panel) {
    const bool points = panel == 0 || panel == 3 || panel == 4 || panel == 5 || panel == 8 || panel == 9 || panel == 11;
    EXPECT_EQ(PanelShowsPoints(panel), points) << panel;
  }
}

TEST_F(UiPanelsTest, ShowingAPanelHidesTheOtherAndOnlyLoadedPanelsShow) {
  LoadPanel(0);
  LoadPanel(3);
  EXPECT_EQ(panels.Show(0), 1);
  EXPECT_EQ(panels.current, 0);
  EXPECT_TRUE(Exists(kPanelLayer, 0));
  EXPECT_TRUE(Exists(kPanelLayer, 1));
  EXPECT_EQ(Record(kPanelLayer, 1).frame, 1);
  EXPECT_EQ(Record(kPanelLayer, 1).depth, 1.997f);

  // Panel 5 is not loaded: nothing changes.
  EXPECT_EQ(panels.Show(5), 0);
  EXPECT_EQ(panels.Show(-1), 0);
  EXPECT_EQ(panels.Show(kPanelCount), 0);
  EXPECT_EQ(panels.current, 0);
  EXPECT_TRUE(Exists(kPanelLayer, 0));

  EXPECT_EQ(panels.Show(3), 1);
  EXPECT_EQ(panels.current, 3);
  EXPECT_FALSE(Exists(kPanelLayer, 0));
  EXPECT_TRUE(Exists(kPanelLayer, 36));
  EXPECT_TRUE(Exists(kPanelLayer, 37));

  panels.Unload(3);
  EXPECT_EQ(panels.current, -1);
  EXPECT_EQ(panels.panels[3].state, kPanelUnloaded);
  EXPECT_EQ(panels.panels[3].loaded, 0);
  EXPECT_FALSE(Exists(kPanelLayer, 36));
  EXPECT_EQ(panels.StartSlide(3), 0);
}

// Seven digits from the right at x 466 down to 406, leading zeros shown;
// the digits follow the points of the save record over panel 0.
TEST_F(UiPanelsTest, PointsShowAsSevenDigitsWithLeadingZeros) {
  const struct {
    uint32_t points;
    int32_t digits[7];  // from the left
  } cases[] = {{1234567, {1, 2, 3, 4, 5, 6, 7}}, {42, {0, 0, 0, 0, 0, 4, 2}}, {0, {0, 0, 0, 0, 0, 0, 0}}};
  LoadPanel(0);
  ASSERT_EQ(panels.Show(0), 1);
  CKruSaveData& save = GetGameData().GetSaveData();
  const uint32_t kept = save.GetPoints();
  for (const auto& c : cases) {
    save.SetPoints(c.points);
    panels.Update(0.0f);
    EXPECT_EQ(panels.shownPoints, static_cast<int32_t>(c.points));
    int32_t shown = 0;
    for (int32_t handle = 379; handle <= 478; ++handle) shown += Exists(kUiOwnLayer, handle) ? 1 : 0;
    EXPECT_EQ(shown, 7) << c.points;
    for (int32_t left = 0; left < 7; ++left) {
      const int32_t i = 6 - left;
      const int32_t handle = 379 + 10 * i + c.digits[left];
      ASSERT_TRUE(Exists(kUiOwnLayer, handle)) << c.points << " digit " << left;
      const SpriteRecord digit = Record(kUiOwnLayer, handle);
      EXPECT_EQ(digit.x, 406.0f + 10.0f * static_cast<float>(left));
      EXPECT_EQ(digit.y, 1.0f);
      EXPECT_EQ(digit.frame, 1 + c.digits[left]);
      EXPECT_EQ(digit.depth, 1.995f);
    }
  }
  // Hiding the panel removes the digits too.
  panels.Hide(0);
  for (int32_t handle = 379; handle <= 478; ++handle) EXPECT_FALSE(Exists(kUiOwnLayer, handle));
  EXPECT_EQ(panels.shownPoints, -1);
  save.SetPoints(kept);
}

TEST_F(UiPanelsTest, PanelsWithoutACounterShowNoDigits) {
  LoadPanel(1);
  ASSERT_EQ(panels.Show(1), 1);
  panels.Update(0.0f);
  EXPECT_EQ(panels.shownPoints, -1);
  for (int32_t handle = 379; handle <= 478; ++handle) EXPECT_FALSE(Exists(kUiOwnLayer, handle));
}

// From 60 px above its place a panel slides 80 px a second, lands at 0,
// and is shown the frame after; a snap lands at once.
TEST_F(UiPanelsTest, APanelSlidesDownIntoPlaceThenSettles) {
  LoadPanel(2);
  ASSERT_EQ(panels.Show(2), 1);
  CUiContext::SetHandlePosition(kPanelLayer, 24, 0.0f, -60.0f);
  ASSERT_EQ(panels.StartSlide(2), 1);
  const struct {
    float y;
    int32_t step, state;
  } frames[] = {{-40.0f, 1, kPanelSliding},
                {-20.0f, 1, kPanelSliding},
                {0.0f, 255, kPanelSliding},
                {0.0f, -1, kPanelShown},
                {0.0f, -1, kPanelShown}};
  for (const auto& f : frames) {
    panels.Update(0.25f);
    EXPECT_EQ(CUiContext::GetHandleY(kPanelLayer, 24), f.y);
    EXPECT_EQ(CUiContext::GetHandleY(kPanelLayer, 25), f.y);
    EXPECT_EQ(panels.panels[2].step, f.step);
    EXPECT_EQ(panels.panels[2].state, f.state);
  }
  CUiContext::SetHandlePosition(kPanelLayer, 25, 0.0f, 30.0f);
  panels.panels[2].state = kPanelSnapping;
  panels.Update(0.25f);
  EXPECT_EQ(CUiContext::GetHandleY(kPanelLayer, 25), 0.0f);
  EXPECT_EQ(panels.panels[2].state, kPanelSnapped);
}

}  // namespace
}  // namespace ui
