// The help-item window: one column of the six help items, each with the
// number the player owns, from which the player takes one into the next
// song as the game data's play condition. A decide toggles the choice and
// its mark; an item with none left refuses the decide.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace Window {

class CWindowHelp : public CWindowBase {
 public:
  // Window id 0, one column.
  static constexpr int32_t kWindowId = 0;
  static constexpr int32_t kLineCount = 6;
  static constexpr int32_t kLineBytes = 32;

  CWindowHelp();
  ~CWindowHelp() override = default;

  // Formats the six lines from the save record's counts, makes them the
  // lines the column shows, then opens at (7, 82) with marking, the style,
  // 14 x 6 text columns and rows: the Open result.
  uint8_t OpenWithCounts(int32_t style);
  // The base update; a decide on the chosen item clears the choice and its
  // mark, on another moves both there.
  int32_t Update() override;
  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, tagColumnInfo& info) override;
  // No items left: the decide is refused on the row.
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;

  // Line n of the window prepared last; "" before any or for another n.
  static const char* GetLine(int32_t n);
};

// The column's tests on the save record: the item's unlock bit and its
// owned count.
bool IsHelpItemUnlocked(const CKruSaveData& save, int32_t item);
int32_t GetHelpItemCount(const CKruSaveData& save, int32_t item);

}  // namespace Window
