// Until the state is built: its placeholder.
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubPlaceholderState.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {
namespace {

int32_t CancelFree(const CMyRoom&) { return kShiftFreeCategory; }

}  // namespace

ITaskState* CreateFreeState(CMyRoom* owner) { return MakePlaceholderState(owner, "Free-play songs", &CancelFree); }

}  // namespace MyRoom
