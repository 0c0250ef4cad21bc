// Window slots of the UI context: finding windows by id, focus, and the
// getters and setters that touch only the slot record.
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {

// A slot out of range answers null, so a failed search's -1 can be passed straight in. The used
// flag is not checked: a free slot's record is returned too.
UiWindow* CUiContext::GetWindowSlot(int32_t slot) {
  if (slot < 0 || slot >= kWindowSlotCount) return nullptr;
  return &GetUiContext().windows_[slot];
}

// A deleted window's record keeps its old id, so the used flag has to be tested along with the id.
// CreateWindow refuses an id already in use, so the search direction does not decide between two
// windows it made.
int32_t CUiContext::FindWindowSlot(int32_t id) {
  const CUiContext& context = GetUiContext();
  for (int32_t slot = kWindowSlotCount - 1; slot >= 0; --slot) {
    if (context.windows_[slot].used && context.windows_[slot].id == id) return slot;
  }
  return -1;
}

UiWindow* CUiContext::FindWindow(int32_t id) { return GetWindowSlot(FindWindowSlot(id)); }

// The lowest free slot, or -1 when all are taken, which makes CreateWindow fail.
int32_t CUiContext::FindFreeWindowSlot() {
  const CUiContext& context = GetUiContext();
  for (int32_t slot = 0; slot < kWindowSlotCount; ++slot) {
    if (!context.windows_[slot].used) return slot;
  }
  return -1;
}

bool CUiContext::WindowExists(int32_t id) { return FindWindowSlot(id) >= 0; }

int32_t CUiContext::GetFocusedSlot() { return GetUiContext().focusedSlot_; }

// An unknown id leaves the focus where it was.
void CUiContext::FocusWindow(int32_t id) {
  const int32_t slot = FindWindowSlot(id);
  if (slot >= 0) GetUiContext().focusedSlot_ = slot;
}

void CUiContext::SetWindowParam(int32_t id, uint8_t value) {
  if (UiWindow* window = FindWindow(id)) window->displayParam = value;
}

// A column outside 0 to columnCount - 1 is ignored. A window without columns has a count of 0 and
// so accepts none.
void CUiContext::SetWindowColumn(int32_t id, int32_t column) {
  UiWindow* window = FindWindow(id);
  if (window != nullptr && column >= 0 && column < window->columnCount) window->column = column;
}

// HandleWindowInput resets the result each time it handles this window focused and open, so a
// result must be read before the next such call. A missing window looks the same as one with no
// result.
int32_t CUiContext::GetWindowResult(int32_t id) {
  const UiWindow* window = FindWindow(id);
  return window != nullptr ? window->result : kWindowNoResult;
}

bool CUiContext::IsWindowAnimating(int32_t id) {
  const int32_t state = GetWindowState(id);
  return state == kWindowOpening || state == kWindowClosing;
}

int32_t CUiContext::GetWindowState(int32_t id) {
  const UiWindow* window = FindWindow(id);
  return window != nullptr ? window->state : kWindowFree;
}

// Null may also be a list whose allocation failed, so callers must check even for a valid column.
CUiListMenu* CUiContext::GetWindowList(int32_t id, int32_t column) {
  const UiWindow* window = FindWindow(id);
  if (window == nullptr || window->columns == nullptr || column < 0 || column >= window->columnCount) return nullptr;
  return window->columns[column];
}

int32_t CUiContext::GetWindowColumn(int32_t id) {
  const UiWindow* window = FindWindow(id);
  return window != nullptr ? window->column : 0;
}

int32_t CUiContext::GetWindowColumnCount(int32_t id) {
  const UiWindow* window = FindWindow(id);
  return window != nullptr ? window->columnCount : 0;
}

namespace {

// The focused slot's record, null when none is focused.
const UiWindow* FocusedWindow() { return CUiContext::GetWindowSlot(CUiContext::GetFocusedSlot()); }

}  // namespace

// Looks the window up again by its id, which skips free slots: a focused record no longer in use
// does not report its old state. The column and type getters below read the record directly.
int32_t CUiContext::GetFocusedWindowState() {
  const UiWindow* window = FocusedWindow();
  return window != nullptr ? GetWindowState(window->id) : kWindowFree;
}

int32_t CUiContext::GetFocusedWindowResult() {
  const UiWindow* window = FocusedWindow();
  return window != nullptr ? GetWindowResult(window->id) : kWindowNoResult;
}

CUiListMenu* CUiContext::GetFocusedWindowList(int32_t column) {
  const UiWindow* window = FocusedWindow();
  return window != nullptr ? GetWindowList(window->id, column) : nullptr;
}

int32_t CUiContext::GetFocusedWindowColumn() {
  const UiWindow* window = FocusedWindow();
  return window != nullptr ? window->column : 0;
}

int32_t CUiContext::GetFocusedWindowType() {
  const UiWindow* window = FocusedWindow();
  return window != nullptr ? window->type : -1;
}

// Step stores this before its focus check, so it stays current with no window focused.
float CUiContext::GetFrameTime() { return GetUiContext().frameTime_; }

uint8_t CUiContext::IsInitialised() { return GetUiContext().initialised_; }

}  // namespace ui
