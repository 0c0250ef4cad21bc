/*
 * Turns one frame's input into a next state and an action without touching the scene. The caller
 * has to store the returned state and pass it in again on the next frame. The tests stand in order
 * of priority, since the first match returns.
 */
#include "game/play/CPauseMenu.h"

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"

namespace play {
namespace {

// A list playback goes back to its previous entry only this early in a song.
constexpr float kPreviousEntryWindow = 1.0f;

bool Pressed(uint32_t mask, int32_t bit) { return (mask & (1u << bit)) != 0; }

PauseAction ItemAction(int32_t item) {
  switch (item) {
    case kPauseRetry:
      return PauseAction::kRetry;
    case kPauseReturn:
      return PauseAction::kReturn;
    default:
      return PauseAction::kResume;
  }
}

}  // namespace

PauseDecision DecidePauseMenu(const PauseMenuInput& input) {
  if (input.state == kPauseOpen) {
    if (input.startPressed) {
      if (input.windowAnimating) return {kPauseOpen, PauseAction::kNone};
      return {kPauseClosing, PauseAction::kCloseByStart};
    }
    if (input.windowResult == kPauseWindowDecide) return {kPauseDecided, PauseAction::kHideWindow};
    if (input.windowResult == kPauseWindowCancel) return {kPauseClosing, PauseAction::kHideWindow};
    return {kPauseOpen, PauseAction::kNone};
  }
  // The window was told to hide on an earlier call; the action waits until it has gone. The
  // answers below return kPauseOpen, ready for the next time the menu opens.
  if (input.windowAnimating) return {input.state, PauseAction::kNone};
  // Comes before the decided item, so the selection has no say in edit playback.
  if (input.playType == kPlayEditToEnd) return {kPauseOpen, PauseAction::kEndEditPlayback};
  if (input.state == kPauseDecided) return {kPauseOpen, ItemAction(input.selectedItem)};
  return {kPauseOpen, PauseAction::kResume};
}

TheaterDecision DecideTheaterControl(const TheaterInput& input) {
  const uint32_t pressed = input.pressed;
  if (input.paused) {
    if (Pressed(pressed, kPadCircle)) return {TheaterAction::kResume, -1};
    return {TheaterAction::kNone, -1};
  }
  if (Pressed(pressed, kPadCircle) || input.suspendOrDiscProblem) return {TheaterAction::kPause, -1};
  if (Pressed(pressed, kPadCross)) {
    if (input.screenshotTaken) return {TheaterAction::kPause, -1};
    return {TheaterAction::kLeave, kTheaterBackToList};
  }
  if (Pressed(pressed, kPadLeft)) {
    // At 0.4 s LEFT goes to the previous entry; at exactly 1.0 s it already restarts the song.
    if (input.listPlayback && input.songTime < kPreviousEntryWindow && input.hasPrevious) {
      return {TheaterAction::kLeave, kTheaterPrevious};
    }
    return {TheaterAction::kRestart, -1};
  }
  // Without a next entry RIGHT falls through, so SQUARE pressed in the same frame still counts.
  if (Pressed(pressed, kPadRight) && input.listPlayback && input.hasNext) return {TheaterAction::kLeave, kTheaterNext};
  if (Pressed(pressed, kPadSquare)) {
    if (input.overlayShown) return {TheaterAction::kOverlayOff, -1};
    if (!input.listPlayback && input.overlayExists) return {TheaterAction::kOverlayOn, -1};
  }
  return {TheaterAction::kNone, -1};
}

}  // namespace play
