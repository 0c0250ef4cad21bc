// Where the main edit screen's grid puts things: the view's clamp and how
// it scrolls, the cell frames, and the places of the measure numbers, the
// song-length bars and the overview bar. Pure geometry on the grid's
// cursor fields; the sprites are set from it by the grid display.
#pragma once

#include <cstdint>

inline constexpr int32_t kGridColumns = 10;
inline constexpr int32_t kGridCellRows = 4;
// The row under the cells that holds the end marker.
inline constexpr int32_t kGridEndLineRow = 4;
inline constexpr int32_t kGridLastFirstMeasure = 590;

// The grid's cursor: the column 0..9 within the view, the measure shown in
// column 0 (0..590) and the row 0..4.
struct EditGridCursor {
  int32_t column;
  int32_t firstMeasure;
  int32_t row;
};

// How the view moved in one grid update.
enum class EditGridScroll : uint8_t { kNone, kJump, kSlideForward, kSlideBackward };

// Brings a cursor whose column or first measure went out of range back in:
// a column past either edge moves the first measure by the excess (within
// 0..590) and stays at the edge. A first measure that moved by exactly 10
// from the shown one (a page) jumps; any other change slides one column.
EditGridScroll ClampGridView(EditGridCursor* cursor, int32_t shownFirstMeasure);
// The overview's clamp: the grid's, except that a first measure below 0
// puts the view back to (column 0, measure 0), and a cursor beyond measure
// 599 to column 9 of measure 590.
void ClampOverviewView(EditGridCursor* cursor);

// The x of column c's cell (its measure number background and the cursor).
inline constexpr int32_t GridCellX(int32_t column) { return 101 + 30 * column; }
inline constexpr int32_t GridCellY(int32_t row) { return 92 + 25 * row; }
// The end marker and the end-line cursor of column c.
inline constexpr int32_t GridMarkerX(int32_t column) { return 105 + 30 * column; }
// The x at which measure number n of column c is printed (y 76).
int32_t GridMeasureNumberX(int32_t column, int32_t number);

// A sprite frame: the set slot and the frame in it.
struct EditSpriteFrame {
  int32_t slot;
  int32_t frame;
  bool operator==(const EditSpriteFrame&) const = default;
};
inline constexpr EditSpriteFrame kGridCellEmpty{3, 30};
inline constexpr EditSpriteFrame kGridCellMarked{0, 62};
inline constexpr EditSpriteFrame kGridCellCopied{0, 61};
inline constexpr EditSpriteFrame kGridCellBlocked{3, 37};

// What a cell shows. Row 0: whether the measure starts a tempo or
// time-signature change. Rows 1 to 3: whether the measure holds notes,
// singer events or camera-menu events, and whether it is the copied
// measure of a full clipboard of that row (clipboard row = cell row - 1).
// The notes cell of measure 0 is always blocked.
struct EditGridCellState {
  int32_t row;
  int32_t measure;
  bool marked;
  bool clipboardFull;
  int32_t clipboardRow;
  int32_t clipboardMeasure;
};
EditSpriteFrame GridCellFrame(const EditGridCellState& cell);

// A bar of the end line: its centre x and its x scale (its width).
struct EditGridBar {
  float x;
  float scaleX;
};
inline constexpr float kGridBarY = 205.0f;
// The song within the view: from the view's left (or the start of measure
// 0 when the view starts there) up to the song's end measure.
EditGridBar SongBarSpan(int32_t firstMeasure, int32_t endMeasure);
// From the end measure to the cursor column while the end measure lies
// before the cursor measure; width 0 otherwise.
EditGridBar PastEndBarSpan(int32_t firstMeasure, int32_t column, int32_t endMeasure);

// The overview bar under the grid (y 243): the x of a measure's mark, and
// the bonus section's bar (width 0 without a section).
inline constexpr float kOverviewY = 243.0f;
int32_t OverviewMarkX(int32_t measure);
EditGridBar OverviewBonusBar(int32_t startMeasure, int32_t endMeasure);

// The page arrows beside the measure numbers (y 76): their x by whether L
// and R are held, and their frames (set slot 0) by the view.
struct EditGridArrows {
  int32_t leftX, rightX;
  int32_t leftFrame, rightFrame;
};
EditGridArrows GridPageArrows(int32_t firstMeasure, bool leftHeld, bool rightHeld);
