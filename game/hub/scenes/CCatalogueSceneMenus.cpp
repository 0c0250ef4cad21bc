// The catalogue's message and menu states: the news on entry, the menu of
// the four groups and the leave question.
#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CatalogueGoods.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/scenes/CCatalogueScene.h"
#include "game/hub/scenes/SystemDataSceneCommon.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace hub {
namespace {

using ui::CUiContext;

// The save record's news flag: goods were offered since the last visit.
constexpr int32_t kNewsFlagByte = 5;
constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kCentreText = 1;
constexpr uint8_t kIndicatorOverBlack = 1;

constexpr int32_t kNewsWidth = 200;
constexpr int32_t kNewsHeight = 110;
constexpr int32_t kNewsNotices[] = {3};

constexpr float kGroupX = 7.0f;
constexpr float kGroupY = 76.0f;
constexpr float kGroupColumns = 12.0f;
constexpr float kGroupRows = 6.0f;
constexpr int32_t kGroupNotices[] = {41, 2, 11};
// Stands for CROSS in the group menu; it lies outside the group range, which is what kLeave tests.
constexpr int32_t kNoGroup = -1;

constexpr int32_t kQuitListColumns = 2;
constexpr float kQuitColumns = 19.0f;
constexpr float kQuitRows = 1.0f;
constexpr int32_t kQuitHints = 1;
constexpr int32_t kQuitNotices[] = {3, 11};

bool IsWindowOpen() { return CUiContext::GetWindowState(kCatalogueWindow) == ui::kWindowOpen; }
// Only tells that no animation is running, so it means closed only after HideWindow.
// RunWindowWaits asks it at step 3 alone.
bool IsWindowClosed() { return !CUiContext::IsWindowAnimating(kCatalogueWindow); }
int32_t WindowResult() { return CUiContext::GetWindowResult(kCatalogueWindow); }

}  // namespace

// The last act of each state's kOpen step: the window must exist and have its rows by now.
void CCatalogueScene::ShowStateWindow(const int32_t* notices, int32_t count) {
  CUiContext::ShowWindow(kCatalogueWindow);
  SetSceneNotices(notices, count);
  step = kWaitOpen;
}

// Each state calls this first and returns on true, so its own switch sees only steps 0, 2 and 4.
bool CCatalogueScene::RunWindowWaits() {
  switch (step) {
    case kWaitOpen:
      // Still returns true in the frame the window opens; the state's kRun begins one frame later.
      if (IsWindowOpen()) step = kRun;
      return true;
    case kWaitClosed:
      if (!IsWindowClosed()) return true;
      // All states use the same window number, so the old window must be gone before the next
      // state creates its own.
      CUiContext::DeleteWindow(kCatalogueWindow);
      step = kLeave;
      return true;
    default:
      return false;
  }
}

void CCatalogueScene::CloseStateWindow() {
  CUiContext::HideWindow(kCatalogueWindow);
  step = kWaitClosed;
}

// Returns the result even when it is no answer, so that the caller can tell CIRCLE from CROSS and
// store the choice before the window closes.
int32_t CCatalogueScene::CloseOnAnswer() {
  const int32_t result = WindowResult();
  if (result == ui::kWindowDecide || result == ui::kWindowCancel) CloseStateWindow();
  return result;
}

// Shows the news once, then hands over to the group menu. Without news it goes there in its first
// frame and creates no window.
void CCatalogueScene::Intro() {
  if (RunWindowWaits()) return;
  switch (step) {
    case kOpen: {
      // Takes away the white that Load left over the screen.
      ui::GetSpriteManager().StartFade(255, 255, 255, 0, kFadeSeconds);
      if (save->GetNewsFlag() == 0) {
        SetHandlers(&CCatalogueScene::GroupMenu);
        return;
      }
      // Cleared as the news is shown, so the next entry finds no flag unless it has been set
      // again.
      save->SetFlagByte(kNewsFlagByte, 0);
      CUiContext::CreateWindow(kCatalogueWindow, kNewsWidth, kNewsHeight, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kCatalogueWindow, 0)) {
        list->SetStyleFlag(kCentreText);
        list->AddItem(GetHubText(kTextCatalogueNews0), 0);
        list->AddItem(GetHubText(kTextCatalogueNews1), 0);
      }
      ShowStateWindow(kNewsNotices, static_cast<int32_t>(std::size(kNewsNotices)));
      return;
    }
    case kRun:
      // CloseOnAnswer is not used here because only CIRCLE dismisses the news; a cancel leaves the
      // window open.
      if (WindowResult() == ui::kWindowDecide) CloseStateWindow();
      return;
    case kLeave:
      SetHandlers(&CCatalogueScene::GroupMenu);
      return;
    default:
      return;
  }
}

// The answer is kept in groupCursor at step 2 and acted on at step 4, after the window has closed.
// Choosing group 2 stores 2 and later opens the item list with currentGroup 2; CROSS stores -1 and
// leads to the leave question.
void CCatalogueScene::GroupMenu() {
  if (RunWindowWaits()) return;
  switch (step) {
    case kOpen:
      CUiContext::CreateSizedWindow(kCatalogueWindow, 1, ui::kWindowList, 0, kGroupX, kGroupY, kGroupColumns,
                                    kGroupRows);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kCatalogueWindow, 0)) {
        list->SetTitle(GetHubText(kTextCatalogueTitle));
        for (int32_t group = 0; group < app::kCatalogueGroups; ++group) {
          list->AddItem(GetHubText(kTextCatalogueGroup0 + group), group);
        }
        // Coming back from an item list, the cursor is on the group just visited, since
        // groupCursor still holds it.
        list->SetSelected(groupCursor);
        list->SetCursorRow(0);
      }
      // Gives selected a value that fits this list, as it may still hold a row from the item list.
      selected = groupCursor;
      ShowStateWindow(kGroupNotices, static_cast<int32_t>(std::size(kGroupNotices)));
      return;
    case kRun: {
      const int32_t answer = CloseOnAnswer();
      if (answer == ui::kWindowDecide) {
        // Copied now because PumpInput goes on updating selected until the window is deleted.
        groupCursor = selected;
      } else if (answer == ui::kWindowCancel) {
        groupCursor = kNoGroup;
      }
      return;
    }
    case kLeave:
      if (groupCursor >= 0 && groupCursor < app::kCatalogueGroups) {
        currentGroup = groupCursor;
        SetHandlers(&CCatalogueScene::ItemList);
      } else {
        SetHandlers(&CCatalogueScene::QuitConfirm);
        // Replaces the -1, so that staying reopens the menu on its first group.
        groupCursor = 0;
      }
      return;
    default:
      return;
  }
}

// CIRCLE leaves and CROSS goes back to the group menu. Like the group menu, it stores the answer
// first and acts on it only when the window is gone.
void CCatalogueScene::QuitConfirm() {
  if (RunWindowWaits()) return;
  switch (step) {
    case kOpen:
      CUiContext::CreateSizedWindow(kCatalogueWindow, kQuitListColumns, ui::kWindowPanelHints, 0, -1.0f, -1.0f,
                                    kQuitColumns, kQuitRows);
      CUiContext::SetWindowButtonHints(kCatalogueWindow, kQuitHints);
      if (ui::CUiListMenu* list = CUiContext::GetWindowList(kCatalogueWindow, 0)) {
        list->SetStyleFlag(kCentreText);
        list->AddItem(GetHubText(kTextCatalogueLeave), 0);
      }
      ShowStateWindow(kQuitNotices, static_cast<int32_t>(std::size(kQuitNotices)));
      return;
    case kRun: {
      const int32_t answer = CloseOnAnswer();
      if (answer == ui::kWindowDecide) {
        quitDecision = kQuitLeave;
      } else if (answer == ui::kWindowCancel) {
        quitDecision = kQuitStay;
      }
      return;
    }
    case kLeave:
      if (quitDecision == kQuitStay) {
        SetHandlers(&CCatalogueScene::GroupMenu);
        return;
      }
      SetSceneNotices(nullptr, 0);
      // The hub saves the purchases and the cleared marks when it starts.
      if (changed) game->SetSaveRequest(true);
      // No new handler list is set on this path, so the flag is raised by hand to keep PumpInput
      // from running after the scene has ended.
      breakFlag = 1;
      ui::GetLoadingIndicator().Show(kIndicatorOverBlack);
      GetSoundManager().StopBgm();
      // Update returns this at the end of the same frame, after a last update of stage and camera.
      // The panel, sprites and sound banks stay until Release.
      finished = 1;
      return;
    default:
      return;
  }
}

}  // namespace hub
