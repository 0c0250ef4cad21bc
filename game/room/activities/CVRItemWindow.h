// The layout window of the built-in items (UI window 2): three columns,
// item kinds 1 to 3 (14, 51 and 49 rows, a row per item id). An item not
// obtained shows the placeholder and cannot be decided; a new one carries
// the new mark.
#pragma once

#include <cstdint>

#include "game/room/activities/IVRLayoutWindow.h"

namespace LumisongRoom {

class CVRItemWindow : public IVRLayoutWindow {
 public:
  static constexpr int32_t kColumns = 3;

  CVRItemWindow();

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  // A row's source holds its column's item kind and its item id.
  int32_t GetItemSource(int32_t column, int32_t row) override;
  void SetupList(ui::CUiListMenu* list, int32_t column) override;
  void Setup() override;
};

// The item kind of column 0-2 (1-3); 0 outside.
int32_t GetItemWindowKind(int32_t column);
// Whether item `id` of item kind `kind` is obtained in the save record.
bool IsLayoutItemObtained(int32_t kind, int32_t id);
// The label of an item row's source: the item's name when obtained, else
// the placeholder.
const char* GetItemWindowLabel(int32_t source);

}  // namespace LumisongRoom
