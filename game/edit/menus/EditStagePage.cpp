// The camera menu's stage page: the edit's stage slots as a list; moving
// through it shows each stage at once (with the singers and the stage's own
// camera), CIRCLE writes a stage-set event at the cursor, CROSS puts the
// stored stage back.
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CStageManager.h"

namespace {

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

const char* Text(int32_t id) { return edit::GetEditText(id); }

}  // namespace

void CEditCameraMenu::ShowStageAtCursor() {
  int32_t slot = 0;
  if (!edit->GetStageSetInEffect(&slot)) slot = 0;
  currentStage = slot;
  edit->SetStage(slot);
  // The session's record of what the stage shows follows.
  session->applied.stageSet = slot;
}

void CEditCameraMenu::SingersForStage() {
  const bool model = stageManager != nullptr && stageManager->GetCurrentNode() != nullptr;
  for (int32_t singer = 0; singer < 2; ++singer) {
    uint8_t on = 0;
    uint8_t shown = 0;
    if (model) {
      edit->GetSingerValueAtCursor(singer, &on);
      edit->GetShownInEffect(singer, &shown);
    }
    if (edit->GetSinger(singer) != nullptr) edit->SetSingerEnabled(singer, on != 0);
    edit->SetSingerShown(singer, shown);
    // A picture stage hid them: the next application shows them again.
    session->applied.singers[singer].shown = -1;
  }
  if (model) session->ShowStageCamera();
}

void CEditCameraMenu::UpdateStagePage() {
  switch (pageStep) {
    case kStepEnter: {
      SetCategoryPath(edit::kEditTextCameraStageLabel);
      session->ShowHelpPanel(Text(edit::kEditTextCameraHelpStagePage));
      session->ShowNoticeBanner({51, 2, 11});
      ShowMenuSprites(false);
      ShowStageAtCursor();
      SingersForStage();
      scrollList->Clear();
      scrollList->SetEnabled(true);
      scrollList->SetCount(stageCount);
      for (int32_t i = 0; i < stageCount; ++i) {
        const stage::StageCatalogueRow* row = edit->GetStageEntry(stageList[i]);
        scrollList->SetItemText(i, row != nullptr ? row->name : "");
      }
      scrollList->SetSelection(FindStagePosition(currentStage));
      pageStep = kStepSettle;
      break;
    }
    case kStepSettle:
      pageStep = kStepRun;
      break;
    case kStepRun: {
      const CPadState* pad = GetPadState();
      if (pad != nullptr && pad->IsPressed(kPadCircle)) {
        PlaySound(3);
        edit->PutStageSet(currentStage, -1);
        state = kStateTop;
        pageStep = kStepEnter;
        break;
      }
      if (pad != nullptr && pad->IsPressed(kPadCross)) {
        PlaySound(4);
        ShowStageAtCursor();
        state = kStateTop;
        pageStep = kStepEnter;
        break;
      }
      if (scrollList->HandleInput() != 0) PlaySound(2);
      const int32_t row = scrollList->GetSelection();
      if (row >= 0 && row < stageCount && stageList[row] != currentStage) {
        currentStage = stageList[row];
        edit->SetStage(currentStage);
        session->applied.stageSet = currentStage;
        SingersForStage();
      }
      break;
    }
    default:
      pageStep = kStepEnter;
      break;
  }
}
