// The rules of the layout windows' chain (type, theme, item and the
// extra-content windows, the wait and the no-content message), apart from
// the UI windows that show them, so that the window set and the layout
// change task that drives it share one reading:
// - the set shows one window at a time; a window asks for the next one
//   (NextWindow of its decision), which opens once the current one has
//   closed; the owner reads the set's result codes once a frame;
// - the extra-content item window pages through item kinds 1 to 3 (pages
//   0 to 2); a page whose category cannot be listed is marked empty and
//   the wait moves on to another page, or gives up with the no-content
//   message. The previous page starts at 0 (a wait entered from the type
//   window then gives up once all three pages have failed).
#pragma once

#include <cstdint>

namespace LumisongRoom {

// Window ids of the set (the UI window ids).
enum LayoutWindow : int32_t {
  kLayoutNoWindow = -1,
  kLayoutTypeSelect = 0,
  kLayoutThemeWindow = 1,
  kLayoutItemWindow = 2,
  kLayoutExThemeWindow = 3,
  kLayoutExItemWindow = 4,
  kLayoutWaitWindow = 5,       // wait for the extra-content list
  kLayoutNoContentWindow = 6,  // no extra content
};

// The set's Update results.
enum LayoutWindowResult : int32_t {
  kLayoutResultNone = 0,
  kLayoutResultTypeCancelled = 1,
  kLayoutResultDecided = 2,
  kLayoutResultPageChanged = 5,
};

inline constexpr int32_t kExItemPages = 3;
// Pad bits that turn the extra-item page: right shoulder forward, left back.
inline constexpr uint32_t kPadPageForward = 1u << 11;
inline constexpr uint32_t kPadPageBack = 1u << 10;

// Rows of the type window: 4 with themes allowed, else 2 (items only).
int32_t GetTypeSelectRowCount(bool themesAllowed);
// The kind (0 theme, 1 item, 2 extra theme, 3 extra item) row `row` offers;
// -1 outside the rows.
int32_t GetTypeSelectRowKind(int32_t row, bool themesAllowed);
// The window a decision on type row `row` leads to: the kind's window
// (1 to 4), or the wait (5) for the extra-content kinds, which load first;
// -1 outside the rows.
int32_t GetTypeSelectNextWindow(int32_t row, bool themesAllowed);

// The window OpenWindow(n) opens: -1 means the last closed one (0 when
// none); the extra-content windows 3 and 4 become the wait (5) while no
// extra-content category is loaded.
int32_t ResolveOpenedWindow(int32_t n, int32_t lastWindow, bool extraLoaded);
// The banner context shown with window n (0-6); -1 outside.
int32_t GetLayoutWindowBanner(int32_t n, bool themesAllowed);
// The cursor row that puts remembered row `row` back in view: 0 for rows
// 0 to 7, else row - 7.
int32_t GetRestoredCursorRow(int32_t row);

// The extra-content category of extra-item page 0-2 (5, 6, 7); 0 outside.
int32_t GetExItemPageCategory(int32_t page);
// The page after a frame's pressed pad bits: forward below the last page,
// back above the first, else unchanged.
int32_t TurnExItemPage(int32_t page, uint32_t pressed);

// The wait's state for the extra-item window: the page being listed, the
// page before the last turn, and the pages found empty.
struct ExItemWait {
  int32_t page = 0;
  int32_t previous = 0;
  uint8_t empty[kExItemPages] = {0, 0, 0};
};
enum class ExItemWaitStep { kTryPage, kNoContent };
// Page `wait.page` could not be listed (failed or no entries): it is marked
// empty and the wait either moves to another page (kTryPage, wait.page is
// the next to try) or gives up (kNoContent, every mark cleared).
// `fromExItem`: the wait was entered from the extra-item window.
ExItemWaitStep OnExItemPageEmpty(ExItemWait& wait, bool fromExItem);
// A page listed with entries: the marks are cleared.
void OnExItemPageReady(ExItemWait& wait);

}  // namespace LumisongRoom
