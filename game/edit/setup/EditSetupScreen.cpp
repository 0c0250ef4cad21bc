// The edit setup screen, the first screen of edit mode: every entry but the
// first makes a new empty edit behind a white fade, then the top menu leads
// to the new-edit wizard, the stored edits or out of edit mode. It also
// comes back here after a play of a stored edit (step 0).
#include "game/app/CKruEditData.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr int32_t kBackdropSprite = 0;

}  // namespace

void CKruEditSession::EditSetupScreen() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (screenStep) {
    case edit::kSetupFirstVisit:
      // As on every other entry, the notice and the top menu stand over the
      // empty stage: the session loader's singer and indicator go.
      ui::GetLoadingIndicator().Hide();
      if (edit != nullptr) {
        edit->SetSingerEnabled(0, false);
        edit->SetSingerEnabled(1, false);
      }
      if (ShowMessage({edit::GetEditText(edit::kEditTextFirstVisit0), edit::GetEditText(edit::kEditTextFirstVisit1)}) !=
          0) {
        screenStep = edit::kSetupTopMenu;
        screenTarget = 0;
      }
      return;
    case edit::kSetupUnload:
      GetKruFile().SetLoaderExtraArchive(false);
      if (edit != nullptr) edit->UnloadResources();
      if (playScene != nullptr) {
        // The scene's own resources stay loaded: it loads the edit's setup
        // again only when it is not ready.
        playScene->ResetLoadStep();
        playScene->GetStageManager().Init();
        playScene->GetPropManager().Init(&stage::GetRenderLayers());
      }
      sprites.SetVisible(kSpriteGroup, kBackdropSprite, 1);
      screenStep = edit::kSetupNewEdit;
      return;
    case edit::kSetupNewEdit:
      if (playScene != nullptr && !playScene->IsReady() && playScene->Load(absoluteTime) == 0) return;
      if (charaMenu != nullptr) charaMenu->ResetSinger();
      if (edit != nullptr) {
        edit->ReleaseSecondSinger();
        edit->UnloadResources();
        edit->Reset(edit::GetEditText(edit::kEditTextDefaultSubtitle));
        edit->ClearChart();
      }
      sprites.SetFadeColor(255, 255, 255, 0);
      sprites.StartFade(255, 255, 255, 255, kFadeSeconds);
      screenStep = edit::kSetupFadeIn;
      return;
    case edit::kSetupFadeIn:
      if (sprites.IsFading() != 0) return;
      gridColumn = gridFirstMeasure = gridRow = 0;
      shownColumn = shownFirstMeasure = shownRow = 0;
      playMenuMemory[0][0] = playMenuMemory[0][1] = playMenuMemory[1][0] = playMenuMemory[1][1] = 0;
      if (edit != nullptr) edit->SetCursorMeasure(0);
      ui::GetLoadingIndicator().Hide();
      screenStep = edit::kSetupTopMenu;
      screenTarget = 0;
      sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
      return;
    case edit::kSetupTopMenu:
      EditTopMenu();
      return;
    case edit::kSetupQuit:
      ConfirmQuit();
      return;
    case edit::kSetupWizard:
      NewEditWizard();
      return;
    case edit::kSetupSongAfterLoad:
      UpdateSongPage();
      return;
    case edit::kSetupImport:
      EditImportPage();
      return;
    case edit::kSetupLoadPage:
      UpdateEditLoadPage();
      return;
    case edit::kSetupCheckPage:
      UpdateExtraCheckPage();
      return;
    default:
      return;
  }
}
