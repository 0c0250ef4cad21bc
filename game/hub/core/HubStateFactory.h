// One maker per hub state (1 to 8), called by the hub's set-up. Each answers
// a state built in the game pool for `owner`, or null when the pool is full.
// A state that is not built yet comes as a placeholder state
// (HubPlaceholderState.h); a state's own file replaces the maker's
// definition when the state arrives.
#pragma once

#include <new>

#include "game/app/GamePool.h"
#include "game/hub/core/HubTaskState.h"

namespace MyRoom {

ITaskState* CreateMenuState(CMyRoom* owner);
ITaskState* CreateFreeState(CMyRoom* owner);
ITaskState* CreateModuleCategoryState(CMyRoom* owner);
ITaskState* CreateModuleState(CMyRoom* owner);
ITaskState* CreateRoomState(CMyRoom* owner);
ITaskState* CreateOptionState(CMyRoom* owner);
ITaskState* CreateFreeCategoryState(CMyRoom* owner);
ITaskState* CreateHelpState(CMyRoom* owner);

// The shift state's maker (always built here).
ITaskState* CreateShiftState(CMyRoom* owner);

// Builds a `State` constructed with `owner` in the game pool; null when the
// pool is full. Destroy with DestroyHubState.
template <class State>
ITaskState* MakeHubState(CMyRoom* owner) {
  void* storage = AllocateFromGamePool(sizeof(State));
  if (storage == nullptr) return nullptr;
  return new (storage) State(owner);
}
// The state's destructor, then its storage back to the game pool; nothing
// for null.
void DestroyHubState(ITaskState* state);

}  // namespace MyRoom
