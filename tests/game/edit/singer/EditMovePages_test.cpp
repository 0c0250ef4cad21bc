// The move group and its placement editor driven a frame at a time: the
// group opens without its marker when the model fails to load, and not at
// all without memory for its map panel; a new move starts where the last
// one ended; a highlighted preset is only previewed until CIRCLE takes it;
// a walk preset is cut to the room before the next move; no in
// the confirm dialog puts the event of the opening back or removes the one
// written since; the other singer cannot be taken inside its span; a
// placement with a span for singer 1 is written where the group opened,
// its span stopping at the next move.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/edit/singer/EditMovePagesRules.h"
#include "tests/game/edit/singer/TwoSingerMenuFixture.h"

namespace {

using Gap::Math::igVec3f;
using Menu = CEditCharaMenu;

// A move event as read back from the event list.
struct Move {
  bool present = false;
  int32_t span = 0, target = 0;
  igVec3f start{}, end{};
  float startAngle = 0.0f, endAngle = 0.0f;
};

class EditMovePagesTest : public edit_test::TwoSingerMenuFixture {
 protected:
  void OpenMoveList(int32_t measure, int32_t slot) {
    OpenGroupList(measure, slot, Menu::kItemMove, menu->moveSubState);
  }
  // The move of `singer` exactly at absolute slot `slot`.
  Move MoveAt(int32_t singer, int32_t slot) const {
    Move m;
    if (edit->GetEventList()->HasEvent(slot, Menu::kItemKinds[singer][Menu::kItemMove]) == 0) return m;
    m.present = edit->GetEventList()->GetMove(singer, &m.span, &m.start, &m.end, &m.startAngle, &m.endAngle, &m.target,
                                              slot) != 0;
    return m;
  }
  // The move list's row opened with CIRCLE, running.
  void EnterRow(int32_t row) {
    ChooseRow(row);
    ASSERT_EQ(menu->moveSubState, row);
    RunUntil([&] { return menu->pageStep == 2; });
  }
  void BackToList() {
    RunUntil([&] { return menu->moveSubState == Menu::kMoveList && menu->pageStep == 2; });
  }
};

TEST_F(EditMovePagesTest, TheGroupOpensWithoutItsMarkerWhenTheModelFailsToLoad) {
  OpenMoveList(1, 0);
  EXPECT_EQ(menu->markerModel.GetNode(), nullptr) << "no disc: file 2304 is not found";
  EXPECT_EQ(menu->markerClone.GetNode(), nullptr);
  EXPECT_NE(menu->mapPanel, nullptr);
  // The editors run without it.
  EnterRow(Menu::kMovePlacement);
  Frame({kPadRight});
  Frame({kPadCross});
  BackToList();
}

TEST_F(EditMovePagesTest, WithoutMemoryForTheMapPanelTheGroupDoesNotOpen) {
  OpenTop(1, 0);
  std::vector<void*> blocks;
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12, 1u << 8, 1u << 4}) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  Choose(Menu::kItemMove);
  RunUntil([&] { return menu->state == Menu::kStateTop; });
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(menu->mapPanel, nullptr);
  EXPECT_EQ(menu->moveSubState, Menu::kMoveOpen);
  // With memory again it opens.
  RunUntil([&] { return menu->pageStep == 2; });
  Choose(Menu::kItemMove);
  RunUntil([&] { return menu->moveSubState == Menu::kMoveList; });
  EXPECT_NE(menu->mapPanel, nullptr);
}

TEST_F(EditMovePagesTest, ANewMoveStartsWhereTheLastEndedAndReachesTheNextMove) {
  ASSERT_NE(edit->PutSingerMove(0, 4, {1, 0, 2}, {5, 0, -3}, 3, 8, 10.0f, 30.0f), 0);
  ASSERT_NE(edit->PutSingerMove(0, 0, {0, 0, 0}, {0, 0, 0}, 0, 26, 0.0f, 0.0f), 0);
  OpenMoveList(2, 0);
  const Menu::PlacementRecord& r = menu->moveWorking[0];
  EXPECT_EQ(r.span, 0);
  EXPECT_EQ(r.target, kNoMovePreset);
  EXPECT_FLOAT_EQ(r.start.x, 5.0f);
  EXPECT_FLOAT_EQ(r.start.z, -3.0f);
  EXPECT_FLOAT_EQ(r.end.x, 5.0f);
  EXPECT_FLOAT_EQ(r.startAngle, 30.0f);
  EXPECT_FLOAT_EQ(r.endAngle, 30.0f);
  EXPECT_EQ(menu->moveMaxSpan[0], 10) << "slot 16 to the move at slot 26";
  EXPECT_EQ(menu->moveEventPresent[0], 0);
}

TEST_F(EditMovePagesTest, AWalkPresetIsCutToTheRoomBeforeTheNextMove) {
  ASSERT_NE(edit->PutSingerMove(0, 0, {0, 0, 0}, {0, 0, 0}, 0, 13, 0.0f, 0.0f), 0);
  OpenMoveList(1, 0);
  EnterRow(Menu::kMoveRowTargets);
  ChooseRow(1);  // walking
  RunUntil([&] { return menu->targetSubState == 1 && menu->pageStep == 2; });
  Frame();
  EXPECT_EQ(menu->moveWorking[0].target, kFirstWalkPreset) << "the first walk is highlighted and previewed";
  Frame({kPadCircle});
  BackToList();
  ChooseRow(Menu::kMoveRowApply);
  RunUntil([&] { return menu->state == Menu::kStateTop; });
  const Move m = MoveAt(0, 8);
  ASSERT_TRUE(m.present);
  EXPECT_EQ(m.span, 5);
  EXPECT_EQ(m.target, kFirstWalkPreset);
  EXPECT_FLOAT_EQ(m.start.z, -10.0f);
  EXPECT_FLOAT_EQ(m.end.z, 10.0f);
  EXPECT_FALSE(MoveAt(1, 8).present) << "singer 1 was never current";
}

TEST_F(EditMovePagesTest, AHighlightedPresetIsOnlyPreviewedUntilChosen) {
  OpenMoveList(1, 0);
  EnterRow(Menu::kMoveRowTargets);
  ChooseRow(0);  // standing
  RunUntil([&] { return menu->targetSubState == 0 && menu->pageStep == 2; });
  for (int32_t press = 0; press < 5; ++press) Frame({kPadDown});
  EXPECT_EQ(menu->moveWorking[0].target, 5);
  EXPECT_FLOAT_EQ(edit->GetSingerMove(0).to.x, 10.0f) << "the singer walks to the highlighted preset";
  Frame({kPadCross});
  EXPECT_EQ(menu->moveWorking[0].target, kNoMovePreset) << "CROSS puts back the record as it was entered";
  RunUntil([&] { return menu->targetSubState == -1 && menu->pageStep == 2; });
  ChooseRow(0);
  RunUntil([&] { return menu->targetSubState == 0 && menu->pageStep == 2; });
  for (int32_t press = 0; press < 5; ++press) Frame({kPadDown});
  Frame({kPadCircle});
  BackToList();
  const Menu::PlacementRecord& r = menu->moveWorking[0];
  EXPECT_EQ(r.target, 5);
  EXPECT_EQ(r.span, 0);
  EXPECT_FLOAT_EQ(r.start.x, 10.0f);
  EXPECT_FLOAT_EQ(r.end.z, 10.0f);
  EXPECT_FLOAT_EQ(r.endAngle, 45.0f);
  EXPECT_EQ(menu->moveEntered[0].target, 5) << "kept as the record the next page restores";
}

TEST_F(EditMovePagesTest, NoInTheConfirmDialogPutsBackTheEventOfTheOpeningOrRemovesTheNewOne) {
  ASSERT_NE(edit->PutSingerMove(0, 2, {1, 0, 1}, {2, 0, 2}, 4, 8, 0.0f, 90.0f), 0);
  OpenMoveList(1, 0);
  EXPECT_EQ(menu->moveEventPresent[0], 1);
  // The placement editor's span mode writes the event as it changes.
  EnterRow(Menu::kMovePlacement);
  Frame({kPadCircle});
  Frame({kPadCircle});
  Frame({kPadRight});
  EXPECT_EQ(MoveAt(0, 8).span, 3);
  Frame({kPadCircle});
  BackToList();
  Frame({kPadCross});
  AnswerConfirm(false);
  RunUntil([&] { return menu->state == Menu::kStateTop; });
  Move m = MoveAt(0, 8);
  EXPECT_EQ(m.span, 2);
  EXPECT_EQ(m.target, 4);
  EXPECT_FLOAT_EQ(m.endAngle, 90.0f);

  // Where there was none, the one written is removed.
  RunUntil([&] { return menu->pageStep == 2; });
  edit->SetCursorSlot(4);
  menu->column = 4;
  Choose(Menu::kItemMove);
  RunUntil([&] { return menu->moveSubState == Menu::kMoveList && menu->pageStep == 2; });
  EnterRow(Menu::kMovePlacement);
  Frame({kPadCircle});
  Frame({kPadCircle});
  EXPECT_TRUE(MoveAt(0, 12).present);
  Frame({kPadCircle});
  BackToList();
  Frame({kPadCross});
  AnswerConfirm(false);
  RunUntil([&] { return menu->state == Menu::kStateTop; });
  EXPECT_FALSE(MoveAt(0, 12).present);
}

TEST_F(EditMovePagesTest, TheOtherSingerCannotBeTakenInsideItsSpan) {
  ASSERT_NE(edit->PutSingerMove(1, 8, {0, 0, 0}, {0, 0, 0}, 0, 8, 0.0f, 0.0f), 0);
  OpenMoveList(1, 2);
  Frame({kPadStart});
  EXPECT_EQ(menu->currentSinger, 0) << "slot 10 lies inside singer 1's move from slot 8";
  menu->moveSubState = Menu::kMoveClose;
  Frame();
  ASSERT_EQ(menu->state, Menu::kStateTop);
  RunUntil([&] { return menu->pageStep == 2; });
  edit->SetCursorMeasure(2);
  menu->column = 0;
  Choose(Menu::kItemMove);
  RunUntil([&] { return menu->moveSubState == Menu::kMoveList && menu->pageStep == 2; });
  Frame({kPadStart});
  EXPECT_EQ(menu->currentSinger, 1);
}

TEST_F(EditMovePagesTest, APlacementWithASpanForSingerOneIsWrittenWhereTheGroupOpened) {
  singers[0].SetPosition(-3.0f, 0.0f, 0.0f);
  // Singer 1's next move lies 12 slots ahead.
  ASSERT_NE(edit->PutSingerMove(1, 0, {0, 0, 0}, {0, 0, 0}, 0, 22, 0.0f, 0.0f), 0);
  OpenMoveList(1, 2);
  Frame({kPadStart});
  ASSERT_EQ(menu->currentSinger, 1);
  EnterRow(Menu::kMovePlacement);
  EXPECT_EQ(menu->editorMode, 0);
  // SELECT: x 3 for singer slot 1, 6 from singer 0; then 1.0 to the right.
  Frame({kPadSelect});
  for (int32_t frame = 0; frame < 5; ++frame) Frame({kPadRight});
  EXPECT_NEAR(menu->moveWorking[1].start.x, 4.0f, 1e-4f);
  Frame({kPadCircle});
  EXPECT_EQ(menu->editorMode, 1);
  EXPECT_NEAR(menu->moveWorking[1].end.x, 4.0f, 1e-4f) << "the end starts on the start";
  for (int32_t frame = 0; frame < 10; ++frame) Frame({kPadDown});
  Frame({kPadR});
  EXPECT_EQ(menu->viewTab, 1);
  for (int32_t frame = 0; frame < 5; ++frame) Frame({kPadLeft});
  EXPECT_FLOAT_EQ(menu->moveWorking[1].endAngle, 355.0f);
  Frame({kPadCircle});
  ASSERT_EQ(menu->editorMode, 2);
  EXPECT_TRUE(MoveAt(1, 10).present) << "span mode writes the event at once";
  for (int32_t press = 0; press < 3; ++press) Frame({kPadRight});
  EXPECT_EQ(MoveAt(1, 10).span, 3);
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 12) << "the cursor on the span's last slot";
  // R: the last slot a measure on (slot 20), still short of the next move.
  Frame({kPadR});
  EXPECT_EQ(menu->moveWorking[1].span, 11);
  EXPECT_EQ(edit->GetCursorMeasure(), 2);
  EXPECT_EQ(menu->column, 4);
  for (int32_t press = 0; press < 3; ++press) Frame({kPadRight});
  EXPECT_EQ(menu->moveWorking[1].span, 12) << "at most the room before the next move";
  Frame({kPadR});
  EXPECT_EQ(menu->moveWorking[1].span, 12);
  Frame({kPadCircle});
  BackToList();
  EXPECT_EQ(edit->GetCursorAbsoluteSlot(), 10);
  ChooseRow(Menu::kMoveRowApply);
  RunUntil([&] { return menu->state == Menu::kStateTop; });
  const Move m = MoveAt(1, 10);
  ASSERT_TRUE(m.present);
  EXPECT_EQ(m.span, 12);
  EXPECT_EQ(m.target, kNoMovePreset);
  EXPECT_NEAR(m.start.x, 4.0f, 0.002f);
  EXPECT_NEAR(m.end.x, 4.0f, 0.002f);
  EXPECT_NEAR(m.end.z, 2.0f, 0.002f);
  EXPECT_FLOAT_EQ(m.endAngle, 355.0f);
  EXPECT_EQ(MoveAt(0, 10).span, 0) << "singer 0 was current too: it stands where its last move ended";
}

}  // namespace
