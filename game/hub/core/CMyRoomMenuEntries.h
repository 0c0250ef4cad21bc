// The hub's top menu as data: per entry its label, row icon, description
// lines, shift target and, for the entries that leave the hub, the size and
// texts of the confirmation. The menu state reads only these rows.
#pragma once

#include <cstdint>

namespace MyRoom {

inline constexpr int32_t kMenuEntryCount = 10;
inline constexpr int32_t kMenuLineCount = 4;
inline constexpr int32_t kMenuConfirmTexts = 3;
// The entry that answers TRIANGLE as well as decide.
inline constexpr int32_t kMenuSaveEntry = 8;

struct MenuEntry {
  const char* label;
  int8_t icon;
  // 2 to 4; an empty text still takes its place in the layout.
  int8_t lineCount;
  int8_t target;
  // The target chosen with TRIANGLE; 0: the entry does not react to it.
  int8_t triangleTarget;
  // Leaving the hub: the confirmation's width in text columns and its item
  // count; 0 items for the entries that stay in the hub.
  int8_t confirmWidth;
  int8_t confirmItems;
  const char* lines[kMenuLineCount];
  const char* confirmTexts[kMenuConfirmTexts];
};

// Entry n's row; null outside 0 to 9.
const MenuEntry* GetMenuEntry(int32_t entry);
// The shift target a decide (TRIANGLE with `triangle`) on the entry asks
// for; 0 outside the table or when the entry does not react to TRIANGLE.
int32_t GetMenuShiftTarget(int32_t entry, bool triangle);
// The entry asks for confirmation before the hub is left.
bool IsMenuEntryLeaving(int32_t entry);
// The label of entry n ("" outside the table): the menu window's column.
const char* GetMenuLabel(int32_t entry);

// The y of description line i of n lines, the block centred on y 116 for a
// glyph height h.
int32_t DescriptionLineY(int32_t line, int32_t lineCount, int32_t glyphHeight);
inline constexpr int32_t kDescriptionLineX = 306;

}  // namespace MyRoom
