// The prop manager: slots, staged loads, attaching and the per-frame update.
#include "game/stage/CPropManager.h"

#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"

namespace stage {

namespace {

// Keeps props in fixed slots, where a set node marks a slot as taken. Load and Clone fill a slot,
// the attach methods hang its node under the render layers or a group, and Update runs the clocks
// of attached props. _parents records which of the two places holds the node, and Remove relies on
// it to take the node out of the right one. Init has to come before Load and Clone, which refuse
// to work without it.
enum PropLoadStep : int32_t { kPropIdle = 0, kPropLoading = 1 };

constexpr int32_t kPropTarget = 0;

bool IsChild(const Gap::Sg::igGroup* group, Gap::Sg::igNode* node) {
  // A group may have no child list yet; that counts as not containing the node.
  return group->_childList && group->_childList->indexOf(node, 0) >= 0;
}

}  // namespace

void CPropManager::Init(CRenderLayers* layers) {
  if (_initialised) return;
  _layers = layers;
  for (int32_t slot = 0; slot < kPropSlotCount; ++slot) {
    _nodes[slot] = nullptr;
    _parents[slot] = nullptr;
    _attached[slot] = 0;
  }
  _loadStep = kPropIdle;
  _initialised = 1;
}

void CPropManager::Shutdown() {
  // The props go first, because detaching them from the render layers still needs _layers.
  ReleaseProp(-1);
  _layers = nullptr;
  _initialised = 0;
}

int32_t CPropManager::FirstFree() const {
  for (int32_t slot = 0; slot < kPropSlotCount; ++slot)
    if (!_nodes[slot]) return slot;
  return -1;
}

int32_t CPropManager::Load(int32_t fileId, int32_t slot, int32_t playMode, bool timeTransform, bool billboard) {
  if (!_initialised) return -2;
  // The first call only picks and empties the slot; reading starts with the next. With slots 0 to
  // 2 taken and slot -1, it notes slot 3 and returns -1, and later calls return -1 until they
  // return 3. Those calls ignore the slot argument but do use the others, so they must be repeated
  // unchanged.
  if (_loadStep == kPropIdle) {
    _loadSlot = -1;
    if (slot == -1) slot = FirstFree();
    if (!InRange(slot)) return -2;
    ReleaseProp(slot);
    _loadSlot = slot;
    _models[slot].ResetLoadStep();
    _loadStep = kPropLoading;
    return -1;
  }
  slot = _loadSlot;
  NodeRef node;
  CModelObject::Load(node, &_models[slot], fileId, playMode, billboard, timeTransform);
  if (!node) return -1;
  // The node is stored before the check because ReleaseProp skips a slot without one. A model
  // without scene info counts as a failed load and is released again.
  _nodes[slot] = node;
  if (_models[slot].GetSceneInfo())
    _attached[slot] = 0;
  else
    ReleaseProp(slot);
  _loadStep = kPropIdle;
  return slot;
}

int32_t CPropManager::Clone(int32_t source, int32_t slot) {
  if (!_initialised || !HasNode(source)) return -1;
  if (slot == -1) slot = FirstFree();
  // The source itself is no place for its clone.
  if (!InRange(slot) || slot == source) return -1;
  // Comes after the checks, so a refused clone leaves the slot's old prop in place.
  ReleaseProp(slot);
  NodeRef node;
  CModelObject::CloneFrom(node, &_models[slot], &_models[source], 0);
  if (!node) return -1;
  _nodes[slot] = node;
  _attached[slot] = 0;
  return slot;
}

void CPropManager::ReleaseProp(int32_t slot) {
  if (slot == -1) {
    for (int32_t each = 0; each < kPropSlotCount; ++each) ReleaseProp(each);
    return;
  }
  if (!HasNode(slot)) return;
  // Must come before the node is cleared: Detach does nothing for a slot without a node.
  Detach(slot);
  _models[slot].Release();
  _nodes[slot] = nullptr;
  _attached[slot] = 0;
}

bool CPropManager::AttachToLayers(int32_t slot) {
  if (!HasNode(slot) || _attached[slot]) return false;
  if (_layers) _layers->AttachNode(_nodes[slot], kPropTarget);
  _attached[slot] = 1;
  return true;
}

bool CPropManager::AttachToNode(int32_t slot, Gap::Sg::igGroup* group) {
  if (!HasNode(slot) || _attached[slot] || !group) return false;
  _parents[slot] = group;
  // A node already under the group is not appended a second time.
  if (!IsChild(group, _nodes[slot])) group->appendChild(_nodes[slot]);
  _attached[slot] = 1;
  return true;
}

// Leaves _attached alone: Detach clears it afterwards, while Update keeps it set when an animation
// has ended.
void CPropManager::Remove(int32_t slot) {
  if (_parents[slot]) {
    if (IsChild(_parents[slot], _nodes[slot])) _parents[slot]->removeChild(_nodes[slot]);
    _parents[slot] = nullptr;
  } else if (_layers) {
    _layers->DetachNode(_nodes[slot], kPropTarget);
  }
}

void CPropManager::Detach(int32_t slot) {
  if (slot == -1) {
    for (int32_t each = 0; each < kPropSlotCount; ++each)
      if (_attached[each]) Detach(each);
    return;
  }
  if (!HasNode(slot)) return;
  Remove(slot);
  _attached[slot] = 0;
}

void CPropManager::Update(int64_t now) {
  for (int32_t slot = 0; slot < kPropSlotCount; ++slot) {
    if (!_attached[slot] || !_nodes[slot]) continue;
    if (!_models[slot].Update(now)) Remove(slot);
  }
}

// Slot -1 passes over empty slots; any other slot out of range is ignored.
template <typename Apply>
void CPropManager::ForProps(int32_t slot, Apply apply) {
  if (slot == -1) {
    for (int32_t each = 0; each < kPropSlotCount; ++each)
      if (_nodes[each]) apply(_models[each]);
    return;
  }
  if (HasNode(slot)) apply(_models[slot]);
}

void CPropManager::SetStartTime(int32_t slot, int64_t time) {
  ForProps(slot, [time](CModelObject& model) { model.SetStartTime(time); });
}

void CPropManager::SetAnchor(int32_t slot, int64_t time) {
  ForProps(slot, [time](CModelObject& model) { model.SetAnchor(time); });
}

void CPropManager::RestoreOffset(int32_t slot) {
  ForProps(slot, [](CModelObject& model) { model.RestoreOffset(); });
}

void CPropManager::SetTimeOffset(int32_t slot, int64_t time) {
  // Acts on a single slot: -1 fails the range check here and changes nothing.
  if (HasNode(slot)) _models[slot].SetTimeOffset(time);
}

void CPropManager::PlayAnimation(int32_t slot, int32_t index, int64_t start, float blend, bool force) {
  if (HasNode(slot)) _models[slot].PlayAnimation(index, start, blend, force);
}

void CPropManager::SetBillboardMode(int32_t slot, int32_t mode) {
  if (HasNode(slot) && _models[slot].HasBillboard()) _models[slot].GetBillboard()->_mode = mode;
}

}  // namespace stage
