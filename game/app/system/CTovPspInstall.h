// The install utility's wrapper: fills the utility's record from virtual
// operations, runs the utility as a polled step sequence and evaluates its
// result. CKruInstall supplies the game's texts and names and the notice
// that the player must accept before the utility runs again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/utility/install.h"

class CTovPspInstall {
 public:
  // Text fields, terminator included.
  static constexpr int32_t kTitleBytes = 127;
  static constexpr int32_t kDescriptionBytes = 1023;

  CTovPspInstall();
  virtual ~CTovPspInstall();
  CTovPspInstall(const CTovPspInstall&) = delete;
  CTovPspInstall& operator=(const CTovPspInstall&) = delete;

  // From the game pool "User0": null when that pool does not exist.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // The texts, UTF-8, each within its field (kTitleBytes, kTitleBytes,
  // kDescriptionBytes, terminator included).
  virtual void GetTexts(char* title, char* subtitle, char* description);
  virtual const char* GetGameName();
  virtual const char* GetDataName();
  virtual int32_t GetNumber();
  // One step a frame of what the player confirms before another run: 1
  // when done.
  virtual int32_t Confirm();

  // Type 2 sets mode 1, type 1 mode 0; other types leave the mode.
  void SetType(int32_t type);
  // One call a frame: 1 when the sequence has ended, else 0.
  int32_t Run();
  // A result was taken, the utility is at rest, and the result was 0, or 2
  // with a zero retry word.
  bool IsSucceeded() const;

  // The utility has been started and its result not yet taken, program-wide.
  static bool IsRunning() { return _running; }

  int32_t GetType() const { return _type; }
  int32_t GetMode() const { return _mode; }
  int32_t GetResultClass() const { return _resultClass; }
  int32_t GetRunStep() const { return _runStep; }
  const SceUtilityGameDataInstallParams& GetParams() const { return _params; }

 protected:
  enum RunStep : int32_t { kRunStart = 0, kRunPoll = 1, kRunConfirm = 2 };

  char _title[kTitleBytes] = {};
  char _subtitle[kTitleBytes] = {};
  char _description[kDescriptionBytes] = {};
  int32_t _confirmStep = 0;
  int32_t _type = 0;
  int32_t _runStep = kRunStart;
  int32_t _okFlag = 0;
  int32_t _mode = -1;
  int32_t _resultClass = 0;
  SceUtilityGameDataInstallParams _params = {};

 private:
  // Clears and fills the record and starts the utility: its start result.
  int32_t Start();
  // 1 once the utility has finished (its result taken), else 0.
  int32_t Poll();
  void TakeResult();

  static bool _running;
};

// After the frame's drawing: steps the install utility by `count` vertical
// blanks while it is visible.
void InstallUtilityStep(int32_t count);
