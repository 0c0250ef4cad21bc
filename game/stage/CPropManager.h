// The music video's props: up to 91 models, each hanging either under attach
// target 0 of the render layers or under a group of another model (a
// singer's hand, a stage transform).
//
// A prop whose update reports false (its ONCE animation ended, or it is not
// loaded) leaves its parent by itself; it stays marked attached, so it
// cannot be attached again before Detach or a release, and it keeps being
// updated. Main thread only; one staged load at a time.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igGroup.h"
#include "game/app/scene/CModelObject.h"

namespace stage {

class CRenderLayers;

inline constexpr int32_t kPropSlotCount = 91;

class CPropManager {
 public:
  using NodeRef = CModelObject::NodeRef;
  using GroupRef = Gap::Core::igSmartPointer<Gap::Sg::igGroup>;

  // Not initialised: every slot free, load slot -1.
  CPropManager() = default;
  CPropManager(const CPropManager&) = delete;
  CPropManager& operator=(const CPropManager&) = delete;

  // Once (nothing when initialised): keeps the layers, clears every slot's
  // state.
  void Init(CRenderLayers* layers);
  // Releases every prop and forgets the layers.
  void Shutdown();

  // Staged load of file `fileId` into `slot` (-1: the first slot without a
  // node), polled once a frame. -1 while busy; -2 when not initialised, no
  // slot is free or the slot is above 90; else the slot, also after a
  // failed load (the slot is then free). A loaded prop is not attached.
  int32_t Load(int32_t fileId, int32_t slot, int32_t playMode, bool timeTransform, bool billboard);
  // Makes `slot` (-1: the first free) a clone of the prop in `source`, its
  // clock started at 0, not attached. The slot, or -1 when not initialised,
  // the slot is above 90, none is free or it is the source, the source has
  // no node or the clone failed.
  int32_t Clone(int32_t source, int32_t slot);
  // Detaches and releases the prop; -1: every prop.
  void ReleaseProp(int32_t slot);

  // Attach the prop's node to layer target 0, or under `group` (remembered
  // as its parent). False when the slot has no node or is attached.
  bool AttachToLayers(int32_t slot);
  bool AttachToNode(int32_t slot, Gap::Sg::igGroup* group);
  // Takes the prop out of its parent (or layer target 0); -1: every
  // attached prop.
  void Detach(int32_t slot);

  // Runs every attached prop's clock; a prop whose update reports false
  // leaves its parent.
  void Update(int64_t now);

  // Slot -1: every prop with a node.
  void SetStartTime(int32_t slot, int64_t time);
  void SetAnchor(int32_t slot, int64_t time);
  void RestoreOffset(int32_t slot);
  void SetTimeOffset(int32_t slot, int64_t time);
  void PlayAnimation(int32_t slot, int32_t index, int64_t start, float blend, bool force);
  // Only props loaded with a billboard take the mode.
  void SetBillboardMode(int32_t slot, int32_t mode);

  bool IsInitialised() const { return _initialised != 0; }
  NodeRef GetNode(int32_t slot) const { return InRange(slot) ? _nodes[slot] : nullptr; }
  GroupRef GetParent(int32_t slot) const { return InRange(slot) ? _parents[slot] : nullptr; }
  bool IsAttached(int32_t slot) const { return InRange(slot) && _attached[slot] != 0; }
  // The model record of a slot in 0..90.
  const CModelObject& GetModel(int32_t slot) const { return _models[slot]; }

 private:
  static bool InRange(int32_t slot) { return slot >= 0 && slot < kPropSlotCount; }
  bool HasNode(int32_t slot) const { return InRange(slot) && _nodes[slot]; }
  // The first slot without a node, -1 when none.
  int32_t FirstFree() const;
  // Takes the node out of its parent (forgotten) or layer target 0.
  void Remove(int32_t slot);
  // Calls `apply` with the model of the slot, or of every prop with a node
  // for slot -1.
  template <typename Apply>
  void ForProps(int32_t slot, Apply apply);

  uint8_t _initialised = 0;
  int32_t _loadStep = 0;
  int32_t _loadSlot = -1;
  CRenderLayers* _layers = nullptr;
  CModelObject _models[kPropSlotCount];
  NodeRef _nodes[kPropSlotCount];
  GroupRef _parents[kPropSlotCount];
  uint8_t _attached[kPropSlotCount] = {};
};

}  // namespace stage
