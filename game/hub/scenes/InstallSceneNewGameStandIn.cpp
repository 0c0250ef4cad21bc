// Stands in for the new-game path's first scene until that scene exists:
// a new game started from the title asks the program to end.
#include "game/app/PendingMode.h"
#include "game/hub/scenes/NewGameScenes.h"

void SystemDataScene(ModeRecord* record) { EndWithPendingMode(*record, "the new game"); }
