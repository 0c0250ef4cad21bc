// The scenes between the title's new game and the hub, in their order: the
// import of the predecessor title's data, the new system save and a short
// 3D scene. Each is a mode function under the mode record's three phases.
#pragma once

#include "game/app/ModeSlots.h"

// Offers the predecessor's data; then Kr1DataScene, or the hub (MyRoomScene)
// when the hub's options entered it.
void SystemDataScene(ModeRecord* record);
// Asks for the new system save and writes it; then DemoScene.
void Kr1DataScene(ModeRecord* record);
// Plays model 119 once with its camera; then a new record starts and the hub
// follows. A model that cannot be loaded skips the scene.
void DemoScene(ModeRecord* record);
