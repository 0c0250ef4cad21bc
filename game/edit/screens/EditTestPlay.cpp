// The start of a test play from the edit screens: edit mode leaves its
// screen loop with exitCode 4 and plays the edit.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CLoadingIndicator.h"

void CKruEditSession::StartTestPlay(int32_t resume, int32_t fromBeforeCursor) {
  resumeMenu = resume;
  if (fromBeforeCursor != 0) edit->SetPlayStartSlot(edit->MeasureStartSlot(edit->GetCursorMeasure() - 1));
  HideHelpPanel();
  SetHelpText(nullptr, nullptr, nullptr);
  std::memset(playTitle, 0, sizeof(playTitle));
  std::memcpy(playTitle, edit->GetTitle(), kEditNameBytes);
  if (songSource == kSongUserMp3) FitMp3Title(playTitle);
  HideNoticeBanner();
  screenStep = 0;
  exitCode = kExitTestPlay;
  ui::GetLoadingIndicator().Show(1);
  edit->StopStageEffects();
}
