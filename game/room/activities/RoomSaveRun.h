// The system save a room activity runs in the room (the sleep timer and the
// alarm clock save before they arm their timer): the whole save record,
// with the room hidden and its music faded out while the save utility is
// up, and both brought back afterwards. Main thread only.
#pragma once

#include <cstdint>

class CKruSystemSave;

namespace LumisongRoom {

// Starts save `operation` on the whole system save record, fades the music
// out over 0.5 s and hides the room. The running save, or null when the
// pool had no room for it (the room is hidden all the same).
CKruSystemSave* StartRoomSave(int32_t operation);
// One frame of a running save: false while it runs; true once it has
// finished, with `succeeded` set and the save destroyed (`save` null).
// A null save has finished without success.
bool FinishRoomSave(CKruSystemSave*& save, bool& succeeded);
// The room again after a save: its music from the start with a 0.5 s
// fade-in, the room, the character effect marks and the status-icon tray.
void ShowRoomAfterSave();
// Hides or shows the room base's status-icon tray; nothing without a base.
void ShowRoomStatusTray(bool show);

}  // namespace LumisongRoom
