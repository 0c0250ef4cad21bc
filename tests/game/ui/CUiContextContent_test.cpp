// Window content: the list cursor (wrapping, paging), the panel answer,
// the blink and effect clocks, the scroll bar's knob and the panel frame's
// opening poses.
#include "game/ui/CUiContextContent.h"

#include <gtest/gtest.h>

#include "game/ui/CUiContext.h"
#include "game/ui/SpriteRecord.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace ui {
namespace {

// Checks the calculations behind window content with tables of inputs and expected results, then
// sends the panel-frame poses through real sprites. The first tests pass plain values or a locally
// built UiWindow and need no fixture. PanelWindow gives the pose tests and the sprite fixture the
// same geometry, so the expected centre (148 across, 82 down) holds in both. The fixture puts that
// window into slot 1 and clears the slot again afterwards.
constexpr CursorKeys kUp{-1, true, false, false};
// The fields are this frame's step, whether up or down is held, then right and left. Holding is
// separate from stepping: a held key between repeats is {0, true, false, false} and must not move
// the cursor.
constexpr CursorKeys kDown{1, true, false, false};
constexpr CursorKeys kRight{0, false, true, false};
constexpr CursorKeys kLeft{0, false, false, true};

// A 10-item list with 7 visible rows (type 0: page 7), and the same list
// in a type-2 window (page 3).
TEST(UiListCursor, UpAndDownWrapAndPagesClamp) {
  // With 10 items and 7 rows the top row can be at most 3, so paging right from 2 selects 2 + 7 =
  // 9 and clamps the top from 7 to 3. With both page keys the steps run in turn: 2 goes to 5 and
  // back to 2, which still counts as two moves.
  const struct {
    const char* what;
    int32_t selected, top, page;
    bool paging;
    CursorKeys keys;
    CursorStep expected;
  } cases[] = {
      {"down", 0, 0, 7, true, kDown, {1, 0, 1}},
      {"up wraps to the end", 0, 0, 7, true, kUp, {9, 3, 1}},
      {"down wraps to the start", 9, 3, 7, true, kDown, {0, 0, 1}},
      {"down past the last row scrolls", 6, 0, 7, true, kDown, {7, 1, 1}},
      {"up above the top scrolls", 3, 3, 7, true, kUp, {2, 2, 1}},
      {"held without a repeat", 4, 0, 7, true, {0, true, false, false}, {4, 0, 0}},
      {"right pages", 2, 0, 7, true, kRight, {9, 3, 1}},
      {"left pages", 9, 3, 7, true, kLeft, {2, 0, 1}},
      {"right at the end", 9, 3, 7, true, kRight, {9, 3, 0}},
      {"left at the start", 0, 0, 7, true, kLeft, {0, 0, 0}},
      {"rows pages by three", 2, 0, 3, true, kRight, {5, 3, 1}},
      {"both: right first", 2, 0, 3, true, {0, false, true, true}, {2, 0, 2}},
      {"no paging: right", 2, 0, 7, false, kRight, {2, 0, 0}},
      {"no paging: left", 2, 0, 7, false, kLeft, {2, 0, 0}},
      {"up/down beat paging", 2, 0, 7, true, {1, true, true, false}, {3, 0, 1}},
  };
  for (const auto& c : cases) {
    const CursorStep got = StepListCursor(10, c.selected, c.top, 7, c.page, c.paging, c.keys);
    EXPECT_EQ(got.selected, c.expected.selected) << c.what;
    EXPECT_EQ(got.topRow, c.expected.topRow) << c.what;
    EXPECT_EQ(got.moves, c.expected.moves) << c.what;
  }
  // An empty list has no last item to wrap to. Plain wrapping would select 0 - 1 = -1, so the
  // selection has to stay 0 with no move counted.
  const CursorStep empty = StepListCursor(0, 0, 0, 0, 0, true, kUp);
  EXPECT_EQ(empty.selected, 0);
  EXPECT_EQ(empty.moves, 0);
}

// The rows are cut to the item count: 7 rows with 4 items give 4. The cursor panel reads rowsA and
// ignores the 9 in rowsB, while the bar and scroll lists read rowsB. A kWindowList pages by all
// its rows, but the bar list with 8 rows pages by 3.
TEST(UiListCursor, RowsAndPageFollowTheWindowType) {
  const struct {
    int32_t type, rowsA, rowsB, count, rows, page;
  } cases[] = {{kWindowList, 7, 0, 10, 7, 7},        {kWindowList, 7, 0, 4, 4, 4},
               {kWindowPanelCursor, 3, 9, 10, 3, 3}, {kWindowBarList, 0, 8, 10, 8, 3},
               {kWindowScrollList, 0, 2, 10, 2, 2},  {kWindowScrollList, 0, 6, 5, 5, 3}};
  for (const auto& c : cases) {
    UiWindow window;
    window.type = c.type;
    window.rowsA = c.rowsA;
    window.rowsB = c.rowsB;
    EXPECT_EQ(CursorRows(window, c.count), c.rows) << c.type;
    EXPECT_EQ(CursorPage(window, c.count), c.page) << c.type;
  }
}

// The first argument, 7 here, comes back when neither button is pressed. With both pressed, cross
// decides the result, yet both sounds are filled in: circle in entry 0, cross in entry 1, with -1
// for none. The hint changes only the cross sound, from 3 to 4.
TEST(UiPanelInput, CrossWinsAndSoundsOnlyWithTheDisplayParam) {
  const struct {
    bool circle, cross;
    uint8_t param;
    bool hint;
    int32_t result, sound0, sound1;
  } cases[] = {{false, false, 1, false, 7, -1, -1}, {true, false, 1, false, 1, 3, -1},
               {false, true, 1, false, 2, -1, 3},   {false, true, 1, true, 2, -1, 4},
               {false, true, 0, true, 2, -1, -1},   {true, true, 1, true, 2, 3, 4},
               {true, false, 0, false, 1, -1, -1}};
  for (const auto& c : cases) {
    const PanelInput got = DecidePanelInput(7, c.circle, c.cross, c.param, c.hint);
    EXPECT_EQ(got.result, c.result) << c.circle << c.cross << int(c.param) << c.hint;
    EXPECT_EQ(got.sounds[0], c.sound0);
    EXPECT_EQ(got.sounds[1], c.sound1);
  }
}

// The blink period is 1.2 s, so 1.24 wraps to 0.04. A step of 2.5 must lose two periods to reach
// 0.1, so one subtraction is not enough after a long frame.
TEST(UiContentClocks, BlinkWrapsAndPhasesStartAtTheirStart) {
  EXPECT_NEAR(AdvanceBlink(1.19f, 0.05f), 0.04f, 1e-5f);
  EXPECT_FLOAT_EQ(AdvanceBlink(0.5f, 0.1f), 0.6f);
  EXPECT_NEAR(AdvanceBlink(0.0f, 2.5f), 0.1f, 1e-5f);

  // The fraction is (t - start) / length: (0.3 - 0.2) / 0.4 = 0.25. A start or a length of 0 gives
  // 0, which for the length also avoids dividing by zero.
  const struct {
    float t, start, length, fraction;
  } phases[] = {{0.3f, 0.2f, 0.4f, 0.25f}, {0.2f, 0.2f, 0.4f, 0.0f}, {0.1f, 0.2f, 0.4f, 0.0f},
                {0.6f, 0.2f, 0.4f, 1.0f},  {0.3f, 0.0f, 0.4f, 0.0f}, {0.3f, 0.2f, 0.0f, 0.0f}};
  for (const auto& p : phases) EXPECT_NEAR(PhaseFraction(p.t, p.start, p.length), p.fraction, 1e-6f) << p.t;
}

// The effect fields of a list column.
struct Effects {
  uint8_t hiding = 0, cursorVisible = 1;
  uint8_t effectA = 0;
  float effectATime = 0.0f;
  uint8_t effectB = 0;
  float effectBTime = 0.0f;
};

// Layout 1 times its effects (A 0.4 s, B 0.2 s); other layouts end them at
// once. B ending on a hiding list hides the cursor.
TEST(UiContentClocks, ListEffectsEndOnTheirLayoutsClock) {
  // The clocks add up over the calls. At 0.15 s neither effect has ended, at 0.25 s B has passed
  // its 0.2, and at 0.45 s A has passed its 0.4.
  Effects list;
  list.effectA = 1;
  list.effectB = 1;
  list.hiding = 1;
  StepListEffects(list, 1, 0.15f);
  EXPECT_EQ(list.effectA, 1);
  EXPECT_EQ(list.effectB, 1);
  EXPECT_EQ(list.cursorVisible, 1);
  StepListEffects(list, 1, 0.1f);
  EXPECT_EQ(list.effectA, 1);
  EXPECT_EQ(list.effectB, 0);
  EXPECT_EQ(list.effectBTime, 0.0f);
  EXPECT_EQ(list.cursorVisible, 0);
  StepListEffects(list, 1, 0.2f);
  EXPECT_EQ(list.effectA, 0);

  Effects other;
  other.effectA = 1;
  other.effectB = 1;
  StepListEffects(other, kLayoutListFrame, 0.01f);
  EXPECT_EQ(other.effectA, 0);
  EXPECT_EQ(other.effectB, 0);
  EXPECT_EQ(other.cursorVisible, 1);  // not hiding
}

// The length is track x rows / count with a floor of 8: 140 x 7 / 14 = 70, while 700 items would
// give 1.4 and get 8. The offset shares out the track the knob leaves free, 70 x 3 / 7 = 30, so at
// the last top row, 693, the floored knob still ends flush at 140 - 8 = 132.
TEST(UiScrollBar, TheKnobShrinksWithTheListAndFollowsTheTopRow) {
  const struct {
    float track;
    int32_t rows, count, top;
    float length, offset;
  } cases[] = {{134.0f, 7, 5, 0, 134.0f, 0.0f},    {134.0f, 7, 7, 0, 134.0f, 0.0f},  {140.0f, 7, 14, 0, 70.0f, 0.0f},
               {140.0f, 7, 14, 7, 70.0f, 70.0f},   {140.0f, 7, 14, 3, 70.0f, 30.0f}, {140.0f, 7, 700, 0, 8.0f, 0.0f},
               {140.0f, 7, 700, 693, 8.0f, 132.0f}};
  for (const auto& c : cases) {
    const ScrollKnob knob = ScrollKnobOf(c.track, c.rows, c.count, c.top);
    EXPECT_FLOAT_EQ(knob.length, c.length) << c.count << " " << c.top;
    EXPECT_FLOAT_EQ(knob.offset, c.offset) << c.count << " " << c.top;
  }
}

// A 96 x 64 window at (100, 50) of 16-pixel pieces: corners unstretched,
// edges 4 (across) and 2 (down).
UiWindow PanelWindow() {
  UiWindow window;
  window.x = 100;
  window.y = 50;
  window.width = 96;
  window.height = 64;
  const int32_t lefts[3] = {0, 16, 80}, tops[3] = {0, 16, 48};
  const float sx[3] = {1.0f, 4.0f, 1.0f}, sy[3] = {1.0f, 2.0f, 1.0f};
  // Pieces are numbered row by row, so k % 3 is the column and k / 3 the row. Offsets and scales
  // must agree for the pieces to meet: 16 + 16 x 4 = 80 across, 16 + 16 x 2 = 48 down.
  for (int32_t k = 0; k < kFramePieceCount; ++k) {
    window.pieceSizes[k] = {16, 16};
    window.pieceOffsets[k] = {lefts[k % 3], tops[k / 3]};
    window.pieceScales[k] = {sx[k % 3], sy[k / 3]};
  }
  return window;
}

TEST(UiPanelFrame, NothingBeforeTheStartAndOnlyTheTopStripInThePhaseOne) {
  const UiWindow window = PanelWindow();
  PiecePose poses[kFramePieceCount];
  PanelFramePoses(window, 0.0f, 0.2f, 0.4f, poses);
  for (const PiecePose& pose : poses) EXPECT_FALSE(pose.visible);

  // Halfway through phase one: the top pieces halfway from the centre
  // (x 148) to their places, a 6-pixel strip at the vertical centre (y 82).
  PanelFramePoses(window, 0.1f, 0.2f, 0.4f, poses);
  // Poses hold piece centres, not corners: 100 + 8, 100 + 16 + 64 / 2 and 100 + 80 + 8.
  const float finalX[3] = {108.0f, 148.0f, 188.0f};
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(poses[k].visible) << k;
    EXPECT_FLOAT_EQ(poses[k].x, 148.0f + 0.5f * (finalX[k] - 148.0f)) << k;
    EXPECT_FLOAT_EQ(poses[k].y, 82.0f);
    EXPECT_FLOAT_EQ(poses[k].scaleY * 16.0f, 6.0f);
    EXPECT_FLOAT_EQ(poses[k].crop[3], 0.25f);
  }
  EXPECT_FLOAT_EQ(poses[1].scaleX, 4.0f * 0.55f);
  EXPECT_FLOAT_EQ(poses[0].scaleX, 1.0f);
  for (int32_t k = 3; k < kFramePieceCount; ++k) EXPECT_FALSE(poses[k].visible) << k;
}

// Phase two: every piece at its final x, rows moving out from y 82 with p;
// edge rows cropped to q = max(p, 0.25); the middle stretched by p + 0.03
// until p reaches 1.
TEST(UiPanelFrame, PhaseTwoGrowsEveryRowFromTheCentre) {
  const UiWindow window = PanelWindow();
  const float finalY[3] = {58.0f, 82.0f, 106.0f};
  const struct {
    float t, p, q;
  } cases[] = {{0.2f, 0.0f, 0.25f}, {0.3f, 0.25f, 0.25f}, {0.4f, 0.5f, 0.5f}, {0.6f, 1.0f, 1.0f}, {0.9f, 1.0f, 1.0f}};
  for (const auto& c : cases) {
    PiecePose poses[kFramePieceCount];
    PanelFramePoses(window, c.t, 0.2f, 0.4f, poses);
    for (int32_t k = 0; k < kFramePieceCount; ++k) {
      const int32_t row = k / 3;
      EXPECT_TRUE(poses[k].visible) << k;
      EXPECT_FLOAT_EQ(poses[k].x, (k % 3 == 0) ? 108.0f : (k % 3 == 1 ? 148.0f : 188.0f)) << k;
      EXPECT_NEAR(poses[k].y, 82.0f + c.p * (finalY[row] - 82.0f), 1e-4f) << c.t << " piece " << k;
      EXPECT_EQ(poses[k].scaleX, window.pieceScales[k].sx);
    }
    EXPECT_NEAR(poses[0].crop[3], c.q, 1e-6f);
    EXPECT_NEAR(poses[0].scaleY, c.q, 1e-6f);
    // The bottom row keeps its lower part, from 1 - q to 1, where the top row is cut at q, so the
    // outer borders stay in view while the frame is short. Scaling by the same q keeps the picture
    // undistorted.
    EXPECT_NEAR(poses[7].crop[1], 1.0f - c.q, 1e-6f);
    EXPECT_NEAR(poses[7].crop[3], 1.0f, 1e-6f);
    EXPECT_NEAR(poses[6].scaleY, c.q, 1e-6f);
    EXPECT_NEAR(poses[4].scaleY, c.p < 1.0f ? 2.0f * (c.p + 0.03f) : 2.0f, 1e-5f) << c.t;
  }
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

class UiPanelFrameSpritesTest : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    LoadFrames(kUiOwnLayer, 0, 35);
    UiWindow& window = *CUiContext::GetWindowSlot(1);
    // This assignment replaces the whole slot, so used and hintSet must be set after it. With used
    // at 0 the animation would skip the slot.
    window = PanelWindow();
    window.used = 1;
    window.hintSet = 2;
    for (int32_t k = 0; k < kFramePieceCount; ++k) CreatePiece(97 + k);
    for (int32_t handle = 114; handle <= 118; ++handle) CreatePiece(handle);
  }
  void TearDown() override {
    *CUiContext::GetWindowSlot(1) = UiWindow();
    UiWidgetFixture::TearDown();
  }
  // A hidden piece of window slot 1.
  static void CreatePiece(int32_t handle) {
    CUiContext::CreateHandleSprite(kUiOwnLayer, 0, handle + 479, 0, kAnchorCentre, 0, 0, 0.5f);
    CUiContext::ShowHandleSprite(kUiOwnLayer, handle + 479, 0);
  }
};

// The poses reach the sprites of the window's slot; the hints of set 2
// (handles 114 and 115) fade in with the second phase only.
TEST_F(UiPanelFrameSpritesTest, PosesAndHintFadeReachTheSlotsSprites) {
  CUiContext::AnimateHintPanel(1, 0.1f, 0.2f, 0.4f);
  EXPECT_EQ(Record(kUiOwnLayer, 97 + 479).visible, 1);
  EXPECT_EQ(Record(kUiOwnLayer, 100 + 479).visible, 0);
  EXPECT_FLOAT_EQ(Record(kUiOwnLayer, 98 + 479).crop[3], 0.25f);
  EXPECT_EQ(Record(kUiOwnLayer, 114 + 479).color[3], 255);  // untouched before the second phase

  // Here p is (0.4 - 0.2) / 0.4 = 0.5, so the hints get 255 x 0.5 = 127.5, cut to 127. Handle 104
  // is piece 7, the middle of the bottom row; 116 is not in set 2 and keeps its alpha.
  CUiContext::AnimateHintPanel(1, 0.4f, 0.2f, 0.4f);
  const SpriteRecord bottom = Record(kUiOwnLayer, 104 + 479);
  EXPECT_EQ(bottom.visible, 1);
  EXPECT_FLOAT_EQ(bottom.x, 148.0f);
  EXPECT_FLOAT_EQ(bottom.y, 82.0f + 0.5f * 24.0f);
  EXPECT_FLOAT_EQ(bottom.scaleX, 4.0f);
  EXPECT_FLOAT_EQ(bottom.crop[1], 0.5f);
  EXPECT_EQ(Record(kUiOwnLayer, 114 + 479).color[3], 127);
  EXPECT_EQ(Record(kUiOwnLayer, 115 + 479).color[3], 127);
  EXPECT_EQ(Record(kUiOwnLayer, 116 + 479).color[3], 255);

  // Time 0 hides the pieces again, which the free-slot check below relies on: at 0.4 a used slot
  // would show them.
  CUiContext::AnimatePanelFrame(1, 0.0f, 0.2f, 0.4f);
  for (int32_t k = 0; k < kFramePieceCount; ++k) EXPECT_EQ(Record(kUiOwnLayer, 97 + k + 479).visible, 0) << k;
  // A free slot changes nothing.
  CUiContext::GetWindowSlot(1)->used = 0;
  CUiContext::AnimatePanelFrame(1, 0.4f, 0.2f, 0.4f);
  EXPECT_EQ(Record(kUiOwnLayer, 97 + 479).visible, 0);
}

}  // namespace
}  // namespace ui
