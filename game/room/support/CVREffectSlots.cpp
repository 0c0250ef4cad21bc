/*
 * Keeps keyed effects on screen by borrowing models from the object pool, and by cloning a shown
 * one when the pool has none to give. A slot is free when its key is 255 and hidden when it has a
 * key but shown is 0; its model and handle count only while shown is 1. A clone carries the same
 * key as its slot, which is how taking the effect down finds it. Slots hold plain character
 * pointers that are followed again on hiding and re-showing, so a character has to outlive its
 * effects here.
 */
#include "game/room/support/CVREffectSlots.h"

#include "engine/sg/igBillboard.h"
#include "game/app/CObjectPool.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/KeptRoomState.h"
#include "game/stage/CKruPvChara.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kFixedBillboardMode = 3;
constexpr int32_t kTurnedBillboardMode = 1;
constexpr int32_t kFirstClearedGroups = 6;

Gap::Sg::igGroup* HeadOf(stage::CKruPvChara* character) { return character ? character->GetHeadMount() : nullptr; }

void SetBillboard(stage::CModelObject* model, int32_t mode, const Gap::Math::igVec3f& axis) {
  if (!model || !model->GetBillboard()) return;
  model->GetBillboard()->_mode = mode;
  model->GetBillboard()->_axis = axis;
}

}  // namespace

CVREffectSlots::CVREffectSlots(CObjectPool& pool) : _pool(pool) {
  for (VREffectSlot& slot : _slots) ResetSlot(slot);
  // A clone record has no initial key of its own, and Show looks for 255 to find a free one.
  for (VREffectClone& clone : _clones) clone.key = kNoEffectKey;
}

void CVREffectSlots::ResetSlot(VREffectSlot& slot) {
  slot = VREffectSlot{0, kNoEffectKey, 0, -1, nullptr, nullptr, kNoEffectCharacter, {0.0f, 0.0f, 0.0f}};
}

int32_t CVREffectSlots::Find(uint8_t key) const {
  // Free slots carry 255 too, so a search for it would wrongly return one of them.
  if (key == kNoEffectKey) return -1;
  for (int32_t i = 0; i < kEffectSlotCount; ++i)
    if (_slots[i].key == key) return i;
  return -1;
}

void CVREffectSlots::Show(uint8_t key, int32_t group, uint8_t characterSlot, stage::CKruPvChara* character,
                          const Gap::Math::igVec3f& position, int64_t now) {
  if (group > kLastEffectGroup || key == kNoEffectKey) return;
  int32_t index = Find(key);
  if (index >= 0) {
    // Remove frees the slot but index still points at it, so the new effect goes into the same
    // place.
    Remove(key);
  } else {
    // A hidden effect also counts as not shown, so its slot can be taken, and its key is then
    // lost.
    for (int32_t i = 0; i < kEffectSlotCount && index < 0; ++i)
      if (_slots[i].shown == 0) index = i;
    // All eight are on screen: there is no slot to show it in.
    if (index < 0) return;
  }
  Gap::Sg::igGroup* head = HeadOf(character);
  const int32_t handle = _pool.Show(group, now, kPoolKeepLayer, head);
  stage::CModelObject* model = nullptr;
  if (handle != kPoolNoCopy) {
    _pool.SetModelPosition(handle, position.x, position.y, position.z);
    model = _pool.GetModel(handle);
  } else {
    int32_t source = -1;
    // The source must be a shown effect of the same group that has a model; a slot re-shown
    // without a pool copy may have none.
    for (int32_t i = 0; i < kEffectSlotCount && source < 0; ++i)
      if (i != index && _slots[i].shown != 0 && _slots[i].group == group && _slots[i].model) source = i;
    VREffectClone* clone = nullptr;
    for (VREffectClone& candidate : _clones)
      if (!clone && candidate.key == kNoEffectKey) clone = &candidate;
    if (source < 0 || !clone) return;
    stage::CModelObject::CloneFrom(clone->node, &clone->model, _slots[source].model, now);
    // Without a node the record's key is still 255, so it stays free.
    if (!clone->node) return;
    clone->key = key;
    clone->model.SetPosition(position.x, position.y, position.z);
    if (head) head->appendChild(clone->node);
    model = &clone->model;
  }
  // Filled only after the last early return, so a failed request never leaves a half-written slot.
  VREffectSlot& slot = _slots[index];
  slot.key = key;
  slot.group = group;
  slot.handle = handle;
  slot.model = model;
  // Undoes the mode and axis that Turn may have left on a re-used model.
  SetBillboard(model, kFixedBillboardMode, Gap::Math::igVec3f(0.0f, 0.0f, 1.0f));
  slot.shown = 1;
  slot.character = character;
  slot.characterSlot = characterSlot;
  slot.position = position;
}

void CVREffectSlots::TakeDown(VREffectSlot& slot) {
  Gap::Sg::igGroup* head = HeadOf(slot.character);
  bool cloned = false;
  for (VREffectClone& clone : _clones) {
    if (clone.key != slot.key) continue;
    if (head && clone.node) head->removeChild(clone.node);
    clone.model.Release();
    clone.node = nullptr;
    clone.key = kNoEffectKey;
    cloned = true;
  }
  // A slot re-shown from an exhausted group has neither a clone nor a pool copy, so there is
  // nothing to give back.
  if (!cloned && slot.handle != kPoolNoCopy) _pool.Hide(slot.handle, head);
  slot.shown = 0;
}

void CVREffectSlots::Remove(uint8_t key) {
  const int32_t index = Find(key);
  if (index < 0) return;
  VREffectSlot& slot = _slots[index];
  if (slot.shown != 0) TakeDown(slot);
  slot.shown = 0;
  slot.key = kNoEffectKey;
}

void CVREffectSlots::Hide(uint8_t key) {
  const int32_t index = Find(key);
  if (index >= 0 && _slots[index].shown != 0) TakeDown(_slots[index]);
}

void CVREffectSlots::HideAll() {
  for (const VREffectSlot& slot : _slots) Hide(slot.key);
}

void CVREffectSlots::ShowAgain(uint8_t key, int64_t now) {
  const int32_t index = Find(key);
  if (index < 0) return;
  VREffectSlot& slot = _slots[index];
  if (slot.shown != 0 || slot.group < 0) return;
  // Unlike Show, this does not fall back on a clone.
  slot.handle = _pool.Show(slot.group, now, kPoolKeepLayer, HeadOf(slot.character));
  slot.model = _pool.GetModel(slot.handle);
  if (slot.handle != kPoolNoCopy)
    _pool.SetModelPosition(slot.handle, slot.position.x, slot.position.y, slot.position.z);
  slot.shown = 1;
}

void CVREffectSlots::ShowAllAgain(int64_t now) {
  for (const VREffectSlot& slot : _slots) ShowAgain(slot.key, now);
}

void CVREffectSlots::RemoveAll() {
  // Hidden effects keep their slots, so ShowAllAgain can still bring them back.
  for (const VREffectSlot& slot : _slots)
    if (slot.shown != 0) Remove(slot.key);
}

void CVREffectSlots::Clear() {
  for (VREffectSlot& slot : _slots) {
    if (slot.shown == 0) continue;
    const int32_t group = slot.group;
    if (group >= 0) {
      Gap::Sg::igGroup* head = HeadOf(slot.character);
      Remove(slot.key);
      _pool.ClearGroup(group, head);
    }
    ResetSlot(slot);
  }
  for (int32_t group = 0; group < kFirstClearedGroups; ++group) _pool.ClearGroup(group, nullptr);
}

void CVREffectSlots::Turn(uint8_t key, const Gap::Math::igVec3f& axis) {
  const int32_t index = Find(key);
  if (index >= 0 && _slots[index].shown != 0) SetBillboard(_slots[index].model, kTurnedBillboardMode, axis);
}

void CVREffectSlots::Keep(VREffectSlot kept[kEffectSlotCount]) const {
  for (int32_t i = 0; i < kEffectSlotCount; ++i) kept[i] = _slots[i];
}

void CVREffectSlots::Restore(const VREffectSlot kept[kEffectSlotCount], EffectCharacterLookup lookup, void* context,
                             int64_t now) {
  for (int32_t i = 0; i < kEffectSlotCount; ++i) {
    const VREffectSlot& slot = kept[i];
    if (slot.shown == 0) continue;
    // The kept pointer only tells that there was a character; the current one is looked up by its
    // slot number, since the old pointer may no longer be valid.
    stage::CKruPvChara* character = slot.character && lookup && slot.characterSlot != kNoEffectCharacter
                                        ? lookup(context, slot.characterSlot)
                                        : nullptr;
    Show(slot.key, slot.group, slot.characterSlot, character, slot.position, now);
  }
}

void CVREffectSlots::KeepInRoomState() const { Keep(KeptRecord<VRKeptEffects>(GetKeptRoomState().effects).slots); }

void CVREffectSlots::RestoreFromRoomState(EffectCharacterLookup lookup, void* context, int64_t now) {
  // A copy is walked, so a write to the kept record during the lookup or Show cannot change the
  // list.
  const VRKeptEffects kept = KeptRecord<VRKeptEffects>(GetKeptRoomState().effects);
  Restore(kept.slots, lookup, context, now);
}

}  // namespace LumisongRoom
