// The note menu on the sprite manager, run by the main edit screen: CIRCLE
// on the grid's notes row opens it (never on measure 0), CROSS brings the
// grid back; the bar's cells, lock marks, icons and span marks show the
// cursor measure.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EngineStart.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/screens/EditMainScreen.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
constexpr float kFrameTime = 1.0f / 30.0f;

// Frame runs EditMainScreen with one pad state, and the helpers build on it: OpenGridOn steps the
// screen to the grid, OpenMenuOn goes on from there into the menu, and Shown, FrameOf and
// ShownMask read the result back from the sprite manager.
class CEditNoteMenuScreenTest : public ui_test::UiWidgetFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    UiWidgetFixture::SetUp();
    for (int32_t slot = 0; slot < 4; ++slot) LoadFrames(kGroup, slot, 64);
    session->edit = edit.get();
    session->frameTime = kFrameTime;
    // The menu record lies inside the session, so menu() and the screen act on the same object.
    session->noteMenu = &session->noteMenuRecord;
    session->noteMenu->Init(session.get(), edit.get(), nullptr);
    *GetPadState() = CPadState{};
  }
  void TearDown() override {
    // A test may end with the menu open, and its storage has to go back while the session that
    // holds the record still exists.
    if (menu().scrollList != nullptr) menu().CloseStorage();
    CKruEditSession::FreeGridSprites();
    *GetPadState() = CPadState{};
    UiWidgetFixture::TearDown();
  }
  CEditNoteMenu& menu() { return session->noteMenuRecord; }
  // One frame of the screen with `button` pressed and repeating (-1: none),
  // the sprites' fades run on.
  void Frame(int32_t button = -1) {
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    // Button number n becomes bit n, so button 3 gives 8. Both fields get it, as for a fresh
    // press; held stays 0.
    if (button >= 0) pad->repeat = pad->pressed = static_cast<int16_t>(1 << button);
    session->EditMainScreen();
    *pad = CPadState{};
    // The step is far longer than kFrameTime, so a fade does not need many frames before
    // visibility is read.
    ui::GetSpriteManager().Update(1.0f);
  }
  void OpenGridOn(int32_t measure) {
    edit->SetCursorMeasure(measure);
    session->gridColumn = measure;
    session->gridRow = 1;
    session->screenStep = kMainEnter;
    // The loop ends as soon as the grid runs; the limit of 6 turns a missing transition into a
    // failed assert instead of an endless wait.
    for (int32_t i = 0; i < 6 && session->screenStep != kMainGrid; ++i) Frame();
    ASSERT_EQ(session->screenStep, kMainGrid);
  }
  // The note menu opened from the grid's notes row on `measure`.
  void OpenMenuOn(int32_t measure) {
    OpenGridOn(measure);
    Frame(kPadCircle);
    for (int32_t i = 0; i < 10 && menu().state != kNoteMenuTop; ++i) Frame();
    ASSERT_EQ(menu().state, kNoteMenuTop);
  }
  bool Shown(int32_t id) const { return ui::GetSpriteManager().IsVisible(kGroup, id) != 0; }
  static int32_t FrameOf(int32_t id) {
    ui::SpriteRecord record{};
    ui::GetSpriteManager().GetSpriteRecord(kGroup, id, record);
    return record.frame;
  }
  // Bit i: sprite first + i is shown.
  uint8_t ShownMask(int32_t first) const {
    uint8_t mask = 0;
    // With sprites first + 1 and first + 5 shown the mask is 0x02 | 0x20 = 0x22.
    for (int32_t i = 0; i < 8; ++i) mask |= Shown(first + i) ? 1 << i : 0;
    return mask;
  }

  // Declared before the session, so destroyed after it: the session keeps a raw pointer to this
  // edit.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST_F(CEditNoteMenuScreenTest, CircleOnTheNotesRowOpensTheMenuAndCrossBringsTheGridBack) {
  OpenGridOn(0);
  Frame(kPadCircle);
  EXPECT_EQ(session->screenStep, kMainGrid) << "refused on measure 0";
  session->screenStep = kMainSetUp;
  OpenMenuOn(3);
  EXPECT_EQ(session->screenStep, kMainNoteMenu);
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_TRUE(Shown(CEditNoteMenu::kBarFrameSprite));
  Frame();
  EXPECT_TRUE(Shown(CEditScrollList::kFirstSprite)) << "the list, drawn from the top page's first frame";
  Frame(kPadCross);
  // CROSS only puts the menu into its closing state; the storage and sprites go in the frame after
  // it.
  Frame();
  EXPECT_EQ(session->screenStep, kMainSetUp);
  EXPECT_EQ(menu().scrollList, nullptr);
  EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, CEditNoteMenu::kBarFrameSprite), -1) << "sprites gone";
  Frame();
  EXPECT_EQ(session->screenStep, kMainOpen) << "the grid again";
}

TEST_F(CEditNoteMenuScreenTest, TheBarShowsLockedSlotsAndCellsPastTheMeasure) {
  // Signature index 0..3 = 1/4..4/4; bit i of a mask is slot i.
  const struct {
    int32_t signature0, signature1;
    int32_t measure;
    // Cells past the measure's end are hidden and locked. With {3, 2, 1}, measure 1 has 6 slots:
    // cells 0x3f, locks 0xc0. With {1, 3, 1}, it starts at absolute slot 4, so its first four
    // cells are shown but locked: 0x0f.
    uint8_t cells, locks;
  } cases[] = {
      {3, 3, 1, 0xff, 0x00}, {1, 3, 1, 0xff, 0x0f}, {2, 3, 1, 0xff, 0x03},
      {3, 1, 1, 0x0f, 0xf0}, {3, 2, 1, 0x3f, 0xc0}, {1, 3, 2, 0xff, 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.signature0 << "/" << c.signature1 << " measure " << c.measure);
    edit->SetTimeSignature(0, c.signature0);
    edit->SetTimeSignature(1, c.signature1);
    OpenMenuOn(c.measure);
    EXPECT_EQ(ShownMask(CEditNoteMenu::kCellSprites), c.cells);
    EXPECT_EQ(ShownMask(CEditNoteMenu::kLockMarkSprites), c.locks);
    menu().CloseStorage();
    // Left at kNoteMenuTop, the state would end the wait in the next OpenMenuOn at once, before
    // the menu had opened on the new measure.
    menu().state = kNoteMenuOpen;
    CKruEditSession::FreeGridSprites();
    session->screenStep = kMainEnter;
  }
}

TEST_F(CEditNoteMenuScreenTest, IconsAndSpanMarksFollowTheCursorMeasure) {
  const int32_t m4 = edit->MeasureStartSlot(4);
  ASSERT_NE(edit->PutNote(kNoteCircle, 0, m4 + 1, 200, 100, 0), 0);
  ASSERT_NE(edit->PutNote(kNoteSquareHeld, 9, m4 + 5, 200, 100, 0), 0);  // to slot 6 of measure 5
  OpenMenuOn(4);
  // Slots 1 and 5. A hold has its icon on its start slot alone, so slots 6 and 7 add no bits.
  EXPECT_EQ(ShownMask(CEditNoteMenu::kIconSprites), 0x22);
  EXPECT_EQ(ShownMask(CEditNoteMenu::kSpanMarkSprites), 0xe0) << "the hold from slot 5";
  EXPECT_EQ(FrameOf(CEditNoteMenu::kIconSprites + 5), kNoteIconFrames[kNoteSquareHeld]);
  // Copy mode: the CIRCLE note copied, its mark on slot 1 in frame 37.
  Frame(kPadTriangle);
  Frame(kPadRight);
  Frame(kPadSquare);
  Frame();
  EXPECT_EQ(menu().picked, 1);
  EXPECT_EQ(FrameOf(CEditNoteMenu::kSpanMarkSprites + 1), CEditNoteMenu::kCopiedFrame);
  EXPECT_TRUE(Shown(CEditNoteMenu::kSpanMarkSprites + 1));
  Frame(kPadR);
  EXPECT_EQ(edit->GetCursorMeasure(), 5);
  EXPECT_EQ(ShownMask(CEditNoteMenu::kIconSprites), 0x00);
  // Length 9 from slot 5 covers ten slots: 5 to 7 here, then 0 to 6 of the next measure.
  EXPECT_EQ(ShownMask(CEditNoteMenu::kSpanMarkSprites), 0x7f) << "the hold reaches slot 6";
  // Copy mark and span mark share one sprite per slot and differ by frame, so the frame must
  // change back when the measure does.
  EXPECT_EQ(FrameOf(CEditNoteMenu::kSpanMarkSprites + 1), CEditNoteMenu::kSpanFrame) << "no copy mark here";
  // In copy mode CROSS leaves that mode and not the menu, so L still steps the measure below.
  Frame(kPadCross);
  EXPECT_EQ(menu().copyMode, 0);
  Frame(kPadL);
  Frame(kPadL);
  Frame(kPadL);
  Frame(kPadL);
  EXPECT_EQ(edit->GetCursorMeasure(), 1) << "L stops at measure 1";
}

}  // namespace
