// The sharing scene's dialogs: every window is UI window 0, opened and
// closed on the one dialog step, so that only one window exists at a time
// and a new one first closes the one still shown.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/hub/cards/CSharingScene.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiContextFrames.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

// Runs one dialog at a time as a state machine that advances by one step per call: RunDialog takes
// dialogStep from removing the old window through opening and running the new one to waiting for
// its close. The Show and Ask methods pick a kind, a window type and notices, and the caller
// repeats the same call until it returns nonzero. The choice is left in dialogAnswer, which
// closing does not clear. A standing window does not end by itself: it reports 1 while shown, and
// the caller checks CancelPressed and ends it with CloseSharingDialog.
enum DialogKind : int32_t { kKindMessage, kKindQuestion, kKindList, kKindStanding };

// kClosePrevious has to stay 0: ClearDialog resets dialogStep to 0, and ChooseSlot takes 0 as the
// sign that its list has not started.
enum DialogStep : int32_t {
  kClosePrevious = 0,
  kWaitPrevious = 1,
  kOpen = 2,
  kWaitOpen = 3,
  kRun = 4,
  kWaitClosed = 5
};

constexpr int32_t kMessageNotice[] = {3};
constexpr int32_t kMenuNotices[] = {51, 2};
constexpr int32_t kCentreText = 1;
// The top of a list window: where the five-row top menu sits when centred.
constexpr float kListWindowTop = 71.0f;
// Window width in text columns: half the longest line's bytes, at least this.
constexpr float kMinimumColumns = 8.0f;

// Null rows are skipped, and a count of 0 gives the minimum. A longest line of 30 bytes gives 30 /
// 2 + 1 = 16 columns; one of 12 bytes gives 7, which is raised to 8.
float ColumnsFor(const char* const* rows, int32_t count) {
  size_t longest = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i] != nullptr) longest = std::max(longest, std::strlen(rows[i]));
  }
  return std::max(kMinimumColumns, static_cast<float>(longest / 2 + 1));
}

}  // namespace

// Rewinds the steps but leaves the window itself in place; the next RunDialog then starts at
// kClosePrevious and hides that window before it opens its own.
void CSharingScene::ClearDialog() {
  dialogStep = 0;
  dialogStarted = 0;
  dialogScratch = 0;
}

// Deletes the window at once, without the hide and wait of RunDialog, so the next dialog finds no
// window and goes straight to kOpen.
void CSharingScene::CloseSharingDialog() {
  if (CUiContext::WindowExists(kSharingWindow)) CUiContext::DeleteWindow(kSharingWindow);
  ui::GetNoticeBanner().SlideOut();
  ui::GetNoticeBanner().Reset();
  ClearDialog();
}

// The result counts only in kRun, so a window that is still opening cannot be cancelled.
bool CSharingScene::CancelPressed() const {
  return dialogStep == kRun && CUiContext::GetWindowResult(kSharingWindow) == ui::kWindowCancel;
}

// Returns 0 while the dialog is under way. A message or question ends with 1 and dialogAnswer 0
// for decide or 1 for cancel; a list ends with 1 or -1 and the selected row in dialogAnswer. The
// rows and notices are read only in kOpen, so other texts passed later change nothing until
// dialogStep is back at 0.
int32_t CSharingScene::RunDialog(int32_t kind, int32_t type, const char* const* rows, const uint8_t* allowed,
                                 int32_t count, int32_t selected, int32_t hints, const int32_t* notices,
                                 int32_t noticeCount, bool cancellable) {
  switch (dialogStep) {
    case kClosePrevious:
      if (!CUiContext::WindowExists(kSharingWindow)) {
        dialogStep = kOpen;
        return 0;
      }
      CUiContext::HideWindow(kSharingWindow);
      dialogStep = kWaitPrevious;
      return 0;
    case kWaitPrevious:
      if (CUiContext::IsWindowAnimating(kSharingWindow)) return 0;
      CUiContext::DeleteWindow(kSharingWindow);
      dialogStep = kOpen;
      return 0;
    case kOpen: {
      // A list window shows at most its type's rows (the rest scroll) and
      // hangs from the top menu's place, below the scene's title.
      const bool isList = type == ui::kWindowList;
      const int32_t shown = std::clamp(count, 1, isList ? ui::kListRows : kSharingTextListSize);
      CUiContext::CreateSizedWindow(kSharingWindow, 1, type, 0, -1.0f, isList ? kListWindowTop : -1.0f,
                                    ColumnsFor(rows, count), static_cast<float>(shown));
      if (hints >= 0) CUiContext::SetWindowButtonHints(kSharingWindow, hints);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kSharingWindow, 0)) {
        if (kind != kKindList) list->SetStyleFlag(kCentreText);
        for (int32_t row = 0; row < count && row < kSharingTextListSize; ++row) {
          list->AddItem(rows[row] != nullptr ? rows[row] : "", row);
          if (allowed != nullptr) list->GetItem(row)->decideAllowed = allowed[row];
        }
        if (kind == kKindList) {
          list->SetCancelEnabled(cancellable ? 1 : 0);
          // The inner max keeps the upper bound at 0 for an empty list; std::clamp must not get an
          // upper bound below its lower one.
          list->SetSelected(std::clamp(selected, 0, std::max(count - 1, 0)));
        }
      }
      SetSceneNotices(notices, noticeCount);
      CUiContext::ShowWindow(kSharingWindow);
      dialogStarted = 1;
      dialogStep = kWaitOpen;
      return 0;
    }
    case kWaitOpen:
      if (CUiContext::GetWindowState(kSharingWindow) != ui::kWindowOpen) return 0;
      dialogStep = kRun;
      return kind == kKindStanding ? 1 : 0;
    case kRun: {
      if (kind == kKindStanding) return 1;
      const int32_t result = CUiContext::GetWindowResult(kSharingWindow);
      if (result == ui::kWindowDecide) {
        if (kind == kKindList) {
          const ui::CUiListMenu* list = CUiContext::GetWindowList(kSharingWindow, 0);
          dialogAnswer = list != nullptr ? list->GetSelected() : 0;
          dialogScratch = 1;
        } else {
          dialogAnswer = 0;
        }
      } else if (result == ui::kWindowCancel && kind != kKindMessage && cancellable) {
        // A cancelled list still reports its selected row, which ShowSharingMenu keeps.
        if (kind == kKindList) {
          const ui::CUiListMenu* list = CUiContext::GetWindowList(kSharingWindow, 0);
          dialogAnswer = list != nullptr ? list->GetSelected() : 0;
          dialogScratch = -1;
        } else {
          dialogAnswer = 1;
        }
      } else {
        // Also reached when cancel is pressed on a message or on a dialog that is not cancellable:
        // the press is ignored and the window stays.
        return 0;
      }
      CUiContext::HideWindow(kSharingWindow);
      dialogStep = kWaitClosed;
      return 0;
    }
    case kWaitClosed: {
      if (CUiContext::IsWindowAnimating(kSharingWindow)) return 0;
      // Read before CloseSharingDialog, whose ClearDialog sets dialogScratch back to 0.
      const int32_t listResult = dialogScratch;
      CloseSharingDialog();
      return kind == kKindList ? listResult : 1;
    }
    default:
      ClearDialog();
      return 0;
  }
}

int32_t CSharingScene::ShowSharingMessage(const char* text) {
  return RunDialog(kKindMessage, ui::kWindowPanel, &text, nullptr, 1, 0, -1, kMessageNotice,
                   static_cast<int32_t>(std::size(kMessageNotice)), false);
}

int32_t CSharingScene::ShowSharingMessageLines(const SharingTextList& list) {
  return RunDialog(kKindMessage, ui::kWindowPanel, list.texts, nullptr, list.count, 0, -1, kMessageNotice,
                   static_cast<int32_t>(std::size(kMessageNotice)), false);
}

int32_t CSharingScene::AskSharingQuestion(const SharingTextList& list, int32_t hints) {
  return RunDialog(kKindQuestion, ui::kWindowPanelHints, list.texts, nullptr, list.count, 0, hints, nullptr, 0, true);
}

int32_t CSharingScene::ShowSharingStanding(const SharingTextList& list, int32_t notice) {
  return RunDialog(kKindStanding, ui::kWindowPanel, list.texts, nullptr, list.count, 0, -1, &notice,
                   notice >= 0 ? 1 : 0, true);
}

int32_t CSharingScene::ShowSharingList(int32_t type, const char* const* rows, const uint8_t* allowed, int32_t count,
                                       int32_t selected, const int32_t* notices, int32_t noticeCount,
                                       bool cancellable) {
  return RunDialog(kKindList, type, rows, allowed, count, selected, -1, notices, noticeCount, cancellable);
}

int32_t CSharingScene::ShowSharingMenu() {
  const char* rows[kSharingMenuItems];
  for (int32_t item = 0; item < kSharingMenuItems; ++item) rows[item] = GetHubText(kTextSharingMenu0 + item);
  const int32_t result = ShowSharingList(ui::kWindowList, rows, nullptr, kSharingMenuItems, menuSelection, kMenuNotices,
                                         static_cast<int32_t>(std::size(kMenuNotices)), true);
  // Kept after a decide and after a cancel, so the menu opens again on the same row. At 0 the list
  // is still running and dialogAnswer may belong to an earlier dialog.
  if (result != 0) menuSelection = dialogAnswer;
  return result;
}

}  // namespace hub
