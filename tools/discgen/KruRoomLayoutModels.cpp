/*
 * Builds the layout editor's grids and markers out of thin boxes and hands them back as named
 * files. A grid is made by walking the placement surfaces, keeping those of one group, and laying
 * a box along each cell edge. Positions come from the same placement data the room uses and are
 * already in game units, so nothing here goes through world(). A writer that returns no bytes
 * stops the whole run.
 */
#include "tools/discgen/KruRoomLayoutModels.h"

#include "engine/math/igVec3f.h"
#include "engine/sg/igSceneInfo.h"
#include "game/room/layout/RoomGridMoves.h"
#include "game/room/layout/RoomPlacement.h"
#include "tools/discgen/KruRoomShell.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

constexpr float kCell = LumisongRoom::kPlacementCellSize;
constexpr float kLine = 0.08f;  // a grid line's width
constexpr float kLift = 0.03f;  // off the surface, so the line shows
constexpr uint32_t kGridColour = rgba(255, 255, 255);

// The caller's counter `n` runs on across all surfaces of a file, so line names do not repeat
// within it.
void line(igGroup* root, int& n, const igVec3f& min, const igVec3f& max) {
  const std::string name = "line" + std::to_string(n++);
  makeGeometry(name.c_str(), makeBoxAttr(min, max, kGridColour), root);
}

// The cell edges of a shelf or floor surface at height `y`.
void flatGrid(igGroup* root, int& n, const RoomSurfaceExtent& e, float y) {
  // The 0.01 allows for rounding built up by repeated adding; without it the closing edge could be
  // skipped. A surface four cells wide gets five lines.
  for (float x = e.x0; x <= e.x1 + 0.01f; x += kCell)
    line(root, n, igVec3f(x - kLine, y, e.z0), igVec3f(x + kLine, y + kLift, e.z1));
  for (float z = e.z0; z <= e.z1 + 0.01f; z += kCell)
    line(root, n, igVec3f(e.x0, y, z - kLine), igVec3f(e.x1, y + kLift, z + kLine));
}

// The cell edges of a wall surface: rows from y = 0 down, just in front of
// its plane (towards the room: +z for the far wall, -z for the inner one).
void wallGrid(igGroup* root, int& n, const RoomSurfaceExtent& e, int rows, bool front) {
  // The box begins on the wall's plane and grows by kLift to the side the room is on, so the wall
  // does not hide it.
  const float z0 = front ? e.z0 : e.z0 - kLift;
  const float z1 = front ? e.z0 + kLift : e.z0;
  const float bottom = -kCell * static_cast<float>(rows);
  for (float x = e.x0; x <= e.x1 + 0.01f; x += kCell)
    line(root, n, igVec3f(x - kLine, bottom, z0), igVec3f(x + kLine, 0.0f, z1));
  // Counts rows in whole numbers, so no tolerance is needed: 2 rows give lines at 0, -kCell and -2
  // * kCell.
  for (int r = 0; r <= rows; ++r) {
    const float y = -kCell * static_cast<float>(r);
    line(root, n, igVec3f(e.x0, y - kLine, z0), igVec3f(e.x1, y + kLine, z1));
  }
}

std::string writeGrid(LumisongRoom::SurfaceGroup group) {
  igGroup* root = nullptr;
  const char* name = group == LumisongRoom::kGroupFloors  ? "floorGrid"
                     : group == LumisongRoom::kGroupShelf ? "shelfGrid"
                                                          : "wallGrid";
  igSceneInfo* scene = makeSceneRoot(name, 0, root);
  int n = 0;
  for (int s = 0; s < LumisongRoom::kPlacementSurfaceCount; ++s) {
    const LumisongRoom::PlacementSurface& surface = *LumisongRoom::GetPlacementSurface(s);
    if (LumisongRoom::GetSurfaceGroup(surface.kind) != group) continue;
    const RoomSurfaceExtent extent = roomSurfaceExtent(s);
    if (group == LumisongRoom::kGroupWalls) {
      wallGrid(root, n, extent, surface.rows, surface.kind == 4);
    } else {
      // The whole surface is flat, so the height of its first cell serves for every line.
      flatGrid(root, n, extent, LumisongRoom::GetCellPosition(surface, 0, 0).y);
    }
  }
  return writeInfoListBytes({scene});
}

std::string writeMarker(bool carrying) {
  igGroup* root = nullptr;
  igSceneInfo* scene =
      makeSceneRoot(carrying ? "carryingMarker" : "standingMarker", carrying ? kLayoutMarkerLoop : 0, root);
  // Reaching 0.4 of a cell each way makes the square 0.8 of a cell wide, leaving a border of a
  // tenth on each side.
  const float half = kCell * 0.4f;
  const uint32_t colour = carrying ? rgba(250, 150, 40) : rgba(60, 130, 240);
  makeGeometry("square", makeBoxAttr(igVec3f(-half, 0.0f, -half), igVec3f(half, kLift, half), colour), root);
  return writeInfoListBytes({scene});
}

// Empty bytes are the writers' only sign of failure; nothing is appended in that case.
bool add(std::vector<RoomSceneFile>& files, int id, const char* name, std::string bytes, std::string& message) {
  if (bytes.empty()) {
    message = std::string("the IGB writer failed for ") + name;
    return false;
  }
  files.push_back({id, name, std::move(bytes)});
  return true;
}

}  // namespace

// The && chain stops at the first failure, so later models are not built, but files added before
// it stay in `files`.
bool writeRoomLayoutFiles(std::vector<RoomSceneFile>& files, std::string& message) {
  return add(files, kLayoutFloorGridFile, "layoutgrid2371.igb", writeGrid(LumisongRoom::kGroupFloors), message) &&
         add(files, kLayoutShelfGridFile, "layoutgrid2372.igb", writeGrid(LumisongRoom::kGroupShelf), message) &&
         add(files, kLayoutWallGridFile, "layoutgrid2373.igb", writeGrid(LumisongRoom::kGroupWalls), message) &&
         add(files, kLayoutStandingMarkerFile, "layoutmarker2374.igb", writeMarker(false), message) &&
         add(files, kLayoutCarryingMarkerFile, "layoutmarker2375.igb", writeMarker(true), message);
}

}  // namespace Gap::Sg::discgen
