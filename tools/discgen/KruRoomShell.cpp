#include "tools/discgen/KruRoomShell.h"

#include <algorithm>

#include "game/room/layout/RoomPlacement.h"

namespace Gap::Sg::discgen {

namespace {

using LumisongRoom::GetCellPosition;
using LumisongRoom::GetPlacementSurface;
using LumisongRoom::PlacementSurface;

constexpr float kSlab = 0.4f;  // thickness of floors and walls
constexpr float kCell = LumisongRoom::kPlacementCellSize;
constexpr int kFrontWall = 4;

using Extent = RoomSurfaceExtent;

Extent surfaceExtent(const PlacementSurface& surface) {
  const bool wall = surface.kind == 4 || surface.kind == 5;
  Extent extent{1e9f, -1e9f, 1e9f, -1e9f};
  for (int y = 0; y < surface.rows; ++y) {
    for (int x = 0; x < surface.columns; ++x) {
      // A cell covers one grid step from its corner, whichever way the
      // surface's axes run.
      const LumisongRoom::PlacementVec corner = GetCellPosition(surface, x, y);
      extent.x0 = std::min(extent.x0, corner.x);
      extent.x1 = std::max(extent.x1, corner.x + kCell);
      extent.z0 = std::min(extent.z0, corner.z);
      extent.z1 = std::max(extent.z1, wall ? corner.z : corner.z + kCell);
    }
  }
  return extent;
}

struct Well {
  float x0, x1, z0, z1;
  float wallZ;
  bool front;  // on the far wall (kind 4), else on the inner wall (kind 5)
};

void add(RoomShell& shell, std::string name, RoomPieceKind kind, RoomBox box) {
  shell.pieces.push_back({std::move(name), kind, box});
}

// The floor at y = 0 over the room less the wells: cut into bands of z at
// every well edge, each band into runs of x between the wells it meets.
void addFloor(RoomShell& shell, const std::vector<Well>& wells) {
  std::vector<float> cuts{kRoomShellFar, kRoomShellNear};
  for (const Well& well : wells) {
    cuts.push_back(well.z0);
    cuts.push_back(well.z1);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  int count = 0;
  for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
    const float z0 = cuts[band];
    const float z1 = cuts[band + 1];
    std::vector<std::pair<float, float>> holes;
    for (const Well& well : wells)
      if (well.z0 < z1 && well.z1 > z0) holes.emplace_back(well.x0, well.x1);
    std::sort(holes.begin(), holes.end());
    float x = kRoomShellLeft;
    holes.emplace_back(kRoomShellRight, kRoomShellRight);
    for (const auto& [h0, h1] : holes) {
      if (h0 > x) {
        add(shell, count == 0 ? "floor" : "floor" + std::to_string(count), RoomPieceKind::kFloor,
            {x, -kSlab, z0, h0, 0.0f, z1});
        ++count;
      }
      x = std::max(x, h1);
    }
  }
}

void addWell(RoomShell& shell, const Well& well, int n) {
  const std::string tag = std::to_string(n);
  add(shell, "well" + tag, RoomPieceKind::kWell,
      {well.x0, kRoomWellFloor - kSlab, well.z0, well.x1, kRoomWellFloor, well.z1});
  // The sides: left and right (unless the room's side wall is there) and
  // the edge towards the room; the wall itself closes the fourth side.
  if (well.x0 > kRoomShellLeft)
    add(shell, "wellLeft" + tag, RoomPieceKind::kWellSide,
        {well.x0 - kSlab, kRoomWellFloor, well.z0, well.x0, 0.0f, well.z1});
  if (well.x1 < kRoomShellRight)
    add(shell, "wellRight" + tag, RoomPieceKind::kWellSide,
        {well.x1, kRoomWellFloor, well.z0, well.x1 + kSlab, 0.0f, well.z1});
  const float edge = well.front ? well.z1 : well.z0;
  const float away = well.front ? edge + kSlab : edge - kSlab;
  add(shell, "wellEdge" + tag, RoomPieceKind::kWellSide,
      {well.x0, kRoomWellFloor, std::min(edge, away), well.x1, 0.0f, std::max(edge, away)});
  // An inner wall's face below the floor, where its cells are.
  if (!well.front)
    add(shell, "innerWall" + tag, RoomPieceKind::kWall,
        {well.x0, kRoomWellFloor, well.wallZ, well.x1, 0.0f, well.wallZ + kSlab});
}

RoomShell buildShell() {
  RoomShell shell;
  std::vector<Well> wells;
  const PlacementSurface* shelf = nullptr;
  for (int i = 0; i < LumisongRoom::kPlacementSurfaceCount; ++i) {
    const PlacementSurface* surface = GetPlacementSurface(i);
    if (surface->kind == 6) shelf = surface;
    if (surface->kind != 4 && surface->kind != 5) continue;
    const Extent extent = surfaceExtent(*surface);
    const float wallZ = GetCellPosition(*surface, 0, 0).z;
    const bool front = surface->kind == kFrontWall;
    wells.push_back({extent.x0, extent.x1, front ? wallZ : wallZ - kRoomWellDepth,
                     front ? wallZ + kRoomWellDepth : wallZ, wallZ, front});
  }
  addFloor(shell, wells);
  for (std::size_t n = 0; n < wells.size(); ++n) addWell(shell, wells[n], static_cast<int>(n));
  // The far wall carries wall 0's cells (its face at z = -13.5) and goes
  // down into its well; the right wall goes down into the well beside it.
  add(shell, "farWall", RoomPieceKind::kWall,
      {kRoomShellLeft, kRoomWellFloor, kRoomShellFar - kSlab, kRoomShellRight, kRoomShellHeight, kRoomShellFar});
  add(shell, "leftWall", RoomPieceKind::kSideWall,
      {kRoomShellLeft - kSlab, 0.0f, kRoomShellFar, kRoomShellLeft, kRoomShellHeight, kRoomShellNear});
  add(shell, "rightWall", RoomPieceKind::kSideWall,
      {kRoomShellRight, kRoomWellFloor, kRoomShellFar, kRoomShellRight + kSlab, kRoomShellHeight, kRoomShellNear});
  add(shell, "nearWall", RoomPieceKind::kSideWall,
      {kRoomShellLeft, 0.0f, kRoomShellNear, kRoomShellRight, kRoomShellHeight, kRoomShellNear + kSlab});
  // The skirting runs along the far wall up to its well.
  float skirtingEnd = kRoomShellRight;
  for (const Well& well : wells)
    if (well.front) skirtingEnd = std::min(skirtingEnd, well.x0);
  add(shell, "skirting", RoomPieceKind::kSkirting,
      {kRoomShellLeft, 0.0f, kRoomShellFar, skirtingEnd, 0.48f, kRoomShellFar + 0.2f});
  // The shelf: a cabinet under the shelf's cells, its top at their height.
  if (shelf != nullptr) {
    const Extent extent = surfaceExtent(*shelf);
    add(shell, "shelf", RoomPieceKind::kShelf,
        {extent.x0, 0.0f, extent.z0, extent.x1, GetCellPosition(*shelf, 0, 0).y, extent.z1});
  }
  return shell;
}

}  // namespace

RoomSurfaceExtent roomSurfaceExtent(int surface) {
  const PlacementSurface* found = GetPlacementSurface(surface);
  return found != nullptr ? surfaceExtent(*found) : RoomSurfaceExtent{0.0f, 0.0f, 0.0f, 0.0f};
}

const RoomShell& roomShell() {
  static const RoomShell shell = buildShell();
  return shell;
}

}  // namespace Gap::Sg::discgen
