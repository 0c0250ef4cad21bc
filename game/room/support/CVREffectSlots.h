// Eight effect slots: small animated models from the object pool shown on a
// room character's head or in the room under a key the room script chose.
// When a pool group has no free model left, an effect shows a clone of the
// model another effect of that group shows.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"
#include "game/app/scene/CModelObject.h"

class CObjectPool;

namespace stage {
class CKruPvChara;
}  // namespace stage

namespace LumisongRoom {

inline constexpr int32_t kEffectSlotCount = 8;
inline constexpr int32_t kLastEffectGroup = 11;
inline constexpr uint8_t kNoEffectKey = 255;
inline constexpr uint8_t kNoEffectCharacter = 255;

struct VREffectSlot {
  uint8_t shown;
  uint8_t key;     // 255: free
  int32_t handle;  // the pool copy shown, -1 for a clone
  int32_t group;   // 0-11, -1 none
  stage::CModelObject* model;
  stage::CKruPvChara* character;
  uint8_t characterSlot;  // 0/1, 255 not given
  Gap::Math::igVec3f position;
};

struct VREffectClone {
  stage::CModelObject model;
  uint8_t key;  // 255: free
  stage::CModelObject::NodeRef node;
};

// The eight slots as the room's kept state holds them.
struct VRKeptEffects {
  VREffectSlot slots[kEffectSlotCount];
};

// The room's characters by slot, for effects restored from a kept state.
using EffectCharacterLookup = stage::CKruPvChara* (*)(void* context, int32_t characterSlot);

class CVREffectSlots {
 public:
  explicit CVREffectSlots(CObjectPool& pool);
  CVREffectSlots(const CVREffectSlots&) = delete;
  CVREffectSlots& operator=(const CVREffectSlots&) = delete;

  // Shows an effect of `group` under `key` on the character's head (in the
  // room without a character) at `position`. The key's slot is re-used,
  // else the first slot not shown. A group above 11 does nothing, and so
  // does a request that finds no slot, or no pool model and no clone to
  // show: no slot is taken then.
  void Show(uint8_t key, int32_t group, uint8_t characterSlot, stage::CKruPvChara* character,
            const Gap::Math::igVec3f& position, int64_t now);
  void Remove(uint8_t key);
  // As Remove, but the slot keeps key, group, character and position.
  void Hide(uint8_t key);
  void HideAll();
  // Shows a hidden effect again with a pool model of its group (handle -1
  // when the group is exhausted, recorded as shown).
  void ShowAgain(uint8_t key, int64_t now);
  void ShowAllAgain(int64_t now);
  void RemoveAll();
  void Clear();
  // Billboard mode 1 about `axis`, for a shown effect.
  void Turn(uint8_t key, const Gap::Math::igVec3f& axis);
  // The slots to keep, and re-showing the kept ones that were shown.
  void Keep(VREffectSlot kept[kEffectSlotCount]) const;
  void Restore(const VREffectSlot kept[kEffectSlotCount], EffectCharacterLookup lookup, void* context, int64_t now);
  // The same through the room's kept state.
  void KeepInRoomState() const;
  void RestoreFromRoomState(EffectCharacterLookup lookup, void* context, int64_t now);

  const VREffectSlot& GetSlot(int32_t i) const { return _slots[i]; }
  const VREffectClone& GetClone(int32_t i) const { return _clones[i]; }
  // The slot holding the key, -1 when none; key 255 never matches.
  int32_t Find(uint8_t key) const;

 private:
  void ResetSlot(VREffectSlot& slot);
  void TakeDown(VREffectSlot& slot);

  CObjectPool& _pool;
  VREffectSlot _slots[kEffectSlotCount];
  VREffectClone _clones[kEffectSlotCount];
};

}  // namespace LumisongRoom
