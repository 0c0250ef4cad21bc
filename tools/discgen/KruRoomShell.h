// The room's shell (floor, walls, wells and the shelf cabinet of every
// theme's stage), laid out from the room's placement grid
// (game/room/layout/RoomPlacement.h) so that every surface's cells lie on
// a visible face: floor cells on the floor (top y = 0), shelf cells on the
// cabinet's top (y = 4.5), wall cells on a wall face. The grid puts wall
// cells below the floor's level (y 0 down to -4.5), so each wall surface
// looks into a well: a sunken bay of the floor in front of it, 3 units
// deep and 7.5 down. The room spans x -19.5..33 and z -13.5..25.5, 12
// high: its left wall stands two cells beyond the grid's floor, so that a
// floor gift on show at the floor's edge (x -16.5, turned to face the
// room) stands on floor whatever its size. The singers' part of it (x -14..14 around the origin, where the
// scripts place them and their cameras) keeps its floor. In the game's
// units, not metres.
#pragma once

#include <string>
#include <vector>

namespace Gap::Sg::discgen {

inline constexpr float kRoomShellLeft = -19.5f;
inline constexpr float kRoomShellRight = 33.0f;
inline constexpr float kRoomShellFar = -13.5f;
inline constexpr float kRoomShellNear = 25.5f;
inline constexpr float kRoomShellHeight = 12.0f;
// The wells' floor, below every wall cell (the lowest cell edge is -4.5,
// a 3-row item hangs to about -6.6).
inline constexpr float kRoomWellFloor = -7.5f;
// How far a well reaches from its wall into the room.
inline constexpr float kRoomWellDepth = 3.0f;

struct RoomBox {
  float x0, y0, z0;
  float x1, y1, z1;
};

enum class RoomPieceKind { kFloor, kWell, kWellSide, kWall, kSideWall, kShelf, kSkirting };

struct RoomShellPiece {
  std::string name;
  RoomPieceKind kind;
  RoomBox box;
};

struct RoomShell {
  std::vector<RoomShellPiece> pieces;
};

// The shell, the same for every theme (built once).
const RoomShell& roomShell();

// The rectangle the cells of placement surface `surface` (0-7) cover: x and
// z, in the game's units (a wall's z0 = z1 is its plane). All zero outside.
struct RoomSurfaceExtent {
  float x0, x1, z0, z1;
};
RoomSurfaceExtent roomSurfaceExtent(int surface);

}  // namespace Gap::Sg::discgen
