// Menu task 6: the navigate timer. The player chooses 5 to 60 minutes and
// CIRCLE arms the room's night sleep timer, whose end sounds a reminder
// for 10 seconds; CROSS asks whether to stop setting.
#pragma once

#include <cstdint>

#include "game/room/activities/VRTimerSetting.h"
#include "game/room/core/IVRTask.h"
#include "game/room/support/CVRMessageWindow.h"

namespace LumisongRoom {

class CKruVRNavigateTimer : public IVRTask {
 public:
  enum State : int32_t { kDone = 0, kSetting = 2, kQuitQuestion = 4 };
  static constexpr int32_t kWindowId = 0;

  CKruVRNavigateTimer();

  // The setting screen at 5 minutes; ready in one call.
  int32_t Init() override;
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  CVRMessageWindow window;
  int32_t state = kDone;
  TimerSettingScreen setting;

 private:
  void OpenStateWindow();
  void RunWindow();
  // Back to the main menu.
  void Leave();
};

}  // namespace LumisongRoom
