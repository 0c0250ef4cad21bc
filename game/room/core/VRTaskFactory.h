// Making and ending room tasks. Every task lives in the game pool; a full
// pool gives null, which callers keep (and every use then skips).
#pragma once

#include <cstdint>
#include <utility>

#include "game/room/core/IVRTask.h"

namespace LumisongRoom {

// A `Task` built in the game pool with `args`; null when the pool is full.
template <class Task, class... Args>
Task* CreateVRTask(Args&&... args) {
  return new Task(std::forward<Args>(args)...);
}

// Destroys a task that is not attached (its destructor, then its storage
// back to the pool); nothing for null.
void DestroyVRTask(IVRTask* task);

// The task of menu `index` for the task sequence: -1 the main menu, 0 to 7
// the menu activities (layout change, present, MP3 theater, music-video
// theater, visual library, sleep timer, navigate timer, alarm clock). Each
// comes with its kind's priority, id and a clear delete flag: the sequence
// owns it. Null for any other index or a full pool.
IVRTask* CreateMenuTask(int32_t index);
// The stand-in of menu activity `index` (0 to 7): a line naming the
// activity, with the kind's priority, id and delete flag, ready at once.
// Null for any other index or a full pool.
IVRTask* CreateMenuStandIn(int32_t index);

}  // namespace LumisongRoom
