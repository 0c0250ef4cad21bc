/*
 * Answers the room's questions about its singers and their motions from tables, loaded-set lists,
 * affinity values and the save data. GetAnimationIndex turns a set tag and motion number into an
 * index over all the character's loaded animations, with ApplyVariant first swapping in the motion
 * for the singer's size class. The remaining functions are separate queries that keep no state of
 * their own.
 */
#include "game/room/support/VRSingerQueries.h"

#include <iterator>

#include "engine/math/igMatrix44f.h"
#include "game/app/BuiltInSongRows.h"
#include "game/app/CGameData.h"
#include "game/stage/CEyeController.h"
#include "game/stage/CKruPvChara.h"

namespace LumisongRoom {
namespace {

// A run of motions that has one motion per variant: {first, count} for
// singers 2 and 4, then for the others.
struct VariantGroup {
  int8_t firstNarrow, countNarrow, firstWide, countWide;
};
constexpr VariantGroup kSet3[] = {{0, 3, 0, 3},   {3, 3, 3, 3},   {6, 3, 6, 3},   {9, 3, 9, 3},
                                  {16, 2, 18, 3}, {21, 2, 23, 3}, {26, 3, 26, 3}, {30, 3, 30, 3}};
constexpr VariantGroup kSet4[] = {{21, 3, 21, 3}};
constexpr VariantGroup kSet5[] = {{0, 3, 0, 3}, {3, 3, 3, 3}, {6, 3, 6, 3}, {9, 3, 9, 3}, {12, 3, 12, 3}};
constexpr VariantGroup kSet6[] = {{4, 3, 4, 3}};
constexpr VariantGroup kSet7[] = {{3, 3, 3, 3}, {6, 2, 8, 3}, {11, 2, 13, 3}};
constexpr VariantGroup kSet8[] = {{3, 3, 3, 3}, {6, 3, 6, 3}};

struct VariantGroups {
  const VariantGroup* groups;
  int32_t count;
};
constexpr VariantGroups kVariantGroups[] = {
    {kSet3, static_cast<int32_t>(std::size(kSet3))}, {kSet4, static_cast<int32_t>(std::size(kSet4))},
    {kSet5, static_cast<int32_t>(std::size(kSet5))}, {kSet6, static_cast<int32_t>(std::size(kSet6))},
    {kSet7, static_cast<int32_t>(std::size(kSet7))}, {kSet8, static_cast<int32_t>(std::size(kSet8))}};
// Row 0 of kVariantGroups is motion set 3, so the rows must stay in set order without gaps.
constexpr int32_t kFirstVariantSet = 3;
static_assert(std::size(kVariantGroups) == 6, "motion sets 3 to 8");

bool IsSinger(int32_t singer) { return singer >= 0 && singer < kRoomSingerCount; }

// Any motion inside a run is replaced by the run's first plus the singer's variant; a motion
// outside every run is kept. In set 3, motion 19 lies in the wide run 18 to 20, so variant 2 gives
// 20, while for singer 2 it lies in no run and stays 19.
int32_t ApplyVariant(int32_t motionSet, int32_t motion, int32_t singer) {
  if (motionSet < kFirstVariantSet || motionSet >= kFirstVariantSet + static_cast<int32_t>(std::size(kVariantGroups)))
    return motion;
  const bool narrow = singer == 2 || singer == 4;
  const VariantGroups& sets = kVariantGroups[motionSet - kFirstVariantSet];
  for (int32_t i = 0; i < sets.count; ++i) {
    const VariantGroup& group = sets.groups[i];
    const int32_t first = narrow ? group.firstNarrow : group.firstWide;
    const int32_t count = narrow ? group.countNarrow : group.countWide;
    if (motion < first || motion > first + count - 1) continue;
    int32_t variant = GetSingerMotionVariant(singer);
    // A run of two has no third motion: from 16, variant 2 would reach 18, which belongs to the
    // wide run.
    if (narrow && count == 2 && variant > 1) variant = 1;
    return first + variant;
  }
  return motion;
}

}  // namespace

int32_t GetSingerMotionVariant(int32_t singer) {
  return IsSinger(singer) ? stage::kCharacterRows[singer].sizeClass : 0;
}

// Kinds 1 and 2 take the lowest-numbered fitting singer, passing over the one who owns `module`.
// Kind 1 wants a rank equal to a and ignores b; kind 2 wants a level from a to b, both included.
// If singers 1 and 2 alone fit, singer 1 is chosen, or singer 2 when the module is singer 1's.
int32_t GetVisitModule(int32_t kind, int32_t module, int32_t a, int32_t b, int32_t roomModule,
                       const SingerAffinity& affinity) {
  if (kind == 0) return roomModule;
  if (kind != 1 && kind != 2) return 0;
  const int32_t own = GetBuiltInModuleSinger(module);
  for (int32_t singer = 0; singer < kRoomSingerCount; ++singer) {
    if (singer == own) continue;
    const bool fits =
        kind == 1 ? affinity.rank[singer] == a : affinity.level[singer] >= a && affinity.level[singer] <= b;
    if (fits) return GetDefaultModule(singer);
  }
  return kVisitSearchEnd;
}

int32_t GetAnimationIndex(const VRMotionSetList& list, int32_t tag, int32_t motion, int32_t singer) {
  const int32_t count = list.count > VRMotionSetList::kCapacity ? VRMotionSetList::kCapacity : list.count;
  int32_t offset = 0;
  for (int32_t i = 0; i < count; ++i) {
    const VRMotionSetEntry& entry = list.entries[i];
    if (entry.tag != tag) {
      offset += entry.animationCount;
      continue;
    }
    // Sets lie one after another in load order, so the animations of the earlier sets are the
    // offset: after a set of 10, motion 2 with no variant is index 12. Tag 0 is shifted by one
    // more. An unknown tag gives 0.
    return offset + ApplyVariant(entry.motionIndex, motion, singer) + (tag == 0 ? 1 : 0);
  }
  return 0;
}

bool GetReferenceBonePosition(const stage::CKruPvChara* character, Gap::Math::igVec3f& out) {
  Gap::Math::igMatrix44f world;
  // On failure `out` is left as it was, so the caller must test the answer.
  if (!character || !stage::GetBoneWorldMatrix(character->GetActor(), character->GetHipBone(), world)) return false;
  Gap::Math::igMatrix44f::getTranslation(world, out);
  return true;
}

int32_t StepCountdown(float& value, float frameTime) {
  value -= frameTime;
  // Reaching exactly zero still counts as running: 0.5 less 0.5 answers 1, and the next positive
  // step answers 0.
  if (value < 0.0f) {
    value = 0.0f;
    return 0;
  }
  return 1;
}

int32_t GetKindPlacementGroup(int32_t kind) {
  switch (kind) {
    case 4:
    case 5:
      return 3;
    case 6:
      return 2;
    case 7:
      return 1;
    default:
      return 4;
  }
}

int32_t GetKindFlag(int32_t type, int32_t kind) {
  if (type == 3 && kind == 18) return 2;
  if (type == 2 && kind == 2) return 1;
  return 0;
}

int32_t GetRoomModuleMotionVariant(int32_t singer, int32_t module) {
  // An extra module takes its variant from the singer's saved room entry instead, or 3 when there
  // is no entry.
  if (!IsExtraModule(module)) return GetModuleMotionVariant(module);
  const SaveEntry* entry = GetGameData().GetSaveData().GetRoomEntry(singer);
  return entry != nullptr ? entry->values[2] : 3;
}

}  // namespace LumisongRoom
