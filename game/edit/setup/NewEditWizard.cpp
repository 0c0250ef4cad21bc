// The new-edit wizard: the song page, then the tempo (MP3 files only), the
// two singers' modules, the motion, hand-item, stage and effect slots and the
// hit sounds, each page a step of screenTarget; the finish hands the edit to
// the resource loader, which opens the main edit screen.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditWizardPages.h"

void CKruEditSession::NewEditWizard() {
  if (screenTarget == edit::kWizardSong) {
    UpdateSongPage();
    // The song page names the next page itself; one not built yet is
    // stepped over.
    if (screenTarget > edit::kWizardSong) screenTarget = edit::StepWizard(screenTarget - 1, 1, songSource);
    return;
  }
  if (screenTarget > edit::kWizardSong && screenTarget < edit::kWizardFinish) {
    const edit::WizardPageRun run = edit::GetWizardPage(screenTarget);
    const int32_t result = run != nullptr ? run(*this) : 1;
    if (result != 0) screenTarget = edit::StepWizard(screenTarget, result, songSource);
    return;
  }
  // The finish.
  if (edit != nullptr) edit->ClearLoadFlag();
  std::memset(helpLines, 0, sizeof helpLines);
  HideHelpPanel();
  HideNoticeBanner();
  screenStep = 0;
  pageResult = 0;
  screenTarget = -5;
  ClearHandlers();
  AddHandler(&CKruEditSession::EditResourceLoader);
  StopHandlers();
}
