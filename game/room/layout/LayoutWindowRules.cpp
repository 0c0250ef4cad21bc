/*
 * Settles window order, banners and extra-item paging with functions that keep no state beyond the
 * ExItemWait a caller passes in. Type-window rows become kinds and kinds become windows, the extra
 * ones going through the wait window. In the search for an extra page with content, kTryPage
 * leaves the next page to try in wait.page; OnExItemPageReady or kNoContent ends the search, and
 * both clear the marks.
 */
#include "game/room/layout/LayoutWindowRules.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kTypeRowsAll = 4;
constexpr int32_t kTypeRowsItems = 2;
constexpr int32_t kRememberedRowsInView = 8;
constexpr int32_t kExItemFirstCategory = 5;

bool IsPage(int32_t page) { return page >= 0 && page < kExItemPages; }

void ClearMarks(ExItemWait& wait) {
  for (uint8_t& mark : wait.empty) mark = 0;
}

}  // namespace

int32_t GetTypeSelectRowCount(bool themesAllowed) { return themesAllowed ? kTypeRowsAll : kTypeRowsItems; }

// Without themes, rows 0 and 1 give kinds 1 and 3.
int32_t GetTypeSelectRowKind(int32_t row, bool themesAllowed) {
  if (row < 0 || row >= GetTypeSelectRowCount(themesAllowed)) return -1;
  // Without themes the rows are the item and the extra-item kinds.
  return themesAllowed ? row : 2 * row + 1;
}

int32_t GetTypeSelectNextWindow(int32_t row, bool themesAllowed) {
  const int32_t kind = GetTypeSelectRowKind(row, themesAllowed);
  if (kind < 0) return kLayoutNoWindow;
  const int32_t next = kind + 1;
  return next == kLayoutExThemeWindow || next == kLayoutExItemWindow ? kLayoutWaitWindow : next;
}

int32_t ResolveOpenedWindow(int32_t n, int32_t lastWindow, bool extraLoaded) {
  // The remembered window is put in first, so an extra window reopened this way still has to pass
  // the loaded check.
  if (n == kLayoutNoWindow) n = lastWindow == kLayoutNoWindow ? kLayoutTypeSelect : lastWindow;
  if ((n == kLayoutExThemeWindow || n == kLayoutExItemWindow) && !extraLoaded) n = kLayoutWaitWindow;
  return n;
}

int32_t GetLayoutWindowBanner(int32_t n, bool themesAllowed) {
  switch (n) {
    case kLayoutTypeSelect:
      return 11;
    case kLayoutThemeWindow:
    case kLayoutExThemeWindow:
      return 12;
    case kLayoutItemWindow:
    case kLayoutExItemWindow:
      return themesAllowed ? 13 : 14;
    case kLayoutWaitWindow:
      return 15;
    case kLayoutNoContentWindow:
      return 4;
    default:
      return -1;
  }
}

int32_t GetRestoredCursorRow(int32_t row) {
  // Row 10 gives 3, which leaves it last of the eight rows in view; rows 0 to 7 give 0.
  return row < kRememberedRowsInView ? 0 : row - (kRememberedRowsInView - 1);
}

int32_t GetExItemPageCategory(int32_t page) { return IsPage(page) ? kExItemFirstCategory + page : 0; }

int32_t TurnExItemPage(int32_t page, uint32_t pressed) {
  if ((pressed & kPadPageForward) != 0 && page < kExItemPages - 1) return page + 1;
  if ((pressed & kPadPageBack) != 0 && page > 0) return page - 1;
  return page;
}

ExItemWaitStep OnExItemPageEmpty(ExItemWait& wait, bool fromExItem) {
  if (!IsPage(wait.page)) {
    ClearMarks(wait);
    return ExItemWaitStep::kNoContent;
  }
  wait.empty[wait.page] = 1;
  if (!fromExItem) {
    // From the type window the pages are tried round from the first.
    const int32_t next = (wait.page + 1) % kExItemPages;
    // A marked page was already found empty in this search, so the marks keep the round from going
    // on for ever.
    if (wait.empty[next] == 0) {
      wait.page = next;
      return ExItemWaitStep::kTryPage;
    }
  }
  // Otherwise on in the direction of the last turn, while there is a page.
  const int32_t d = wait.page - wait.previous;
  // The sign of d is the direction: a turn from 0 to 1 gives 1, so page 2 follows if it exists.
  // Moving previous along keeps the sign for the next empty page. With d 0 there is no direction
  // and the search ends.
  if (d > 0 && wait.page < kExItemPages - 1) {
    wait.previous = wait.page;
    ++wait.page;
    return ExItemWaitStep::kTryPage;
  }
  if (d < 0 && wait.page > 0) {
    wait.previous = wait.page;
    --wait.page;
    return ExItemWaitStep::kTryPage;
  }
  ClearMarks(wait);
  return ExItemWaitStep::kNoContent;
}

void OnExItemPageReady(ExItemWait& wait) { ClearMarks(wait); }

}  // namespace LumisongRoom
