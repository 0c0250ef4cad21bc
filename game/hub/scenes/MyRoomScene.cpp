#include "game/hub/scenes/MyRoomScene.h"

#include "game/app/PendingMode.h"

void MyRoomScene(ModeRecord* record) { EndWithPendingMode(*record, "the hub"); }
