// A host scene's screenshot task: started on the R button, it runs the
// screenshot sequence with its menus, then a notice until the player closes
// it with circle or cross. The application clock is paused the whole time.
#pragma once

#include <cstdint>

class CKruScreenShot;

class CScreenShotTask {
 public:
  CScreenShotTask() = default;
  // Destroys a screenshot still held (the clock stays as it is).
  ~CScreenShotTask();
  CScreenShotTask(const CScreenShotTask&) = delete;
  CScreenShotTask& operator=(const CScreenShotTask&) = delete;

  // Runs the task's per-frame function: 1 on the frame the notice closes,
  // else 0 (also while idle).
  int32_t Update();
  bool IsRunning() const { return _handler != nullptr; }
  bool IsShowingNotice() const { return _handler == &CScreenShotTask::UpdateNotice; }

  // Through the screenshot sequence: when it has ended, shows the notice.
  int32_t UpdateShooting();
  // The notice: 1 once closed by circle or cross.
  int32_t UpdateNotice();
  // No screenshot, no window, no per-frame function.
  void Reset();

  CKruScreenShot* GetScreenShot() const { return _shot; }

 private:
  friend void StartScreenShot(CScreenShotTask& task, int32_t windowId);

  CKruScreenShot* _shot = nullptr;
  int32_t _windowId = 0;
  int32_t (CScreenShotTask::*_handler)() = nullptr;
};

// Pauses the application clock and starts `task` with a new screenshot
// object (mode 1); its notice uses window `windowId`. Nothing when the task
// runs already, or without memory for the object.
void StartScreenShot(CScreenShotTask& task, int32_t windowId);
