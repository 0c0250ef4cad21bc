// What the shift state's save and notice handlers do to the room around
// them: hide it and silence the music for the save utility, bring the music
// back after it, and run the notice shown when set-up reset the singer
// selection for missing extra content.
#pragma once

#include "game/app/ModeSlots.h"

namespace MyRoom {

class CMyRoom;

// Hides the whole room (panels, stage, singers, props); stops the music
// at once and clears the hub music.
void HideRoomForSave(CMyRoom& room);
// The hub music again, track 0, at once.
void RestoreMusicAfterSave(CMyRoom& room);
// Opens the start notice.
void OpenStartNotice(CMyRoom& room);
// One frame of the notice; true once it has been closed.
bool UpdateStartNotice(CMyRoom& room, ModeRecord& record);

}  // namespace MyRoom
