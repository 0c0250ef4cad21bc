// Until the state is built: its placeholder.
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubPlaceholderState.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {
namespace {

int32_t CancelModuleCategory(const CMyRoom& room) { return room.moduleSingerCount != 0 ? kShiftFree : kShiftMenu; }

}  // namespace

ITaskState* CreateModuleCategoryState(CMyRoom* owner) {
  return MakePlaceholderState(owner, "Module categories", &CancelModuleCategory);
}

}  // namespace MyRoom
