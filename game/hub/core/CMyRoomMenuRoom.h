// What the top menu and the options do to the room around them: the room
// shown with the singer at rest, the pad camera, the singer's reaction to a
// choice, and the hub music's change for free play. The room's view, camera
// control, decoration and music are reached only here.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"

namespace MyRoom {

class CMyRoom;

// The stage restarted in slot 0 at the record's time and shown, with the
// first singer and the props.
void ShowMenuRoom(CMyRoom& room, const ModeRecord& record);
// One frame of the pad camera on the singer being dressed.
void ProcessMenuCamera(CMyRoom& room, const ModeRecord& record);
// The reaction's sound; true once the reaction has played.
void StartMenuReaction(CMyRoom& room);
bool UpdateMenuReaction(CMyRoom& room, float frameTime);
// Hub track `track` after the default fade.
void PlayMenuTrack(CMyRoom& room, int32_t track);

}  // namespace MyRoom
