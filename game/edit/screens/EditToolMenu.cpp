// The edit tool menu START opens on the grid: a side list of what is not
// placed on the timeline. Each item's page runs in a step of its own and
// the list opens again at the item decided last; the menu ends back on the
// main screen (through the resource loader when the stage must be brought
// up to date), on the setup screen, or out of edit mode.
#include "game/edit/screens/EditToolMenu.h"

#include "game/app/CKruEditData.h"
#include "game/app/ExtraContentScan.h"
#include "game/app/GameSongTable.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

constexpr int32_t kWindow = 0;
constexpr int32_t kBackgroundSprite = 0;
// The current screen id of the tool menu: the setup pages run in modify
// mode under it.
constexpr int32_t kToolScreenId = 2;
constexpr float kLeaveFadeSeconds = 1.0f;
constexpr float kSetupFadeSeconds = 0.5f;

struct ItemRow {
  int32_t step;
  int32_t text;
  int32_t help;
};
// Indexed by ToolItem, so the rows must keep the enum's order. Back to edit and leave share
// kToolClosing; toolChoice tells them apart there, -1 for the first and the list row for the
// second.
constexpr ItemRow kItems[edit::kToolItems] = {
    {edit::kToolSavePage, edit::kEditTextToolSave, edit::kEditTextHelpToolSave},
    {edit::kToolSetupPages, edit::kEditTextToolSetup, edit::kEditTextHelpToolSetup},
    {edit::kToolMp3Timing, edit::kEditTextToolMp3Timing, edit::kEditTextHelpToolMp3Timing},
    {edit::kToolProportions, edit::kEditTextToolProportions, edit::kEditTextHelpToolProportions},
    {edit::kToolNotePattern, edit::kEditTextToolNotePattern, edit::kEditTextHelpToolNotePattern},
    {edit::kToolMouth, edit::kEditTextToolMouth, edit::kEditTextHelpToolMouth},
    {edit::kToolDeletion, edit::kEditTextToolDelete, edit::kEditTextHelpToolDelete},
    {edit::kToolClosing, edit::kEditTextToolBackToEdit, edit::kEditTextHelpToolBackToEdit},
    {edit::kToolConfirmBackToSetup, edit::kEditTextToolBackToSetup, edit::kEditTextHelpToolBackToSetup},
    {edit::kToolClosing, edit::kEditTextToolLeave, edit::kEditTextHelpToolLeave},
};

bool HasMp3Item(int32_t songSource) { return songSource == CKruEditSession::kSongUserMp3; }
bool Still() { return !ui::CUiContext::IsWindowAnimating(kWindow); }
const char* Text(int32_t id) { return edit::GetEditText(id); }

// The item under the list's cursor; -1 without a list.
int32_t HighlightedItem(int32_t songSource) {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  return list != nullptr ? edit::ToolItemAt(songSource, list->GetSelected()) : -1;
}

}  // namespace

int32_t edit::ToolItemCount(int32_t songSource) { return HasMp3Item(songSource) ? kToolItems : kToolItems - 1; }

int32_t edit::ToolItemAt(int32_t songSource, int32_t row) {
  if (row < 0 || row >= ToolItemCount(songSource)) return -1;
  // Rows before the MP3 timing item equal their item. Without it, row 2 gives item 3 (proportions)
  // and row 8 gives item 9 (leave).
  return HasMp3Item(songSource) || row < kItemMp3Timing ? row : row + 1;
}

int32_t edit::ToolItemStep(int32_t item) { return item >= 0 && item < kToolItems ? kItems[item].step : -1; }
int32_t edit::ToolItemText(int32_t item) { return item >= 0 && item < kToolItems ? kItems[item].text : 0; }
int32_t edit::ToolItemHelp(int32_t item) { return item >= 0 && item < kToolItems ? kItems[item].help : 0; }

// Swaps the grid for the menu: the singers and stages are hidden, the background sprite is shown,
// and the handler list is rebuilt with EditToolMenu in front of the window input. The list itself
// is created by the first call of EditToolMenu, through kToolOpen.
void CKruEditSession::InstallToolMenu() {
  if (edit != nullptr) {
    edit->PlayStageEffect(-1, absoluteTime, 1.0f);
    for (int32_t singer = 0; singer < 2; ++singer) {
      if (stage::CKruPvChara* chara = edit->GetSinger(singer)) chara->SetVisible(false, true);
    }
  }
  if (playScene != nullptr) playScene->GetStageManager().HideAll();
  ui::GetSpriteManager().SetVisible(kSpriteGroup, kBackgroundSprite, 1);
  // The menu opens at its first item whenever it comes from the grid.
  toolMemory = -1;
  screenStep = edit::kToolOpen;
  screenTarget = 0;
  ClearHandlers();
  AddHandler(&CKruEditSession::EditToolMenu);
  AddHandler(&CKruEditSession::HandleWindowInput);
  StopHandlers();
  previewLoaded[0] = previewLoaded[1] = 0;
}

// Builds the side list afresh, both on entry from the grid and after a page has ended, since the
// window is deleted before a page or question starts. The row values are list rows, not items, so
// ToolItemAt is needed to turn them into items.
void CKruEditSession::OpenToolMenu() {
  SetHelpText(Text(edit::kEditTextToolLabel), nullptr, nullptr);
  SetScreen(kToolScreenId, -1);
  OpenSideList(kWindow, nullptr);
  const int32_t count = edit::ToolItemCount(songSource);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  if (list == nullptr) {
    // No room in the game pool for the list: the grid comes back.
    ui::CUiContext::DeleteWindow(kWindow);
    GetSoundManager().PlaySe(5, 0);
    // The window is already deleted here, so this goes past kToolClosing, which would wait for it
    // and delete it again.
    screenStep = edit::kToolToMainScreen;
    return;
  }
  for (int32_t row = 0; row < count; ++row) {
    list->AddItem(Text(edit::ToolItemText(edit::ToolItemAt(songSource, row))), row);
    if (ui::UiListItem* item = list->GetItem(row)) item->b5Reacts = 0;
  }
  // toolMemory is a row and is checked against the present count, so -1 or a row past the end
  // falls back to the first row, with cursor row 0.
  const bool remembered = toolMemory >= 0 && toolMemory < count;
  list->Select(remembered ? toolMemory : 0);
  list->SetCursorRow(remembered ? toolMemoryRow : 0);
  ShowHelpPanel(Text(edit::ToolItemHelp(HighlightedItem(songSource))));
  if (edit != nullptr) {
    for (int32_t singer = 0; singer < 2; ++singer) {
      if (edit->GetSinger(singer) == nullptr) continue;
      edit->SetSingerAttachment(singer, false);
      edit->RemoveSingerHandItems(singer);
    }
  }
  fromToolMenu = 1;
  helpCounterMode = kCounterNone;
  ui::CUiContext::ShowWindow(kWindow);
  screenStep = edit::kToolOpening;
}

// Polls the window once per call. While there is no result, or a decision comes without a valid
// row, the menu stays in kToolChoose and the help panel follows the cursor.
void CKruEditSession::UpdateToolMenu() {
  const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  if (result == ui::kWindowCancel) {
    ui::CUiContext::HideWindow(kWindow);
    // -1 makes kToolClosing return to the main screen without the leave question.
    toolChoice = -1;
    screenStep = edit::kToolClosing;
    return;
  }
  if (result == ui::kWindowDecide && list != nullptr && HighlightedItem(songSource) >= 0) {
    pageMemory = 0;
    pageMemoryRow = 0;
    // Pages that run on screenTarget, such as the proportions page and the two questions, open at
    // -2; pageStep 0 is the opening step of the text entry. Both are reset here so that no value
    // is left over from the page before.
    screenTarget = -2;
    pageStep = 0;
    toolChoice = toolMemory = list->GetSelected();
    toolMemoryRow = list->GetCursorRow();
    StartToolAction();
    return;
  }
  toolHighlight = list != nullptr ? list->GetSelected() : 0;
  ShowHelpPanel(Text(edit::ToolItemHelp(HighlightedItem(songSource))));
}

// Expects toolChoice to hold a valid row. It hides the list, prepares the state the chosen page
// starts from and leaves through one of two closing steps: kToolClosing for the two items that
// close the menu, kToolClosingToPage for the rest, back to setup included.
void CKruEditSession::StartToolAction() {
  const int32_t item = edit::ToolItemAt(songSource, toolChoice);
  ui::CUiContext::HideWindow(kWindow);
  switch (item) {
    case edit::kItemBackToEdit:
      toolChoice = -1;
      screenStep = edit::kToolClosing;
      return;
    // toolChoice keeps its row here, and being other than -1 it sends kToolClosing on to the leave
    // question.
    case edit::kItemLeave:
      screenStep = edit::kToolClosing;
      return;
    case edit::kItemSetup:
      setupPageStep = 0;
      setupPage = 0;
      break;
    case edit::kItemMp3Timing:
      mp3PageStep = -2;
      offsetDigit = 0;
      // Scaled by 1000 and cut to a whole number, so a preroll of 1.5 gives 1500; without an edit
      // the offset is 0.
      offsetMs = edit != nullptr ? static_cast<int32_t>(edit->GetPreroll() * 1000.0f) : 0;
      break;
    case edit::kItemNotePattern:
      patternPageActive = 0;
      patternAnswer = 0;
      break;
    default:
      break;
  }
  screenStep = edit::kToolClosingToPage;
}

// Runs one step per call; a step that waits tests the window or the fade and returns unchanged
// until that has finished. The list is hidden first and deleted in a later step once its animation
// is over, because pages and questions reuse window 0.
void CKruEditSession::EditToolMenu() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (screenStep) {
    case edit::kToolOpen:
      OpenToolMenu();
      return;
    case edit::kToolOpening:
      if (!Still()) return;
      ShowNoticeBanner({41, 2, 11});
      screenStep = edit::kToolChoose;
      return;
    case edit::kToolChoose:
      UpdateToolMenu();
      return;
    case edit::kToolToMainScreen:
      if (edit != nullptr) edit->ClearLoadFlag();
      SetHelpText(nullptr, nullptr, nullptr);
      HideNoticeBanner();
      HideHelpPanel();
      screenStep = 0;
      screenTarget = 0;
      pageStep = 0;
      ClearHandlers();
      resumeMenu = kResumeGrid;
      // A pending refresh, such as the one a decided note pattern asks for, goes through the
      // resource loader first, started at target -5. Without an edit the main screen is installed
      // directly.
      if (edit == nullptr || !edit->NeedsRefresh()) {
        AddHandler(&CKruEditSession::EditMainScreen);
        AddHandler(&CKruEditSession::HandleWindowInput);
      } else {
        screenTarget = -5;
        AddHandler(&CKruEditSession::EditResourceLoader);
      }
      StopHandlers();
      return;
    case edit::kToolClosing:
      if (!Still()) return;
      ui::CUiContext::DeleteWindow(kWindow);
      if (toolChoice == -1) {
        SetHelpText(nullptr, nullptr, nullptr);
        screenStep = edit::kToolBackToMain;
      } else {
        screenTarget = -2;
        screenStep = edit::kToolConfirmLeave;
      }
      return;
    case edit::kToolBackToMain:
      screenStep = edit::kToolToMainScreen;
      return;
    case edit::kToolConfirmLeave: {
      // A yes arrives in the call that deletes the question's window. A no arrives one call later:
      // that call returns 0 and the next one -1, which opens the list again at the remembered row.
      const int32_t answer = ConfirmLeave();
      if (answer == 1) {
        HideNoticeBanner();
        sprites.SetFadeColor(255, 255, 255, 0);
        sprites.StartFade(255, 255, 255, 255, kLeaveFadeSeconds);
        screenStep = edit::kToolLeaving;
      } else if (answer == -1) {
        screenStep = edit::kToolOpen;
      }
      return;
    }
    case edit::kToolLeaving:
      if (sprites.IsFading() != 0) return;
      exitCode = kExitToHub;
      return;
    // The pages tested this way share one contract: 0 while running, anything else when done, and
    // then the list is built again.
    case edit::kToolSavePage:
      if (RunSavePage() != 0) screenStep = edit::kToolOpen;
      return;
    case edit::kToolSetupPages:
      if (RunSetupPagesPage() != 0) screenStep = edit::kToolOpen;
      return;
    case edit::kToolMp3Timing:
      if (RunMp3TimingPage() != 0) screenStep = edit::kToolOpen;
      return;
    case edit::kToolProportions:
      if (RunProportionsPage() != 0) screenStep = edit::kToolOpen;
      return;
    case edit::kToolNotePattern:
      RunNotePatternStep();
      return;
    case edit::kToolMouth:
      if (RunMouthMovementPage() != 0) screenStep = edit::kToolOpen;
      return;
    case edit::kToolClosingToPage: {
      if (!Still()) return;
      ui::CUiContext::DeleteWindow(kWindow);
      const int32_t step = edit::ToolItemStep(edit::ToolItemAt(songSource, toolChoice));
      screenStep = step >= 0 ? step : edit::kToolOpen;
      if (screenStep == edit::kToolConfirmBackToSetup) screenTarget = -2;
      return;
    }
    case edit::kToolDeletion:
      if (RunEventDeletionPage() != 0) screenStep = edit::kToolOpen;
      return;
    case edit::kToolConfirmBackToSetup: {
      const int32_t answer = ConfirmBackToSetup();
      if (answer == 1) {
        screenStep = edit::kToolToSetup;
        sprites.SetFadeColor(255, 255, 255, 0);
        sprites.StartFade(255, 255, 255, 255, kSetupFadeSeconds);
      } else if (answer == -1) {
        screenStep = edit::kToolOpen;
      }
      return;
    }
    case edit::kToolToSetup:
      if (sprites.IsFading() != 0) return;
      reloadPending = 0;
      resumeMenu = kResumeGrid;
      SetHelpText(nullptr, nullptr, nullptr);
      HideNoticeBanner();
      HideHelpPanel();
      // Holds the opaque white the fade ended on while the setup screen takes over.
      sprites.SetFadeColor(255, 255, 255, 255);
      ui::GetLoadingIndicator().Show(0);
      SetScreen(0, 0);
      ClearHandlers();
      AddHandler(&CKruEditSession::EditSetupScreen);
      AddHandler(&CKruEditSession::HandleWindowInput);
      StopHandlers();
      screenStep = 0;
      screenTarget = 0;
      // The song source is put back together with the edit's song so that the two agree; left at
      // the MP3 file, it would still list the MP3 timing row.
      songSource = kSongGame;
      fromToolMenu = 0;
      if (edit != nullptr) {
        edit->SetSong(GetSongList56(0));
        ResetExtraScan(*edit->GetExtraScan());
      }
      return;
    default:
      screenStep = edit::kToolOpen;
      return;
  }
}
