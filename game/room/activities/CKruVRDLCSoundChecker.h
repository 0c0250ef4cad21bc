// The extra-content sound checker: while the room's music is an
// extra-content stream (the alarm's song, the MP3 theater's), it waits for
// the sound manager's report that the stream could not be read (the memory
// stick was taken out). Then it freezes the room (the tasks and timers
// paused, the music faded out, an event script's characters and set
// standing still), tells the player in the system message dialog and,
// once the player has closed it, resumes everything, disarms both timers
// and leaves the tree. The room makes it once and attaches it as needed
// (EnableDlcSoundChecker).
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"

namespace LumisongRoom {

class CKruVRDLCSoundChecker : public IVRTask {
 public:
  enum Step : int32_t { kWatch = 0, kFreeze = 1, kDialog = 2, kResume = 3 };

  CKruVRDLCSoundChecker();

  int32_t Init() override;
  void Exit() override {}
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  int32_t step = kWatch;
};

// The room's tasks take `state` (1 running, 2 paused): the main menu when
// it exists, the room base's subtree unless the main menu shows a window,
// and each timer that is attached.
void SetRoomActivity(int32_t state);

}  // namespace LumisongRoom
