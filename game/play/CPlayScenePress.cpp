// A press on no note sounds the chosen hit-sound set.
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayScene.h"
#include "game/play/PressSound.h"

namespace play {

void CPlayScene::PlayPressSound() {
  CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  // IsPressed reads no press while the screen is faded.
  uint32_t pressed = 0;
  for (int32_t button = kPadUp; button <= kPadSquare; ++button) {
    if (pad->IsPressed(button)) pressed |= 1u << button;
  }
  // Edit play sounds the first word of its set; a choice outside 0 to 8
  // (9 is off) plays nothing.
  const int32_t choice = songSource_ == -1 ? 0 : GetGameData().GetSaveData().GetHitSoundChoice();
  const int32_t sound = ChoosePressSound(pressed, true, soundBanks_, choice);
  if (sound >= 0) GetSoundManager().PlaySe(sound, 0);
}

}  // namespace play
