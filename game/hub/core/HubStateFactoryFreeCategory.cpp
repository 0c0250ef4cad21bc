// Until the state is built: its placeholder.
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubPlaceholderState.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {
namespace {

int32_t CancelFreeCategory(const CMyRoom&) { return kShiftMenu; }

}  // namespace

ITaskState* CreateFreeCategoryState(CMyRoom* owner) {
  return MakePlaceholderState(owner, "Free-play categories", &CancelFreeCategory);
}

}  // namespace MyRoom
