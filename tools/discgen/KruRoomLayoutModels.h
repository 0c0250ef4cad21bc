// The layout editor's models on the generated disc, built in code from
// thin boxes, in the game's units:
//   2374 the standing marker and 2375 the carrying marker: one footprint
//     cell's flat square centred on the origin in the x-z plane (the editor
//     turns them upright on walls), blue and orange; the carrying marker's
//     scene lasts kLayoutMarkerLoop, which the editor plays looping;
//   2371 the floor grid, 2372 the shelf grid, 2373 the wall grid: the cell
//     edges of every surface of the group (floors 4-7, the shelf 3, walls
//     0-2) where the room's placement grid puts them, just off the surface,
//     so the grids stand at the room's origin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discgen/KruRoomScenes.h"

namespace Gap::Sg::discgen {

inline constexpr int kLayoutFloorGridFile = 2371;
inline constexpr int kLayoutShelfGridFile = 2372;
inline constexpr int kLayoutWallGridFile = 2373;
inline constexpr int kLayoutStandingMarkerFile = 2374;
inline constexpr int kLayoutCarryingMarkerFile = 2375;
inline constexpr int64_t kLayoutMarkerLoop = 1000000000;

// The five files by id with their content names; false with a message when
// one cannot be made. Needs the scene-graph, attribute and utility classes
// registered.
bool writeRoomLayoutFiles(std::vector<RoomSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
