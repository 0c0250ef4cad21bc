// The task that stands in for a menu activity not built yet (and for the
// main menu until it arrives): one line "<activity>: not built yet". In a
// menu activity's place, CIRCLE asks for the main menu; in the main menu's,
// CROSS asks to leave the room.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"

namespace LumisongRoom {

class CVRPlaceholderMenu : public IVRTask {
 public:
  // The kind's priority and id; the delete flag clear (the sequence owns it).
  CVRPlaceholderMenu(VRTaskKind kind, int32_t menu, const char* name);

  int32_t Init() override;
  void Exit() override {}
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // What the pressed buttons ask for: a menu index, kMenuNone for nothing;
  // leaving the room answers kLeaveRoom.
  static constexpr int32_t kLeaveRoom = -3;
  int32_t Decide(uint32_t pressedMask) const;

  int32_t menu;
  const char* name;
};

// The activity names of menus -1 to 7.
const char* GetMenuActivityName(int32_t menu);

}  // namespace LumisongRoom
