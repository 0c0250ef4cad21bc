#include "game/hub/core/CMyRoomShiftOps.h"

#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/stage/CKruPvChara.h"

namespace MyRoom {

void HideRoomForSave(CMyRoom& room) {
  if (room.stage.IsInitialised()) room.stage.SetVisible(false);
  if (room.singer != nullptr) room.singer->SetVisible(false, false);
  if (room.secondSinger != nullptr) room.secondSinger->SetVisible(false, false);
  GetSoundManager().FadeOutBgm(1, 0.0f);
  room.music.Clear();
}

void RestoreMusicAfterSave(CMyRoom& room) { room.music.PlayTrack(0, 0.0f); }

void OpenStartNotice(CMyRoom& room) { room.dlcCheck.OpenNotice(); }

bool UpdateStartNotice(CMyRoom& room, ModeRecord& record) { return room.dlcCheck.UpdateWindow(record); }

}  // namespace MyRoom
