/*
 * Turns a mode's id into the function that runs it, by a plain switch that keeps no state. A new
 * mode needs its case here.
 */
#include "game/app/ModeId.h"
#include "game/app/main/BootMode.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/hub/scenes/CollectionBrowserMode.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/play/PlayMode.h"
#include "game/room/activities/PvTheaterMode.h"
#include "game/room/core/RoomMode.h"
#include "game/staffroll/StaffRollMode.h"

ModeFunction GetModeFunction(ModeId id) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // missing mode.
  switch (id) {
    case ModeId::kBoot:
      return &BootMode;
    case ModeId::kInstall:
      return &InstallScene;
    case ModeId::kSystemData:
      return &SystemDataScene;
    case ModeId::kKr1Data:
      return &Kr1DataScene;
    case ModeId::kDemo:
      return &DemoScene;
    case ModeId::kHub:
      return &MyRoomScene;
    case ModeId::kPlay:
      return &play::PlayMode;
    case ModeId::kStaffRoll:
      return &StaffRollMode;
    case ModeId::kTheater:
      return &LumisongRoom::PvTheaterMode;
    case ModeId::kEditEntry:
      return &EditModeEntry;
    case ModeId::kCollectionBrowser:
      return &CollectionBrowserMode;
    case ModeId::kRoom:
      return &LumisongRoom::RoomMode;
  }
  // Reached by a value that matches no case: the caller gets the boot mode, not a null function.
  return &BootMode;
}
