// The system save: the whole save record (286,040 bytes) as "MAIN00" to
// "MAIN02" of "KRUA00012". A finished load is checked and clamped before
// anything reads it; a successful run sets the program's current slot.
#pragma once

#include "game/app/save/CTovPspSave.h"

class CKruSystemSave : public CTovPspSave {
 public:
  CKruSystemSave();

  // Set by a result of class 11; the autosave clears it before each run.
  int32_t GetRetryFlag() const { return _retry; }
  void SetRetryFlag(int32_t value) { _retry = value; }

  // The slot of the system save last loaded or written (-1: none yet), kept
  // as the game data's save selector.
  static int32_t GetCurrentSlot();
  static void SetCurrentSlot(int32_t slot);

 protected:
  void OnSucceeded() override;
  void OnFinished() override;
  void SetTitles() override;
  int32_t Begin() override;
  void BeforeRun() override;
  void AfterRun() override;

 private:
  int32_t _retry = 0;
};
