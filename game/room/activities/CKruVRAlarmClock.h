// Menu task 7: the alarm clock. The player sets a time of day (from 00:00
// on every visit; UP and DOWN step the column, LEFT and RIGHT change it)
// and, with CIRCLE, chooses the alarm's sound in the music selector; the
// game then saves the system save and arms the room's alarm timer, and the
// clock goes back to the main menu. TRIANGLE saves and arms at once with
// the sound chosen before, staying on the clock; CROSS asks whether to
// leave. A failed save arms nothing.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"
#include "game/room/support/CVRChoiceCounter.h"
#include "game/room/support/CVRMessageWindow.h"
#include "game/ui/CMusicSelector.h"

class CKruSystemSave;

namespace LumisongRoom {

class CKruVRAlarmClock : public IVRTask {
 public:
  enum State : int32_t { kDone = 0, kSetting = 1, kChoosingSound = 2, kAskLeave = 3 };
  enum Column : int32_t { kHourColumn = 0, kMinuteColumn = 1 };
  enum SoundStep : int32_t {
    kSoundOpen = 0,
    kSoundOpening = 1,
    kSoundRunning = 2,
    kSoundChosen = 3,
    kSoundCancelled = 4,
  };
  static constexpr int32_t kInfoWindowId = 3;
  static constexpr int32_t kQuestionWindowId = 4;

  CKruVRAlarmClock();
  ~CKruVRAlarmClock() override;

  // 00:00 in the hour column, the information window; ready in one call.
  int32_t Init() override;
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // Opens the window of `state` (the information window or the question;
  // none for the others), deleting the record's window first.
  void OpenStateWindow(int32_t state);

  CVRMessageWindow window;
  CVRChoiceCounter hour;
  CVRChoiceCounter minute;
  int32_t state = kDone;
  CKruSystemSave* save = nullptr;
  int32_t column = kHourColumn;
  uint8_t redraw = 0;
  CMusicSelector selector;
  int32_t soundStep = kSoundOpen;
  uint8_t backToSetting = 0;
  int32_t lastSelectorResult = -1;
  // What the digit display shows (-1: nothing).
  int32_t shownDigits = -1;

 private:
  // 1 while a save runs or in the frame it ends.
  int32_t UpdateSave();
  // The room back after the save, the alarm armed when it succeeded.
  void AfterSave(bool succeeded);
  // 1 when the rest of Update is to be skipped.
  int32_t UpdateSoundChoice();
  void PollSoundSelector();
  void RunTimeInput();
  void RunWindowResult();
  void ShowColumnMarks();
  void ShowTitle();
  void ShowTime();
  void RemoveDigits();
  // TRIANGLE: save and arm at once, then the setting screen again.
  void SaveAndStay();
};

}  // namespace LumisongRoom
