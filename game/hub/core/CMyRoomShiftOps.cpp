/*
 * Forwards the shift state's save and notice steps to the room's display, music and content check;
 * the notice has to be opened before it is polled.
 */
#include "game/hub/core/CMyRoomShiftOps.h"

#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"

namespace MyRoom {

void HideRoomForSave(CMyRoom& room) {
  room.ShowRoom(false, true, true, true, true, true);
  GetSoundManager().FadeOutBgm(1, 0.0f);
  room.music.Clear();
}

void RestoreMusicAfterSave(CMyRoom& room) { room.music.PlayTrack(0, 0.0f); }

void OpenStartNotice(CMyRoom& room) { room.dlcCheck.OpenNotice(); }

bool UpdateStartNotice(CMyRoom& room, ModeRecord& record) { return room.dlcCheck.UpdateWindow(record); }

}  // namespace MyRoom
