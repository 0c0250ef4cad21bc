#include "game/hub/core/CMyRoomShiftOps.h"

#include "game/app/CPadState.h"
#include "game/app/CScreenPrint.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/stage/CKruPvChara.h"

namespace MyRoom {

void HideRoomForSave(CMyRoom& room) {
  if (room.stage.IsInitialised()) room.stage.SetVisible(false);
  if (room.singer != nullptr) room.singer->SetVisible(false, false);
  if (room.secondSinger != nullptr) room.secondSinger->SetVisible(false, false);
  GetSoundManager().FadeOutBgm(1, 0.0f);
}

void RestoreMusicAfterSave(CMyRoom&) {}

void OpenStartNotice(CMyRoom&) {}

bool UpdateStartNotice(CMyRoom&, ModeRecord&) {
  ScreenPrintf(16, 120, "The saved module is missing; the singer's default module is chosen.");
  const CPadState* pad = GetPadState();
  return pad != nullptr && (pad->IsPressed(kPadCircle) || pad->IsPressed(kPadCross));
}

}  // namespace MyRoom
