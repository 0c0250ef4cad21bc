// The tray of status icons in the room's top-right corner: up to four
// sprites of the room's sprite group (a timer armed, the music repeating,
// ...) kept packed at the front in ascending priority, the first one
// rightmost. Icons of equal priority keep the order they came in. Main
// thread only.
#pragma once

#include <cstdint>

#include "game/room/support/RoomSpriteGroup.h"

namespace LumisongRoom {

class CVRStatusIcons {
 public:
  static constexpr int32_t kCapacity = 4;
  // Entry i stands at (kRightX - kSpacing x i, kY).
  static constexpr float kRightX = 451.0f;
  static constexpr float kSpacing = 23.0f;
  static constexpr float kY = 23.0f;

  struct Entry {
    int16_t spriteId;  // -1 empty
    int16_t priority;
  };

  // All entries empty, hidden, group 16.
  void Reset();
  // Takes the icon in after the icons of lower or equal priority; nothing
  // when the id is in the tray already or the tray is full. The new icon is
  // shown or hidden as the tray is.
  void Add(int32_t priority, int32_t spriteId);
  // Hides the icon and closes the gap; nothing for an id not in the tray.
  void Remove(int32_t spriteId);
  // Shows or hides every icon and records the flag for icons added later.
  void ShowAll(uint8_t flag);
  // Places each icon up to the first empty entry.
  void Layout() const;

  const Entry& GetEntry(int32_t i) const { return entries_[i]; }
  int32_t GetCount() const { return count_; }
  uint8_t IsShown() const { return shown_; }

 private:
  bool Holds(int32_t spriteId) const;

  Entry entries_[kCapacity] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
  uint8_t shown_ = 0;
  int32_t group_ = kRoomSpriteGroup;
  int32_t count_ = 0;
};

}  // namespace LumisongRoom
