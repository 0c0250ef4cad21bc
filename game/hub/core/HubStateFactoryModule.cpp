// Until the state is built: its placeholder.
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubPlaceholderState.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {
namespace {

int32_t CancelModule(const CMyRoom& room) { return room.moduleSingerCount != 0 ? kShiftFree : kShiftModuleCategory; }

}  // namespace

ITaskState* CreateModuleState(CMyRoom* owner) { return MakePlaceholderState(owner, "Modules", &CancelModule); }

}  // namespace MyRoom
