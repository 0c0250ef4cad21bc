// Until the state is built: its placeholder.
#include "game/app/CGameData.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubPlaceholderState.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {
namespace {

int32_t CancelHelp(const CMyRoom&) { return GetGameData().GetReturnToSongList() ? kShiftFree : kShiftMenu; }

}  // namespace

ITaskState* CreateHelpState(CMyRoom* owner) { return MakePlaceholderState(owner, "Help items", &CancelHelp); }

}  // namespace MyRoom
