// The camera menu: its rules as tables (length steps over 4-, 6- and
// 8-slot measures, span ends, the effect speed, the blink), then the menu
// driven a frame at a time: which category opens where, the strip's marks
// over a camera move, copy, paste and delete with their refusals, the span
// line, the main edit screen's camera row, and a menu without memory.
#include "game/edit/menus/CEditCameraMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/EditClipboard.h"
#include "game/app/GamePool.h"
#include "game/edit/screens/EditMainScreen.h"
#include "tests/game/edit/menus/CameraMenuFixture.h"

namespace {

using edit_test::CameraMenuFixture;
using Menu = CEditCameraMenu;

// --- Rules ----------------------------------------------------------------------

// Measures 0: 8 slots (absolute 0-7), 1: 4 (8-11), 2: 6 (12-17), then 8.
class CEditCameraMenuRules : public ::testing::Test {
 protected:
  void SetUp() override {
    edit->ClearTimeSignatures();
    edit->SetTimeSignature(0, 3);
    edit->SetTimeSignature(1, 1);
    edit->SetTimeSignature(2, 2);
    edit->SetTimeSignature(3, 3);
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST_F(CEditCameraMenuRules, RAndLMoveTheSpansEndAMeasureKeepingItsColumnOrTheShorterMeasuresLastSlot) {
  struct Case {
    int32_t start, length, key, minimum, maximum, want;
  };
  // Expectations from the length tables: the end's column c in a measure
  // of n(m) slots, the growth or shrink by the neighbouring measure's n.
  const Case cases[] = {
      // 4/4 then 2/4: n(m) 8, n(m+1) 4, c 5 grows by 6.
      {2, 4, Menu::kLengthR, 0, 100, 10},
      // 2/4 then 3/4: n(m) 4 grows by 4 (the end keeps column 3).
      {2, 10, Menu::kLengthR, 0, 100, 14},
      // 3/4 then 4/4: n(m) 6, n(m+1) 8 grows by 6.
      {2, 14, Menu::kLengthR, 0, 100, 20},
      {16, 2, Menu::kLengthR, 0, 100, 8},
      // A still shot (length 0) grows by one more: c 2, n 8 then 4: 1 + 8.
      {2, 0, Menu::kLengthR, 0, 100, 9},
      // Back: 4/4 to 3/4 with c 3 shrinks by 6, 3/4 to 2/4 by 4, 2/4 to
      // 4/4 by 8.
      {2, 20, Menu::kLengthL, 0, 100, 14},
      {2, 14, Menu::kLengthL, 0, 100, 10},
      {2, 10, Menu::kLengthL, 0, 100, 2},
      // 2/4 back to 4/4 from column 0 of measure 1: column 0 of measure 0.
      {6, 3, Menu::kLengthL, 1, 100, 1},
      {6, 3, Menu::kLengthL, 0, 100, 0},
      // In the start measure L does nothing, nor does R in the measure of
      // the longest length.
      {0, 8, Menu::kLengthL, 1, 100, 8},
      {2, 4, Menu::kLengthR, 0, 6, 4},
      // R stops at the longest length.
      {2, 4, Menu::kLengthR, 0, 9, 9},
      // RIGHT and LEFT by one slot within the minimum (0 camera, 1 text)
      // and the longest length.
      {2, 5, Menu::kLengthRight, 0, 6, 6},
      {2, 6, Menu::kLengthRight, 0, 6, 6},
      {2, 1, Menu::kLengthLeft, 1, 50, 1},
      {2, 1, Menu::kLengthLeft, 0, 50, 0},
      {2, 0, Menu::kLengthLeft, 0, 50, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Menu::StepLengthValue(*edit, c.start, c.length, c.key, c.minimum, c.maximum), c.want)
        << "start " << c.start << " length " << c.length << " key " << c.key << " max " << c.maximum;
  }
}

TEST_F(CEditCameraMenuRules, ASpanEndsCountingSlotsAcrossMeasuresOfTheirOwnLength) {
  struct Case {
    int32_t count, measure, slot;
    Menu::SlotPlace want;
  };
  const Case cases[] = {
      {0, 0, 0, {0, 0}}, {7, 0, 0, {0, 7}}, {8, 0, 0, {1, 0}},     {3, 1, 1, {2, 0}},
      {9, 0, 6, {2, 3}}, {6, 2, 0, {3, 0}}, {0, 599, 7, {599, 7}},
  };
  for (const Case& c : cases) {
    const Menu::SlotPlace got = Menu::SpanEnd(*edit, c.count, c.measure, c.slot);
    EXPECT_EQ(got.measure, c.want.measure) << c.count << " from " << c.measure << ":" << c.slot;
    EXPECT_EQ(got.slot, c.want.slot) << c.count << " from " << c.measure << ":" << c.slot;
  }
}

TEST(CEditCameraMenuSpeed, TheEffectSpeedStepsByOneThenByFiveAfterThreeSecondsWithinZeroTo300) {
  struct Case {
    int32_t percent, direction;
    float held;
    int32_t want;
  };
  const Case cases[] = {
      {100, 1, 0.0f, 101}, {100, 1, 2.99f, 101}, {100, 1, 3.0f, 105}, {298, 1, 3.0f, 300}, {300, 1, 0.0f, 300},
      {100, -1, 0.0f, 99}, {100, -1, 3.5f, 95},  {3, -1, 3.0f, 0},    {0, -1, 0.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Menu::StepEffectSpeed(c.percent, c.direction, c.held), c.want)
        << c.percent << " " << c.direction << " " << c.held;
  }
}

TEST(CEditCameraMenuBlink, TheBlinkFadesBy25ToZeroThenRisesTo255) {
  int32_t alpha = 255;
  int32_t direction = 0;
  std::vector<int32_t> seen;
  for (int32_t frame = 0; frame < 13; ++frame) {
    Menu::StepBlink(&alpha, &direction);
    seen.push_back(alpha);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{230, 205, 180, 155, 130, 105, 80, 55, 30, 5, 0, 25, 50}));
  alpha = 250;
  direction = 1;
  Menu::StepBlink(&alpha, &direction);
  EXPECT_EQ(alpha, 255);
  EXPECT_EQ(direction, 0);
}

TEST(CEditCameraMenuSpanLine, TheLengthStaysRightAlignedByItsBlanks) {
  EXPECT_STREQ(Menu::SpanLinePad(19), "   ");
  EXPECT_STREQ(Menu::SpanLinePad(20), "  ");
  EXPECT_STREQ(Menu::SpanLinePad(199), "  ");
  EXPECT_STREQ(Menu::SpanLinePad(200), " ");
  EXPECT_STREQ(Menu::SpanLinePad(1999), " ");
  EXPECT_STREQ(Menu::SpanLinePad(2000), "");
}

// --- Opening a category and pasting, at the cursor -------------------------------------

class CEditCameraMenuTest : public CameraMenuFixture {};

TEST_F(CEditCameraMenuTest, ACategoryOpensOnItsEventOrWithRoomButNeverInsideAnotherSpan) {
  PutCamera(18 + 2, 12);      // measure 3 slot 2 to measure 4 slot 5
  PutCamera(18 + 16, 0);      // measure 5 slot 0: a still shot
  PutText(5, 0, "Hello", 6);  // measure 5, slots 0 to 5
  struct Case {
    int32_t measure, slot, item;
    bool fullList;
    bool want;
  };
  const Case cases[] = {
      {3, 2, Menu::kItemCamera, false, true},   // the move's own first slot
      {3, 5, Menu::kItemCamera, false, false},  // inside the move
      {4, 3, Menu::kItemCamera, false, false},  // inside, in the next measure
      {4, 6, Menu::kItemCamera, false, true},   // after it, with room
      {4, 6, Menu::kItemCamera, true, false},   // after it, without room
      {3, 2, Menu::kItemCamera, true, true},    // its own event needs no room
      {5, 0, Menu::kItemCamera, true, false},   // a still shot covers nothing: room asked
      {5, 0, Menu::kItemCamera, false, true},  {5, 3, Menu::kItemText, false, false},
      {5, 0, Menu::kItemText, false, true},    {5, 6, Menu::kItemText, false, true},
      {5, 6, Menu::kItemText, true, false},    {0, 0, Menu::kItemStage, true, true},  // the default stage set
      {3, 1, Menu::kItemStage, true, false},   {3, 1, Menu::kItemEffect, false, true},
      {3, 5, Menu::kItemStage, false, true},  // spans are the camera's and text's only
  };
  const int32_t freeWords = edit->GetEventList()->freeWords;
  for (const Case& c : cases) {
    edit->GetEventList()->freeWords = c.fullList ? kEditReserveWords : freeWords;
    edit->SetCursorMeasure(c.measure);
    edit->SetCursorSlot(c.slot);
    EXPECT_EQ(Menu::CanOpenCategory(*edit, c.item), c.want)
        << c.measure << ":" << c.slot << " item " << c.item << (c.fullList ? " full" : "");
  }
}

TEST_F(CEditCameraMenuTest, WithAll600TextLinesInUseOnlyAnExistingLineOpens) {
  PutText(1, 0, "Mine", 2);
  for (int32_t line = 0; line < kEditTextLines; ++line) edit->GetEventList()->textIds[line] = line;
  edit->SetCursorMeasure(1);
  EXPECT_TRUE(Menu::CanOpenCategory(*edit, Menu::kItemText));
  edit->SetCursorSlot(2);
  EXPECT_FALSE(Menu::CanOpenCategory(*edit, Menu::kItemText));
  EXPECT_TRUE(Menu::CanOpenCategory(*edit, Menu::kItemCamera));
}

TEST_F(CEditCameraMenuTest, PasteIsRefusedWithoutACopyInAnotherItemInsideASpanOrBeyondTheNextEvent) {
  PutCamera(18 + 2, 12);  // measure 3 slot 2 to measure 4 slot 5
  PutCamera(18 + 20, 4);  // measure 5 slot 4
  PutText(6, 0, "Six", 6);
  PutText(7, 2, "Next", 2);  // 4 slots after measure 6 slot 6
  struct Case {
    bool filled;
    int32_t copiedItem, extent;
    int32_t measure, slot, item;
    bool want;
  };
  const Case cases[] = {
      {false, Menu::kItemCamera, 0, 4, 6, Menu::kItemCamera, false},
      {true, Menu::kItemStage, 0, 4, 6, Menu::kItemCamera, false},
      // Inside the move without an event of its own.
      {true, Menu::kItemCamera, 2, 3, 5, Menu::kItemCamera, false},
      // On the move's own slot: replaced.
      {true, Menu::kItemCamera, 2, 3, 2, Menu::kItemCamera, true},
      // Measure 4 slot 6 to the next camera at measure 5 slot 4: 6 slots.
      {true, Menu::kItemCamera, 6, 4, 6, Menu::kItemCamera, true},
      {true, Menu::kItemCamera, 7, 4, 6, Menu::kItemCamera, false},
      // A 6-slot text line 4 slots before the next one.
      {true, Menu::kItemText, 6, 6, 6, Menu::kItemText, false},
      {true, Menu::kItemText, 4, 6, 6, Menu::kItemText, true},
      // Stage sets and effects have no span.
      {true, Menu::kItemStage, 0, 3, 5, Menu::kItemStage, true},
  };
  for (const Case& c : cases) {
    edit->SetCursorMeasure(c.measure);
    edit->SetCursorSlot(c.slot);
    EXPECT_EQ(Menu::MayPaste(*edit, c.filled, c.copiedItem, c.extent, c.item), c.want)
        << c.measure << ":" << c.slot << " item " << c.item << " copied " << c.copiedItem << " extent " << c.extent;
  }
  // Without room, and a text line with every line in use.
  edit->SetCursorMeasure(4);
  edit->SetCursorSlot(6);
  const int32_t freeWords = edit->GetEventList()->freeWords;
  edit->GetEventList()->freeWords = kEditReserveWords;
  EXPECT_FALSE(Menu::MayPaste(*edit, true, Menu::kItemStage, 0, Menu::kItemStage));
  edit->GetEventList()->freeWords = freeWords;
  for (int32_t line = 0; line < kEditTextLines; ++line) edit->GetEventList()->textIds[line] = line;
  EXPECT_FALSE(Menu::MayPaste(*edit, true, Menu::kItemText, 1, Menu::kItemText));
  edit->SetCursorMeasure(6);
  EXPECT_TRUE(Menu::MayPaste(*edit, true, Menu::kItemText, 1, Menu::kItemText)) << "replacing the line there";
}

// --- The top page -------------------------------------------------------------------------

TEST_F(CEditCameraMenuTest, ACameraMoveMarksItsSlotAndTheSlotsItCoversAndRefusesItsMiddle) {
  PutCamera(18 + 2, 12);
  OpenAt(3, 0);
  EXPECT_EQ(menu.scrollList->GetSelection(), Menu::kItemCamera);
  EXPECT_EQ(FrameOf(Menu::kMarkSprites + 2), 35);
  for (int32_t i = 3; i < 8; ++i) EXPECT_EQ(FrameOf(Menu::kMarkSprites + i), 43) << i;
  EXPECT_FALSE(Shown(Menu::kMarkSprites + 0));
  EXPECT_FALSE(Shown(Menu::kMarkSprites + 1));
  for (int32_t i = 0; i < 5; ++i) Frame({kPadRight});
  EXPECT_EQ(menu.column, 5);
  EXPECT_EQ(edit->GetCursorSlot(), 5);
  Frame({kPadCircle});
  EXPECT_EQ(menu.state, Menu::kStateTop) << "the middle of a move is refused";
  EXPECT_EQ(FrameOf(Menu::kColumnCursorSprite), 44);
}

TEST_F(CEditCameraMenuTest, AShortMeasureGreysItsLastColumnsAndRightGoesOnToTheNextMeasure) {
  OpenAt(1, 3);
  for (int32_t i = 4; i < 8; ++i) {
    EXPECT_EQ(FrameOf(Menu::kMarkSprites + i), 41) << i;
    EXPECT_TRUE(Shown(Menu::kMarkSprites + i)) << i;
    EXPECT_FALSE(Shown(Menu::kSlotNumberSprites + i)) << i;
  }
  Frame({kPadRight});
  EXPECT_EQ(edit->GetCursorMeasure(), 2);
  EXPECT_EQ(edit->GetCursorSlot(), 0);
  Frame({kPadLeft});
  EXPECT_EQ(edit->GetCursorMeasure(), 1);
  EXPECT_EQ(menu.column, 3);
  // R to the 4/4 measure 3 keeps the column; L back to the 3/4 measure
  // too.
  Frame({kPadR});
  Frame({kPadR});
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_EQ(menu.column, 3);
  Frame({kPadRight});
  Frame({kPadRight});
  Frame({kPadRight});
  Frame({kPadRight});
  ASSERT_EQ(menu.column, 7);
  Frame({kPadL});
  EXPECT_EQ(edit->GetCursorMeasure(), 2);
  EXPECT_EQ(menu.column, 5) << "the last slot of the shorter measure";
  EXPECT_EQ(edit->GetCursorSlot(), 5);
}

TEST_F(CEditCameraMenuTest, LeftAtTheFirstSlotAndRightAtTheLastSlotOfTheSongDoNothing) {
  OpenAt(0, 0);
  Frame({kPadLeft});
  EXPECT_EQ(edit->GetCursorMeasure(), 0);
  EXPECT_EQ(menu.column, 0);
  menu.Close();
  OpenAt(599, 7);
  Frame({kPadRight});
  EXPECT_EQ(edit->GetCursorMeasure(), 599);
  EXPECT_EQ(menu.column, 7);
}

TEST_F(CEditCameraMenuTest, CrossInEditModeOnlyLeavesItAndASecondCrossCloses) {
  OpenAt(2, 0);
  Frame({kPadTriangle});
  EXPECT_EQ(menu.editMode, 1);
  EXPECT_EQ(Frame({kPadCross}), 0);
  EXPECT_EQ(menu.editMode, 0);
  EXPECT_EQ(menu.state, Menu::kStateTop);
  EXPECT_EQ(Frame({kPadCross}), 1);
  EXPECT_EQ(menu.scrollList, nullptr);
  EXPECT_EQ(menu.state, Menu::kStateOpen) << "the next opening starts afresh";
  for (int32_t id = Menu::kFirstSprite; id <= Menu::kLastSprite; ++id) {
    EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
  }
}

TEST_F(CEditCameraMenuTest, CopyAndPasteACameraMoveWithinReachOfTheNextShot) {
  PutCamera(18 + 2, 6);   // measure 3 slot 2
  PutCamera(18 + 20, 0);  // measure 5 slot 4: 6 slots after measure 4 slot 6
  OpenAt(3, 2);
  Frame({kPadTriangle});
  // Copy with nothing at the cursor first: refused, the clipboard empty.
  Frame({kPadLeft});
  Frame({kPadSquare});
  EXPECT_EQ(menu.clipboard.filled, 0);
  Frame({kPadRight});
  Frame({kPadSquare});
  ASSERT_EQ(menu.clipboard.filled, 1);
  EXPECT_EQ(menu.clipboard.extent, 6);
  EXPECT_EQ(FrameOf(Menu::kMarkSprites + 2), 36) << "the copied event's mark";
  // Measure 4 slot 6: the next shot is 12 slots ahead, room for 6.
  Frame({kPadR});
  for (int32_t i = 0; i < 4; ++i) Frame({kPadRight});
  ASSERT_EQ(edit->GetCursorMeasure(), 4);
  ASSERT_EQ(edit->GetCursorSlot(), 6);
  Frame({kPadCircle});
  int32_t duration = -1;
  ASSERT_TRUE(edit->GetCameraAtCursor(&duration, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(duration, 6);
  // Inside the pasted move (slot 7) pasting is refused, and so it is onto
  // the stage item.
  Frame({kPadRight});
  Frame({kPadCircle});
  EXPECT_FALSE(edit->GetCameraAtCursor(&duration, nullptr, nullptr, nullptr, nullptr, nullptr));
  menu.scrollList->SetSelection(Menu::kItemStage);
  Frame({kPadCircle});
  EXPECT_EQ(edit->GetEventList()->HasEvent(edit->GetCursorAbsoluteSlot(), kEventStageSet), 0);
}

TEST_F(CEditCameraMenuTest, DeletingTheFirstCameraBringsTheDefaultBackAndAFirstTextLineGoes) {
  const CKruEditData::CameraKey key{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  ASSERT_NE(edit->GetEventList()->PutCamera(4, key, key, 65535, 0, 0.0f, 1.0f), 0);
  PutText(0, 0, "First", 2);
  OpenAt(0, 0);
  Frame({kPadTriangle});
  Frame({kPadTriangle});
  ASSERT_EQ(menu.confirm.running, 1);
  EXPECT_EQ(menu.confirm.question, Menu::kAskDeleteFirst);
  RunUntilDialogOpen();
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 30 && menu.confirm.running != 0; ++frame) Frame();
  ASSERT_EQ(menu.confirm.running, 0);
  int32_t duration = -1;
  CKruEditData::CameraKey start{};
  ASSERT_TRUE(edit->GetCameraAtCursor(&duration, &start, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(duration, 0) << "the default shot";
  EXPECT_NE(start.eye.x, 1.0f);
  EXPECT_FALSE(ui::CUiContext::IsDimmed());
  // The text line at the same slot: question 1, and it goes.
  menu.scrollList->SetSelection(Menu::kItemText);
  Frame({kPadTriangle});
  EXPECT_EQ(menu.confirm.question, Menu::kAskDelete);
  RunUntilDialogOpen();
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 30 && menu.confirm.running != 0; ++frame) Frame();
  EXPECT_EQ(edit->GetEventList()->HasEvent(0, kEventText), 0);
  EXPECT_EQ(edit->GetEventList()->textIds[0], -1) << "its line is free again";
  // Answering no keeps an event.
  Frame({kPadTriangle});
  EXPECT_EQ(menu.confirm.running, 0) << "nothing to delete: refused";
}

TEST_F(CEditCameraMenuTest, TheSpanLineShowsStartEndAndLengthInBeats) {
  OpenAt(0, 0);
  menu.startMeasure = 0;
  menu.startSlot = 0;
  ScreenPrintClear();
  menu.DrawSpanLine(8, true);
  EXPECT_TRUE(Printed("  1:1.0 -   1:4.5")) << ScreenPrintGetEntries()[0].text;
  EXPECT_TRUE(Printed("   4.0)"));
  ScreenPrintClear();
  menu.startMeasure = 2;
  menu.startSlot = 4;
  menu.DrawSpanLine(200, true);
  EXPECT_TRUE(Printed("  3:3.0 -  28:3.5")) << ScreenPrintGetEntries()[0].text;
  EXPECT_TRUE(Printed(" 100.0)"));
}

TEST_F(CEditCameraMenuTest, TheTopPageShowsTheTextLineOverTheCursorInItsColour) {
  PutText(2, 1, "Sing along", 4);
  OpenAt(2, 3);
  for (int32_t i = 0; i < 3; ++i) Frame({kPadDown});
  ASSERT_EQ(menu.scrollList->GetSelection(), Menu::kItemText);
  EXPECT_TRUE(Printed("Sing along"));
  Frame({kPadRight});
  Frame({kPadRight});
  EXPECT_FALSE(Printed("Sing along")) << "past its span";
}

// --- The main edit screen's camera row -------------------------------------------------

class EditMainScreenCameraMenuTest : public CameraMenuFixture {
 protected:
  void TearDown() override {
    CKruEditSession::FreeGridSprites();
    CEditCameraMenu::Release(session->cameraMenu);
    session->cameraMenu = nullptr;
    CameraMenuFixture::TearDown();
  }
  void ScreenFrame(std::initializer_list<int32_t> buttons = {}) {
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    session->frameTime = kFrame;
    session->EditMainScreen();
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    ui::GetSpriteManager().Update(1.0f);
    ScreenPrintClear();
  }
  void ScreenUntil(int32_t step) {
    for (int32_t frame = 0; frame < 30 && session->screenStep != step; ++frame) ScreenFrame();
    ASSERT_EQ(session->screenStep, step);
  }
};

TEST_F(EditMainScreenCameraMenuTest, CircleOnTheCameraRowOpensTheMenuAndCrossGivesTheGridBack) {
  edit->SetCursorMeasure(2);
  ScreenUntil(kMainGrid);
  session->gridRow = session->shownRow = 3;
  ScreenFrame({kPadCircle});
  EXPECT_EQ(session->screenTarget, kMainCameraMenu);
  ScreenUntil(kMainCameraMenu);
  ScreenFrame();
  ScreenFrame();
  ASSERT_NE(session->cameraMenu, nullptr);
  EXPECT_EQ(session->cameraMenu->state, Menu::kStateTop);
  EXPECT_EQ(edit->GetCursorMeasure(), 2);
  ScreenFrame({kPadCross});
  EXPECT_EQ(session->screenStep, kMainSetUp);
  EXPECT_EQ(session->cameraMenu->scrollList, nullptr) << "the list is given back on closing";
  ScreenUntil(kMainGrid);
}

TEST_F(EditMainScreenCameraMenuTest, ATestPlayFromTheMenuReopensItWhereItWas) {
  edit->SetCursorMeasure(4);
  session->screenStep = kMainCameraMenu;
  ScreenFrame();
  ScreenFrame();
  ASSERT_NE(session->cameraMenu, nullptr);
  Menu& camera = *session->cameraMenu;
  for (int32_t i = 0; i < 3; ++i) ScreenFrame({kPadRight});
  camera.scrollList->SetSelection(Menu::kItemEffect);
  ScreenFrame({kPadSelect});
  ASSERT_EQ(camera.playMenuOpen, 1);
  for (int32_t frame = 0; frame < 30 && session->playMenuStep != 2; ++frame) ScreenFrame();
  ASSERT_EQ(session->playMenuStep, 2);
  // The play menu's first item, decided.
  ui::CUiContext::GetWindowSlot(ui::CUiContext::FindWindowSlot(0))->result = ui::kWindowDecide;
  for (int32_t frame = 0; frame < 30 && session->exitCode == CKruEditSession::kExitNone; ++frame) ScreenFrame();
  EXPECT_EQ(session->exitCode, CKruEditSession::kExitTestPlay);
  EXPECT_EQ(session->resumeMenu, CKruEditSession::kResumeCamera);
  EXPECT_EQ(camera.scrollList, nullptr);
  EXPECT_EQ(camera.column, 3);
  EXPECT_EQ(camera.topPosition, Menu::kItemEffect);
  // The play's return: the screen starts on the camera menu again.
  session->exitCode = CKruEditSession::kExitNone;
  session->screenStep = kMainEnter;
  ScreenUntil(kMainCameraMenu);
  ScreenFrame();
  ScreenFrame();
  EXPECT_EQ(camera.state, Menu::kStateTop);
  EXPECT_EQ(camera.scrollList->GetSelection(), Menu::kItemEffect);
  EXPECT_EQ(edit->GetCursorSlot(), 3);
}

TEST_F(CEditCameraMenuTest, WithoutMemoryForItsListTheMenuTellsThePlayerAndDoesNotOpen) {
  std::vector<void*> blocks;
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Frame();
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(menu.scrollList, nullptr);
  for (int32_t id = Menu::kFirstSprite; id <= Menu::kLastSprite; ++id) {
    EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
  }
  int32_t answer = 0;
  for (int32_t frame = 0; frame < 30 && session->messageStep != 2; ++frame) answer |= Frame();
  ASSERT_EQ(session->messageStep, 2);
  EXPECT_EQ(answer, 0);
  Frame({kPadCircle});
  for (int32_t frame = 0; frame < 30 && answer == 0; ++frame) answer = Frame();
  EXPECT_EQ(answer, 1);
  // With memory again it opens.
  RunUntilTop();
}

}  // namespace
