// Making and destroying the hub's states in the game pool.
#include "game/app/GamePool.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {

void DestroyHubState(ITaskState* state) {
  if (state == nullptr) return;
  state->~ITaskState();
  FreeToGamePool(state);
}

}  // namespace MyRoom
