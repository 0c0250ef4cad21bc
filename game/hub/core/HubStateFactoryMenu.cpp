// Until the state is built: its placeholder.
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubPlaceholderState.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {
namespace {

// The menu's cancel does nothing.
int32_t CancelMenu(const CMyRoom&) { return kShiftNone; }

}  // namespace

ITaskState* CreateMenuState(CMyRoom* owner) { return MakePlaceholderState(owner, "Top menu", &CancelMenu); }

}  // namespace MyRoom
