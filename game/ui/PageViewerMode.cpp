/*
 * Hands the record on to EndWithPendingMode with this mode's description.
 */
#include "game/ui/PageViewerMode.h"

#include "game/app/PendingMode.h"

void PageViewerMode(ModeRecord* record) { EndWithPendingMode(*record, "the page viewer"); }
