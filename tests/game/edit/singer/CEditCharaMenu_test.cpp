// The singer action menu: its rules on the event list at the cursor as
// tables (a delete at the first slot brings the kind's default back, the
// paste's refusals, a copy pasted for the other singer), then the menu
// driven a frame at a time over a session: the top page opens and closes,
// a menu without memory for its list does not open, edit mode deletes
// through its question, the grid's marks and help counter follow the
// events, the mouth shape item shows the text line, and a test play from
// the play menu reopens the menu where it was.
#include "game/edit/singer/CEditCharaMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/ui/UiWindow.h"
#include "tests/game/edit/singer/CharaMenuFixture.h"

namespace {

using namespace singer_test;

// --- Rules ------------------------------------------------------------------------

TEST(CEditCharaMenuRules, ADeleteAtTheFirstSlotBringsTheDefaultBackAndElsewhereRemovesTheEvent) {
  auto edit = MakeEdit();
  // A value other than the default at slot 0, and the default it returns to.
  struct Case {
    int32_t item;
    std::function<void(CKruEditData&, int32_t singer, int32_t slot)> put;
    int32_t defaultValue;
  };
  const Case cases[] = {
      {Menu::kItemHandItems, [](CKruEditData& e, int32_t s, int32_t at) { e.PutHandItem(s, 2, at); }, -1},
      {Menu::kItemExpression, [](CKruEditData& e, int32_t s, int32_t at) { e.PutExpression(s, 5, at); }, 21},
      {Menu::kItemExtraModel, [](CKruEditData& e, int32_t s, int32_t at) { e.PutModelAttach(s, 1, at); }, 0},
      {Menu::kItemMouthShape, [](CKruEditData& e, int32_t s, int32_t at) { e.PutMouthShape(s, 3, at); }, 8},
      {Menu::kItemAutoFace, [](CKruEditData& e, int32_t s, int32_t at) { e.PutAutoFace(s, 2, at); }, 0},
      {Menu::kItemOnOff, [](CKruEditData& e, int32_t s, int32_t at) { e.PutSingerEnabled(s, 0, at); }, 1},
      {Menu::kItemShown, [](CKruEditData& e, int32_t s, int32_t at) { e.PutSingerShown(s, 0, at); }, 1},
  };
  for (const Case& c : cases) {
    for (int32_t singer = 0; singer < 2; ++singer) {
      At(*edit, 0, 0);
      c.put(*edit, singer, 0);
      ASSERT_NE(ValueAt(*edit, singer, c.item), c.defaultValue) << c.item;
      EXPECT_EQ(Menu::RemoveItemEvent(*edit, singer, c.item), 1) << c.item;
      EXPECT_TRUE(Menu::HasItemEvent(*edit, singer, c.item)) << c.item << ": never without an event at slot 0";
      EXPECT_EQ(ValueAt(*edit, singer, c.item), c.defaultValue) << c.item << " singer " << singer;
      // Elsewhere the event goes and the one before is in effect again.
      At(*edit, 1, 3);
      c.put(*edit, singer, -1);
      EXPECT_EQ(Menu::RemoveItemEvent(*edit, singer, c.item), 1) << c.item;
      EXPECT_FALSE(Menu::HasItemEvent(*edit, singer, c.item)) << c.item;
      EXPECT_EQ(ValueAt(*edit, singer, c.item), c.defaultValue) << c.item;
      EXPECT_EQ(Menu::RemoveItemEvent(*edit, singer, c.item), 0) << c.item << ": nothing left to delete";
    }
  }
  // The span groups and the motion keep a slot-0 event as well.
  At(*edit, 0, 0);
  for (int32_t item : {Menu::kItemMove, Menu::kItemMotion, Menu::kItemEyePreset}) {
    EXPECT_EQ(Menu::RemoveItemEvent(*edit, 0, item), 1) << item;
    EXPECT_TRUE(Menu::HasItemEvent(*edit, 0, item)) << item;
  }
}

TEST(CEditCharaMenuRules, APasteIsRefusedWithoutACopyInAnotherGroupWithoutRoomAndOverAnotherSpan) {
  auto edit = MakeEdit();
  auto menu = std::make_unique<Menu>();
  menu->Init(nullptr, edit.get(), nullptr);
  // An eye preset of 6 slots at measure 1, slot 0; another at measure 2,
  // slot 0; a move of 4 slots at measure 3, slot 0.
  ASSERT_NE(edit->PutSingerSetting(0, 12, 6, edit->MeasureStartSlot(1)), 0);
  ASSERT_NE(edit->PutSingerSetting(0, 3, 0, edit->MeasureStartSlot(2)), 0);
  ASSERT_NE(
      edit->PutSingerMove(0, 4, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 0xffff, edit->MeasureStartSlot(3), 0.0f, 90.0f),
      0);

  EXPECT_FALSE(menu->PasteItemEvent(Menu::kItemEyePreset)) << "nothing copied";
  At(*edit, 1, 0);
  ASSERT_TRUE(menu->CopyItemEvent(Menu::kItemEyePreset));
  EXPECT_EQ(menu->clipSpan, 6);
  EXPECT_EQ(menu->clipKind, 18);

  // Where the next eye preset is 4 slots ahead, a 6-slot copy does not fit;
  // 6 slots ahead it does.
  ASSERT_NE(edit->PutSingerSetting(0, 4, 0, edit->MeasureStartSlot(5)), 0);
  const struct {
    int32_t item, measure, slot;
    bool pasted;
    const char* why;
  } pastes[] = {
      {Menu::kItemMove, 4, 0, false, "another group than the copied one"},
      {Menu::kItemEyePreset, 1, 4, false, "inside the span of the event at slot 0"},
      {Menu::kItemEyePreset, 4, 4, false, "the next event is 4 slots ahead"},
      {Menu::kItemEyePreset, 4, 2, true, "the next event is 6 slots ahead"},
      {Menu::kItemEyePreset, 2, 0, true, "replaces the event there: its own slot is not inside a span"},
  };
  for (const auto& p : pastes) {
    At(*edit, p.measure, p.slot);
    EXPECT_EQ(menu->PasteItemEvent(p.item), p.pasted) << p.why;
    EXPECT_EQ(edit->GetCursorSlot(), p.slot) << "the cursor stays";
  }
  int32_t preset = 0;
  int32_t span = 0;
  At(*edit, 4, 2);
  ASSERT_TRUE(edit->GetSingerSettingAtCursor(0, &preset, &span));
  EXPECT_EQ(preset, 12);
  EXPECT_EQ(span, 6);

  // A move copied with its span of 4 is refused inside another move's
  // span, and taken where there is room.
  At(*edit, 3, 0);
  ASSERT_TRUE(menu->CopyItemEvent(Menu::kItemMove));
  EXPECT_EQ(menu->clipSpan, 4);
  At(*edit, 3, 2);
  EXPECT_FALSE(menu->PasteItemEvent(Menu::kItemMove)) << "inside the move's span";
  At(*edit, 6, 0);
  EXPECT_TRUE(menu->PasteItemEvent(Menu::kItemMove));

  // Without room for one more record nothing is pasted, even where an event
  // would only be replaced.
  At(*edit, 1, 0);
  ASSERT_NE(edit->PutExpression(0, 4, -1), 0);
  ASSERT_TRUE(menu->CopyItemEvent(Menu::kItemExpression));
  const int32_t words = Menu::GetItemLength(0, Menu::kItemExpression);
  for (int32_t slot = 100; edit->GetFreeEventWords() >= words; ++slot) {
    ASSERT_NE(edit->PutExpression(slot % 2, 1, slot / 2), 0);
  }
  EXPECT_FALSE(Menu::HasRoomForItem(*edit, 0, Menu::kItemExpression));
  At(*edit, 1, 0);
  EXPECT_FALSE(menu->PasteItemEvent(Menu::kItemExpression));
}

TEST(CEditCharaMenuRules, AnEventCopiedFromOneSingerIsPastedAsTheOthersKind) {
  auto edit = MakeEdit();
  auto menu = std::make_unique<Menu>();
  menu->Init(nullptr, edit.get(), nullptr);
  At(*edit, 1, 2);
  ASSERT_NE(edit->PutHandItem(0, 3, -1), 0);
  ASSERT_NE(edit->PutExpression(0, 7, -1), 0);
  ASSERT_NE(edit->PutSingerMotion(0, 2, 1, -1, 1.5f, 0.25f), 0);
  struct Case {
    int32_t item;
    int32_t otherKind;
  };
  for (const Case c : {Case{Menu::kItemHandItems, 21}, Case{Menu::kItemExpression, 10}, Case{Menu::kItemMotion, 9}}) {
    menu->currentSinger = 0;
    At(*edit, 1, 2);
    ASSERT_TRUE(menu->CopyItemEvent(c.item)) << c.item;
    menu->SwitchSinger();
    At(*edit, 2, 5);
    ASSERT_TRUE(menu->PasteItemEvent(c.item)) << c.item;
    EXPECT_NE(edit->GetEventList()->HasEvent(edit->GetCursorAbsoluteSlot(), c.otherKind), 0) << c.item;
    EXPECT_FALSE(Menu::HasItemEvent(*edit, 0, c.item)) << c.item << ": singer 0 gets nothing";
  }
  int32_t item = -1;
  edit->GetHandItemInEffect(1, &item);
  EXPECT_EQ(item, 3);
  int32_t preset = -1;
  edit->GetExpressionInEffect(1, &preset);
  EXPECT_EQ(preset, 7);
  int32_t motion = -1;
  float speed = 0.0f;
  uint8_t blend = 0;
  float start = 0.0f;
  ASSERT_TRUE(edit->GetMotionAtCursor(1, &motion, &speed, &blend, &start));
  EXPECT_EQ(motion, 2);
  EXPECT_FLOAT_EQ(speed, 1.5f);
  EXPECT_EQ(blend, 1) << "the motion keeps its blend";

  // At the song's first slot a pasted motion never blends.
  menu->currentSinger = 0;
  At(*edit, 0, 0);
  ASSERT_TRUE(menu->PasteItemEvent(Menu::kItemMotion));
  ASSERT_TRUE(edit->GetMotionAtCursor(0, &motion, &speed, &blend, &start));
  EXPECT_EQ(motion, 2);
  EXPECT_EQ(blend, 0);

  // A copy without an event at the cursor is refused.
  At(*edit, 3, 1);
  EXPECT_FALSE(menu->CopyItemEvent(Menu::kItemHandItems));
}

// --- The menu over a session ---------------------------------------------------------

using CEditCharaMenuTest = CharaMenuFixture;

TEST_F(CEditCharaMenuTest, TheTopPageListsTheTenGroupsAndCrossClosesIt) {
  OpenTop(1, 0, 0);
  EXPECT_EQ(menu().scrollList->GetCount(), Menu::kItems);
  EXPECT_EQ(session->proximityCheck, 0) << "the menu does the proximity work while open";
  EXPECT_EQ(session->helpCounterMode, CKruEditSession::kCounterEvents);
  EXPECT_TRUE(Shown(Menu::kPanelSprite));
  EXPECT_TRUE(Shown(Menu::kGridSprite));
  // Without a second singer its label and marker are hidden and START
  // keeps singer 0.
  EXPECT_FALSE(Shown(Menu::kSingerMarkerSprite));
  EXPECT_FALSE(Shown(Menu::kRowLabelSprites + 1));
  Frame({kPadStart});
  EXPECT_EQ(menu().currentSinger, 0);
  // The second row's marks stay blank.
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(FrameOf(Menu::kEventMarkSprites + 8 + i), Menu::kMarkBlankFrame) << i;

  EXPECT_EQ(Frame({kPadCross}), 1);
  EXPECT_EQ(menu().scrollList, nullptr);
  EXPECT_EQ(session->proximityCheck, 1);
  for (int32_t id = Menu::kPanelSprite; id <= Menu::kLastMenuSprite; ++id) {
    EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
  }
  // It opens again on the next call.
  EXPECT_EQ(Frame(), 0);
  EXPECT_NE(menu().scrollList, nullptr);
}

TEST_F(CEditCharaMenuTest, WithoutMemoryForItsListTheMenuDoesNotOpen) {
  // The menu itself first, then the pool filled.
  OpenTop(1, 0, 0);
  ASSERT_EQ(Frame({kPadCross}), 1);
  std::vector<void*> blocks;
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  const int32_t answer = Frame();
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(answer, 1) << "back to the grid at once";
  EXPECT_EQ(menu().scrollList, nullptr);
  EXPECT_EQ(menu().state, Menu::kStateOpen);
  for (int32_t id = Menu::kPanelSprite; id <= Menu::kLastMenuSprite; ++id) {
    EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(kGroup, id), -1) << id;
  }
  EXPECT_EQ(Frame(), 0) << "with memory again it opens";
}

TEST_F(CEditCharaMenuTest, EditModeDeletesAfterItsQuestionAndTheFirstSlotGetsItsDefaultBack) {
  At(*edit, 0, 0);
  ASSERT_NE(edit->PutExpression(0, 5, -1), 0);
  At(*edit, 1, 3);
  ASSERT_NE(edit->PutExpression(0, 9, -1), 0);
  struct Case {
    int32_t measure, slot;
    int32_t question;
    int32_t after;  // the expression in effect afterwards
  };
  for (const Case c : {Case{1, 3, 1, 5}, Case{0, 0, 2, 21}}) {
    OpenTop(c.measure, c.slot, Menu::kItemExpression);
    Frame({kPadTriangle});
    ASSERT_EQ(menu().editMode, 1);
    Frame({kPadTriangle});
    EXPECT_EQ(menu().confirmQuestion, c.question);
    for (int32_t i = 0; i < 30 && ui::CUiContext::GetWindowState(0) != ui::kWindowOpen; ++i) Frame();
    ASSERT_EQ(ui::CUiContext::GetWindowState(0), ui::kWindowOpen);
    Frame({kPadCircle});
    for (int32_t i = 0; i < 30 && menu().confirmRunning != 0; ++i) Frame();
    ASSERT_EQ(menu().confirmRunning, 0);
    EXPECT_EQ(menu().state, Menu::kStateTop) << "a CIRCLE answering the question is no paste";
    At(*edit, c.measure, c.slot);
    EXPECT_EQ(ValueAt(*edit, 0, Menu::kItemExpression), c.after);
    EXPECT_EQ(Menu::HasItemEvent(*edit, 0, Menu::kItemExpression), c.slot == 0 && c.measure == 0);
    // TRIANGLE where nothing is left is refused; CROSS leaves edit mode,
    // a second CROSS the menu.
    if (c.measure != 0) {
      Frame({kPadTriangle});
      EXPECT_EQ(menu().confirmRunning, 0);
    }
    Frame({kPadCross});
    EXPECT_EQ(menu().editMode, 0);
    EXPECT_EQ(Frame({kPadCross}), 1);
  }
}

TEST_F(CEditCharaMenuTest, TheMarksShowEventsSpansAndTheCopyAndTheCounterItsCost) {
  WithSecondSinger();
  // Singer 0: an eye preset of 3 slots at slot 1, one of span 0 at slot 5;
  // singer 1: one at slot 6.
  At(*edit, 1, 1);
  ASSERT_NE(edit->PutSingerSetting(0, 12, 3, -1), 0);
  At(*edit, 1, 5);
  ASSERT_NE(edit->PutSingerSetting(0, 2, 0, -1), 0);
  At(*edit, 1, 6);
  ASSERT_NE(edit->PutSingerSetting(1, 2, 0, -1), 0);
  OpenTop(1, 0, Menu::kItemEyePreset);
  EXPECT_TRUE(Shown(Menu::kSingerMarkerSprite));
  const int32_t cost = Menu::GetItemLength(0, Menu::kItemEyePreset);
  // Column 0 has none: the counter shows minus the record.
  EXPECT_EQ(session->pendingCost[0], 0);
  EXPECT_EQ(session->pendingCost[1], cost);
  struct Mark {
    int32_t singer, slot, frame;
    bool shown;
  };
  const Mark marks[] = {
      {0, 0, Menu::kMarkBlankFrame, false},  {0, 1, Menu::kMarkEventFrame, true},
      {0, 2, Menu::kMarkCoveredFrame, true}, {0, 3, Menu::kMarkCoveredFrame, true},
      {0, 4, Menu::kMarkBlankFrame, false},  {0, 5, Menu::kMarkNoSpanFrame, true},
      {1, 0, Menu::kMarkBlankFrame, true},   {1, 6, Menu::kMarkNoSpanFrame, true},
  };
  for (const Mark& m : marks) {
    const int32_t id = Menu::kEventMarkSprites + 8 * m.singer + m.slot;
    EXPECT_EQ(FrameOf(id), m.frame) << m.singer << " " << m.slot;
    EXPECT_EQ(Shown(id), m.shown) << m.singer << " " << m.slot;
  }
  // A covered column costs nothing.
  Frame({kPadRight});
  Frame({kPadRight});
  EXPECT_EQ(menu().column, 2);
  EXPECT_EQ(session->pendingCost[0], cost);
  EXPECT_EQ(session->pendingCost[1], cost);
  // The group does not open inside another event's span, but on the
  // event itself.
  Frame({kPadCircle});
  EXPECT_EQ(menu().state, Menu::kStateTop);
  Frame({kPadLeft});
  Frame({kPadCircle});
  EXPECT_EQ(menu().state, Menu::kItemEyePreset);
  EXPECT_EQ(menu().savedSlot, 1);
  // CROSS on the group's list, and "no" to keeping the changes, leave it
  // for the top page.
  for (int32_t i = 0; i < 20 && menu().state != Menu::kStateTop; ++i) i % 2 == 0 ? Frame({kPadCross}) : Frame();
  RunUntil(Menu::kStateTop);
  // The copy's source shows frame 39 on its own singer's row only.
  Frame({kPadTriangle});
  Frame({kPadSquare});
  ASSERT_EQ(menu().clipFilled, 1);
  Frame();
  EXPECT_EQ(FrameOf(Menu::kEventMarkSprites + 1), Menu::kMarkCopiedFrame);
  EXPECT_NE(FrameOf(Menu::kEventMarkSprites + 8 + 1), Menu::kMarkCopiedFrame);
  // START switches to singer 1, whose row the column cursor moves to.
  Frame({kPadStart});
  EXPECT_EQ(menu().currentSinger, 1);
  EXPECT_EQ(FrameOf(Menu::kSingerMarkerSprite), 17);
}

TEST_F(CEditCharaMenuTest, TheMouthShapeItemShowsTheTextLineCoveringTheCursor) {
  At(*edit, 1, 0);
  ASSERT_NE(edit->PutTextLine("Hello", 16, 3, 0), 0);
  OpenTop(1, 4, Menu::kItemMouthShape);
  Frame();
  EXPECT_STREQ(menu().text, "Hello");
  EXPECT_EQ(menu().textColour, 3);
}

TEST_F(CEditCharaMenuTest, APlayChosenInThePlayMenuClosesTheMenuWhichReopensWhereItWas) {
  OpenTop(2, 3, Menu::kItemMouthShape);
  Frame({kPadSelect});
  ASSERT_EQ(menu().playMenuOpen, 1);
  for (int32_t i = 0; i < 30 && session->playMenuStep != 2; ++i) Frame();
  ASSERT_EQ(session->playMenuStep, 2);
  // The first item: play from the start.
  Frame({kPadCircle});
  for (int32_t i = 0; i < 30 && session->exitCode != CKruEditSession::kExitTestPlay; ++i) Frame();
  ASSERT_EQ(session->exitCode, CKruEditSession::kExitTestPlay);
  EXPECT_EQ(session->resumeMenu, CKruEditSession::kResumeSinger);
  EXPECT_EQ(menu().scrollList, nullptr) << "closed for the play";
  EXPECT_EQ(menu().state, Menu::kStateOpen);
  EXPECT_EQ(session->proximityCheck, 1);
  // Back from the play: the top page on the same column and item.
  session->exitCode = CKruEditSession::kExitNone;
  Frame();
  for (int32_t i = 0; i < 5 && menu().pageStep != 2; ++i) Frame();
  EXPECT_EQ(menu().column, 3);
  EXPECT_EQ(menu().scrollList->GetSelection(), Menu::kItemMouthShape);
}

}  // namespace
