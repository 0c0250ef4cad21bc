// The move group's map panel: its rules as tables (stage points on the
// panel, the path's direction, the speed steps at their limits), then the
// panel over the edit screens' sprites: made closed and hidden, shown with
// its path and the second singer when open, TRIANGLE and the speed keys,
// and a full game pool that makes no panel.
#include "game/edit/singer/EditMapPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace {

using Gap::Math::igVec3f;
using Panel = CEditMovePanel;
// Checks the panel from its static rules up to its sprites. The rule tests call ToPanel,
// PathDirection and StepSpeed directly with tables of cases and need no fixture. The fixture tests
// create a panel over loaded sprite sets, change it through its setters or a faked pad state, and
// read the result back from the sprite manager. Sprite checks follow an Update call, since the
// panel's state reaches its sprites there. A test that gets a panel destroys it itself, before the
// fixture's edit data goes away.
constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

// The panel point is 410 + x * scale across and 97 + z * scale down, so stage origin lands on
// (410, 97). At scale 2, x 10 and z -5 give 410 + 20 = 430 and 97 - 10 = 87.
TEST(EditMapPanelRules, StagePointsLandOnThePanelByTheScale) {
  const struct {
    float x, z, scale, wantX, wantY;
  } cases[] = {
      {0.0f, 0.0f, 1.0f, 410.0f, 97.0f}, {10.0f, -5.0f, 1.0f, 420.0f, 92.0f}, {10.0f, -5.0f, 2.0f, 430.0f, 87.0f}};
  for (const auto& c : cases) {
    const Panel::PanelPoint p = Panel::ToPanel(c.x, c.z, c.scale);
    EXPECT_EQ(p.x, c.wantX) << c.x << " " << c.scale;
    EXPECT_EQ(p.y, c.wantY) << c.z << " " << c.scale;
  }
}

// Angles run counterclockwise from straight up, with z growing downward on the panel: an end to
// the left of the start gives 90, an end to the right 270. When the two x values differ by less
// than a thousandth, as 0 and 0.0005 do, z alone decides between 0 and 180.
TEST(EditMapPanelRules, ThePathPointsFromItsStartToItsEnd) {
  const struct {
    igVec3f a, b;
    float want;
  } cases[] = {
      {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -10.0f}, 0.0f},       // one x, start below
      {{0.0f, 0.0f, -10.0f}, {0.0005f, 0.0f, 10.0f}, 180.0f},  // one x to a thousandth
      {{10.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, 90.0f},      // a - b along +x
      {{-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 270.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Panel::PathDirection(c.a, c.b), c.want) << c.a.x << " " << c.b.x;
}

// The percent is the speed plus 0.5, times 100, so 110 percent is speed 0.6 and one step up gives
// 0.7 and 120. The limits are 10 percent (-0.4) and 150 percent (1.0). A step at a limit returns
// the unchanged values with taken false, which lets the caller pass the key on.
TEST(EditMapPanelRules, SpeedStepsStopAtTheirLimitsAndLeaveThePressThere) {
  const struct {
    int32_t percent, direction;
    float wantSpeed;
    int32_t wantPercent;
    bool taken;
  } cases[] = {{110, 1, 0.7f, 120, true}, {140, 1, 1.0f, 150, true},  {150, 1, 1.0f, 150, false},
               {20, -1, -0.4f, 10, true}, {10, -1, -0.4f, 10, false}, {110, -1, 0.5f, 100, true}};
  for (const auto& c : cases) {
    const Panel::SpeedStep step = Panel::StepSpeed(c.percent, c.direction);
    EXPECT_FLOAT_EQ(step.speed, c.wantSpeed) << c.percent << " " << c.direction;
    EXPECT_EQ(step.percent, c.wantPercent) << c.percent << " " << c.direction;
    EXPECT_EQ(step.taken, c.taken) << c.percent << " " << c.direction;
  }
}

class EditMapPanelTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    const std::string frames = ui_test::OnePixelFrames(64);
    // The same one-pixel data fills slots 0 to 3 of the group. A failed load is fatal here, and
    // googletest then skips the test body.
    for (int32_t slot = 0; slot < 4; ++slot) {
      ASSERT_GE(
          ui::GetSpriteManager().LoadSpriteSetFromData(kGroup, slot, reinterpret_cast<const uint8_t*>(frames.data()),
                                                       frames.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
          0);
    }
  }
  static bool Shown(int32_t id) { return ui::GetSpriteManager().IsVisible(kGroup, id) != 0; }
  static int32_t FrameOf(int32_t id) {
    const int32_t index = ui::GetSpriteManager().GetSpriteIndex(kGroup, id);
    // A missing sprite has a negative index, which must not reach GetRecord; -1 stands for it
    // instead.
    return index < 0 ? -1 : ui::GetSpriteManager().GetRecord(index).frame;
  }
  static void Press(std::initializer_list<int32_t> bits) {
    int32_t mask = 0;
    for (int32_t bit : bits) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    // All three fields get the same mask, so the key counts whichever of them the panel reads. The
    // state stays as it is until the next Press, so repeated HandleInput calls see the key again.
    pad->held = pad->pressed = pad->repeat = static_cast<int16_t>(mask);
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST_F(EditMapPanelTest, OpensWithItsPathAndSecondSingerAndClosesHidden) {
  // The second singer needs a module for its dot and facing mark to show; the next test leaves
  // this out and finds them hidden.
  edit->SetSingerModule(1, 3);
  Panel* panel = Panel::Create(edit.get(), 1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetSpeedPercent(), 110);
  for (int32_t id = Panel::kMapSprite; id <= Panel::kLastSprite; ++id) {
    EXPECT_GE(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), 0) << id;
    EXPECT_FALSE(Shown(id)) << id;
  }
  // The end at z 10 is expected at 97 + 10 = 107 down the panel, which is scale 1.
  panel->SetPath({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f});
  panel->SetOpen(true);
  panel->Update();
  for (int32_t id = Panel::kMapSprite; id <= Panel::kLastSprite; ++id) EXPECT_TRUE(Shown(id)) << id;
  EXPECT_EQ(ui::GetSpriteManager().GetPositionX(kGroup, Panel::kPathEndSprite), 410.0f);
  EXPECT_EQ(ui::GetSpriteManager().GetPositionY(kGroup, Panel::kPathEndSprite), 107.0f);

  panel->EnableSpeedRow(false);
  panel->Update();
  EXPECT_FALSE(Shown(Panel::kSpeedArrowSprites));
  EXPECT_FALSE(Shown(Panel::kSpeedArrowSprites + 1));

  Press({kPadTriangle});
  EXPECT_TRUE(panel->HandleInput());
  // HandleInput closes the panel, and this Update then hides the sprites.
  panel->Update();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(Shown(Panel::kMapSprite));

  Panel::Destroy(panel);
  for (int32_t id = Panel::kMapSprite; id <= Panel::kLastSprite; ++id) {
    EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
  }
}

TEST_F(EditMapPanelTest, WithoutTheSecondSingerItsDotAndMarkStayHidden) {
  Panel* panel = Panel::Create(edit.get(), 1);
  ASSERT_NE(panel, nullptr);
  panel->SetOpen(true);
  panel->Update();
  EXPECT_TRUE(Shown(Panel::kDotSprites));
  EXPECT_FALSE(Shown(Panel::kDotSprites + 1));
  EXPECT_FALSE(Shown(Panel::kFacingSprites + 1));
  EXPECT_FALSE(Shown(Panel::kPathArrowSprite));  // no path given
  Panel::Destroy(panel);
}

TEST_F(EditMapPanelTest, AtTheFastestSpeedRightIsLeftToTheEditorAndTheArrowShowsTheLimit) {
  Panel* panel = Panel::Create(edit.get(), 1);
  ASSERT_NE(panel, nullptr);
  Press({kPadRight});
  EXPECT_FALSE(panel->HandleInput()) << "closed: the keys are the editor's";
  panel->SetOpen(true);
  panel->SetSpeed(0.9f);
  EXPECT_EQ(panel->GetSpeedPercent(), 140);
  // The first RIGHT takes 140 to 150 percent and is used up by the panel. The pad is not changed
  // in between, so the second call meets the same key at the limit and returns false.
  EXPECT_TRUE(panel->HandleInput());
  EXPECT_FLOAT_EQ(panel->GetSpeed(), 1.0f);
  EXPECT_FALSE(panel->HandleInput());
  EXPECT_FLOAT_EQ(panel->GetSpeed(), 1.0f);
  EXPECT_EQ(panel->GetSpeedPercent(), 150);
  panel->Update();
  // Frame 47 marks the arrow whose direction has no step left, frame 46 the one that can still
  // move.
  EXPECT_EQ(FrameOf(Panel::kSpeedArrowSprites + 1), 47);
  EXPECT_EQ(FrameOf(Panel::kSpeedArrowSprites), 46);
  Panel::Destroy(panel);
}

TEST_F(EditMapPanelTest, AFullGamePoolMakesNoPanel) {
  std::vector<void*> blocks;
  // Going from large to small blocks fills the gaps the larger size no longer fits, until even 64
  // bytes cannot be had.
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 6}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Panel* panel = Panel::Create(edit.get(), 1);
  // The blocks go back before the checks, so later tests find the pool usable.
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(panel, nullptr);
  EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, Panel::kMapSprite), -1);
}

}  // namespace
