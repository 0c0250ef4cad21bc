// The hub's top menu texts (the hub's text table): per entry its label, its description lines and,
// for the entries that leave the hub, the confirmation's items. The
// numbers of each entry (icon, line count, target, confirmation size) are
// the shared menu table (HubSharedOps.h).
#pragma once

#include <cstdint>

#include "game/hub/core/HubSharedOps.h"

namespace MyRoom {

struct ThumbnailText;

inline constexpr int32_t kMenuLineCount = 4;
inline constexpr int32_t kMenuConfirmTexts = 3;
// The entry that answers TRIANGLE as well as decide.
inline constexpr int32_t kMenuSaveEntry = 8;

struct MenuTexts {
  const char* label;
  // An empty text still takes its place in the layout.
  const char* lines[kMenuLineCount];
  const char* confirmTexts[kMenuConfirmTexts];
};

// Entry n's texts from the hub's text table (HubTexts.h); null outside 0 to
// 9. The record is rewritten by the next call; the texts stay.
const MenuTexts* GetMenuTexts(int32_t entry);
// The label of entry n ("" outside the table): the menu window's column.
const char* GetMenuLabel(int32_t entry);
// The entry asks for confirmation before the hub is left.
bool IsMenuEntryLeaving(int32_t entry);

// The y of description line i of n lines, the block centred on y 116 for a
// glyph height h.
int32_t DescriptionLineY(int32_t line, int32_t lineCount, int32_t glyphHeight);
inline constexpr int32_t kDescriptionLineX = 306;
// The menu's and the options' description: all lines cleared, then the
// first `count` (at most four) set to `texts` at full brightness.
void SetDescriptionLines(ThumbnailText (&lines)[kMenuLineCount], const char* const* texts, int32_t count);

// The focused list's selected row and that row's value (0 for a row
// without an item); false without a focused list.
struct FocusedRow {
  int32_t row;
  int32_t value;
};
bool GetFocusedRow(FocusedRow& out);
// The same after selecting row `row`.
bool SelectFocusedRow(int32_t row, FocusedRow& out);

}  // namespace MyRoom
