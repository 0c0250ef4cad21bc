#include "game/room/activities/CKruVRVisualLibrary.h"

#include "game/app/ModeId.h"
#include "game/room/core/CVRRoom.h"

namespace LumisongRoom {

int32_t CKruVRVisualLibrary::Init() {
  initialized = 1;
  return 1;
}

int32_t CKruVRVisualLibrary::Update() {
  // The browser sits above the room's floor: the room names it by mode id.
  SetRoomSuccessor(GetModeFunction(ModeId::kCollectionBrowser));
  SetKeepRoomState(true);
  RequestLeave();
  return 1;
}

}  // namespace LumisongRoom
