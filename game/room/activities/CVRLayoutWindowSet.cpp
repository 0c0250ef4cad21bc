/*
 * Runs the layout windows as a state machine around current_, next_ and closing_. A window's
 * handler stores its successor in next_ and starts the hiding; a later Update, once the animation
 * is over, closes the window, moves it to last_ and opens the successor. Extra content passes
 * through the wait window, which polls the room's list and picks the content window or the
 * no-content message. The chosen type row and the extra item page outlive their windows, because
 * the wait reads both.
 */
#include "game/room/activities/CVRLayoutWindowSet.h"

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomThemes.h"
#include "game/room/support/RoomBanner.h"
#include "game/ui/CDlcList.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

constexpr float kCentred = -1.0f;
constexpr int32_t kWaitLines = 3;
constexpr int32_t kNoContentLines = 2;

uint32_t PressedBits() {
  const CPadState* pad = GetPadState();
  // The cast through 16 bits keeps the upper half clear, so a set bit 15 cannot spread upwards as
  // a sign. Without a pad no button counts as pressed.
  return pad != nullptr ? static_cast<uint32_t>(static_cast<uint16_t>(pad->pressed)) : 0u;
}

bool ExtraListLoaded() {
  const CDlcList* list = GetRoomDlcList();
  return list != nullptr && list->IsListLoaded();
}

int32_t SelectedRow(int32_t window, int32_t column) {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(window, column);
  return list != nullptr ? list->GetSelected() : 0;
}

}  // namespace

CVRLayoutWindowSet::CVRLayoutWindowSet(bool themesAllowed) : typeSelect_(themesAllowed) { Reset(); }

CVRLayoutWindowSet::~CVRLayoutWindowSet() { message_.Close(); }

// Clears the bookkeeping only. An open window is not closed here, and OpenWindow will not close
// one that current_ no longer names.
void CVRLayoutWindowSet::Reset() {
  current_ = kLayoutNoWindow;
  next_ = kLayoutNoWindow;
  last_ = kLayoutNoWindow;
  closing_ = 0;
  column_ = 0;
  row_ = 0;
}

// Null means that the number belongs to the message window or to no window; the callers use this
// to choose between list and message handling.
Window::CWindowBase* CVRLayoutWindowSet::ListWindow(int32_t n) {
  switch (n) {
    case kLayoutTypeSelect:
      return &typeSelect_;
    case kLayoutThemeWindow:
      return &theme_;
    case kLayoutItemWindow:
      return &item_;
    case kLayoutExThemeWindow:
      return &exTheme_;
    case kLayoutExItemWindow:
      return &exItem_;
    default:
      return nullptr;
  }
}

bool CVRLayoutWindowSet::IsAnimating() const {
  // Windows 5 and 6 share one message object, so that object is asked instead of the UI window
  // number.
  if (current_ == kLayoutWaitWindow || current_ == kLayoutNoContentWindow) return message_.IsAnimating();
  return current_ != kLayoutNoWindow && ui::CUiContext::IsWindowAnimating(current_);
}

// Leaves current_ and last_ unchanged: a window replaced this way is not remembered as the last
// one closed.
void CVRLayoutWindowSet::CloseNow() {
  if (Window::CWindowBase* window = ListWindow(current_)) {
    ui::CUiContext::HideWindow(current_);
    ui::CUiContext::FinishWindowAnimation(current_);
    window->Close();
  } else if (current_ != kLayoutNoWindow) {
    message_.Close();
  }
}

void CVRLayoutWindowSet::OpenWindow(int32_t n) {
  if (current_ != kLayoutNoWindow) CloseNow();
  closing_ = 0;
  // The requested number may change here, so everything below uses the resolved n. It needs last_
  // as it was before this opening.
  n = ResolveOpenedWindow(n, last_, ExtraListLoaded());
  current_ = n;
  const bool themes = AreThemesAllowed();
  switch (n) {
    case kLayoutTypeSelect:
      typeSelect_.Open(kWindowX, kWindowY, 0, Window::kStyleSized, kWindowColumns, kWindowRows);
      // Passing the type window starts the extra items again at page 0 and drops the selection of
      // a loaded list.
      exItem_.wait.page = 0;
      if (CDlcList* list = GetRoomDlcList(); list != nullptr && list->IsListLoaded()) list->ClearSelection();
      break;
    case kLayoutThemeWindow:
      theme_.OpenExt(kWindowX, kWindowY, 0, Window::kStyleSized, kWindowColumns, kWindowRows);
      break;
    case kLayoutItemWindow:
      item_.OpenExt(kWindowX, kWindowY, 0, Window::kStyleSized, kWindowColumns, kWindowRows);
      break;
    case kLayoutExThemeWindow:
      exTheme_.OpenExt(kWindowX, kWindowY, 0, Window::kStyleSized, kWindowColumns, kWindowRows);
      break;
    case kLayoutExItemWindow:
      exItem_.OpenExt(kWindowX, kWindowY, 0, Window::kStyleSized, kWindowColumns, kWindowRows);
      break;
    case kLayoutWaitWindow:
      message_.OpenNotice(kLayoutWaitWindow, GetRoomText(kTextLayoutWait0));
      for (int32_t line = 1; line < kWaitLines; ++line) message_.AddLine(GetRoomText(kTextLayoutWait0 + line), 0);
      break;
    case kLayoutNoContentWindow:
      message_.OpenSizedPlainMessage(kLayoutNoContentWindow, kCentred, kCentred, kNoContentWidth, kNoContentRows,
                                     GetRoomText(kTextLayoutNoContent0));
      for (int32_t line = 1; line < kNoContentLines; ++line)
        message_.AddLine(GetRoomText(kTextLayoutNoContent0 + line), 0);
      ui::CUiContext::FocusWindow(kLayoutNoContentWindow);
      break;
    default:
      current_ = kLayoutNoWindow;
      return;
  }
  SetBannerContext(GetLayoutWindowBanner(n, themes), false);
  // Only a window reopened straight after itself gets its cursor back. On the way from the type
  // window or the wait, last_ names that other window and the cursor is left alone.
  if (n == last_) RestoreCursor(n);
  if (ListWindow(n) != nullptr) {
    ui::CUiContext::ShowWindow(n);
  } else {
    message_.Show(1);
  }
}

void CVRLayoutWindowSet::RestoreCursor(int32_t n) {
  if (ListWindow(n) == nullptr) return;
  // For the extra item window column_ holds the page, not a list column. With page 2 remembered,
  // the cursor still belongs in column 0, the only one.
  const int32_t column = n == kLayoutExItemWindow ? 0 : column_;
  ui::CUiContext::SetWindowColumn(n, column);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(n, column)) {
    list->Select(row_);
    list->SetCursorRow(GetRestoredCursorRow(row_));
  }
}

void CVRLayoutWindowSet::CloseWindow(bool finish) {
  if (current_ == kLayoutNoWindow) return;
  if (ListWindow(current_) != nullptr) {
    ui::CUiContext::HideWindow(current_);
    if (finish) ui::CUiContext::FinishWindowAnimation(current_);
  } else {
    message_.Show(0);
    if (finish && message_.GetWindowId() >= 0) ui::CUiContext::FinishWindowAnimation(message_.GetWindowId());
  }
  // The window object stays open until Update sees this flag with no animation running. current_
  // must keep its number until then, as Update uses it to find what to close.
  closing_ = 1;
}

int32_t CVRLayoutWindowSet::Update() {
  if (IsAnimating()) return kLayoutResultNone;
  if (closing_ != 0) {
    if (Window::CWindowBase* window = ListWindow(current_)) {
      window->Close();
    } else {
      message_.Close();
    }
    // last_ is set before the successor opens, because OpenWindow compares against it.
    last_ = current_;
    current_ = kLayoutNoWindow;
    closing_ = 0;
    if (next_ != kLayoutNoWindow) {
      // next_ is emptied before the opening, so the new window starts without a successor. Its
      // handler already runs in this same call, through the switch below.
      const int32_t next = next_;
      next_ = kLayoutNoWindow;
      OpenWindow(next);
    }
  }
  switch (current_) {
    case kLayoutTypeSelect:
      return RunTypeSelect();
    case kLayoutThemeWindow:
    case kLayoutItemWindow:
    case kLayoutExThemeWindow:
      return RunListWindow();
    case kLayoutExItemWindow:
      return RunExItem();
    case kLayoutWaitWindow:
      return RunWait();
    case kLayoutNoContentWindow:
      return RunNoContent();
    default:
      return kLayoutResultNone;
  }
}

int32_t CVRLayoutWindowSet::RunTypeSelect() {
  const int32_t result = typeSelect_.Update();
  if (result == ui::kWindowCancel) {
    // No successor is set here, and the cancel is reported as the hiding starts, not when it ends.
    CloseWindow(false);
    return kLayoutResultTypeCancelled;
  }
  if (result == ui::kWindowDecide) {
    // The row is kept because RunWait reads it after this window has closed, to tell extra items
    // from extra themes.
    typeSelect_.chosenRow = SelectedRow(kLayoutTypeSelect, 0);
    next_ = GetTypeSelectNextWindow(typeSelect_.chosenRow, AreThemesAllowed());
    CloseWindow(false);
  }
  return kLayoutResultNone;
}

int32_t CVRLayoutWindowSet::RunListWindow() {
  // Update calls this only for windows 1 to 3, so ListWindow never returns null here.
  Window::CWindowBase& window = *ListWindow(current_);
  const int32_t result = window.Update();
  // The position is stored in every frame, before the result is looked at, so it is also current
  // after a cancel. The column comes first because the row is read from that column's list.
  column_ = current_ == kLayoutExThemeWindow ? 0 : ui::CUiContext::GetWindowColumn(current_);
  row_ = SelectedRow(current_, column_);
  if (result == ui::kWindowCancel) {
    next_ = kLayoutTypeSelect;
    CloseWindow(false);
    return kLayoutResultNone;
  }
  if (result != ui::kWindowDecide) return kLayoutResultNone;
  CKruSaveData& save = GetGameData().GetSaveData();
  if (current_ == kLayoutThemeWindow) {
    const int32_t theme = GetThemeWindowTheme(row_);
    if (theme >= 0) save.SetNewMarkA(UnlockKind::kLayoutCategories, theme, 0);
  } else if (current_ == kLayoutItemWindow) {
    UnlockKind unlock{};
    const int32_t kind = GetItemWindowKind(column_);
    if (GetItemUnlockKind(kind, unlock) && row_ >= 0 && row_ < GetBuiltInItemCount(kind))
      save.SetNewMarkA(unlock, row_, 0);
  }
  // The list stays open after a decision, so the mark is taken off the shown row as well as out of
  // the save record. The extra theme window sets no such marks.
  if (current_ != kLayoutExThemeWindow) {
    if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(current_, column_))
      list->SetItemFlag(row_, Window::kIconHighlight, 0);
  }
  return kLayoutResultDecided;
}

int32_t CVRLayoutWindowSet::RunExItem() {
  const int32_t result = exItem_.Update();
  column_ = exItem_.wait.page;
  row_ = SelectedRow(kLayoutExItemWindow, 0);
  if (result == ui::kWindowCancel) {
    next_ = kLayoutTypeSelect;
    CloseWindow(false);
    return kLayoutResultNone;
  }
  if (result == ui::kWindowDecide) {
    // Unlike windows 1 to 3, this one starts closing by itself on a decision.
    CloseWindow(false);
    return kLayoutResultDecided;
  }
  const int32_t page = exItem_.wait.page;
  const int32_t turned = TurnExItemPage(page, PressedBits());
  if (turned == page) return kLayoutResultNone;
  GetSoundManager().PlaySe(kPageSound, 0);
  // The page left is noted for the wait's handling of empty pages. Turning from page 0 to 1 stores
  // previous 0 and page 1, then goes through window 5 to load the new category.
  exItem_.wait.previous = page;
  exItem_.wait.page = turned;
  next_ = kLayoutWaitWindow;
  CloseWindow(false);
  // The owner reads the new page and row 0 at once, although the window is still hiding and the
  // page is not loaded yet.
  column_ = turned;
  row_ = 0;
  return kLayoutResultPageChanged;
}

int32_t CVRLayoutWindowSet::RunWait() {
  // Closing towards the window it chose: nothing more to list.
  if (closing_ != 0) return kLayoutResultNone;
  CDlcList* list = GetRoomDlcList();
  const bool items = GetTypeSelectRowKind(typeSelect_.chosenRow, AreThemesAllowed()) == 3;
  const int32_t category = items ? GetExItemPageCategory(exItem_.wait.page) : kExtraThemeCategory;
  // Load is called again in each frame until it stops answering busy. A missing list is treated as
  // a failed load.
  const int32_t loaded = list != nullptr ? list->Load(category) : CDlcList::kFailed;
  if (loaded == CDlcList::kBusy) return kLayoutResultNone;
  // A list that loaded without entries takes the same path as a failed one.
  const bool entries = loaded == CDlcList::kLoaded && GetLoadedExtraCount(category) > 0;
  if (entries) {
    if (items) OnExItemPageReady(exItem_.wait);
    next_ = items ? kLayoutExItemWindow : kLayoutExThemeWindow;
    CloseWindow(false);
    return kLayoutResultNone;
  }
  // last_ still names the extra item window when the wait was entered from there, as after a page
  // turn, and the type window when it was entered by a choice. Extra themes have no further page
  // to try.
  if (items && OnExItemPageEmpty(exItem_.wait, last_ == kLayoutExItemWindow) == ExItemWaitStep::kTryPage) {
    // The next page is listed in the next frame.
    return kLayoutResultNone;
  }
  // The notice stays set until RunNoContent sees the Circle press.
  SetRoomNotice2(true);
  next_ = kLayoutNoContentWindow;
  CloseWindow(false);
  return kLayoutResultNone;
}

int32_t CVRLayoutWindowSet::RunNoContent() {
  if (closing_ != 0 || (PressedBits() & (1u << kPadCircle)) == 0) return kLayoutResultNone;
  GetSoundManager().PlaySe(kDecideSound, 0);
  SetRoomNotice2(false);
  next_ = kLayoutTypeSelect;
  CloseWindow(false);
  return kLayoutResultNone;
}

}  // namespace LumisongRoom
