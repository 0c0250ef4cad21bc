// The music-video theater as a mode of its own: the room's theater stub
// enters it, the play mode returns to it after each music video it asked
// for, and it leaves to the play mode for the next one or back to the
// room. Each visit builds the theater, runs it until it leaves and
// destroys it; the play sequence outlives the visits.
#pragma once

#include "game/app/ModeSlots.h"

namespace LumisongRoom {

class CKruVRPvTheater;

void PvTheaterMode(ModeRecord* record);

// The mode that follows this visit; null until the theater chooses one.
void SetPvTheaterSuccessor(ModeFunction successor);
ModeFunction GetPvTheaterSuccessor();
// The theater of the current visit; null between visits.
CKruVRPvTheater* GetPvTheater();

}  // namespace LumisongRoom
