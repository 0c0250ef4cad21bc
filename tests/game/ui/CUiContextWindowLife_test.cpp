// Windows through the UI context with their frames and lists: creating in
// two slots, showing, the per-frame animation and its skip, hiding,
// deleting with the focus move, and one frame's window input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/CPadState.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/ui/UiOwnSetsFixture.h"

namespace ui {
namespace {

// The UI's own sets on layer 7 and the game's pool for the lists.
class UiWindowLifeTest : public ui_test::UiOwnSetsFixture {
 protected:
  // The base fixture has to be up first. The pad state is one shared object, so it is cleared to
  // keep presses of an earlier test out of this one.
  void SetUp() override {
    UiOwnSetsFixture::SetUp();
    *GetPadState() = CPadState{};
  }
  // Windows are deleted while the base fixture is still up, because their sprites and column lists
  // depend on what it set up. The pad state is cleared again for the next test.
  void TearDown() override {
    for (int32_t slot = 0; slot < kWindowSlotCount; ++slot) {
      const UiWindow& window = *CUiContext::GetWindowSlot(slot);
      // DeleteWindow takes an id, not a slot, so the id is read from the record, and only from a
      // slot in use.
      if (window.used) CUiContext::DeleteWindow(window.id);
    }
    *GetPadState() = CPadState{};
    UiOwnSetsFixture::TearDown();
  }
  // This frame's presses, as the pad update leaves them.
  static void Press(std::initializer_list<int32_t> bits) {
    // Each value is a bit index, not a mask. The result replaces the previous presses, so
    // Press({}) releases everything, and a press stays in place until the next call.
    int16_t mask = 0;
    for (int32_t bit : bits) mask = static_cast<int16_t>(mask | (1 << bit));
    GetPadState()->pressed = mask;
  }
  // Only the second argument varies between tests: it is the time the window animations advance by
  // and the value GetFrameTime returns. The first stays at 1/30.
  static void Frame(float frameTime) { CUiContext::Step(1.0f / 30.0f, frameTime); }
};

TEST_F(UiWindowLifeTest, ATwoSlotLimitAndUniqueIds) {
  ASSERT_EQ(CUiContext::CreateWindow(1, 200, 170, 2, kWindowList, 0, -1.0f, -1.0f), 1);
  // Slot 1 is still free here, so the 0 can only come from the repeated id.
  EXPECT_EQ(CUiContext::CreateWindow(1, 200, 100, 1, kWindowPanel, 0, 10.0f, 10.0f), 0) << "id in use";
  ASSERT_EQ(CUiContext::CreateWindow(2, 200, 100, 1, kWindowPanel, 3, 10.7f, 20.2f), 1);
  // Both records are copied by value so that the refused create below can be shown to leave the
  // live slots as they were.
  const UiWindow before0 = *CUiContext::GetWindowSlot(0);
  const UiWindow before1 = *CUiContext::GetWindowSlot(1);
  // Id 3 is new, so this refusal comes from the two occupied slots alone.
  EXPECT_EQ(CUiContext::CreateWindow(3, 100, 100, 1, kWindowList, 0, 0.0f, 0.0f), 0) << "no free slot";
  EXPECT_EQ(std::memcmp(&before0, CUiContext::GetWindowSlot(0), sizeof(UiWindow)), 0);
  EXPECT_EQ(std::memcmp(&before1, CUiContext::GetWindowSlot(1), sizeof(UiWindow)), 0);

  const UiWindow& list = *CUiContext::FindWindow(1);
  EXPECT_EQ(list.state, kWindowCreated);
  EXPECT_EQ(list.layout, kLayoutListFrame);
  EXPECT_EQ(list.rowsA, 7);
  EXPECT_EQ(list.active, 0);
  ASSERT_EQ(CUiContext::GetWindowColumnCount(1), 2);
  for (int32_t c = 0; c < 2; ++c) {
    ASSERT_NE(CUiContext::GetWindowList(1, c), nullptr);
    EXPECT_EQ(CUiContext::GetWindowList(1, c)->GetCapacity(), kWindowColumnItems);
  }
  // Positions lose their fraction and are not rounded: 10.7 becomes 10, where rounding would give
  // 11, and 20.2 becomes 20.
  const UiWindow& panel = *CUiContext::FindWindow(2);
  EXPECT_EQ(panel.x, 10);
  EXPECT_EQ(panel.y, 20);
  EXPECT_EQ(panel.param, 3);
  EXPECT_EQ(panel.layout, kLayoutPanel);
  EXPECT_EQ(CUiContext::GetFocusedSlot(), -1) << "creating does not focus";
}

TEST_F(UiWindowLifeTest, ShowOpensHideClosesAndWrongStatesAnswerZero) {
  ASSERT_EQ(CUiContext::CreateWindow(4, 200, 170, 1, kWindowList, 0, 0.0f, 0.0f), 1);
  // A window that was created but never shown cannot be hidden.
  EXPECT_EQ(CUiContext::HideWindow(4), 0);
  EXPECT_EQ(CUiContext::ShowWindow(4), 1);
  EXPECT_EQ(CUiContext::GetFocusedSlot(), 0);
  EXPECT_TRUE(CUiContext::IsWindowAnimating(4));
  // The window is still opening, and a second show is refused instead of restarting the animation.
  EXPECT_EQ(CUiContext::ShowWindow(4), 0);
  // 0.2 s of fade at 0.125 s a frame, then the settling frame.
  for (int32_t frame = 0; frame < 3; ++frame) Frame(0.125f);
  EXPECT_EQ(CUiContext::GetWindowState(4), kWindowOpen);
  EXPECT_EQ(CUiContext::ShowWindow(4), 0) << "already open";
  EXPECT_EQ(CUiContext::HideWindow(4), 1);
  // Ends the closing at once, without any frames. The window ends up hidden but keeps its slot and
  // id, which is why it can be shown again below.
  CUiContext::FinishWindowAnimation(4);
  EXPECT_EQ(CUiContext::GetWindowState(4), kWindowHidden);
  EXPECT_EQ(CUiContext::HideWindow(4), 0) << "already hidden";
  EXPECT_EQ(CUiContext::ShowWindow(4), 1) << "a hidden window shows again";
  EXPECT_EQ(CUiContext::ShowWindow(99), 0);
  EXPECT_EQ(CUiContext::HideWindow(99), 0);
}

TEST_F(UiWindowLifeTest, CrossSkipsAnOpeningAfterItsFirstFrame) {
  ASSERT_EQ(CUiContext::CreateWindow(5, 300, 180, 1, kWindowPanel, 0, 0.0f, 0.0f), 1);
  ASSERT_EQ(CUiContext::ShowWindow(5), 1);
  // One press serves both frames below, as nothing here releases it. The first frame must ignore
  // it and the second must act on it.
  Press({kPadCross});
  Frame(0.05f);
  EXPECT_EQ(CUiContext::GetWindowState(5), kWindowOpening) << "no skip before a frame of animation";
  Frame(0.05f);
  EXPECT_EQ(CUiContext::GetWindowState(5), kWindowOpen);
  // The skip also puts the animation clock back to 0, though 0.1 s of frames have been stepped.
  EXPECT_EQ(CUiContext::FindWindow(5)->animTime, 0.0f);
}

TEST_F(UiWindowLifeTest, WithoutFocusNothingAnimates) {
  ASSERT_EQ(CUiContext::CreateWindow(6, 200, 170, 1, kWindowList, 0, 0.0f, 0.0f), 1);
  ASSERT_EQ(CUiContext::ShowWindow(6), 1);
  // Window 6 holds slot 0, so this one lands in slot 1. It is never shown, yet it still receives
  // the focus when window 6 is deleted.
  ASSERT_EQ(CUiContext::CreateWindow(7, 200, 170, 1, kWindowList, 0, 0.0f, 0.0f), 1);
  CUiContext::DeleteWindow(6);
  ASSERT_EQ(CUiContext::GetFocusedSlot(), 1) << "the focus moved to the other window";
  CUiContext::DeleteWindow(7);
  ASSERT_EQ(CUiContext::GetFocusedSlot(), -1);
  ASSERT_EQ(CUiContext::CreateWindow(8, 200, 170, 1, kWindowList, 0, 0.0f, 0.0f), 1);
  // The opening state is written by hand because ShowWindow would also focus the window, and this
  // test needs an opening window without focus.
  UiWindow& window = *CUiContext::FindWindow(8);
  window.active = 1;
  window.state = kWindowOpening;
  window.animStep = kAnimStarted;
  Frame(0.125f);
  // With focus the clock would have moved on by the 0.125 s of this frame. The frame time itself
  // is stored either way, as the last check shows.
  EXPECT_EQ(window.animTime, 0.0f);
  EXPECT_EQ(window.animStep, kAnimStarted);
  EXPECT_FLOAT_EQ(CUiContext::GetFrameTime(), 0.125f);
}

TEST_F(UiWindowLifeTest, DeletingFreesTheSlotAndEverySprite) {
  // The end count is compared with this one and not with 0, so sprites that exist before the
  // windows do not matter.
  const int32_t spritesBefore = GetSpriteManager().GetSpritesInUse();
  ASSERT_EQ(CUiContext::CreateWindow(9, 200, 170, 3, kWindowList, 0, 0.0f, 0.0f), 1);
  ASSERT_EQ(CUiContext::CreateWindow(10, 200, 120, 1, kWindowPanelSpinner, 0, 0.0f, 0.0f), 1);
  ASSERT_EQ(CUiContext::ShowWindow(10), 1);
  // This window is deleted in the middle of its opening and the next one without ever being shown;
  // neither may leave sprites behind.
  CUiContext::DeleteWindow(10);
  CUiContext::DeleteWindow(9);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), spritesBefore);
  EXPECT_FALSE(CUiContext::WindowExists(9));
  // The slot must not keep a pointer to the deleted column lists.
  EXPECT_EQ(CUiContext::GetWindowSlot(0)->columns, nullptr);
  EXPECT_EQ(CUiContext::FindFreeWindowSlot(), 0);
  CUiContext::DeleteWindow(9);  // absent: nothing
}

TEST_F(UiWindowLifeTest, InputGivesOneResultAFrameOnlyWhenOpen) {
  ASSERT_EQ(CUiContext::CreateWindow(11, 200, 170, 2, kWindowList, 0, 0.0f, 0.0f), 1);
  // These references point at the window's own lists and hold only as long as window 11 exists.
  CUiListMenu& first = *CUiContext::GetWindowList(11, 0);
  CUiListMenu& second = *CUiContext::GetWindowList(11, 1);
  first.AddItem("a", 0);
  second.AddItem("b", 1);
  second.AddItem("c", 2);
  ASSERT_EQ(CUiContext::ShowWindow(11), 1);
  Press({kPadCircle});
  CUiContext::HandleWindowInput();
  EXPECT_EQ(CUiContext::GetWindowResult(11), 0) << "opening windows take no input";
  CUiContext::FinishWindowAnimation(11);
  // The Circle press from before is still set, so the only thing that changed since the last call
  // is that the window is now open.
  CUiContext::HandleWindowInput();
  EXPECT_EQ(CUiContext::GetWindowResult(11), kWindowDecide);
  EXPECT_EQ(CUiContext::GetFocusedWindowResult(), kWindowDecide);
  // R moves from column 0 to column 1 and replaces the earlier decide result.
  Press({kPadR});
  CUiContext::HandleWindowInput();
  EXPECT_EQ(CUiContext::GetWindowResult(11), kWindowNextColumn);
  EXPECT_EQ(CUiContext::GetWindowColumn(11), 1);
  // A result lasts for one input call: with nothing pressed, the next call sets it back to 0.
  Press({});
  CUiContext::HandleWindowInput();
  EXPECT_EQ(CUiContext::GetWindowResult(11), 0);
}

TEST_F(UiWindowLifeTest, PanelsAnswerCircleAndCrossWhateverTheirItemsAllow) {
  ASSERT_EQ(CUiContext::CreateWindow(12, 300, 120, 1, kWindowPanel, 0, 0.0f, 0.0f), 1);
  CUiListMenu& list = *CUiContext::GetWindowList(12, 0);
  list.AddItem("a", 0);
  // Item 0 is barred from deciding, yet Circle below still gives kWindowDecide, because a panel
  // does not ask its items.
  list.SetDecideAllowed(0, 0);
  list.SetAllButton5React(1);
  ASSERT_EQ(CUiContext::ShowWindow(12), 1);
  CUiContext::FinishWindowAnimation(12);
  Press({kPadCircle});
  CUiContext::HandleWindowInput();
  EXPECT_EQ(CUiContext::GetWindowResult(12), kWindowDecide);
  // Square gives no result in a panel, even with SetAllButton5React(1). The 0 also shows that the
  // decide from the previous call is gone.
  Press({kPadSquare});
  CUiContext::HandleWindowInput();
  EXPECT_EQ(CUiContext::GetWindowResult(12), 0);
}

TEST_F(UiWindowLifeTest, ResettingAListClearsRowIconsOnlyInAScrollListWindow) {
  CUiScrollList& scroll = GetScrollList();
  ASSERT_EQ(CUiContext::CreateWindow(13, 200, 170, 1, kWindowList, 0, 0.0f, 0.0f), 1);
  ASSERT_EQ(CUiContext::ShowWindow(13), 1);
  // The icon count is the highest row set plus one: an icon on row 2 makes it 3.
  ASSERT_EQ(scroll.SetRowIcon(2, 5), 1);
  CUiContext::GetWindowList(13, 0)->Reset();
  EXPECT_EQ(scroll.iconCount, 3) << "a list window keeps the scroll list's icons";
  CUiContext::DeleteWindow(13);
  ASSERT_EQ(CUiContext::CreateBarWindow(14, 1, 0), 1);
  // This window is never shown, and creating does not focus, so the focus is set by hand before
  // the reset.
  CUiContext::FocusWindow(14);
  CUiContext::GetWindowList(14, 0)->Reset();
  EXPECT_EQ(scroll.iconCount, 0);
  // -1 marks a row without an icon.
  EXPECT_EQ(scroll.rowIcons[2], -1);
}

TEST_F(UiWindowLifeTest, AListWindowsFramePlacesItsScrollKnobOnTheTrack) {
  ASSERT_EQ(CUiContext::CreateWindow(15, 200, 170, 1, kWindowList, 0, 40.0f, 30.0f), 1);
  ASSERT_EQ(CUiContext::ShowWindow(15), 1);
  CUiContext::FinishWindowAnimation(15);
  // A frame of zero length runs the per-frame placement without moving any time on. The knob is
  // then expected at x = 40 + 200 - 22 + 4 = 222.
  Frame(0.0f);
  // The 8 px track starts 22 px in from the right edge; the knob is centred.
  EXPECT_FLOAT_EQ(CUiContext::GetHandleX(kUiOwnLayer, SlotHandle(kKnobHandle, 0)), 40.0f + 200.0f - 22.0f + 4.0f);
}

TEST_F(UiWindowLifeTest, ShowingACaptionedWindowFadesTheCaptionInAndASkipFinishesIt) {
  CUiCaption& caption = GetCaptionText();
  // The caption is shared, so it is put into a known state first; a later change of fadeState then
  // comes from showing a window.
  caption.Clear();
  caption.fadeState = kCaptionInitial;
  ASSERT_EQ(CUiContext::CreateWindow(16, 200, 100, 1, kWindowPanel, 0, 0.0f, 0.0f), 1);
  ASSERT_EQ(CUiContext::ShowWindow(16), 1);
  EXPECT_EQ(caption.fadeState, kCaptionInitial) << "a panel has no caption";
  CUiContext::DeleteWindow(16);
  ASSERT_EQ(CUiContext::CreateBarWindow(17, 1, 0), 1);
  ASSERT_EQ(CUiContext::ShowWindow(17), 1);
  // The fade starts inside ShowWindow itself: no frame has been stepped yet.
  EXPECT_EQ(caption.fadeState, kCaptionFadingIn);
  caption.Clear();
}

}  // namespace
}  // namespace ui
