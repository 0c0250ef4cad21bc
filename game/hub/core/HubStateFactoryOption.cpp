// Until the state is built: its placeholder.
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubPlaceholderState.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {
namespace {

int32_t CancelOption(const CMyRoom&) { return kShiftMenu; }

}  // namespace

ITaskState* CreateOptionState(CMyRoom* owner) { return MakePlaceholderState(owner, "Options", &CancelOption); }

}  // namespace MyRoom
