// A hold that runs while the pause menu is open: its button decides whether
// it survives the pause.
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// Sprite group of the play digits: the hold pop-up's digits, then the combo.
constexpr int32_t kDigitGroup = 4;
constexpr int32_t kHoldDigitFirst = 57;
constexpr int32_t kHoldDigitLast = 61;
constexpr int32_t kComboFirst = 70;
constexpr int32_t kComboLast = 73;

void HideSprites(int32_t first, int32_t last) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = first; id <= last; ++id) sprites.SetVisible(kDigitGroup, id, 0);
}

}  // namespace

void CPlayScene::CheckHoldWhilePaused() {
  CNoteContainer& notes = GetNoteContainer();
  if (GetPadState()->IsHeld(notes.GetHoldButtonIndex())) {
    notes.SetCancelHold(false);
    return;
  }
  notes.SetCancelHold(true);
  if (GetGameData().GetPlayVariant() == 0) HideSprites(kHoldDigitFirst, kHoldDigitLast);
  HideSprites(kComboFirst, kComboLast);
  notes.SetHoldOutcome(kHoldOutcomeNone);
  pendingHoldBonus_ = 0;
}

}  // namespace play
