// Window frames, list text and badges: the frame sprites a window's layout
// builds, where they go, what each frame shows of them, and the texts
// queued for the rows. Windows are set up in their slots directly; the
// sets are the UI's own (sets 21 and 23) as the generator writes them.
#include "game/ui/CUiContextFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "game/ui/UiWindowStates.h"
#include "tests/game/ui/UiOwnSetsFixture.h"

namespace ui {
namespace {

// Builds window frames in real slots and reads back the sprites and queued text lines they
// produce. A test usually fills a slot through Window, calls BuildWindowFrame to create the
// layout's sprites, sets the state and clock by hand, then calls DrawWindowFrame or DrawWindowText
// and looks at the result. The state has to be set because Window leaves it at kWindowCreated, in
// which the spinner stands still and panel text has no opacity. Sprites are looked up by handle,
// and the fixture owns the column lists it allocates.
class UiFramesTest : public ui_test::UiOwnSetsFixture {
 protected:
  // The lists are freed while the slots still hold their pointers, before the base fixture takes
  // its own state down. Every slot is visited, as tests use different ones.
  void TearDown() override {
    for (int32_t slot = 0; slot < kWindowSlotCount; ++slot) FreeColumns(*CUiContext::GetWindowSlot(slot));
    UiOwnSetsFixture::TearDown();
  }
  // A used window in `slot` with `columns` allocated lists.
  static UiWindow& Window(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t w, int32_t h, int32_t columns = 1) {
    UiWindow& window = *CUiContext::GetWindowSlot(slot);
    // The old lists must go before the slot is overwritten: the assignment below drops both the
    // pointer and the column count needed to delete them. This lets a test call Window on the same
    // slot for each of its cases.
    FreeColumns(window);
    window = UiWindow();
    window.used = 1;
    window.active = 1;
    window.id = 10 + slot;
    window.type = type;
    window.x = x, window.y = y, window.width = w, window.height = h;
    window.state = kWindowCreated;
    window.columnCount = columns;
    window.columns = new CUiListMenu*[columns];
    for (int32_t c = 0; c < columns; ++c) {
      window.columns[c] = new CUiListMenu;
      window.columns[c]->Allocate(kWindowColumnItems);
    }
    return window;
  }
  // Relies on columnCount still matching the allocated array. The pointer is cleared at the end,
  // so a second call, or a call on a slot that had no lists, does nothing.
  static void FreeColumns(UiWindow& window) {
    if (window.columns) {
      for (int32_t c = 0; c < window.columnCount; ++c) delete window.columns[c];
      delete[] window.columns;
    }
    window.columns = nullptr;
  }
  static CUiListMenu& List(const UiWindow& window, int32_t column = 0) { return *window.columns[column]; }
  // Gives nullptr when the handle has no sprite at all, which is how tests tell a removed sprite
  // from a hidden one. Visible is false for both.
  static const SpriteRecord* Sprite(int32_t handle) {
    const int32_t index = CUiContext::FindHandleSprite(kUiOwnLayer, handle);
    return index < 0 ? nullptr : &GetSpriteManager().GetRecord(index);
  }
  static bool Visible(int32_t handle) {
    const SpriteRecord* sprite = Sprite(handle);
    return sprite && sprite->visible;
  }
  // A missing sprite gives -1, so it can't pass for a fully faded one with alpha 0.
  static int32_t Alpha(int32_t handle) {
    const SpriteRecord* sprite = Sprite(handle);
    return sprite ? sprite->color[3] : -1;
  }
  // The left and top edges of a placed sprite.
  static float Left(int32_t handle) {
    // Handles are placed by their centre, so the edge lies half the scaled width to the left. The
    // sprite must exist, because its scale is read without a null check; the same holds for Top.
    return CUiContext::GetHandleX(kUiOwnLayer, handle) - FrameWidth(handle) * Sprite(handle)->scaleX / 2;
  }
  static float Top(int32_t handle) {
    return CUiContext::GetHandleY(kUiOwnLayer, handle) - FrameHeight(handle) * Sprite(handle)->scaleY / 2;
  }
  static float FrameWidth(int32_t handle) { return CUiContext::GetHandleWidth(kUiOwnLayer, handle); }
  static float FrameHeight(int32_t handle) { return CUiContext::GetHandleHeight(kUiOwnLayer, handle); }
};

// The size grows to the frame's minimum first, then a negative corner is
// centred on the 480 x 272 screen.
TEST_F(UiFramesTest, ANegativeCornerIsCentredOnceTheSizeIsFinal) {
  // A 20 x 20 window grows to 48 x 48 and then gets x (480 - 48) / 2 = 216; centring the old size
  // would give 230. Odd remainders are cut: (480 - 301) / 2 = 89. Each axis is handled alone, so
  // {5, -7} keeps x 5 and centres only y.
  const struct {
    int32_t x, y, w, h, wantX, wantY, wantW, wantH;
  } cases[] = {
      {-1, -1, 20, 20, 216, 112, 48, 48},
      {-1, -1, 100, 60, 190, 106, 100, 60},
      {-1, 30, 301, 60, 89, 30, 301, 60},
      {5, -7, 100, 61, 5, 105, 100, 61},
  };
  for (const auto& c : cases) {
    UiWindow& window = Window(0, kWindowList, c.x, c.y, c.w, c.h);
    CUiContext::BuildWindowFrame(0, kLayoutListFrame);
    EXPECT_EQ(window.width, c.wantW);
    EXPECT_EQ(window.height, c.wantH);
    EXPECT_EQ(window.x, c.wantX) << c.w;
    EXPECT_EQ(window.y, c.wantY) << c.h;
    EXPECT_EQ(window.layout, kLayoutListFrame);
    // The frame spans the window.
    EXPECT_FLOAT_EQ(Left(kListPieceHandle), static_cast<float>(c.wantX));
    EXPECT_FLOAT_EQ(Top(kListPieceHandle), static_cast<float>(c.wantY));
    // Piece 8 is the bottom right corner and 16 pixels wide, so its left edge plus 16 is the
    // window's right edge.
    EXPECT_FLOAT_EQ(Left(kListPieceHandle + 8) + 16, static_cast<float>(c.wantX + c.wantW));
    EXPECT_FLOAT_EQ(Top(kListPieceHandle + 8) + 16, static_cast<float>(c.wantY + c.wantH));
    CUiContext::RemoveWindowFrame(0, kLayoutListFrame);
    EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 0) << "every frame sprite removed";
  }
}

// Each layout leaves its own room for borders, so 100 pixels hold 3 rows in a list, 2 in a panel
// and 1 in a panel with hints. Height stops counting at a cap: a list of 400 pixels still has 7
// rows, and a scroll list of 300 has 10. The scroll list keeps its count in rowsB, the others in
// rowsA.
TEST_F(UiFramesTest, VisibleRowsFollowTheTypeAndHeight) {
  const struct {
    int32_t type, layout, height, rowsA, rowsB;
  } cases[] = {
      {kWindowList, kLayoutListFrame, 170, 7, 0},
      {kWindowList, kLayoutListFrame, 100, 3, 0},
      {kWindowList, kLayoutListFrame, 400, 7, 0},
      {kWindowPanel, kLayoutPanel, 100, 2, 0},
      {kWindowPanelCursor, kLayoutPanelCursor, 129, 4, 0},
      {kWindowPanelHints, kLayoutPanelHints, 100, 1, 0},
      {kWindowPanelSpinner, kLayoutPanelSpinner, 149, 4, 0},
      {kWindowScrollList, kLayoutScrollList, 144, 0, 6},
      {kWindowScrollList, kLayoutScrollList, 300, 0, 10},
  };
  for (const auto& c : cases) {
    UiWindow& window = Window(0, c.type, 10, 10, 200, c.height);
    CUiContext::BuildWindowFrame(0, c.layout);
    EXPECT_EQ(window.rowsA, c.rowsA) << c.type << " " << c.height;
    EXPECT_EQ(window.rowsB, c.rowsB) << c.type << " " << c.height;
    EXPECT_EQ(window.layout, c.layout);
    CUiContext::RemoveWindowFrame(0, c.layout);
  }
}

// Panel frames keep the final places of their nine pieces for the opening
// animation; the pieces start hidden.
TEST_F(UiFramesTest, PanelFramesRecordTheirPiecesHidden) {
  // For 200 x 120 the last column starts at 200 - 16 = 184 and the last row at 120 - 16 = 104. The
  // middle piece fills what the corners leave, (200 - 32) / 16 = 10.5 across and (120 - 32) / 16 =
  // 5.5 down. Slot 1 is used so that the final check can show slot 0's handles stay free.
  UiWindow& window = Window(1, kWindowPanel, 100, 50, 200, 120);
  CUiContext::BuildWindowFrame(1, kLayoutPanel);
  const FramePieceOffset offsets[9] = {{0, 0},    {16, 0},  {184, 0},  {0, 16},   {16, 16},
                                       {184, 16}, {0, 104}, {16, 104}, {184, 104}};
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(window.pieceOffsets[k].x, offsets[k].x) << k;
    EXPECT_EQ(window.pieceOffsets[k].y, offsets[k].y) << k;
    EXPECT_EQ(window.pieceSizes[k].w, 16) << k;
    const int32_t handle = SlotHandle(kPanelPieceHandle + k, 1);
    ASSERT_NE(Sprite(handle), nullptr) << k;
    EXPECT_FALSE(Visible(handle)) << k;
  }
  EXPECT_FLOAT_EQ(window.pieceScales[4].sx, 168.0f / 16);
  EXPECT_FLOAT_EQ(window.pieceScales[4].sy, 88.0f / 16);
  EXPECT_FLOAT_EQ(window.pieceScales[0].sx, 1.0f);
  EXPECT_EQ(Sprite(kPanelPieceHandle), nullptr) << "slot 0's handles untouched";
}

TEST_F(UiFramesTest, AListWindowFadesItsRowsWithItsState) {
  // Both fades last 0.2 s and results are cut to whole numbers: opening at 0.1 gives 255 x 0.5 =
  // 127, closing at 0.05 gives 255 x 0.75 = 191. Times past the end stay at 255 or 0.
  const struct {
    int32_t state;
    float animTime;
    int32_t alpha;
  } cases[] = {{kWindowOpen, 0.0f, 255},     {kWindowOpening, 0.1f, 127}, {kWindowOpening, 0.3f, 255},
               {kWindowClosing, 0.05f, 191}, {kWindowClosing, 0.25f, 0},  {kWindowHidden, 0.0f, 0}};
  for (const auto& c : cases) {
    UiWindow& window = Window(0, kWindowList, 40, 40, 200, 100);
    CUiContext::BuildWindowFrame(0, kLayoutListFrame);
    window.state = c.state;
    window.animTime = c.animTime;
    EXPECT_EQ(ListFrameAlpha(window), c.alpha) << c.state << " " << c.animTime;
    CUiContext::DrawWindowFrame(0, 0.0f);
    // A row is made of three sprites, so handles 0 to 8 cover the three rows. The frame pieces
    // stay visible even at alpha 0, since a list fades through its alpha and not through the
    // visible flag.
    for (int32_t k = 0; k < 9; ++k) {
      EXPECT_EQ(Alpha(kRowHandle + k), c.alpha) << k;
      EXPECT_EQ(Alpha(kListPieceHandle + k), c.alpha) << k;
      EXPECT_TRUE(Visible(kListPieceHandle + k)) << k;
    }
    EXPECT_EQ(Alpha(kTrackHandle), c.alpha);
    EXPECT_TRUE(Visible(kRowHandle + 8));
    EXPECT_FALSE(Visible(kRowHandle + 9)) << "three rows in 100 pixels";
    CUiContext::RemoveWindowFrame(0, kLayoutListFrame);
  }
}

// The cursor bar sits on the selected row; with cursorFull its glow pulses,
// without it the bar is capped at 128 and has no glow. Marks of visible rows
// are created in the slot's handles.
TEST_F(UiFramesTest, CursorBarAndMarksFollowTheVisibleRows) {
  UiWindow& window = Window(1, kWindowList, 40, 40, 200, 170);
  CUiContext::BuildWindowFrame(1, kLayoutListFrame);
  window.state = kWindowOpen;
  window.blinkTime = 0.3f;
  CUiListMenu& list = List(window);
  for (int32_t i = 0; i < 12; ++i) list.AddItem("item", i);
  // With top row 3, the selected item 5 is in row 2 and item 4 in row 1. Item 2 is flagged too but
  // lies above the top row, so it must not get a mark.
  list.topRow = 3;
  list.selected = 5;
  list.SetItemFlag(4, 2, 1);
  list.SetItemFlag(2, 1, 1);  // above the visible rows
  list.GetItem(6)->extra = 1;
  CUiContext::DrawWindowFrame(1, 0.0f);
  const int32_t base = SlotHandle(kCursorHandle, 1);
  // The cursor has three pieces, each a pair of handles: the even one is the bar, the odd one its
  // glow. At blink time 0.3 the glow is |255 - 127.5| = 127.5, cut to 127.
  for (int32_t piece = 0; piece < 3; ++piece) {
    EXPECT_EQ(Alpha(base + 2 * piece), 255);
    EXPECT_EQ(Alpha(base + 2 * piece + 1), 127) << "|255 - 510 x 0.3 / 1.2|";
    EXPECT_TRUE(Visible(base + 2 * piece + 1));
  }
  EXPECT_FLOAT_EQ(Top(base), ListRowTop(window, 2));
  // Rows start 15 pixels below the window's top and are 20 high, so row 2 is at 40 + 15 + 2 x 20 =
  // 95.
  EXPECT_FLOAT_EQ(Top(base), 40.0f + 15 + 40);
  // Item 4 in row 1 carries mark bit 2: handle 182 + 1 in slot 1.
  ASSERT_NE(Sprite(SlotHandle(183, 1)), nullptr);
  EXPECT_TRUE(Visible(SlotHandle(183, 1)));
  EXPECT_EQ(Sprite(SlotHandle(183, 1))->frame, 24);
  EXPECT_EQ(Sprite(SlotHandle(155, 1)), nullptr);
  EXPECT_EQ(Sprite(SlotHandle(157, 1)), nullptr);

  list.cursorFull = 0;
  list.ClearFlagAll(2);
  CUiContext::DrawWindowFrame(1, 0.0f);
  EXPECT_EQ(Alpha(base), 128);
  EXPECT_EQ(Alpha(base + 1), 0);
  EXPECT_EQ(Sprite(SlotHandle(183, 1)), nullptr) << "marks are rebuilt each frame";

  list.cursorVisible = 0;
  CUiContext::DrawWindowFrame(1, 0.0f);
  for (int32_t k = 0; k < 6; ++k) EXPECT_FALSE(Visible(base + k)) << k;
}

// Titles show the title bar and one form of each column arrow.
TEST_F(UiFramesTest, ColumnArrowsShowWhereAFilledColumnLies) {
  UiWindow& window = Window(0, kWindowList, 40, 40, 200, 100, 3);
  CUiContext::BuildWindowFrame(0, kLayoutListFrame);
  window.state = kWindowOpen;
  // An arrow lights up when switching is enabled and a column on its side has items. In column 0
  // filledLeft adds nothing, as there is no column to the left, so both arrows stay off; leftArrow
  // lights the left one there regardless. The frame is not rebuilt between cases, so each draw
  // also has to undo the arrows of the one before.
  const struct {
    int32_t column, filledLeft, filledRight;
    uint8_t switching, forceLeft;
    bool left, right;
  } cases[] = {
      {1, 1, 1, 1, 0, true, true},   {1, 0, 1, 1, 0, false, true}, {1, 1, 1, 0, 0, false, false},
      {0, 1, 0, 1, 0, false, false}, {0, 0, 0, 1, 1, true, false}, {2, 0, 0, 1, 0, false, false},
  };
  for (const auto& c : cases) {
    for (int32_t col = 0; col < 3; ++col) List(window, col).Clear();
    window.column = c.column;
    CUiListMenu& list = List(window, c.column);
    list.SetTitle("title");
    list.columnSwitchEnabled = c.switching;
    list.leftArrow = c.forceLeft;
    if (c.column > 0 && c.filledLeft) List(window, 0).AddItem("x", 0);
    if (c.column < 2 && c.filledRight) List(window, 2).AddItem("x", 0);
    CUiContext::DrawWindowFrame(0, 0.0f);
    EXPECT_TRUE(Visible(kTitleHandles[1]));
    EXPECT_EQ(Visible(kLeftArrowHandle), c.left) << c.column;
    EXPECT_EQ(Visible(kLeftArrowOffHandle), !c.left) << c.column;
    EXPECT_EQ(Visible(kRightArrowHandle), c.right) << c.column;
    EXPECT_EQ(Visible(kRightArrowOffHandle), !c.right) << c.column;
  }
  // Without a title neither form of the arrow is shown, not even the off form that the last column
  // would otherwise have on its right.
  List(window, 2).SetTitle(nullptr);
  window.column = 2;
  CUiContext::DrawWindowFrame(0, 0.0f);
  EXPECT_FALSE(Visible(kTitleHandles[0]));
  EXPECT_FALSE(Visible(kRightArrowOffHandle));
}

TEST_F(UiFramesTest, ThePercentageBadgeShowsTheCurrentColumnsValue) {
  UiWindow& window = Window(0, kWindowList, 40, 40, 200, 100);
  CUiContext::BuildWindowFrame(0, kLayoutListFrame);
  window.state = kWindowOpen;
  CUiListMenu& list = List(window);
  // Each digit place has ten sprites, of which one is shown. The value is cut, not rounded, so
  // 42.9 shows 4 and 2, and 7 keeps a leading 0. At 100 the full mark replaces the digits. The
  // cases share one list, so digits from the case before must be hidden again.
  const struct {
    uint8_t shown;
    float value;
    int32_t units, tens;
    bool full;
  } cases[] = {{1, 100.0f, -1, -1, true}, {1, 7.0f, 7, 0, false}, {1, 42.9f, 2, 4, false}, {0, 50.0f, -1, -1, false}};
  for (const auto& c : cases) {
    list.badgeShown = c.shown;
    list.badgeValue = c.value;
    CUiContext::DrawWindowFrame(0, 0.0f);
    for (int32_t digit = 0; digit < 10; ++digit) {
      EXPECT_EQ(Visible(kUnitsHandle + digit), digit == c.units) << c.value << " units " << digit;
      EXPECT_EQ(Visible(kTensHandle + digit), digit == c.tens) << c.value << " tens " << digit;
    }
    EXPECT_EQ(Visible(kFullMarkHandle), c.full) << c.value;
    EXPECT_EQ(Visible(kBadgeLabelHandle), c.shown != 0) << c.value;
  }
  list.badgeShown = 1;
  list.badgeValue = 7.0f;
  CUiContext::DrawWindowFrame(0, 0.0f);
  EXPECT_EQ(CUiContext::GetHandleX(kUiOwnLayer, kUnitsHandle + 7), kUnitsX);
  EXPECT_EQ(CUiContext::GetHandleX(kUiOwnLayer, kTensHandle), kTensX);
  EXPECT_EQ(Sprite(kUnitsHandle + 7)->depth, kBadgeDepth);
  CUiContext::RemoveWindowFrame(0, kLayoutListFrame);
  EXPECT_EQ(Sprite(kBadgeLabelHandle), nullptr);
}

// Set 2 on a 300-pixel window at x 90 with two 40-pixel hints: 192 and 248.
TEST_F(UiFramesTest, ButtonHintsAreCentredPairs) {
  // The pair is 40 + 16 + 40 = 96 wide, so it starts at 90 + (300 - 96) / 2 = 192 and the second
  // hint at 192 + 56 = 248. Hints are set by window id, 10 for slot 0, not by slot number.
  // Choosing another set hides the hints of the one before.
  UiWindow& window = Window(0, kWindowPanelHints, 90, 40, 300, 120);
  CUiContext::BuildWindowFrame(0, kLayoutPanelHints);
  window.state = kWindowOpen;
  CUiContext::SetWindowButtonHints(window.id, 2);
  EXPECT_EQ(window.hintSet, 2);
  EXPECT_FLOAT_EQ(Left(114), 192.0f);
  EXPECT_FLOAT_EQ(Left(115), 248.0f);
  EXPECT_TRUE(Visible(114));
  EXPECT_TRUE(Visible(115));
  CUiContext::SetWindowButtonHints(window.id, 1);
  EXPECT_FALSE(Visible(114));
  EXPECT_TRUE(Visible(116));
  EXPECT_TRUE(Visible(117));
  CUiContext::SetWindowButtonHints(window.id, 0);
  EXPECT_EQ(window.hintSet, 1) << "set 0 changes nothing";
  EXPECT_TRUE(Visible(116));
  window.state = kWindowOpening;
  CUiContext::SetWindowButtonHints(window.id, 3);
  EXPECT_FALSE(Visible(118)) << "shown by the opening, not before";
}

TEST_F(UiFramesTest, ACursorPanelShowsItsBarOnlyWhileTheCursorIsVisible) {
  UiWindow& window = Window(0, kWindowPanelCursor, 40, 40, 200, 120);
  CUiContext::BuildWindowFrame(0, kLayoutPanelCursor);
  window.state = kWindowOpen;
  List(window).AddItem("a", 0);
  List(window).AddItem("b", 1);
  List(window).selected = 1;
  CUiContext::DrawWindowFrame(0, 0.0f);
  EXPECT_TRUE(Visible(kCursorHandle));
  // Panel rows start 28 pixels down and are 20 high; the bar begins 2 pixels above its row, here
  // at 86.
  EXPECT_FLOAT_EQ(Top(kCursorHandle), 40.0f + 28 + 20 - 2);
  List(window).cursorVisible = 0;
  CUiContext::DrawWindowFrame(0, 0.0f);
  for (int32_t k = 0; k < 6; ++k) EXPECT_FALSE(Visible(kCursorHandle + k)) << k;
}

TEST_F(UiFramesTest, TheSpinnerTurnsWhileOpen) {
  UiWindow& window = Window(0, kWindowPanelSpinner, 40, 40, 200, 120);
  CUiContext::BuildWindowFrame(0, kLayoutPanelSpinner);
  EXPECT_FALSE(Visible(kSpinnerHandle));
  CUiContext::DrawWindowFrame(0, 0.5f);
  EXPECT_EQ(window.spinTime, 0.0f) << "not open";
  window.state = kWindowOpen;
  // The steps add up to 1.25 s and the clock wraps at 1, leaving 0.25, a quarter turn of 90
  // degrees. The earlier draw of 0.5 adds nothing because the window was not open yet.
  for (float dt : {0.5f, 0.25f, 0.5f}) CUiContext::DrawWindowFrame(0, dt);
  EXPECT_FLOAT_EQ(window.spinTime, 0.25f);
  EXPECT_FLOAT_EQ(Sprite(kSpinnerHandle)->rotation, 90.0f);
  EXPECT_TRUE(Visible(kSpinnerHandle));
  EXPECT_FLOAT_EQ(Left(kSpinnerHandle), 40.0f + 200 - FrameWidth(kSpinnerHandle) - 20);
}

TEST(UiAlignTextX, AlignsByHalfAGlyphAByte) {
  // The glyph size lives in the shared font renderer, so it is set first. Ten bytes at 8 pixels
  // are 80 wide: centred in 200 they start at 60, right-aligned at 120. Mode 3 falls back to the
  // left edge, and null text counts as having no width, so right alignment gives the right edge
  // itself.
  GetFontRenderer().SetGlyphMetrics(0);
  const struct {
    const char* text;
    int32_t mode, left, right, x;
  } cases[] = {{"0123456789", 1, 0, 200, 60},
               {"0123456789", 0, 10, 200, 10},
               {"0123456789", 2, 0, 200, 120},
               {"0123456789", 3, 0, 200, 0},
               {"", 1, 0, 100, 50},
               {nullptr, 2, 4, 10, 10}};
  for (const auto& c : cases) EXPECT_EQ(AlignTextX(c.text, c.mode, c.left, c.right), c.x) << c.mode;
}

// A 300 x 180 panel opens in 0.4 s: across in the first 0.2, down (with
// the text fading in) in the second.
TEST(UiPanelTextFade, FadesOverTheSecondPhase) {
  // Only the size is needed, since the phase lengths come from it. Closing runs the same course
  // backwards: 0.1 s into it equals opening time 0.3, half faded, and 0.25 s equals 0.15, still in
  // the first phase, so the text is gone.
  UiWindow window;
  window.width = 300;
  window.height = 180;
  const struct {
    int32_t state;
    float animTime, fade;
  } cases[] = {{kWindowOpen, 0.0f, 1.0f},     {kWindowOpening, 0.1f, 0.0f}, {kWindowOpening, 0.2f, 0.0f},
               {kWindowOpening, 0.3f, 0.5f},  {kWindowOpening, 0.4f, 1.0f}, {kWindowClosing, 0.1f, 0.5f},
               {kWindowClosing, 0.25f, 0.0f}, {kWindowHidden, 0.0f, 0.0f},  {kWindowCreated, 0.3f, 0.0f}};
  for (const auto& c : cases) {
    window.state = c.state;
    window.animTime = c.animTime;
    EXPECT_NEAR(PanelTextFade(window), c.fade, 1e-5f) << c.state << " " << c.animTime;
  }
}

// A list window queues its title (centred, shadow first) and the texts of
// its visible rows; rows past the count stay empty.
TEST_F(UiFramesTest, ListTextQueuesTitleAndVisibleRows) {
  UiWindow& window = Window(0, kWindowList, 40, 60, 200, 100);
  CUiContext::BuildWindowFrame(0, kLayoutListFrame);
  window.state = kWindowOpen;
  CUiListMenu& list = List(window);
  list.SetTitle("TITLE");
  list.AddItem("one", 0);
  list.AddItem("two", 1);
  list.selected = 1;
  CUiContext::DrawWindowText(0);
  // Two lines come from the title, one from "one" and two from "two", because only the selected
  // row has a shadow. A shadow is queued before its text, one pixel right and down, so that the
  // text is drawn over it.
  ASSERT_EQ(ScreenPrintGetCount(), 5);
  const ScreenPrintLine* lines = ScreenPrintGetEntries();
  const int32_t titleX = 64 + (152 - 5 * 8) / 2;
  const struct {
    int32_t x, y;
    const char* text;
    float grey;
  } want[] = {{titleX + 1, 44, "TITLE", 0.3f},
              {titleX, 43, "TITLE", 1.0f},
              {64, 77, "one", 1.0f},
              {65, 98, "two", 0.3f},
              {64, 97, "two", 1.0f}};
  for (int32_t n = 0; n < 5; ++n) {
    EXPECT_EQ(lines[n].x, want[n].x) << n;
    EXPECT_EQ(lines[n].y, want[n].y) << n;
    EXPECT_STREQ(lines[n].text, want[n].text) << n;
    EXPECT_FLOAT_EQ(lines[n].colour[0], want[n].grey) << n;
  }
  // Dimmed: darker greys.
  ScreenPrintClear();
  CUiContext::SetDimmed(1);
  list.selected = 0;
  list.SetTitle(nullptr);
  CUiContext::DrawWindowText(0);
  ASSERT_EQ(ScreenPrintGetCount(), 3);
  EXPECT_FLOAT_EQ(ScreenPrintGetEntries()[0].colour[0], 0.09f);
  EXPECT_FLOAT_EQ(ScreenPrintGetEntries()[1].colour[0], 0.3f);
}

// Panel rows print from (x + 16, y + 28) at 20 px a row, faded with the
// frame; a cursor panel shades its selected row.
TEST_F(UiFramesTest, PanelTextFadesWithTheFrame) {
  UiWindow& window = Window(0, kWindowPanelCursor, 90, 46, 300, 180);
  CUiContext::BuildWindowFrame(0, kLayoutPanelCursor);
  CUiListMenu& list = List(window);
  list.AddItem("a", 0);
  list.AddItem("b", 1);
  list.selected = 1;
  window.state = kWindowOpening;
  window.animTime = 0.1f;
  CUiContext::DrawWindowText(0);
  EXPECT_EQ(ScreenPrintGetCount(), 0) << "first phase: no text";
  // Half way through the second phase the frame reaches down from y 91:
  // the first row (y 74) is not inside it yet.
  window.animTime = 0.3f;
  // No clearing is needed before this call, since the first phase queued nothing. Row 1 prints at
  // 46 + 28 + 20 = 94, just inside the frame's top at 91, and appears as shadow and text at the
  // fade of 0.5.
  CUiContext::DrawWindowText(0);
  ASSERT_EQ(ScreenPrintGetCount(), 2);
  const ScreenPrintLine* lines = ScreenPrintGetEntries();
  EXPECT_EQ(lines[0].x, 107) << "the shadow of the selected row";
  EXPECT_EQ(lines[0].y, 95);
  EXPECT_NEAR(lines[0].colour[3], 0.5f, 1e-5f);
  EXPECT_EQ(lines[1].x, 106);
  EXPECT_EQ(lines[1].y, 94);
  ScreenPrintClear();
  window.state = kWindowOpen;
  CUiContext::DrawWindowText(0);
  ASSERT_EQ(ScreenPrintGetCount(), 3);
  EXPECT_EQ(ScreenPrintGetEntries()[0].x, 106);
  EXPECT_EQ(ScreenPrintGetEntries()[0].y, 74);
  EXPECT_FLOAT_EQ(ScreenPrintGetEntries()[0].colour[3], 1.0f);
}

// While a panel grows and shrinks its rows show only where its frame is
// at that moment: at every step of the opening and of the closing each
// queued line lies between the top of the frame's highest shown piece and
// the bottom of its lowest.
TEST_F(UiFramesTest, PanelRowsStayInsideTheFrameWhileItOpensAndCloses) {
  UiWindow& window = Window(0, kWindowPanel, 90, 46, 300, 180);
  CUiContext::BuildWindowFrame(0, kLayoutPanel);
  ASSERT_GE(window.rowsA, 5);
  for (int32_t row = 0; row < window.rowsA; ++row) List(window).AddItem("line", row);
  const GrowPhases phases = GrowPhasesOf(window.width, window.height, kGrowFactor);
  const float duration = phases.t1 + phases.t2;
  const int32_t glyphHeight = GetFontRenderer().GetGlyphHeight();
  int32_t partial = 0, full = 0;
  for (const int32_t state : {kWindowOpening, kWindowClosing}) {
    for (float animTime = 0.01f; animTime < duration; animTime += 0.01f) {
      SCOPED_TRACE(std::to_string(state) + " at " + std::to_string(animTime));
      window.state = state;
      window.animTime = animTime;
      // The animation takes a time measured from the closed state, while animTime counts up in
      // both states. Closing therefore passes duration - animTime; DrawWindowText works from the
      // state and animTime set above.
      CUiContext::AnimatePanelFrame(0, state == kWindowOpening ? animTime : duration - animTime, phases.t1, phases.t2);
      // These start values are the wrong way round on purpose: if no piece is visible they stay as
      // they are, and any queued line fails both checks.
      float top = 1e9f, bottom = -1e9f;
      for (int32_t k = 0; k < kPieceCount; ++k) {
        const int32_t handle = kPanelPieceHandle + k;
        if (!Visible(handle)) continue;
        top = std::min(top, Top(handle));
        bottom = std::max(bottom, Top(handle) + FrameHeight(handle) * Sprite(handle)->scaleY);
      }
      ScreenPrintClear();
      CUiContext::DrawWindowText(0);
      const int32_t count = ScreenPrintGetCount();
      for (int32_t n = 0; n < count; ++n) {
        const ScreenPrintLine& line = ScreenPrintGetEntries()[n];
        EXPECT_GE(static_cast<float>(line.y), top - 0.01f) << "line " << n;
        EXPECT_LE(static_cast<float>(line.y + glyphHeight), bottom + 0.01f) << "line " << n;
      }
      // The bounds checks would also pass if no text were queued at all. Counting the steps with
      // some rows and those with all rows shows that lines really appeared. A plain panel has no
      // row shadows, so one line means one row.
      partial += count > 0 && count < window.rowsA;
      full += count == window.rowsA;
    }
  }
  EXPECT_GT(partial, 0) << "rows appear one by one as the frame reaches them";
  EXPECT_GT(full, 0);
}

// A panel row wider than the panel's text area (16 px in from each side)
// is cut to it at a character boundary, as a notice line longer than its
// window allows: here 8 glyphs of 16 px (half a glyph a byte) fit.
TEST_F(UiFramesTest, APanelRowWiderThanThePanelIsCutToIt) {
  UiWindow& window = Window(0, kWindowPanel, 100, 60, 96, 100);
  CUiContext::BuildWindowFrame(0, kLayoutPanel);
  window.state = kWindowOpen;
  List(window).textAlign = 1;
  List(window).AddItem("New difficulties", 0);
  List(window).AddItem("Song 1", 1);
  CUiContext::DrawWindowText(0);
  ASSERT_EQ(ScreenPrintGetCount(), 2);
  const ScreenPrintLine* lines = ScreenPrintGetEntries();
  // The text area is 96 - 32 = 64 pixels, which holds 8 bytes of 8 pixels, so "New difficulties"
  // is cut to "New diff". "Song 1" takes 48 pixels and stays whole. The cut has to come before
  // centring, or the long line would start left of the area.
  const int32_t left = window.x + 16, right = window.x + window.width - 16;
  for (int32_t n = 0; n < 2; ++n) {
    const int32_t width = static_cast<int32_t>(std::strlen(lines[n].text)) * GetFontRenderer().GetGlyphWidth() / 2;
    EXPECT_GE(lines[n].x, left) << n;
    EXPECT_LE(lines[n].x + width, right) << n;
  }
  EXPECT_STREQ(lines[0].text, "New diff");
  EXPECT_STREQ(lines[1].text, "Song 1");
}

TEST_F(UiFramesTest, TheCornerMarkerSitsAtTheRightEdge) {
  // The second call must reuse the sprite of the first, which the count of one sprite in use
  // confirms. Hiding removes the sprite instead of clearing its visible flag, so the handle is
  // free afterwards.
  CUiContext::ShowCornerMarker();
  CUiContext::ShowCornerMarker();
  const int32_t handle = kCornerMarkerHandle;
  ASSERT_NE(Sprite(handle), nullptr);
  EXPECT_TRUE(Visible(handle));
  EXPECT_EQ(Alpha(handle), 255);
  EXPECT_FLOAT_EQ(CUiContext::GetHandleX(kUiOwnLayer, handle), 480.0f - FrameWidth(handle) - 8);
  EXPECT_EQ(GetSpriteManager().GetSpritesInUse(), 1);
  CUiContext::HideCornerMarker();
  EXPECT_EQ(Sprite(handle), nullptr);
}

}  // namespace
}  // namespace ui
