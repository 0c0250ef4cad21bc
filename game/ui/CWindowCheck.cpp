/*
 * Runs a question or message window as a small state machine whose current step is a member
 * function pointer. Open creates the window and picks the first step, and the owner's calls of Run
 * carry it on. Each step waits while the window animates; the last one, Finish, deletes the window
 * and clears the step, so Run answers 1 from then on.
 */
#include "game/ui/CWindowCheck.h"

#include "game/ui/CUiContext.h"
#include "game/ui/ListWindowHelpers.h"
#include "game/ui/UiWindowListMenu.h"

namespace Window {
namespace {

constexpr int32_t kHintSet = 1;

int32_t FrameTypeOf(int32_t kind) {
  switch (kind) {
    case CWindowCheck::kQuestion:
      return ui::kWindowPanel;
    case CWindowCheck::kMessage:
      return ui::kWindowPanelSpinner;
    default:
      return ui::kWindowPanelHints;
  }
}

}  // namespace

void CWindowCheck::FillList(ui::CUiListMenu* /*list*/) {}

ui::CUiListMenu* CWindowCheck::Open(int32_t id, int32_t kind, float width, float height, float x, float y) {
  id_ = id;
  kind_ = kind;
  // Cleared before the creation can fail, so that Run answers 1 after a refusal instead of running
  // an old step.
  step_ = nullptr;
  // A refused window must not take over another window's list.
  if (ui::CUiContext::CreateSizedWindow(id, 1, FrameTypeOf(kind), 0, x, y, width, height) == 0) return nullptr;
  ui::CUiContext::FocusWindow(id);
  if (kind == kQuestionWithHints) ui::CUiContext::SetWindowButtonHints(id, kHintSet);
  ui::CUiContext::SetDimmed(1);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(id, 0);
  if (list != nullptr) list->SetStyleFlag(1);
  // The list may be null here, so an override of FillList must test it.
  FillList(list);
  ShowFocusedWindow();
  // A message takes no input: it is hidden as soon as its opening animation has ended.
  step_ = kind == kMessage ? &CWindowCheck::WaitOpened : &CWindowCheck::RunInput;
  return list;
}

int32_t CWindowCheck::Run() { return step_ != nullptr ? (this->*step_)() : 1; }

int32_t CWindowCheck::RunInput() {
  if (ui::CUiContext::IsWindowAnimating(id_)) return 0;
  ui::CUiContext::HandleWindowInput();
  const int32_t code = ui::CUiContext::GetWindowResult(id_);
  if (code == ui::kWindowCancel) {
    result_ = kResultCancel;
  } else if (code == ui::kWindowDecide) {
    result_ = kResultDecide;
  } else {
    return 0;
  }
  ui::CUiContext::HideWindow(id_);
  step_ = &CWindowCheck::Finish;
  return 0;
}

int32_t CWindowCheck::WaitOpened() {
  if (ui::CUiContext::IsWindowAnimating(id_)) return 0;
  ui::CUiContext::HideWindow(id_);
  step_ = &CWindowCheck::Finish;
  return 0;
}

int32_t CWindowCheck::Finish() {
  if (ui::CUiContext::IsWindowAnimating(id_)) return 0;
  ui::CUiContext::DeleteWindow(id_);
  ui::CUiContext::SetDimmed(0);
  step_ = nullptr;
  return 1;
}

}  // namespace Window
