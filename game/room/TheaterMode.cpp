/*
 * Hands the mode record straight to the pending-mode ending, naming the theater.
 */
#include "game/room/TheaterMode.h"

#include "game/app/PendingMode.h"

void TheaterMode(ModeRecord* record) { EndWithPendingMode(*record, "the music-video theater"); }
