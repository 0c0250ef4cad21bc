// The room mode's own model on the generated disc (file 2490), built in
// code from boxes: root "roomModel" > "lampCord" and "lampShade", a lamp
// hanging from the ceiling over the middle of the room, where every theme
// leaves the space free. Drawn in metres, written in the game's units
// (igDiscWorld.h).
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

inline constexpr int kRoomModelFile = 2490;
inline constexpr const char* kRoomModelName = "room2490.igb";

// The file's bytes; empty when they cannot be made. Needs the scene-graph
// and utilities libraries registered.
std::string writeRoomModelBytes();

// The file by id; false with a message when it cannot be made. Registers
// the classes it writes.
bool writeRoomModelFile(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
