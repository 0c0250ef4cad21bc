/*
 * Wraps one window of the UI context, from creation through input to deletion. The public open
 * forms choose type, size and hints and end in Open, which records the id that AddLine, Show, Poll
 * and Close work on. With no window recorded these four do nothing, and Poll answers 0.
 */
#include "game/room/support/CVRMessageWindow.h"

#include <cstring>

#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {

namespace {

constexpr int32_t kNoHints = -1;
constexpr float kCentred = -1.0f;

}  // namespace

// A text of 24 bytes counts 12 characters; an odd last byte is dropped.
int32_t CVRMessageWindow::CharactersOf(const char* text) {
  return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text) / 2);
}

int32_t CVRMessageWindow::Open(int32_t id, int32_t type, float x, float y, int32_t width, int32_t rows,
                               const char* text, int32_t hints) {
  width_ = width;
  if (!ui::CUiContext::CreateSizedWindow(id, 1, type, 0, x, y, static_cast<float>(width), static_cast<float>(rows)))
    return 0;
  // Recorded only once the window exists, so a failed creation leaves the id as it was: -1 after
  // the forms that call Close first.
  windowId_ = id;
  if (hints != kNoHints) ui::CUiContext::SetWindowButtonHints(id, hints);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(id, 0)) {
    list->SetStyleFlag(1);
    if (text != nullptr) list->AddItem(text, 0);
  }
  return 1;
}

int32_t CVRMessageWindow::OpenMessage(int32_t id, float x, float y, const char* text, int32_t hints) {
  return OpenSizedMessage(id, x, y, CharactersOf(text), kQuestionRows, text, hints);
}

int32_t CVRMessageWindow::OpenSizedMessage(int32_t id, float x, float y, int32_t width, int32_t rows, const char* text,
                                           int32_t hints) {
  // Runs before the new window is made, so the same id can be used again.
  Close();
  return Open(id, kQuestionType, x, y, width, rows, text, hints);
}

int32_t CVRMessageWindow::OpenPlainMessage(int32_t id, float x, float y, const char* text) {
  return OpenSizedPlainMessage(id, x, y, CharactersOf(text), 0, text);
}

int32_t CVRMessageWindow::OpenSizedPlainMessage(int32_t id, float x, float y, int32_t width, int32_t rows,
                                                const char* text) {
  Close();
  return Open(id, kPlainType, x, y, width, rows, text, kNoHints);
}

int32_t CVRMessageWindow::OpenNotice(int32_t id, const char* text) {
  // Without the Close of the other forms; once the notice is made, the record follows the notice's
  // id.
  return Open(id, kNoticeType, kCentred, kCentred, kNoticeWidth, kNoticeRows, text, kNoHints);
}

void CVRMessageWindow::AddLine(const char* text, int32_t value) {
  if (windowId_ < 0) return;
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(windowId_, 0)) list->AddItem(text, value);
}

// Call with 0 before Close: once the id is -1 this returns early and the dim would stay on.
void CVRMessageWindow::Show(uint8_t flag) {
  if (windowId_ < 0) return;
  if (flag) {
    ui::CUiContext::ShowWindow(windowId_);
    ui::CUiContext::SetDimmed(1);
  } else {
    ui::CUiContext::HideWindow(windowId_);
    ui::CUiContext::SetDimmed(0);
  }
  shown_ = flag;
}

int32_t CVRMessageWindow::Poll() {
  if (windowId_ < 0) return 0;
  // Input has to run first, so that the result read below is this frame's.
  ui::CUiContext::HandleWindowInput();
  return ui::CUiContext::GetWindowResult(windowId_);
}

void CVRMessageWindow::Close() {
  if (windowId_ < 0) return;
  ui::CUiContext::DeleteWindow(windowId_);
  windowId_ = -1;
}

bool CVRMessageWindow::IsAnimating() const { return windowId_ >= 0 && ui::CUiContext::IsWindowAnimating(windowId_); }

}  // namespace LumisongRoom
