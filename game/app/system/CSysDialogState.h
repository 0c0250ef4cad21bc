// Which kind of system dialog is up, program-wide: the frame's render step
// steps the system dialogs only while one is.
#pragma once

#include <cstdint>

// Kinds of system dialog.
enum : int32_t {
  kSysDialogNone = 0,
  kSysDialogSaveData = 1,
  kSysDialogKeyboard = 2,
  kSysDialogScreenshot = 3,
  kSysDialogMessage = 4,
  kSysDialogNetconf = 6,
  kSysDialogInstall = 7,
};

// The running flags of the utilities whose wrappers raise them themselves.
struct tagSysDialogRunning {
  bool saveData = false;
  bool screenshot = false;
  bool message = false;
  bool install = false;
};

class CSysDialogState {
 public:
  static void Set(int32_t kind);
  static int32_t Get();
  static bool IsActive();
  // Once a frame, after the audio and file kit step: derives the kind from
  // the running flags of the save, screenshot, message and install
  // utilities (NextKind).
  static void Update();
  // A kind of 1, 3, 4 or 7 whose flag is clear becomes 0 (2 and 6 belong to
  // their owners); then each flag set overwrites it in the order save data,
  // screenshot, message, install (the last one set wins).
  static int32_t NextKind(int32_t kind, const tagSysDialogRunning& running);

 private:
  static int32_t _kind;
};

// The program-wide dialog state. Its kind belongs to the class, so every
// call through this object reads and writes the one kind.
inline CSysDialogState& GetSysDialogState() {
  static CSysDialogState state;
  return state;
}
