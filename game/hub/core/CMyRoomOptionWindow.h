// The options' list window: one column of the four settings (and the
// system-data item while the save record offers it). LEFT and RIGHT change
// the values instead of moving the cursor; only the system-data item
// reacts to decide. Each setting carries the mark of its value.
#pragma once

#include <cstdint>

#include "game/hub/core/CMyRoomOptionItems.h"
#include "game/ui/CWindowBase.h"

namespace MyRoom {

class CWindowOption : public Window::CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;
  // Row icons: the first item's, then one per item.
  static constexpr int32_t kFirstIcon = 37;
  static constexpr int32_t kUnavailableIcon = 19;

  CWindowOption();
  ~CWindowOption() override = default;

  // The four label buffers the column shows for items 0 to 3 (their owner
  // keeps them while the window lives); null shows empty labels.
  static void PublishLabels(char (*labels)[kOptionLabelBytes]);
  // The label of an item: a published buffer, or the system-data label.
  static const char* GetLabel(int32_t item);
  // Gives items 0 to 3 of the list the marks of their saved values.
  static void RefreshMarks(ui::CUiListMenu* list, const CKruSaveData& save);

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void SetupList(ui::CUiListMenu* list, int32_t column) override;
};

}  // namespace MyRoom
