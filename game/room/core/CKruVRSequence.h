// The root of the room's main task tree. It creates every menu task once
// when the room starts and keeps them for the visit; one of them (or the
// main menu) is its child at any time. A menu asked for through RequestMenu
// is switched in between frames behind a white fade-out and fade-in of
// 0.5 s, and the room base and the room script are set running or
// suspended to suit the new menu.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"

namespace LumisongRoom {

// Menu indices: -1 the main menu, 0 to 7 the menu tasks; -2 none.
enum VRMenu : int32_t {
  kMenuNone = -2,
  kMenuMain = -1,
  kMenuLayoutChange = 0,
  kMenuPresent = 1,
  kMenuMp3Theater = 2,
  kMenuPvTheater = 3,
  kMenuVisualLibrary = 4,
  kMenuSleepTimer = 5,
  kMenuNavigateTimer = 6,
  kMenuAlarmClock = 7,
};
inline constexpr int32_t kMenuTaskCount = 8;

// Seconds since the last visit after which a menu activity notices the
// player's long absence.
inline constexpr int64_t kLongAbsenceSeconds = 21600;

class CKruVRSequence : public IVRTask {
 public:
  CKruVRSequence();
  ~CKruVRSequence() override;

  // The factory: makes the main menu and the eight menu tasks, attaches the
  // main menu and takes the long-absence flag from the kept room state.
  int32_t Init() override;
  // Exits (when still initialized) and destroys the menu tasks, the main
  // menu and the motion recovers.
  void Exit() override;
  int32_t Update() override;
  // The long-absence flag into the kept room state.
  int32_t StoreState() override;

  // A request for the menu shown is ignored; a later request replaces an
  // earlier one that has not been switched yet.
  void RequestMenu(int32_t index);
  int32_t GetCurrentMenu() const { return currentMenu; }

  int32_t currentMenu = kMenuNone;
  int32_t previousMenu = kMenuNone;
  int32_t requestedMenu = kMenuNone;
  IVRTask* mainMenu = nullptr;
  IVRTask* menuTasks[kMenuTaskCount] = {};
  uint8_t switchPending = 0;
  // 0 while the newly attached menu initialises, 1 once it runs.
  int32_t enterStep = 0;
  // 0 before the fade-out of a switch, 1 when the switch is performed.
  int32_t switchStep = 0;
  // Made when the present opens; null otherwise.
  IVRTask* motionRecover = nullptr;
  // The motion recover forgotten when the main menu came back from the
  // present: it ends itself in the tree and is freed at the next switch.
  IVRTask* spentMotionRecover = nullptr;

 private:
  // Attaches menu `index` with what it shows and hides of the room.
  void Attach(int32_t index);
  // Switch step 1: ends the children and attaches the requested menu.
  void PerformSwitch();
  // Exits and frees a motion recover; null does nothing.
  static void FreeMotionRecover(IVRTask*& task);
};

// The room script task under the room base; null when there is none.
IVRTask* FindRoomScript();
// Whether the system save's last room visit lies kLongAbsenceSeconds or
// more in the past.
bool IsLongAbsence();

}  // namespace LumisongRoom
