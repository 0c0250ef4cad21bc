/*
 * Runs a screenshot sequence and then a closing notice, one step a frame, through a
 * member-function pointer that is null while idle. StartScreenShot sets it to UpdateShooting,
 * which switches to UpdateNotice when the sequence ends; closing the notice clears it and resumes
 * the clock.
 */
#include "game/ui/CScreenShotTask.h"

#include "game/app/AppClock.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/ui/CKruScreenShot.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

using ui::CUiContext;

// The notice (game text).
constexpr const char kNoticeLine[] = "Screenshots done.";
constexpr float kNoticeColumns = 9.0f;
constexpr int32_t kCircleBit = 7;
constexpr int32_t kCrossBit = 8;
constexpr int32_t kCloseSound = 3;

}  // namespace

CScreenShotTask::~CScreenShotTask() { delete _shot; }

// Only forgets the pointer, so an owned screenshot must be deleted first.
void CScreenShotTask::Reset() {
  _shot = nullptr;
  _windowId = 0;
  _handler = nullptr;
}

int32_t CScreenShotTask::Update() { return _handler ? (this->*_handler)() : 0; }

int32_t CScreenShotTask::UpdateShooting() {
  if (!_shot || !_shot->Run()) return 0;
  CUiContext::CreateSizedWindow(_windowId, 1, ui::kWindowPanel, 0, -1.0f, -1.0f, kNoticeColumns, 1.0f);
  CUiContext::FocusWindow(_windowId);
  CUiContext::SetDimmed(1);
  // Without a list the notice window still opens, just with no text.
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(_windowId, 0)) {
    list->SetStyleFlag(1);
    list->AddItem(kNoticeLine, 0);
  }
  CUiContext::ShowWindow(_windowId);
  CUiContext::FinishWindowAnimation(_windowId);
  _handler = &CScreenShotTask::UpdateNotice;
  return 0;
}

int32_t CScreenShotTask::UpdateNotice() {
  const CPadState* pad = GetPadState();
  if (!pad || !(pad->IsPressed(kCircleBit) || pad->IsPressed(kCrossBit))) return 0;
  GetSoundManager().PlaySe(kCloseSound, 0);
  CUiContext::SetDimmed(0);
  CUiContext::DeleteWindow(_windowId);
  delete _shot;
  Reset();
  ResumeAppClock();
  return 1;
}

void StartScreenShot(CScreenShotTask& task, int32_t windowId) {
  // A second start would overwrite the held screenshot and lose it.
  if (task.IsRunning()) return;
  auto* shot = new CKruScreenShot;
  if (!shot) return;
  // Paused only once the object exists, so an early return leaves the clock running.
  PauseAppClock();
  task._windowId = windowId;
  task._shot = shot;
  task._handler = &CScreenShotTask::UpdateShooting;
}
