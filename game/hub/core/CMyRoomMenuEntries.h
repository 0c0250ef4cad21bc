// The hub's top menu texts: per entry its label, its description lines and,
// for the entries that leave the hub, the confirmation's items. The
// numbers of each entry (icon, line count, target, confirmation size) are
// the shared menu table (HubSharedOps.h).
#pragma once

#include <cstdint>

#include "game/hub/core/HubSharedOps.h"

namespace MyRoom {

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

// Entry n's texts; null outside 0 to 9.
const MenuTexts* GetMenuTexts(int32_t entry);
// The label of entry n ("" outside the table): the menu window's column.
const char* GetMenuLabel(int32_t entry);
// The entry asks for confirmation before the hub is left.
bool IsMenuEntryLeaving(int32_t entry);

// The y of description line i of n lines, the block centred on y 116 for a
// glyph height h.
int32_t DescriptionLineY(int32_t line, int32_t lineCount, int32_t glyphHeight);
inline constexpr int32_t kDescriptionLineX = 306;

}  // namespace MyRoom
