// Lengths of the generated 3D world. The models are drawn in metres (a
// singer is 1.85 tall); the game's units are four times larger: its fixed
// edit cameras, placement limits and singer spacings assume a singer about
// 7.4 units tall. Every length of a world model, its animations, cameras and
// placements goes through kWorldScale. A power of two, so a scaled world
// computes every product and sum exactly four times the metre world's: a
// picture under the models' own cameras stays bit for bit.
#pragma once

#include "engine/math/igVec3f.h"

namespace Gap::Sg::discgen {

inline constexpr float kWorldScale = 4.0f;

constexpr float world(float metres) { return metres * kWorldScale; }
inline Math::igVec3f world(const Math::igVec3f& metres) {
  return Math::igVec3f(world(metres.x), world(metres.y), world(metres.z));
}

}  // namespace Gap::Sg::discgen
