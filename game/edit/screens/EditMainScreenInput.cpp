// The main edit screen's input on the grid and in copy mode, decided on the
// session's grid fields; the screen plays the sounds these answer.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/screens/EditGridLayout.h"
#include "game/edit/screens/EditMainScreen.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kRefused = 5;
constexpr int32_t kDecided = 3;
constexpr int32_t kEndMarker = 101;

}  // namespace

// Answers what was pressed and moves the fields. The row wraps here, but the column and first
// measure may leave their ranges and must be clamped afterwards.
int32_t CKruEditSession::ReadGridInput(bool copyMode) {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return kGridNoKey;
  const int32_t rows = copyMode ? kGridCellRows : kGridEndLineRow + 1;
  if (pad->IsRepeated(kPadLeft)) {
    --gridColumn;
  } else if (pad->IsRepeated(kPadRight)) {
    ++gridColumn;
  } else if (pad->IsRepeated(kPadUp)) {
    // UP on row 0 goes to row 4 on the grid, to row 3 in copy mode.
    gridRow = gridRow <= 0 ? rows - 1 : gridRow - 1;
  } else if (pad->IsRepeated(kPadDown)) {
    gridRow = gridRow >= rows - 1 ? 0 : gridRow + 1;
  } else if (pad->IsRepeated(kPadL)) {
    gridFirstMeasure -= kGridColumns;
  } else if (pad->IsRepeated(kPadR)) {
    gridFirstMeasure += kGridColumns;
  } else {
    static constexpr struct {
      int32_t button;
      GridKey key;
    } kFaceKeys[] = {{kPadStart, kGridStart},       {kPadSelect, kGridSelect}, {kPadCircle, kGridCircle},
                     {kPadTriangle, kGridTriangle}, {kPadSquare, kGridSquare}, {kPadCross, kGridCross}};
    // Reached only without a direction or page key; of several buttons pressed together, the first
    // in the table wins.
    for (const auto& face : kFaceKeys) {
      if (pad->IsPressed(face.button)) return face.key;
    }
    return kGridNoKey;
  }
  return kGridMoved;
}

int32_t CKruEditSession::SetEndMeasureAtCursor() {
  const int32_t cursor = edit->GetCursorMeasure();
  // Measure 0 would leave a song of no length; the limit itself is still allowed.
  if (cursor == 0 || cursor > SongMeasureLimit()) return kRefused;
  SetEndMeasure(cursor);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetPosition(kSpriteGroup, kEndMarker, static_cast<float>(GridMarkerX(gridColumn)), 196.0f);
  sprites.SetColor(kSpriteGroup, kEndMarker, 255, 255, 255, 255);
  return kDecided;
}

int32_t CKruEditSession::CopyGridRow() {
  // Emptied first, so a refused copy also drops the previous one, and both paths redraw to remove
  // its frame.
  clipboardFull = 0;
  if (gridRow == 0 || !CopyMeasureRow(gridRow)) {
    DrawGridCells();
    return kRefused;
  }
  clipboardFull = 1;
  clipboardRow = gridRow - 1;
  clipboardMeasure = edit->GetCursorMeasure();
  DrawGridCells();
  return kDecided;
}

int32_t CKruEditSession::PasteGridRow() {
  // A copy from row 2 is held as clipboardRow 1 and pastes only into row 2. PasteMeasureRow comes
  // last, so nothing is written when the earlier tests fail.
  if (clipboardFull == 0 || gridRow != clipboardRow + 1 || !PasteMeasureRow(gridRow)) return kRefused;
  DrawGridCells();
  return kDecided;
}
