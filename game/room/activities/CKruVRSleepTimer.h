// Menu task 5: the sleep timer. The player chooses 5 to 60 minutes; the
// game saves the system save and then arms the room's night sleep timer,
// whose end asks the console to suspend. CIRCLE saves, arms and goes back
// to the main menu; TRIANGLE saves, arms and stays on the setting screen;
// CROSS asks whether to stop setting. A failed save arms nothing.
#pragma once

#include <cstdint>

#include "game/room/activities/VRTimerSetting.h"
#include "game/room/core/IVRTask.h"
#include "game/room/support/CVRMessageWindow.h"

class CKruSystemSave;

namespace LumisongRoom {

class CKruVRSleepTimer : public IVRTask {
 public:
  enum State : int32_t { kDone = 0, kSetting = 1, kQuitQuestion = 3 };
  static constexpr int32_t kWindowId = 0;

  CKruVRSleepTimer();
  ~CKruVRSleepTimer() override;

  // The setting screen at 5 minutes; ready in one call.
  int32_t Init() override;
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  CVRMessageWindow window;
  int32_t state = kDone;
  TimerSettingScreen setting;
  CKruSystemSave* save = nullptr;
  // The save was started with TRIANGLE: the setting screen follows it.
  uint8_t stayAfterSave = 0;

 private:
  void OpenStateWindow();
  void RunWindow();
  void BeginSave(bool stay);
  void AfterSave(bool succeeded);
};

}  // namespace LumisongRoom
