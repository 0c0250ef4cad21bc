// Menu task 4: the visual library. The gallery is not shown inside the
// room: the task hands the room over to the collection browser's mode with
// the room's state kept, so that the browser's return resumes the room
// (its script at the same position) where it was left.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"

namespace LumisongRoom {

class CKruVRVisualLibrary : public IVRTask {
 public:
  CKruVRVisualLibrary() : IVRTask(kTaskVisualLibrary) {}

  // Ready at once.
  int32_t Init() override;
  void Exit() override {}
  // Every frame it runs: the browser as the room's successor, the room's
  // state kept, the room's leave asked for (which acts once, with its
  // fade-out); 1.
  int32_t Update() override;
  int32_t StoreState() override { return 0; }
};

}  // namespace LumisongRoom
