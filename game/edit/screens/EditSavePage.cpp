// The save, load and naming page of the tool menu: a side list of five
// actions on the whole edit, a preview of the two names, and the action
// chosen run until it ends. A save or load that failed tells the player
// before the list opens again.
#include <cstring>
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

enum PageStep : int32_t {
  kPageOpen = -2,
  kPageOpening = -1,
  kPageRun = 0,
  kPageClosing = 1,
  kPageLeaving = 2,
  kPageFirstAction = 3,  // save 3, load 4, delete 5, title 6, second text 7
  kPageFailed = 8,
};
enum PageAction : int32_t { kSave = 0, kLoad = 1, kDeleteSaves = 2, kTitle = 3, kSecondText = 4, kActions = 5 };

constexpr int32_t kListWindow = 0;
constexpr int32_t kPreviewRect = 0;
// Notice banner messages while the list is open.
constexpr int32_t kBannerIds[] = {41, 2, 11};

constexpr int32_t kActionTexts[kActions] = {edit::kEditTextSaveAction, edit::kEditTextLoadAction,
                                            edit::kEditTextDeleteSavesAction, edit::kEditTextTitleAction,
                                            edit::kEditTextSubtitleAction};
constexpr int32_t kHelpTexts[kActions] = {edit::kEditTextHelpSave, edit::kEditTextHelpLoad,
                                          edit::kEditTextHelpDeleteSaves, edit::kEditTextHelpTitle,
                                          edit::kEditTextHelpSubtitle};
using Action = int32_t (CKruEditSession::*)();
constexpr Action kActionSteps[kActions] = {&CKruEditSession::SaveEdit, &CKruEditSession::LoadEdit,
                                           &CKruEditSession::RunDeleteList, &CKruEditSession::EnterTitle,
                                           &CKruEditSession::EnterSecondText};

const char* Text(int32_t id) { return File::GetProgramText(id); }

void SetLabel(char (&line)[CKruEditSession::kHelpLineBytes], const char* text) {
  std::memset(line, 0, sizeof line);
  std::strncat(line, text, sizeof line - 1);
}

void SetHelp(CKruEditSession& session, int32_t action) { session.ShowHelpPanel(Text(kHelpTexts[action])); }

// The name under the list's cursor: a dark panel with its label and the
// name, read within its 40 bytes (a full name has no terminator).
void DrawNamePreview(const CKruEditData& data, int32_t action) {
  ui::CUiContext::FillRect(kPreviewRect, 0, 0, 0, 128, 235.0f, 80.0f, 240.0f, 80.0f, 0.5f);
  const bool title = action == kTitle;
  ScreenPrintf(240, 90, "%s", Text(title ? edit::kEditTextTitlePreview : edit::kEditTextSubtitlePreview));
  if (!title && data.GetSecondTextLength() == 0) {
    ScreenPrintf(240, 102, "%s", Text(edit::kEditTextSubtitleNotSet));
    return;
  }
  ScreenPrintf(240, 102, "%.*s", CKruEditData::kTextBytes, title ? data.GetTitle() : data.GetSecondText());
}

bool IsClosed() { return !ui::CUiContext::IsWindowAnimating(kListWindow); }

}  // namespace

int32_t CKruEditSession::RunSavePage() {
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kListWindow, 0);
  switch (screenTarget) {
    case kPageOpen: {
      helpCounterMode = kCounterNone;
      std::memset(helpLines, 0, sizeof helpLines);
      SetLabel(helpLines[0], Text(edit::kEditTextToolLabel));
      SetLabel(helpLines[1], Text(edit::kEditTextSaveLabel));
      OpenSideList(kListWindow, nullptr);
      list = ui::CUiContext::GetWindowList(kListWindow, 0);
      if (pageMemory < 0 || pageMemory >= kActions) pageMemory = kSave;
      if (list != nullptr) {
        for (int32_t action = 0; action < kActions; ++action) {
          list->AddItem(Text(kActionTexts[action]), action);
          // SQUARE does nothing here.
          if (ui::UiListItem* item = list->GetItem(action)) item->b5Reacts = 0;
        }
        list->Select(pageMemory);
      }
      ui::CUiContext::ShowWindow(kListWindow);
      SetHelp(*this, pageMemory);
      screenTarget = kPageOpening;
      return 0;
    }
    case kPageOpening:
      if (!ui::CUiContext::IsWindowAnimating(kListWindow)) {
        ShowNoticeBanner({kBannerIds[0], kBannerIds[1], kBannerIds[2]});
        screenTarget = kPageRun;
      }
      return 0;
    case kPageRun: {
      const int32_t result = ui::CUiContext::GetWindowResult(kListWindow);
      const int32_t highlighted = list != nullptr ? list->GetSelected() : kSave;
      ui::CUiContext::RemoveRect(kPreviewRect);
      if (result == ui::kWindowCancel) {
        ui::CUiContext::HideWindow(kListWindow);
        screenTarget = kPageClosing;
        return 0;
      }
      if (result == ui::kWindowDecide && highlighted >= 0 && highlighted < kActions) {
        toolChoice = highlighted;
        pageMemory = highlighted;
        ui::CUiContext::HideWindow(kListWindow);
        screenTarget = kPageLeaving;
        return 0;
      }
      if (highlighted < 0 || highlighted >= kActions) return 0;
      SetHelp(*this, highlighted);
      if ((highlighted == kTitle || highlighted == kSecondText) && edit != nullptr) DrawNamePreview(*edit, highlighted);
      return 0;
    }
    case kPageClosing:
      if (!IsClosed()) return 0;
      ui::CUiContext::DeleteWindow(kListWindow);
      return 1;
    case kPageLeaving:
      if (!IsClosed()) return 0;
      ui::CUiContext::DeleteWindow(kListWindow);
      std::memset(helpLines, 0, sizeof helpLines);
      HideNoticeBanner();
      pageStep = 0;
      actionFailure = kActionOk;
      screenTarget = kPageFirstAction + pageMemory;
      return 0;
    case kPageFailed: {
      const int32_t shown = actionFailure == kSaveFailed
                                ? ShowMessage({Text(edit::kEditTextSaveFailed)})
                                : ShowMessage({Text(edit::kEditTextLoadFailed), Text(edit::kEditTextEditUnchanged)});
      if (shown == 0) return 0;
      actionFailure = kActionOk;
      screenTarget = kPageOpen;
      return 0;
    }
    default: {
      const int32_t action = screenTarget - kPageFirstAction;
      if (action < 0 || action >= kActions) {
        screenTarget = kPageOpen;
        return 0;
      }
      if ((this->*kActionSteps[action])() == 0) return 0;
      screenTarget = actionFailure != kActionOk ? kPageFailed : kPageOpen;
      return 0;
    }
  }
}
