#include "game/hub/core/HubPlaceholderState.h"

#include <new>

#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/hub/core/CMyRoom.h"
#include "game/ui/CScreenPrint.h"

namespace MyRoom {

bool CPlaceholderState::Update(ModeRecord&) {
  const CPadState* pad = GetPadState();
  if (pad == nullptr || !(pad->IsPressed(kPadCircle) || pad->IsPressed(kPadCross))) return false;
  const int32_t target = GetCancelTarget();
  if (target == kShiftNone) return false;
  return owner->RequestShift(target);
}

bool CPlaceholderState::Draw(ModeRecord&) {
  ScreenPrintf(16, 16, "%s: not built yet", name_);
  return true;
}

ITaskState* MakePlaceholderState(CMyRoom* owner, const char* name, PlaceholderCancel cancel) {
  void* storage = AllocateFromGamePool(sizeof(CPlaceholderState));
  if (storage == nullptr) return nullptr;
  // Built in pool storage, so it must end through DestroyHubState, not delete.
  return new (storage) CPlaceholderState(owner, name, cancel);
}

}  // namespace MyRoom
