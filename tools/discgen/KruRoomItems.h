// The room items of the generated disc, one model per built-in item of the
// room's item catalogue (kinds 1-3: floor, shelf and wall items), built in
// code from a few shared shapes coloured per item and sized by the item's
// footprint (cells of 0.375 m). Each file's root "roomItem" stands at the
// footprint's middle: floor and shelf items rise from y = 0, wall items are
// panels centred on the origin in x and y that reach out along +z. The fire
// items carry their fire nodes as transforms: kind 2 id 2 "ef_fire01" on
// top, kind 3 id 18 "ef_fire02" and "ef_fire03" side by side. Lengths are
// metres, written in the game's units through world().
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/KruRoomScenes.h"

namespace Gap::Sg::discgen {

// The content name of item model file `file`.
std::string roomItemFileName(int file);

// The model of built-in item `id` of item kind `kind`; empty when the pair
// is not in the catalogue or the writer fails.
std::string writeRoomItemBytes(int kind, int id);

// Every built-in item model by file id; false with a message when one
// cannot be made. Needs the scene-graph, attribute and utility classes
// registered.
bool writeRoomItemFiles(std::vector<RoomSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
