// The program's shared message dialog: one of three fixed messages shown
// with the platform's message dialog until the player has closed it, and
// the dialog's per-frame step.
#pragma once

#include <cstdint>

// The text shown when no message type applies (game text).
extern const char kMessageDialogDefaultText[];

// Message types.
enum : int32_t {
  kMessageEditUnavailable = 0,   // the edit start menu
  kMessageStreamStopped = 1,     // the play scene, after a stream error
  kMessageSoundUnavailable = 2,  // the sound check and the music selector
};

// One step per call: 1 once the message of `type` has been shown and closed
// with result 0 (a run that ends otherwise shows it again), else 0; at least
// four calls answer 0 before the 1, and the call after the 1 starts anew.
// The dialog object comes from the game pool; without one the sequence
// waits at its start.
int32_t ShowMessageDialog(int32_t type);
// Sets the lines of `type` on ShowMessageDialog's dialog; types 1 and 2
// follow the media error kind (1 memory stick present, 2 absent; any other
// kind keeps the text as it is). A type outside 0..2, or no dialog,
// changes nothing.
void SetMessageDialogText(int32_t type);
// After the frame's drawing: steps the platform's dialog by `count`
// vertical blanks while it is visible.
void UpdateMessageDialog(int32_t count);
