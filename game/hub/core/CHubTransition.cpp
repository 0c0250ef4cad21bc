/*
 * Drives a step machine that falls through from step to step within a call and returns false only
 * where an animation or fade is still running. Start picks the entry step, Update advances from
 * there once a frame, and Finish turns the end into what the state does next.
 */
#include "game/hub/core/CHubTransition.h"

#include "game/app/ModeSlots.h"
#include "game/hub/core/CThumbnail.h"
#include "game/ui/CUiContext.h"

namespace MyRoom {

void CHubTransition::Start(bool open, CThumbnail* panel, bool panelOnly) {
  opening = open ? 1 : 0;
  thumbnail = panel;
  thumbnailOnly = panelOnly ? 1 : 0;
  // `panelOnly` doesn't alter where closing begins; it is looked at once the fade-out has ended.
  step = open ? (panelOnly ? kFadeIn : kShowWindow) : kFadeOut;
}

bool CHubTransition::Update(const ModeRecord& mode) {
  switch (step) {
    case kShowWindow:
      ui::CUiContext::ShowFocusedWindow();
      step = kWaitWindowShown;
      [[fallthrough]];
    case kWaitWindowShown:
      if (ui::CUiContext::IsFocusedWindowAnimating()) return false;
      step = kFadeIn;
      [[fallthrough]];
    case kFadeIn:
      if (thumbnail != nullptr) thumbnail->StartFade(true, -1.0f);
      step = kWaitFadeIn;
      [[fallthrough]];
    case kWaitFadeIn:
      if (thumbnail != nullptr && !thumbnail->UpdateFade(mode.frameTime)) return false;
      // A thumbnail-only opening stays on this step, so later calls update the fade again.
      if (!thumbnailOnly) step = kOpened;
      return true;
    case kFadeOut:
      if (thumbnail != nullptr) thumbnail->StartFade(false, -1.0f);
      step = kWaitFadeOut;
      [[fallthrough]];
    case kWaitFadeOut:
      if (thumbnail != nullptr && !thumbnail->UpdateFade(mode.frameTime)) return false;
      if (thumbnailOnly) return true;
      ui::CUiContext::HideFocusedWindow();
      step = kWaitWindowHidden;
      [[fallthrough]];
    case kWaitWindowHidden:
      if (ui::CUiContext::IsFocusedWindowAnimating()) return false;
      step = kClosed;
      return true;
    default:
      return true;
  }
}

CHubTransition::Outcome CHubTransition::Finish(const ModeRecord& mode, uint8_t& askPending) {
  if (!Update(mode)) return kRunning;
  if (askPending != 0) {
    // Cleared so the question is reported once; a later call gives the closed or idle outcome.
    askPending = 0;
    return kAsk;
  }
  return IsClosing() ? kWindowClosed : kIdle;
}

}  // namespace MyRoom
