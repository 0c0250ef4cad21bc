// One maker per hub state (1 to 8), called by the hub's set-up, each
// defined in its state's own file. Each answers a state built in the game
// pool for `owner`, or null when the pool is full.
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
