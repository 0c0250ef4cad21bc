// The main edit screen's grid: its sprites in group 13, their fades, the
// slide of one measure, the measure numbers, cells, song-length bars and
// the overview bar (layout in EditGridLayout.h).
#include <algorithm>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/screens/EditGridLayout.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// Cells are numbered row by row, eleven to a row: row 1, column 3 is 32 + 11 + 3 = 46. The ids
// from 32 up to the cursor at 76 leave room for exactly four rows, so another row or column means
// renumbering what follows.
constexpr int32_t kFirstCell = 32;
constexpr int32_t kCellsPerRow = kGridColumns + 1;  // the eleventh is the slide's spare
constexpr int32_t kCursor = 76;
// One sprite for each of the ten columns, 77 to 86.
constexpr int32_t kFirstNumber = 77;
constexpr int32_t kGridBackground = 88;
constexpr int32_t kHeader = 89;
constexpr int32_t kEndLine = 90;
constexpr int32_t kLeftArrow = 91;
constexpr int32_t kRightArrow = 92;
constexpr int32_t kOverviewBar = 93;
constexpr int32_t kOverviewCursor = 94;
constexpr int32_t kOverviewEnd = 95;
constexpr int32_t kOverviewBonus = 97;
constexpr int32_t kStartMarker = 98;
constexpr int32_t kSongBar = 99;
constexpr int32_t kPastEndBar = 100;
constexpr int32_t kEndMarker = 101;
constexpr int32_t kEndLineCursor = 102;
// Has to stay the highest id of the grid: creating hides, and freeing deletes, the whole range
// from kFirstCell to here. A sprite added above it would be missed by both.
constexpr int32_t kLastGridSprite = 102;

constexpr float kFadeTime = 0.25f;
constexpr float kSlideTime = 0.1f;
constexpr float kMarkerY = 196.0f;
constexpr float kNumberY = 75.0f;
constexpr float kArrowY = 76.0f;
constexpr int32_t kStartMarkerX = 105;
constexpr int32_t kStartMarkerOutX = 75;

int32_t CellId(int32_t row, int32_t column) { return kFirstCell + kCellsPerRow * row + column; }

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void FadeTo(int32_t id, int32_t alpha, float t) { Sprites().StartColorTween(kGroup, id, 255, 255, 255, alpha, t); }

// The alpha is set to 0 first, so the fade starts from transparent whatever an earlier fade left
// behind.
void FadeIn(int32_t id) {
  Sprites().SetColorNoShow(kGroup, id, 255, 255, 255, 0);
  FadeTo(id, 255, kFadeTime);
}

struct GridSprite {
  int32_t id, slot, frame, anchor;
  float x, y, depth;
};
// Every grid sprite but the cells; the cells and the cursor are placed by
// the open animation.
constexpr GridSprite kGridSprites[] = {
    {kCursor, 0, 60, 1, 0.0f, 0.0f, 5.4f},
    {kGridBackground, 3, 29, 1, 0.0f, 96.0f, 4.5f},
    {kHeader, 3, 28, 1, 0.0f, 61.0f, 5.55f},
    {kEndLine, 3, 0, 1, 0.0f, 229.0f, 5.47f},
    {kLeftArrow, 0, 19, 1, 125.0f, 68.0f, 5.49f},
    {kRightArrow, 0, 21, 1, 453.0f, 68.0f, 5.49f},
    {kOverviewBar, 3, 1, 0, 240.0f, 242.0f, 5.4f},
    {kOverviewCursor, 3, 2, 0, 240.0f, 242.0f, 5.3f},
    {kOverviewEnd, 3, 3, 0, 240.0f, 242.0f, 5.2f},
    {kOverviewBonus, 3, 38, 0, 240.0f, 242.0f, 5.35f},
    {kStartMarker, 0, 56, 1, 131.0f, 196.0f, 5.4f},
    {kSongBar, 0, 59, 0, 176.0f, 201.0f, 5.45f},
    {kPastEndBar, 0, 59, 0, 176.0f, 201.0f, 5.46f},
    {kEndMarker, 0, 57, 1, 221.0f, 196.0f, 5.37f},
    {kEndLineCursor, 0, 57, 1, 221.0f, 196.0f, 5.35f},
};

// The sprites every fade of the grid takes along, and those of the end
// line and the overview bar that go only with the end line.
constexpr int32_t kFadedAlways[] = {kHeader, kCursor, kGridBackground, kLeftArrow, kRightArrow};
// Listed apart so that OpenGrid and CloseGrid can leave these standing when their withEndLine is
// false.
constexpr int32_t kFadedWithEndLine[] = {kEndLine, kOverviewBar, kOverviewCursor, kOverviewEnd, kOverviewBonus};

}  // namespace

void CKruEditSession::CreateGridSprites() {
  // The spare of each row is created here too. The cells get no real position yet; OpenGrid places
  // the ten columns and a slide places the spare.
  for (int32_t row = 0; row < kGridCellRows; ++row) {
    for (int32_t column = 0; column < kCellsPerRow; ++column) {
      Sprites().CreateSprite(kGroup, kGridCellEmpty.slot, CellId(row, column), kGridCellEmpty.frame, 1, 0.0f, 0.0f,
                             5.5f);
    }
  }
  // These are placed once and never moved: when the view scrolls, only their colours change, along
  // with the numbers PrintMeasureNumbers writes.
  for (int32_t column = 0; column < kGridColumns; ++column) {
    Sprites().CreateSprite(kGroup, 3, kFirstNumber + column, 31, 1, static_cast<float>(GridCellX(column)), kNumberY,
                           5.51f);
  }
  for (const GridSprite& s : kGridSprites)
    Sprites().CreateSprite(kGroup, s.slot, s.id, s.frame, s.anchor, s.x, s.y, s.depth);
  Sprites().SetScaleXY(kGroup, kHeader, 240.0f, 1.0f);
  for (int32_t id = kFirstCell; id <= kLastGridSprite; ++id) Sprites().SetVisible(kGroup, id, 0);
}

void CKruEditSession::FreeGridSprites() {
  for (int32_t id = kFirstCell; id <= kLastGridSprite; ++id) Sprites().DeleteSprite(kGroup, id);
}

// The first cell stands for the whole grid. This works because opening, closing and sliding each
// start a tween on it as long as those of the other sprites. Asking all sprites would not do,
// since the bar past the end pulses without stopping.
bool CKruEditSession::IsGridIdle() { return Sprites().IsTweening(kGroup, kFirstCell) == 0; }

namespace {

// The end marker's place for the view; false when the end measure is not
// among the ten visible measures.
bool EndMarkerColumn(int32_t first, int32_t end, int32_t* column) {
  *column = end - first;
  // The column is written even when the answer is false. With the view at measure 5, an end at 12
  // is column 7 and visible, while an end at 15 is column 10 and is not.
  return *column >= 0 && *column < kGridColumns;
}

void PlaceCursor(int32_t column, int32_t row) {
  // On the end line the cursor sprite takes another picture and the markers' height. The separate
  // end-line cursor follows the column whatever the row.
  const bool onEndLine = row == kGridEndLineRow;
  Sprites().SetFrame(kGroup, kCursor, onEndLine ? 3 : 0, onEndLine ? 32 : 60);
  Sprites().SetPosition(kGroup, kCursor, static_cast<float>(GridCellX(column)),
                        onEndLine ? kMarkerY : static_cast<float>(GridCellY(row)));
  Sprites().SetPosition(kGroup, kEndLineCursor, static_cast<float>(GridMarkerX(column)), kMarkerY);
}

// The frame of the cell of `row` for `measure`.
EditSpriteFrame CellFrameOf(const CKruEditSession& session, int32_t row, int32_t measure) {
  // The session has to have its edit data here; there is no check for null.
  const CKruEditData& edit = *session.GetEdit();
  bool marked = false;
  switch (row) {
    case 0:
      marked = session.IsChangePointMeasure(measure);
      break;
    case 1:
      marked = CEditNoteMenu::HasNotesInMeasure(edit, measure);
      break;
    case 2:
      marked = CEditCharaMenu::HasSingerEventsInMeasure(edit, measure);
      break;
    default:
      marked = CEditCameraMenu::HasEventsInMeasure(edit, measure);
      break;
  }
  return GridCellFrame(
      {row, measure, marked, session.clipboardFull != 0, session.clipboardRow, session.clipboardMeasure});
}

}  // namespace

// Called repeatedly until it returns 1. The first call sets everything up, starts the fades and
// returns 0; later calls only wait, and the one that finds the grid idle resets gridAnimStep.
// CloseGrid uses the same field, so one has to be run to its end before the other begins, or the
// second would merely finish the first's wait.
int32_t CKruEditSession::OpenGrid(bool withEndLine) {
  if (gridAnimStep != 0) {
    if (!IsGridIdle()) return 0;
    gridAnimStep = 0;
    return 1;
  }
  for (int32_t row = 0; row < kGridCellRows; ++row) {
    // Only the ten real columns; the spare is left out until a slide needs it.
    for (int32_t column = 0; column < kGridColumns; ++column) {
      const int32_t id = CellId(row, column);
      Sprites().SetPosition(kGroup, id, static_cast<float>(GridCellX(column)), static_cast<float>(GridCellY(row)));
      FadeIn(id);
    }
  }
  ColourMeasureNumbers(0);
  PlaceCursor(gridColumn, gridRow);
  for (int32_t id : kFadedAlways) FadeIn(id);
  if (withEndLine) {
    for (int32_t id : kFadedWithEndLine) FadeIn(id);
  }
  // The markers and bars stand on the end line but go with the cells: the
  // overview keeps the line and moves the view under them.
  const int32_t end = edit->GetSongLengthMeasures();
  // The marker is made transparent in any case and faded in only when measure 0 is the first in
  // view, so none is left over from an earlier view.
  Sprites().SetColorNoShow(kGroup, kStartMarker, 255, 255, 255, 0);
  Sprites().SetPosition(kGroup, kStartMarker, static_cast<float>(kStartMarkerX), kMarkerY);
  if (gridFirstMeasure == 0) FadeTo(kStartMarker, 255, kFadeTime);
  int32_t endColumn = 0;
  Sprites().SetColorNoShow(kGroup, kEndMarker, 255, 255, 255, 0);
  if (EndMarkerColumn(gridFirstMeasure, end, &endColumn)) {
    Sprites().SetPosition(kGroup, kEndMarker, static_cast<float>(GridMarkerX(endColumn)), kMarkerY);
    FadeTo(kEndMarker, 255, kFadeTime);
  }
  Sprites().SetColorNoShow(kGroup, kEndLineCursor, 255, 255, 255, 0);
  // Half alpha, unlike the other sprites, which fade in to 255.
  FadeTo(kEndLineCursor, 128, kFadeTime);
  FadeIn(kSongBar);
  // The stretch past the end pulses, also while it is hidden.
  Sprites().SetColorNoShow(kGroup, kPastEndBar, 255, 255, 255, 128);
  // Together with the ping-pong below, this swings the alpha between the 128 set above and 255.
  Sprites().StartColorTween(kGroup, kPastEndBar, 255, 255, 255, 255, 0.5f);
  Sprites().SetColorPingPong(kGroup, kPastEndBar, 1);
  DrawGridCells();
  DrawSongLengthBars(0);
  DrawSongOverview();
  gridAnimStep = 1;
  return 0;
}

// Works in two stages like OpenGrid: the first call starts the fades, and a later one returns 1
// when they are over.
int32_t CKruEditSession::CloseGrid(bool withEndLine) {
  if (gridAnimStep != 0) {
    if (!IsGridIdle()) return 0;
    gridAnimStep = 0;
    return 1;
  }
  for (int32_t row = 0; row < kGridCellRows; ++row) {
    // Includes the spare column, which OpenGrid does not fade in.
    for (int32_t column = 0; column < kCellsPerRow; ++column) FadeTo(CellId(row, column), 0, kFadeTime);
  }
  ColourMeasureNumbers(2);
  for (int32_t id : kFadedAlways) FadeTo(id, 0, kFadeTime);
  if (withEndLine) {
    for (int32_t id : kFadedWithEndLine) FadeTo(id, 0, kFadeTime);
  }
  for (int32_t id : {kStartMarker, kEndMarker, kEndLineCursor, kSongBar, kPastEndBar}) {
    // Without this the bar past the end would keep pulsing instead of settling at 0. It is the
    // only one of the five that OpenGrid set to ping-pong; for the others the call changes
    // nothing.
    Sprites().SetColorPingPong(kGroup, id, 0);
    FadeTo(id, 0, kFadeTime);
  }
  gridAnimStep = 1;
  return 0;
}

// Brings the display in line with gridColumn, gridFirstMeasure and gridRow, comparing them with
// the shown values of the last update. While a slide or fade runs it does nothing, so a change
// made meanwhile is taken up by the first call after it ends.
void CKruEditSession::UpdateGrid() {
  if (!IsGridIdle()) return;
  EditGridCursor cursor{gridColumn, gridFirstMeasure, gridRow};
  // Kept in a local because the slide needs the old view after gridFirstMeasure has changed.
  const int32_t oldFirst = shownFirstMeasure;
  const EditGridScroll scroll = ClampGridView(&cursor, oldFirst);
  gridColumn = cursor.column;
  gridFirstMeasure = cursor.firstMeasure;
  PlaceCursor(gridColumn, gridRow);

  const int32_t end = edit->GetSongLengthMeasures();
  int32_t endColumn = 0;
  const bool endVisible = EndMarkerColumn(gridFirstMeasure, end, &endColumn);
  if (scroll == EditGridScroll::kNone) {
    // Needed even when the view stands still, since the span past the end also depends on the
    // cursor's column.
    DrawSongLengthBars(0);
  } else if (scroll == EditGridScroll::kJump) {
    Sprites().SetPosition(kGroup, kStartMarker, static_cast<float>(kStartMarkerX), kMarkerY);
    // A jump has no tweens: the markers are placed and shown or hidden at once.
    Sprites().SetColorNoShow(kGroup, kStartMarker, 255, 255, 255, gridFirstMeasure == 0 ? 255 : 0);
    if (endVisible) Sprites().SetPosition(kGroup, kEndMarker, static_cast<float>(GridMarkerX(endColumn)), kMarkerY);
    Sprites().SetColorNoShow(kGroup, kEndMarker, 255, 255, 255, endVisible ? 255 : 0);
    DrawSongLengthBars(0);
  } else {
    // Forward from first measure 4 to 5, the spare takes over measure 4 at column 0 and slides out
    // to the left, while cell 0 starts at column 1's place, where measure 5 stood, and slides to
    // its own. Cell 9 comes in from one column beyond the right edge. Backward is the mirror
    // image, with the spare leaving from column 9.
    const bool forward = scroll == EditGridScroll::kSlideForward;
    // The leaving column's cells go to the spare and slide out; the others
    // start one column further on and slide into their own.
    const int32_t leaving = forward ? 0 : kGridColumns - 1;
    const int32_t entering = forward ? kGridColumns - 1 : 0;
    const int32_t step = forward ? 1 : -1;
    for (int32_t row = 0; row < kGridCellRows; ++row) {
      // Taken from the old view, because the cell that showed this measure is given a new one by
      // DrawGridCells at the end of the update.
      const EditSpriteFrame frame = CellFrameOf(*this, row, oldFirst + leaving);
      const int32_t spare = CellId(row, kGridColumns);
      const float y = static_cast<float>(GridCellY(row));
      Sprites().SetFrame(kGroup, spare, frame.slot, frame.frame);
      Sprites().SetPosition(kGroup, spare, static_cast<float>(GridCellX(leaving)), y);
      // The previous slide faded the spare to 0, so it has to be made opaque again before it can
      // stand in for the leaving cell.
      Sprites().SetColor(kGroup, spare, 255, 255, 255, 255);
      Sprites().StartMoveTween(kGroup, spare, kSlideTime, static_cast<float>(GridCellX(leaving - step)), y);
      FadeTo(spare, 0, kSlideTime);
      for (int32_t column = 0; column < kGridColumns; ++column) {
        const int32_t id = CellId(row, column);
        Sprites().SetPosition(kGroup, id, static_cast<float>(GridCellX(column + step)), y);
        Sprites().StartMoveTween(kGroup, id, kSlideTime, static_cast<float>(GridCellX(column)), y);
      }
      const int32_t in = CellId(row, entering);
      // The entering cell was opaque at its old measure; it starts transparent so that the new
      // measure fades in as it slides.
      Sprites().SetColorNoShow(kGroup, in, 255, 255, 255, 0);
      FadeTo(in, 255, kSlideTime);
    }
    // The start marker slides out when the view leaves measure 0 and in
    // when it comes back.
    if (forward && oldFirst == 0) {
      Sprites().StartMoveTween(kGroup, kStartMarker, kSlideTime, static_cast<float>(kStartMarkerOutX), kMarkerY);
      FadeTo(kStartMarker, 0, kSlideTime);
    } else if (!forward && gridFirstMeasure == 0) {
      Sprites().SetPosition(kGroup, kStartMarker, static_cast<float>(kStartMarkerOutX), kMarkerY);
      Sprites().StartMoveTween(kGroup, kStartMarker, kSlideTime, static_cast<float>(kStartMarkerX), kMarkerY);
      FadeTo(kStartMarker, 255, kSlideTime);
    }
    // The end marker follows its measure.
    const float endX = static_cast<float>(GridMarkerX(end - gridFirstMeasure));
    // Starts from the old view's place, even one outside the grid. With the end at 14 and the view
    // going from 4 to 5, the marker slides from column 10 to column 9 and fades in; an end that
    // leaves the view fades out on its way.
    Sprites().SetPosition(kGroup, kEndMarker, static_cast<float>(GridMarkerX(end - oldFirst)), kMarkerY);
    Sprites().StartMoveTween(kGroup, kEndMarker, kSlideTime, endX, kMarkerY);
    FadeTo(kEndMarker, endVisible ? 255 : 0, kSlideTime);
    DrawSongLengthBars(1);
  }

  // Compared after clamping and before the shown values are updated, so a move that the limits
  // cancelled makes no sound and a real one sounds once.
  if (gridColumn != shownColumn || gridFirstMeasure != shownFirstMeasure || gridRow != shownRow) {
    GetSoundManager().PlaySe(2, 0);
  }
  shownColumn = gridColumn;
  shownFirstMeasure = gridFirstMeasure;
  shownRow = gridRow;
  // Has to come before DrawSongOverview, which reads the cursor's measure back from the edit data.
  edit->SetCursorMeasure(gridFirstMeasure + gridColumn);
  DrawSongOverview();
  ColourMeasureNumbers(1);
  // The cells get their new measures' pictures right as the slide starts, while they are still one
  // column off.
  DrawGridCells();
}

void CKruEditSession::PrintMeasureNumbers() {
  for (int32_t column = 0; column < kGridColumns; ++column) {
    // Measures count from 0 inside and from 1 on screen: with the first measure at 8, the columns
    // read 9 to 18.
    const int32_t n = gridFirstMeasure + column + 1;
    ScreenPrintf(GridMeasureNumberX(column, n), 76, "%d", n);
  }
}

void CKruEditSession::DrawGridCells() {
  for (int32_t row = 0; row < kGridCellRows; ++row) {
    // Leaves the spare alone, so its picture survives the redraw that follows the start of a
    // slide.
    for (int32_t column = 0; column < kGridColumns; ++column) {
      const EditSpriteFrame frame = CellFrameOf(*this, row, gridFirstMeasure + column);
      Sprites().SetFrame(kGroup, CellId(row, column), frame.slot, frame.frame);
    }
  }
}

// Mode 0 fades the numbers in from transparent, 1 recolours them at once and any other value fades
// them out. The colour comes from the first colour mark of the measure each column now shows, so
// gridFirstMeasure has to be up to date.
void CKruEditSession::ColourMeasureNumbers(int32_t mode) {
  for (int32_t column = 0; column < kGridColumns; ++column) {
    const int32_t id = kFirstNumber + column;
    const EditSlotColour& c = SlotColour(FirstSlotColourMark(*edit, gridFirstMeasure + column));
    if (mode == 0) {
      Sprites().SetColorNoShow(kGroup, id, c.r, c.g, c.b, 0);
      Sprites().StartColorTween(kGroup, id, c.r, c.g, c.b, 255, kFadeTime);
    } else if (mode == 1) {
      Sprites().SetColor(kGroup, id, c.r, c.g, c.b, 255);
    } else {
      Sprites().StartColorTween(kGroup, id, c.r, c.g, c.b, 0, kFadeTime);
    }
  }
}

// Mode 0 puts the bars in place at once; any other value moves and stretches them over kSlideTime,
// in step with the sliding cells.
void CKruEditSession::DrawSongLengthBars(int32_t mode) {
  const int32_t end = edit->GetSongLengthMeasures();
  const EditGridBar bars[2] = {SongBarSpan(gridFirstMeasure, end), PastEndBarSpan(gridFirstMeasure, gridColumn, end)};
  const int32_t ids[2] = {kSongBar, kPastEndBar};
  for (int32_t i = 0; i < 2; ++i) {
    if (mode == 0) {
      Sprites().SetPosition(kGroup, ids[i], bars[i].x, kGridBarY);
      Sprites().SetScaleXY(kGroup, ids[i], bars[i].scaleX, 1.0f);
    } else {
      Sprites().StartMoveTween(kGroup, ids[i], kSlideTime, bars[i].x, kGridBarY);
      Sprites().StartScaleXYTween(kGroup, ids[i], kSlideTime, bars[i].scaleX, 1.0f);
    }
  }
}

void CKruEditSession::DrawSongOverview() {
  Sprites().SetPosition(kGroup, kOverviewCursor, static_cast<float>(OverviewMarkX(edit->GetCursorMeasure())),
                        kOverviewY);
  Sprites().SetPosition(kGroup, kOverviewEnd, static_cast<float>(OverviewMarkX(edit->GetSongLengthMeasures())),
                        kOverviewY);
  int32_t start = -1;
  int32_t end = -1;
  edit->GetBonusRange(&start, &end);
  int32_t inMeasure = 0;
  // Both ends start at -1, and if either is still negative there is no bonus range: the bar gets
  // zero width and so disappears. Otherwise the two slots are turned into measures; the position
  // inside the measure is not used.
  const EditGridBar bonus = start < 0 || end < 0 ? EditGridBar{0.0f, 0.0f}
                                                 : OverviewBonusBar(edit->SlotToMeasure(start, &inMeasure),
                                                                    edit->SlotToMeasure(end, &inMeasure));
  Sprites().SetPosition(kGroup, kOverviewBonus, bonus.x, kOverviewY);
  Sprites().SetScaleXY(kGroup, kOverviewBonus, bonus.scaleX, 1.0f);
  const CPadState* pad = GetPadState();
  const EditGridArrows arrows =
      GridPageArrows(gridFirstMeasure, pad != nullptr && pad->IsHeld(kPadL), pad != nullptr && pad->IsHeld(kPadR));
  Sprites().SetPosition(kGroup, kLeftArrow, static_cast<float>(arrows.leftX), kArrowY);
  Sprites().SetPosition(kGroup, kRightArrow, static_cast<float>(arrows.rightX), kArrowY);
  Sprites().SetFrame(kGroup, kLeftArrow, 0, arrows.leftFrame);
  Sprites().SetFrame(kGroup, kRightArrow, 0, arrows.rightFrame);
}

// True when a tempo or a time signature is listed at the measure. Each list ends at the first -1,
// or after kEditMeasures entries when it is full and has no -1.
bool CKruEditSession::IsChangePointMeasure(int32_t measure) const {
  const EditChart& chart = edit->GetChart();
  for (const int32_t* list : {chart.tempos, chart.signatures}) {
    for (int32_t i = 0; i < kEditMeasures; ++i) {
      if (list[i] == -1) break;
      if (list[i] == measure) return true;
    }
  }
  return false;
}
