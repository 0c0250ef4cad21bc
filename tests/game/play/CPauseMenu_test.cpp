// The pause menu's choices (resume, retry, return, START, the window's
// animation) and the theater's buttons, as tables of frames.
#include "game/play/CPauseMenu.h"

#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"

namespace {

using play::DecidePauseMenu;
using play::DecideTheaterControl;
using play::PauseAction;
using play::TheaterAction;

// Feeds single frames of input to two decision functions and compares each answer with a table
// row, without a window, scene or pad. The pause menu is a small state machine: 0 is open, 1 is
// closing after a decide and 2 is closing after START or cancel. The returned state serves as
// input for the next frame, and once the window has stopped animating a closing state yields its
// final action and goes back to 0. The theater's answer carries no state, only an action and a
// result.
TEST(CPauseMenuTest, DecidesFromTheStateTheWindowAndStart) {
  struct Case {
    const char* what;
    // The rows fill this struct by position, so a field added or moved in it shifts the meaning of
    // the rows.
    play::PauseMenuInput input;  // state, START, animating, result, item, play type
    int32_t state;
    PauseAction action;
  };
  // In state 1 the item picks the action, and an item outside 0 to 2 resumes. In state 2 the item
  // is ignored: item 2 returns from state 1 but resumes from state 2. Play type 9 overrides both
  // and ends the playback. START counts only while the window is not animating, and then comes
  // before a result of the same frame.
  const Case cases[] = {
      {"open, nothing chosen", {0, false, false, 0, 0, 1}, 0, PauseAction::kNone},
      {"START closes", {0, true, false, 0, 0, 1}, 2, PauseAction::kCloseByStart},
      {"START while opening does nothing", {0, true, true, 0, 0, 1}, 0, PauseAction::kNone},
      {"START outweighs a result", {0, true, false, 1, 2, 1}, 2, PauseAction::kCloseByStart},
      {"decide hides the window", {0, false, false, 1, 1, 1}, 1, PauseAction::kHideWindow},
      {"cancel hides the window", {0, false, false, 2, 0, 1}, 2, PauseAction::kHideWindow},
      {"another result keeps it open", {0, false, false, 3, 0, 1}, 0, PauseAction::kNone},
      {"decided, still closing", {1, false, true, 0, 1, 1}, 1, PauseAction::kNone},
      {"START while closing does nothing", {2, true, true, 0, 0, 1}, 2, PauseAction::kNone},
      {"RESUME", {1, false, false, 0, 0, 1}, 0, PauseAction::kResume},
      {"RETRY", {1, false, false, 0, 1, 1}, 0, PauseAction::kRetry},
      {"RETURN", {1, false, false, 0, 2, 1}, 0, PauseAction::kReturn},
      {"an item past the list resumes", {1, false, false, 0, 3, 1}, 0, PauseAction::kResume},
      {"a negative item resumes", {1, false, false, 0, -1, 1}, 0, PauseAction::kResume},
      {"closed by START resumes", {2, false, false, 0, 2, 1}, 0, PauseAction::kResume},
      {"RETURN in a watched video", {1, false, false, 0, 2, 2}, 0, PauseAction::kReturn},
      {"RETRY in edit test play", {1, false, false, 0, 1, 6}, 0, PauseAction::kRetry},
      {"edit playback ends on any item", {1, false, false, 0, 0, 9}, 0, PauseAction::kEndEditPlayback},
      {"edit playback ends on START", {2, false, false, 0, 0, 9}, 0, PauseAction::kEndEditPlayback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const play::PauseDecision decision = DecidePauseMenu(c.input);
    EXPECT_EQ(decision.state, c.state);
    EXPECT_EQ(decision.action, c.action);
  }
}

constexpr uint32_t Button(int32_t bit) { return 1u << bit; }

TEST(CPauseMenuTest, TheaterButtons) {
  // Defaults: playing a list playback in mid-song with both neighbours.
  const play::TheaterInput playing = {0, false, false, true, 30.0f, true, true, false, false, true};
  struct Case {
    const char* what;
    play::TheaterInput input;
    TheaterAction action;
    // 0 leaves for the next entry, 1 for the previous one and 2 for the list; -1 goes with the
    // actions that do not leave.
    int32_t result;
  };
  // Each call changes a fresh copy of the defaults, so a row states only what differs and cannot
  // affect another row.
  auto with = [&](auto change) {
    play::TheaterInput input = playing;
    change(input);
    return input;
  };
  const Case cases[] = {
      {"nothing pressed", playing, TheaterAction::kNone, -1},
      {"CIRCLE pauses", with([](auto& i) { i.pressed = Button(kPadCircle); }), TheaterAction::kPause, -1},
      {"a suspend pauses", with([](auto& i) { i.suspendOrDiscProblem = true; }), TheaterAction::kPause, -1},
      {"CIRCLE resumes", with([](auto& i) {
         i.paused = true;
         i.pressed = Button(kPadCircle);
       }),
       TheaterAction::kResume, -1},
      {"paused, other buttons do nothing", with([](auto& i) {
         // The suspend flag pauses a running playback but has no effect here, where it is paused
         // already.
         i.paused = true;
         i.pressed = Button(kPadCross) | Button(kPadLeft) | Button(kPadRight) | Button(kPadSquare);
         i.suspendOrDiscProblem = true;
       }),
       TheaterAction::kNone, -1},
      {"CROSS leaves for the list", with([](auto& i) { i.pressed = Button(kPadCross); }), TheaterAction::kLeave, 2},
      {"CROSS after a screenshot pauses", with([](auto& i) {
         i.pressed = Button(kPadCross);
         i.screenshotTaken = true;
       }),
       TheaterAction::kPause, -1},
      {"LEFT in the first second goes back", with([](auto& i) {
         // The limit is strict: 0.99 s still goes back, while 1.0 s in the next row restarts.
         i.pressed = Button(kPadLeft);
         i.songTime = 0.99f;
       }),
       TheaterAction::kLeave, 1},
      {"LEFT at one second restarts", with([](auto& i) {
         i.pressed = Button(kPadLeft);
         i.songTime = 1.0f;
       }),
       TheaterAction::kRestart, -1},
      {"LEFT without a previous entry restarts", with([](auto& i) {
         // The time is 0 here and in the next row, early enough to go back, so the restart can
         // only come from the missing entry or from single playback.
         i.pressed = Button(kPadLeft);
         i.songTime = 0.0f;
         i.hasPrevious = false;
       }),
       TheaterAction::kRestart, -1},
      {"LEFT in single playback restarts", with([](auto& i) {
         i.pressed = Button(kPadLeft);
         i.songTime = 0.0f;
         i.listPlayback = false;
       }),
       TheaterAction::kRestart, -1},
      {"RIGHT goes to the next entry", with([](auto& i) { i.pressed = Button(kPadRight); }), TheaterAction::kLeave, 0},
      {"RIGHT without a next entry", with([](auto& i) {
         // LEFT falls back to a restart when it has no entry to go to; RIGHT has no such fallback
         // and does nothing.
         i.pressed = Button(kPadRight);
         i.hasNext = false;
       }),
       TheaterAction::kNone, -1},
      {"RIGHT in single playback", with([](auto& i) {
         i.pressed = Button(kPadRight);
         i.listPlayback = false;
       }),
       TheaterAction::kNone, -1},
      {"SQUARE turns the overlay on in single playback", with([](auto& i) {
         i.pressed = Button(kPadSquare);
         i.listPlayback = false;
       }),
       TheaterAction::kOverlayOn, -1},
      {"SQUARE without the overlay sprite", with([](auto& i) {
         i.pressed = Button(kPadSquare);
         i.listPlayback = false;
         i.overlayExists = false;
       }),
       TheaterAction::kNone, -1},
      {"SQUARE in list playback never turns it on", with([](auto& i) { i.pressed = Button(kPadSquare); }),
       TheaterAction::kNone, -1},
      {"SQUARE turns a shown overlay off in list playback", with([](auto& i) {
         // List playback blocks only turning the overlay on; one that is already shown can still
         // be turned off.
         i.pressed = Button(kPadSquare);
         i.overlayShown = true;
       }),
       TheaterAction::kOverlayOff, -1},
      {"CIRCLE before CROSS", with([](auto& i) { i.pressed = Button(kPadCircle) | Button(kPadCross); }),
       TheaterAction::kPause, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const play::TheaterDecision decision = DecideTheaterControl(c.input);
    EXPECT_EQ(decision.action, c.action);
    EXPECT_EQ(decision.result, c.result);
  }
}

}  // namespace
