// The tool menu's setup pages: a list of the eight setup pages, each run in
// modify mode until it is done or cancelled, after which the list opens
// again at it. A song page that chose an MP3 file asks whether to set its
// tempo before the list comes back.
#include <iterator>

#include "game/app/CKruEditData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditWizardPages.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// Values of setupPageStep. The tempo question runs kTempoListOpen, kTempoListOpening,
// kTempoListRun and then one of kTempoListBack, kTempoListKeep or kTempoListToPage, which record
// the answer while the window closes.
enum SetupPagesStep : int32_t {
  kPagesOpen = 0,
  kPagesOpening = 1,
  kPagesChoose = 2,
  kPagesClosing = 3,
  kPagesClosingToPage = 4,
  kPagesRunPage = 5,
  // The MP3 song's tempo question.
  kTempoListOpen = 101,
  kTempoListBack = 102,
  kTempoListOpening = 103,
  kTempoListKeep = 104,
  kTempoListToPage = 105,
  kTempoPage = 106,
  kTempoListRun = 107,
};
enum SetupPage : int32_t { kSongPage = 0, kPages = 8 };
// The song page's answer for an MP3 file.
constexpr int32_t kSongIsMp3 = 2;

constexpr int32_t kWindow = 0;
// Indexed by page number, in the same order as kPageHelp. That number also picks the wizard page
// to run, so the two tables and the wizard's order must change together.
constexpr int32_t kPageTexts[kPages] = {edit::kEditTextSetupSong,         edit::kEditTextSetupFirstSinger,
                                        edit::kEditTextSetupSecondSinger, edit::kEditTextSetupMotions,
                                        edit::kEditTextSetupHandItems,    edit::kEditTextSetupStages,
                                        edit::kEditTextSetupEffects,      edit::kEditTextSetupHitSounds};
constexpr int32_t kPageHelp[kPages] = {edit::kEditTextHelpSetupSong,         edit::kEditTextHelpSetupFirstSinger,
                                       edit::kEditTextHelpSetupSecondSinger, edit::kEditTextHelpSetupMotions,
                                       edit::kEditTextHelpSetupHandItems,    edit::kEditTextHelpSetupStages,
                                       edit::kEditTextHelpSetupEffects,      edit::kEditTextHelpSetupHitSounds};

const char* Text(int32_t id) { return edit::GetEditText(id); }
bool Still() { return !ui::CUiContext::IsWindowAnimating(kWindow); }
// Falls back to row 0 without a list or for a selection outside the count, so the result can index
// the page tables.
int32_t Highlighted(int32_t count) {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  const int32_t row = list != nullptr ? list->GetSelected() : 0;
  return row >= 0 && row < count ? row : 0;
}

// False (sound 5, nothing shown) when the game pool cannot hold the list.
bool OpenList(CKruEditSession& session, const int32_t* texts, int32_t count, int32_t selected) {
  // texts must hold at least count ids and selected must be a row below count; the list is filled
  // before the window is shown.
  session.OpenSideList(kWindow, nullptr);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0);
  if (list == nullptr) {
    ui::CUiContext::DeleteWindow(kWindow);
    GetSoundManager().PlaySe(5, 0);
    return false;
  }
  for (int32_t row = 0; row < count; ++row) {
    list->AddItem(Text(texts[row]), row);
    if (ui::UiListItem* item = list->GetItem(row)) item->b5Reacts = 0;
  }
  list->Select(selected);
  list->SetCursorRow(0);
  ui::CUiContext::ShowWindow(kWindow);
  return true;
}

}  // namespace

// Runs one step per call and answers 0 until the list is cancelled or cannot be built, when it
// answers 1 and the tool menu opens its own list again. pageStep belongs to the running page,
// setupPage is the page chosen last, and the page list and the tempo question use window 0 in
// turn.
int32_t CKruEditSession::RunSetupPagesPage() {
  switch (setupPageStep) {
    case kPagesOpen:
      if (setupPage < 0 || setupPage >= kPages) setupPage = kSongPage;
      SetHelpText(Text(edit::kEditTextToolLabel), Text(edit::kEditTextSetupLabel), nullptr);
      if (!OpenList(*this, kPageTexts, kPages, setupPage)) return 1;
      ShowHelpPanel(Text(kPageHelp[setupPage]));
      // The pages place the singers they preview from the origin.
      for (int32_t singer = 0; singer < 2 && edit != nullptr; ++singer) {
        // Singers without motion set 0 are left where they are.
        stage::CKruPvChara* chara = edit->GetSinger(singer);
        if (chara != nullptr && chara->HasMotionSet(0)) chara->SetPosition(0.0f, 0.0f, 0.0f);
      }
      previewLoaded[0] = previewLoaded[1] = 0;
      SetupCameraView();
      helpCounterMode = kCounterNone;
      setupPageStep = kPagesOpening;
      return 0;
    case kPagesOpening:
      if (!Still()) return 0;
      ShowNoticeBanner({41, 2, 11});
      setupPageStep = kPagesChoose;
      return 0;
    case kPagesChoose: {
      ShowHelpPanel(Text(kPageHelp[Highlighted(kPages)]));
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      if (result == ui::kWindowDecide) {
        setupPage = Highlighted(kPages);
        // The page must begin at its first step, so its counter is cleared before the list closes.
        pageStep = 0;
        ui::CUiContext::RemoveRect(0);
        ui::CUiContext::HideWindow(kWindow);
        setupPageStep = kPagesClosingToPage;
      } else if (result == ui::kWindowCancel) {
        ui::CUiContext::HideWindow(kWindow);
        ui::CUiContext::RemoveRect(0);
        setupPageStep = kPagesClosing;
      }
      return 0;
    }
    case kPagesClosing:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      // Back at the opening step, so a later call starts with a new list.
      setupPageStep = kPagesOpen;
      return 1;
    case kPagesClosingToPage:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      setupPageStep = kPagesRunPage;
      return 0;
    case kPagesRunPage: {
      int32_t result = 0;
      if (setupPage == kSongPage) {
        result = UpdateSongPage();
      } else if (const edit::WizardPageRun run = edit::GetWizardPage(setupPage + edit::kWizardFirstSinger - 1)) {
        result = run(*this);
      } else {
        result = -1;
      }
      // Other non-zero answers, done or cancelled, end the page the same way; setupPage is kept,
      // so the list opens at it.
      if (result == kSongIsMp3 && setupPage == kSongPage) {
        setupPageStep = kTempoListOpen;
      } else if (result != 0) {
        setupPageStep = kPagesOpen;
      }
      return 0;
    }
    case kTempoListOpen: {
      static constexpr int32_t kChoices[] = {edit::kEditTextMp3SetTempo, edit::kEditTextMp3KeepTempo};
      // Without room for the question the setup pages' list comes back.
      setupPageStep =
          OpenList(*this, kChoices, static_cast<int32_t>(std::size(kChoices)), 0) ? kTempoListOpening : kPagesOpen;
      if (setupPageStep == kTempoListOpening) ShowHelpPanel(Text(edit::kEditTextHelpMp3Tempo));
      return 0;
    }
    case kTempoListOpening:
      if (!Still()) return 0;
      ShowNoticeBanner({41, 2, 11});
      setupPageStep = kTempoListRun;
      return 0;
    case kTempoListRun: {
      const int32_t result = ui::CUiContext::GetWindowResult(kWindow);
      if (result == ui::kWindowDecide) {
        // Row 0 sets the tempo and row 1 keeps it, in the order of kChoices.
        setupPageStep = Highlighted(2) == 0 ? kTempoListToPage : kTempoListKeep;
        ui::CUiContext::HideWindow(kWindow);
      } else if (result == ui::kWindowCancel) {
        setupPageStep = kTempoListBack;
        ui::CUiContext::HideWindow(kWindow);
      }
      return 0;
    }
    case kTempoListBack:
    case kTempoListKeep:
    case kTempoListToPage:
      if (!Still()) return 0;
      ui::CUiContext::DeleteWindow(kWindow);
      // Needed by the cancel path, which runs the song page again from its first step.
      pageStep = 0;
      // Back to the song page, on to the list, or into the tempo page,
      // whose banner shows anew.
      if (setupPageStep == kTempoListToPage) tempoPage.banner = -1;
      // The step itself carried the answer until now, so the banner test above has to come before
      // this overwrites it.
      setupPageStep = setupPageStep == kTempoListBack   ? kPagesRunPage
                      : setupPageStep == kTempoListKeep ? kPagesOpen
                                                        : kTempoPage;
      return 0;
    case kTempoPage: {
      // A positive result goes to the setup pages' list with the song page selected; a negative
      // one asks the tempo question again.
      const int32_t result = UpdateTempoPage();
      if (result > 0) {
        setupPage = kSongPage;
        setupPageStep = kPagesOpen;
      } else if (result < 0) {
        setupPageStep = kTempoListOpen;
      }
      return 0;
    }
    default:
      // An unknown step value restarts at the list.
      setupPageStep = kPagesOpen;
      return 0;
  }
}
