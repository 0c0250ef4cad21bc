// The collection's page viewer mode. The viewer itself arrives with its
// browse and teardown; until then a mode that hands over to it asks the
// program to end.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 reports that the page viewer is not there yet, asks the system to
// end the program and frees its record.
void PageViewerMode(ModeRecord* record);
