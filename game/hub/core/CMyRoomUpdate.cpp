// The hub's frame: the screen fade decides which state updates run (two in
// the frame a fade-out hands over to its fade-in's end), then the room.
#include "game/app/AppClock.h"
#include "game/hub/core/CMyRoom.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {
namespace {

// A missing state gives false, just like a state whose update returns false.
bool RunState(ITaskState* state, ModeRecord& record) { return state != nullptr && state->Update(record); }

}  // namespace

// While a fade holds the state back the result stays false. If the state runs more than once in a
// frame, the last run's result is returned. For example, a plain fade-out with kFadeUpdateWhileOut
// that ends in this frame updates the state before the fade action and again after it.
bool CMyRoom::Update(ModeRecord& record) {
  const ui::CSpriteManager& sprites = ui::GetSpriteManager();
  bool result = false;
  bool fadingIn = false;
  switch (fadePhase) {
    case kFadeNone:
      result = RunState(current, record);
      break;
    case kFadeOut:
    case kFadeOutThenIn:
      if ((fadeFlags & kFadeUpdateWhileOut) != 0) result = RunState(current, record);
      if (sprites.IsFading() != 0) break;
      PauseAppClock();
      switch (fadeAction) {
        case kFadeActionShift:
          RequestShift(shiftTarget);
          break;
        case kFadeActionShowLoading:
          ui::GetLoadingIndicator().Show(0);
          break;
        case kFadeActionHideLoading:
          ui::GetLoadingIndicator().Hide();
          break;
        default:
          break;
      }
      ResumeAppClock();
      // Cleared so that the action runs once per fade-out.
      fadeAction = kFadeActionNone;
      if (fadePhase == kFadeOutThenIn) {
        StartFadeIn(fadeFlags, fadeInTime);
      } else {
        fadePhase = kFadeNone;
      }
      fadingIn = true;
      break;
    case kFadeIn:
      fadingIn = true;
      break;
    default:
      break;
  }
  // Phase 3, also straight after a fade-out that ended in this frame.
  if (fadingIn) {
    if ((fadeFlags & kFadeUpdateWhileIn) != 0) result = RunState(current, record);
    if (sprites.IsFading() == 0) {
      // The phase and flags are cleared before the state runs, so a fade the state starts in this
      // update is not wiped out.
      fadePhase = kFadeNone;
      fadeFlags = 0;
      // `current` is read afresh, so if the fade action or an earlier run switched states, the new
      // one is updated here.
      result = RunState(current, record);
    }
  }

  // The room follows the state, so places and motions the state sets are used in the same frame.
  // This part runs in every fade phase.
  if (singer != nullptr) singer->Update(record.frameTime, static_cast<int64_t>(record.absoluteTime));
  if (secondSinger != nullptr) secondSinger->Update(record.frameTime, static_cast<int64_t>(record.absoluteTime));
  if (stage.IsInitialised()) stage.Update(static_cast<int64_t>(record.absoluteTime));
  if (props.IsInitialised()) props.Update(static_cast<int64_t>(record.absoluteTime));
  music.Update();
  return result;
}

bool CMyRoom::Draw(ModeRecord& record) { return current != nullptr && current->Draw(record); }

}  // namespace MyRoom
