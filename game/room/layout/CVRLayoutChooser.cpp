/*
 * Runs a chain of list windows from the pad. An Update first completes a close begun earlier and
 * opens the window queued in next, then passes the buttons to Decide, then draws. Decide moves the
 * shared cursor (column, row) but never swaps windows itself: it queues next and calls
 * CloseWindow, so the swap comes at the start of the following Update. After Reset, Update answers
 * kLayoutNothing until OpenWindow is called.
 */
#include "game/room/layout/CVRLayoutChooser.h"

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/CatalogueItems.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/CVRLayoutEdit.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/ui/CScreenPrint.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kCursorSound = 1;
constexpr int32_t kListX = 24;
constexpr int32_t kListY = 64;
constexpr int32_t kLineHeight = 14;

bool Has(uint32_t mask, int32_t bit) { return (mask & (1u << bit)) != 0; }

// Shared by Decide and Draw, so the number printed beside a row is the one that settles whether it
// can be chosen. Item columns count from 0 and are shifted by kItemKindFirst to give the item
// kind; the theme window ignores the column.
int32_t EntryCount(int32_t window, int32_t column, int32_t row) {
  CGameData& data = GetGameData();
  const int32_t category = window == kLayoutThemeWindow ? kChoiceTheme : column + kItemKindFirst;
  return GetLayoutEntryCount(data.GetSaveData(), category, row, data.GetRoomCharacter());
}

}  // namespace

int32_t CVRLayoutChooser::GetRowCount(int32_t window, int32_t column) {
  switch (window) {
    case kLayoutTypeWindow:
      return kKindRows;
    case kLayoutThemeWindow:
      return kThemeRows;
    case kLayoutItemWindow:
      return GetBuiltInItemCount(column + kItemKindFirst);
    default:
      return 0;
  }
}

void CVRLayoutChooser::Reset() {
  current = next = last = kLayoutNoWindow;
  closing = 0;
  column = row = 0;
  kindRow = 0;
}

// The cursor survives only when n is the window closed last; another window starts at (0, 0),
// except that the kind window gets kindRow back. Choosing row 1 there opens the items at row 0,
// and Cross then returns to row 1.
void CVRLayoutChooser::OpenWindow(int32_t n) {
  if (n == kLayoutNoWindow) n = last == kLayoutNoWindow ? kLayoutTypeWindow : last;
  if (n < kLayoutTypeWindow || n > kLayoutItemWindow) return;
  // Drops a close still pending, which the next Update would otherwise apply to the window opened
  // here.
  closing = 0;
  if (n != last) {
    column = 0;
    row = n == kLayoutTypeWindow ? kindRow : 0;
  }
  current = n;
}

void CVRLayoutChooser::CloseWindow(bool /*finish*/) {
  if (current != kLayoutNoWindow) closing = 1;
}

int32_t CVRLayoutChooser::Update() {
  if (closing != 0) {
    last = current;
    current = kLayoutNoWindow;
    closing = 0;
    if (next != kLayoutNoWindow) {
      const int32_t n = next;
      // Cleared before OpenWindow so that a later close doesn't open the same window again.
      next = kLayoutNoWindow;
      OpenWindow(n);
    }
  }
  if (current == kLayoutNoWindow) return kLayoutNothing;
  const CPadState* pad = GetPadState();
  uint32_t pressed = 0;
  uint32_t repeated = 0;
  if (pad != nullptr) {
    pressed = static_cast<uint16_t>(pad->GetPressedMask());
    for (const int32_t bit : {kPadUp, kPadDown, kPadLeft, kPadRight}) {
      if (pad->IsRepeated(bit)) repeated |= 1u << bit;
    }
  }
  const int32_t result = Decide(pressed, repeated);
  if (closing == 0) Draw();
  return result;
}

int32_t CVRLayoutChooser::Decide(uint32_t pressed, uint32_t repeated) {
  const int32_t rows = GetRowCount(current, column);
  // Packs the cursor into one number, row 3 of column 2 giving 2003, so one comparison shows
  // whether it moved.
  const int32_t before = row + 1000 * column;
  if (Has(repeated, kPadUp)) row = row > 0 ? row - 1 : rows - 1;
  if (Has(repeated, kPadDown)) row = row + 1 < rows ? row + 1 : 0;
  if (current == kLayoutItemWindow && (Has(repeated, kPadLeft) || Has(repeated, kPadRight))) {
    // Left adds kItemColumns - 1 so the remainder never sees a negative: from column 0, (0 + 2) %
    // 3 is 2. Right wins when both repeat.
    column = (column + (Has(repeated, kPadRight) ? 1 : kItemColumns - 1)) % kItemColumns;
    const int32_t columnRows = GetRowCount(current, column);
    // The new column may hold fewer items, so the row is pulled back to its last one.
    if (row >= columnRows) row = columnRows - 1;
  }
  if (row + 1000 * column != before) GetSoundManager().PlaySe(kCursorSound, 0);
  if (Has(pressed, kPadCross)) {
    if (current == kLayoutTypeWindow) {
      CloseWindow(false);
      return kLayoutCancelled;
    }
    next = kLayoutTypeWindow;
    CloseWindow(false);
    return kLayoutNothing;
  }
  if (!Has(pressed, kPadCircle)) return kLayoutNothing;
  if (current == kLayoutTypeWindow) {
    kindRow = row;
    next = row == 0 ? kLayoutThemeWindow : kLayoutItemWindow;
    CloseWindow(false);
    return kLayoutNothing;
  }
  if (EntryCount(current, column, row) == 0) return kLayoutNothing;
  CGameData& data = GetGameData();
  // New marks of themes go by theme id, which the row must be mapped to for the singer; for items
  // the row is the id.
  if (current == kLayoutThemeWindow) {
    data.GetSaveData().SetNewMarkA(UnlockKind::kLayoutCategories, GetThemeOfRow(row, data.GetRoomCharacter()), 0);
  } else {
    UnlockKind kind{};
    if (GetItemUnlockKind(column + kItemKindFirst, kind)) data.GetSaveData().SetNewMarkA(kind, row, 0);
  }
  // The window stays open and current, so the caller can still read the column and row and has to
  // close it.
  return kLayoutDecided;
}

void CVRLayoutChooser::Draw() const {
  const int32_t title = current == kLayoutTypeWindow    ? kTextLayoutTypeTitle
                        : current == kLayoutThemeWindow ? kTextLayoutThemeTitle
                                                        : kTextLayoutItemTitle0 + column;
  ScreenPrintf(kListX, kListY, "%s", GetRoomText(title));
  const int32_t rows = GetRowCount(current, column);
  // Scrolls just enough to keep the cursor on the last line: row 7 gives first 0, row 10 gives
  // first 3.
  const int32_t first = row < kVisibleRows ? 0 : row - (kVisibleRows - 1);
  const int32_t singer = GetGameData().GetRoomCharacter();
  const CKruSaveData& save = GetGameData().GetSaveData();
  for (int32_t r = first; r < rows && r < first + kVisibleRows; ++r) {
    const int32_t y = kListY + kLineHeight * (r - first + 1);
    const char* mark = r == row ? ">" : " ";
    if (current == kLayoutTypeWindow) {
      ScreenPrintf(kListX, y, "%s %s", mark, GetRoomText(kTextLayoutKindLabel0 + r));
      continue;
    }
    // An entry not obtained shows the placeholder; the others their name
    // and how many can be placed.
    const char* name = GetRoomText(kTextLayoutPlaceholder);
    if (current == kLayoutThemeWindow) {
      const int32_t theme = GetThemeOfRow(r, singer);
      if (save.TestUnlockA(UnlockKind::kLayoutCategories, theme) != 0)
        name = GetRoomText(kTextLayoutThemeName0 + theme);
    } else {
      UnlockKind kind{};
      if (GetItemUnlockKind(column + kItemKindFirst, kind) && save.TestUnlockA(kind, r) != 0) {
        const char* lines[app::kCatalogueLineCount];
        app::GetCatalogueItemLines(column, r, lines);
        name = lines[0];
      }
    }
    ScreenPrintf(kListX, y, "%s %s (%d)", mark, name, static_cast<int>(EntryCount(current, column, r)));
  }
}

}  // namespace LumisongRoom
