// The grid's sprites on a session: which cell shows what the edit holds,
// how a one-measure slide and a page move them, and where the end line's
// markers and bars stand.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"
#include "game/edit/screens/EditGridLayout.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

int32_t CellId(int32_t row, int32_t column) { return 32 + 11 * row + column; }

ui::SpriteRecord Sprite(int32_t id) {
  ui::SpriteRecord record{};
  ui::GetSpriteManager().GetSpriteRecord(kGroup, id, record);
  return record;
}

class EditGridDisplayTest : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    // The edit screens' four sets, in stand-ins of one-pixel frames.
    for (int32_t slot = 0; slot < 4; ++slot) LoadFrames(kGroup, slot, 64);
    session->edit = edit.get();
    session->CreateGridSprites();
  }
  void TearDown() override {
    CKruEditSession::FreeGridSprites();
    UiWidgetFixture::TearDown();
  }
  // Lets every tween run to its end (a tween's first step shows its start).
  static void Settle() {
    ui::GetSpriteManager().Update(1.0f);
    ui::GetSpriteManager().Update(1.0f);
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST_F(EditGridDisplayTest, CellsShowChangePointsNotesSingerAndCameraEventsAndTheCopiedMeasure) {
  edit->SetTempo(0, 120);
  edit->SetTempo(2, 90);
  edit->SetTimeSignature(6, 2);
  ASSERT_EQ(edit->PutNote(1, 0, edit->MeasureStartSlot(3) + 1, 0, 0, 0), 1);
  ASSERT_EQ(edit->PutExpression(0, 4, edit->MeasureStartSlot(4) + 2), 1);
  ASSERT_EQ(edit->PutExpression(1, 4, edit->MeasureStartSlot(7)), 1);  // no second singer: not shown
  ASSERT_EQ(edit->PutStageSet(1, edit->MeasureStartSlot(5)), 1);
  session->clipboardFull = 1;
  session->clipboardRow = CKruEditSession::kCopiedSinger;
  session->clipboardMeasure = 4;
  session->DrawGridCells();

  const int32_t empty = kGridCellEmpty.frame, marked = kGridCellMarked.frame;
  const int32_t frames[4][10] = {
      {marked, empty, marked, empty, empty, empty, marked, empty, empty, empty},
      {kGridCellBlocked.frame, empty, empty, marked, empty, empty, empty, empty, empty, empty},
      {empty, empty, empty, empty, kGridCellCopied.frame, empty, empty, empty, empty, empty},
      {empty, empty, empty, empty, empty, marked, empty, empty, empty, empty},
  };
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 10; ++column) {
      EXPECT_EQ(Sprite(CellId(row, column)).frame, frames[row][column]) << "row " << row << " column " << column;
    }
  }
  // With a second singer its events mark the row too.
  edit->SetSingerModule(1, 3);
  session->DrawGridCells();
  EXPECT_EQ(Sprite(CellId(2, 7)).frame, marked);
}

TEST_F(EditGridDisplayTest, OpeningPlacesTheCellsTheEndMarkerAndTheSongBar) {
  edit->SetSongLength(5);
  EXPECT_EQ(session->OpenGrid(true), 0);
  Settle();
  EXPECT_EQ(session->OpenGrid(true), 1);
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 10; ++column) {
      const ui::SpriteRecord cell = Sprite(CellId(row, column));
      EXPECT_EQ(cell.x, GridCellX(column));
      EXPECT_EQ(cell.y, GridCellY(row));
      EXPECT_EQ(cell.color[3], 255);
    }
  }
  // The end measure 5 stands opaque in column 5; the view starts at
  // measure 0, so the start marker shows; the song bar runs from 101 to 251.
  EXPECT_EQ(Sprite(101).x, 255.0f);
  EXPECT_EQ(Sprite(101).color[3], 255);
  EXPECT_EQ(Sprite(98).color[3], 255);
  EXPECT_EQ(Sprite(99).x, 16.0f + (101 + 251) / 2.0f);
  EXPECT_EQ(Sprite(99).scaleX, 150.0f);
  EXPECT_EQ(Sprite(102).color[3], 128);

  // A song past the view: the bar reaches the right edge and the marker
  // stays transparent.
  CKruEditSession::FreeGridSprites();
  session->CreateGridSprites();
  edit->SetSongLength(20);
  session->OpenGrid(true);
  Settle();
  EXPECT_EQ(Sprite(99).scaleX, 300.0f);
  EXPECT_EQ(Sprite(101).color[3], 0);
}

TEST_F(EditGridDisplayTest, ASlideMovesEveryCellOneColumnAndAPageJumps) {
  edit->SetSongLength(12);
  ASSERT_EQ(edit->PutNote(1, 0, edit->MeasureStartSlot(3), 0, 0, 0), 1);
  ASSERT_EQ(edit->PutStageSet(1, edit->MeasureStartSlot(0)), 1);
  session->OpenGrid(true);
  Settle();
  session->OpenGrid(true);

  // RIGHT from column 9: the view starts at measure 1.
  session->gridColumn = 10;
  session->shownColumn = 9;
  session->UpdateGrid();
  EXPECT_EQ(session->gridFirstMeasure, 1);
  EXPECT_EQ(edit->GetCursorMeasure(), 10);
  EXPECT_FALSE(CKruEditSession::IsGridIdle());
  // Each cell starts one column on and moves into its own; the spare takes
  // the leaving measure 0's camera cell and slides out to the left.
  const ui::SpriteRecord cell = Sprite(CellId(1, 2));
  EXPECT_EQ(cell.frame, kGridCellMarked.frame);  // measure 3's notes, now in column 2
  EXPECT_EQ(cell.moveTween.fromX, GridCellX(3));
  EXPECT_EQ(cell.moveTween.toX, GridCellX(2));
  const ui::SpriteRecord spare = Sprite(CellId(3, 10));
  EXPECT_EQ(spare.frame, kGridCellMarked.frame);
  EXPECT_EQ(spare.moveTween.toX, GridCellX(-1));
  EXPECT_EQ(spare.colorTween.to[3], 0);
  // The start marker slides out and fades; the end marker follows
  // measure 12 from column 12 to 11.
  EXPECT_EQ(Sprite(98).moveTween.toX, 75.0f);
  EXPECT_EQ(Sprite(98).colorTween.to[3], 0);
  EXPECT_EQ(Sprite(101).moveTween.toX, GridMarkerX(11));
  EXPECT_EQ(Sprite(99).moveTween.toX, 16.0f + (71 + 401) / 2.0f);
  Settle();
  EXPECT_TRUE(CKruEditSession::IsGridIdle());
  EXPECT_EQ(Sprite(CellId(1, 2)).x, GridCellX(2));

  // R pages ten: no slide, markers set at once.
  session->gridFirstMeasure = 11;
  session->UpdateGrid();
  EXPECT_TRUE(CKruEditSession::IsGridIdle());
  EXPECT_EQ(Sprite(98).color[3], 0);
  EXPECT_EQ(Sprite(101).x, GridMarkerX(1));
  EXPECT_EQ(Sprite(101).color[3], 255);
  EXPECT_EQ(Sprite(CellId(1, 2)).frame, kGridCellEmpty.frame);
  EXPECT_EQ(edit->GetCursorMeasure(), 20);
}

}  // namespace
