// What the pause menu and the theater's buttons decide in a frame, apart
// from what they then do to the scene, so that each choice can be read from
// a table. CPlayScene::UpdatePauseMenu and CPlayScene::UpdateTheaterControls
// apply the decisions.
#pragma once

#include <cstdint>

namespace play {

// The pause menu is UI window 0.
inline constexpr int32_t kPauseWindow = 0;

// The pause menu's items, in the window's order.
enum PauseItem : int32_t { kPauseResume = 0, kPauseRetry = 1, kPauseReturn = 2 };
inline constexpr int32_t kPauseItemCount = 3;

// The pause-menu state: the window is open, an item was decided, or START
// closes it.
enum PauseMenuState : int32_t { kPauseOpen = 0, kPauseDecided = 1, kPauseClosing = 2 };

// The window results the menu reads.
inline constexpr int32_t kPauseWindowDecide = 1;
inline constexpr int32_t kPauseWindowCancel = 2;

enum class PauseAction : uint8_t {
  kNone,
  kCloseByStart,  // START: hide the window, check a running hold
  kHideWindow,    // an item decided or the menu cancelled: hide the window
  kResume,
  kRetry,
  kReturn,
  kEndEditPlayback,  // edit playback (type 9) leaves whatever was chosen
};

struct PauseMenuInput {
  int32_t state;  // a PauseMenuState
  bool startPressed;
  bool windowAnimating;
  int32_t windowResult;
  int32_t selectedItem;
  int32_t playType;
};

struct PauseDecision {
  int32_t state;  // the state after this frame's input
  PauseAction action;
};

// State 0: START once the window has stopped animating closes the menu
// (state 2); START while it animates does nothing; otherwise a decide or
// cancel result becomes the state and the window starts hiding (any other
// result leaves the menu open). States 1 and 2 wait for the window to stop
// animating, then act: edit playback ends; state 2 (START or cancel)
// resumes; state 1 takes the selected item, an item outside the menu
// resuming.
PauseDecision DecidePauseMenu(const PauseMenuInput& input);

enum class TheaterAction : uint8_t {
  kNone,
  kResume,
  kPause,
  kLeave,  // with the theater result
  kRestart,
  kOverlayOn,
  kOverlayOff,
};

// The theater result a leaving playback hands the theater.
enum TheaterResult : int32_t { kTheaterNext = 0, kTheaterPrevious = 1, kTheaterBackToList = 2 };

struct TheaterInput {
  uint32_t pressed;  // pressed game buttons, bit n for CPadState bit n
  bool suspendOrDiscProblem;
  bool paused;
  bool listPlayback;  // type 3; type 4 is single playback
  float songTime;     // seconds of the song played
  bool hasPrevious;
  bool hasNext;
  bool screenshotTaken;  // since the last pause
  bool overlayShown;
  bool overlayExists;
};

struct TheaterDecision {
  TheaterAction action;
  int32_t result;  // a TheaterResult for kLeave, else -1
};

// One action a frame, in this order: CIRCLE while paused resumes; CIRCLE
// while playing, a suspend or a disc problem pauses; while playing, CROSS
// leaves for the list (or pauses when a screenshot was taken), LEFT goes
// to the previous entry within the first second of a list playback that
// has one and else restarts the song, RIGHT in list playback goes to the
// next entry when there is one, SQUARE turns the info overlay off when
// shown and, in single playback, on when hidden and its sprite exists.
TheaterDecision DecideTheaterControl(const TheaterInput& input);

}  // namespace play
