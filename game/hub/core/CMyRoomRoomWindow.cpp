/*
 * Ties a character number to its icon, texts, confirmation width and unlock bit, and offers these
 * to the list as one column. The name and unlock functions are handed over as callbacks, and the
 * row hooks then choose the icon by whether the room is open.
 */
#include "game/hub/core/CMyRoomRoomWindow.h"

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/UnlockKinds.h"
#include "game/room/core/RoomTexts.h"
#include "game/ui/CUiScrollList.h"

namespace MyRoom {
namespace {

// No item carries the mark.
constexpr int32_t kNoMarkedValue = 255;

bool ValidCharacter(int32_t character) { return character >= 0 && character < kRoomCharacterCount; }

}  // namespace

// Indexed by character, so the rows must not be sorted: the icons of characters 4 and 5, and of 6
// and 7, run in reverse.
const RoomEntryRow kRoomEntries[kRoomCharacterCount] = {
    {28, 13}, {29, 13}, {30, 13}, {31, 13}, {33, 14}, {32, 14}, {35, 13}, {34, 13}, {36, 16},
};

const char* GetRoomCharacterName(int32_t character) {
  return ValidCharacter(character) ? LumisongRoom::GetRoomText(LumisongRoom::kTextCharacterName0 + character) : "";
}

const char* GetRoomEntryLine(int32_t character, int32_t line) {
  if (!ValidCharacter(character) || line < 0 || line > 1) return "";
  return LumisongRoom::GetRoomText(LumisongRoom::kTextRoomEntryLine0 + 2 * character + line);
}

const char* GetRoomEntryConfirm(int32_t character) {
  return ValidCharacter(character) ? LumisongRoom::GetRoomText(LumisongRoom::kTextRoomEntryConfirm0 + character) : "";
}

bool IsRoomUnlocked(const CKruSaveData& save, int32_t character) {
  // The limit here is the 16 indices 0 to 15, wider than the nine characters the column lists.
  return character >= 0 && character < 16 && save.TestUnlockA(UnlockKind::kNineKind, character) != 0;
}

CWindowRoom::CWindowRoom() : CWindowBase(kWindowId, 1) {}

const char* CWindowRoom::GetColumnTitle(int32_t /*column*/) { return nullptr; }

void CWindowRoom::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &GetRoomCharacterName;
  info.available = &IsRoomUnlocked;
  info.itemCount = kRoomCharacterCount;
  info.current = kNoMarkedValue;
}

void CWindowRoom::OnItemAvailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t source) {
  // The table is read by source, the character, while the icon is set at row, the list position.
  if (ValidCharacter(source)) ui::GetScrollList().SetRowIcon(row, kRoomEntries[source].icon);
}

void CWindowRoom::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kUnavailableIcon);
}

}  // namespace MyRoom
