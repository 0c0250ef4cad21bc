#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubStateFactory.h"

namespace MyRoom {

void CMyRoom::Terminate() {
  for (ITaskState*& state : states) {
    DestroyHubState(state);
    state = nullptr;
  }
  ClearFields();
}

}  // namespace MyRoom
