// Queries the room base, the room script and the room tasks share: which
// singer a module belongs to, whom a visit brings, how a script's motion
// number becomes a character's animation index, and a countdown step.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/VRMotionSetList.h"

namespace stage {
class CKruPvChara;
}  // namespace stage

namespace LumisongRoom {

inline constexpr int32_t kLastBuiltInModule = kBuiltInModuleCount - 1;
// What the visit search ends with when no singer qualifies.
inline constexpr int32_t kVisitSearchEnd = 103;

// Whether a module id names an extra-content module (above 105).
inline bool IsExtraModule(int32_t module) { return module > kLastBuiltInModule; }
// The singer's motion variant: the scale class of the character table
// (1, 2, 2, 1, 0, 0, 2, 1, 1); 0 outside 0-8.
int32_t GetSingerMotionVariant(int32_t singer);
// The head motion variant of `singer` wearing `module`: a built-in
// module's own (GetModuleMotionVariant), an extra-content module's from the
// singer's module record in the system save record (3, none, without one).
int32_t GetRoomModuleMotionVariant(int32_t singer, int32_t module);

// Each singer's affinity rank and level, as the visit search reads them.
struct SingerAffinity {
  int32_t rank[kRoomSingerCount];
  int32_t level[kRoomSingerCount];
};
// Kind 0: `roomModule` (the module of the room's singer). Kind 1: the first
// module of the first singer other than `module`'s whose rank is `a`; kind
// 2: whose level lies in a..b; 103 when none qualifies. Any other kind: 0.
// A module of no built-in singer excludes no singer.
int32_t GetVisitModule(int32_t kind, int32_t module, int32_t a, int32_t b, int32_t roomModule,
                       const SingerAffinity& affinity);

// The animation index of motion `motion` of the set tagged `tag` for
// `singer`: the animations of the sets before it, plus the motion (moved
// to the singer's variant inside a variant group of motion sets 3-8), plus
// 1 for tag 0. A tag the list lacks gives 0.
int32_t GetAnimationIndex(const VRMotionSetList& list, int32_t tag, int32_t motion, int32_t singer);

// The world position of the character's reference bone (its hip); false,
// `out` untouched, without a character or bone.
bool GetReferenceBonePosition(const stage::CKruPvChara* character, Gap::Math::igVec3f& out);

// value -= frameTime; below 0 it becomes 0 and the answer is 0, else 1.
int32_t StepCountdown(float& value, float frameTime);

// Placement group of an item kind: 4, 5 -> 3; 6 -> 2; 7 -> 1; else 4.
int32_t GetKindPlacementGroup(int32_t kind);
// Flag of (type, kind): (3, 18) -> 2, (2, 2) -> 1, else 0.
int32_t GetKindFlag(int32_t type, int32_t kind);

}  // namespace LumisongRoom
