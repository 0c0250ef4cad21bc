// The room entry's list window: one column of the nine singer characters,
// each available once that character's room is unlocked.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace MyRoom {

inline constexpr int32_t kRoomCharacterCount = 9;

// Per character: its row icon and the width of its confirmation.
struct RoomEntryRow {
  int8_t icon;
  int8_t confirmWidth;
};
extern const RoomEntryRow kRoomEntries[kRoomCharacterCount];

// Character c's name, description lines (the third empty) and
// confirmation text; "" outside 0 to 8.
const char* GetRoomCharacterName(int32_t character);
inline constexpr int32_t kRoomEntryLineCount = 3;
const char* GetRoomEntryLine(int32_t character, int32_t line);
const char* GetRoomEntryConfirm(int32_t character);
// Whether the save record has character c's room unlocked.
bool IsRoomUnlocked(const CKruSaveData& save, int32_t character);

class CWindowRoom : public Window::CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;
  static constexpr int32_t kUnavailableIcon = 19;

  CWindowRoom();
  ~CWindowRoom() override = default;

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
};

}  // namespace MyRoom
