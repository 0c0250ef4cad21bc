// The pool's copies: handles, showing, hiding and the per-frame advance.
#include "game/app/CObjectPool.h"

#include "game/app/scene/CRenderLayers.h"

bool IsPoolCopy(int32_t group, int32_t slot) {
  return group >= 0 && group < kPoolGroupCount && slot >= 0 && slot < kPoolGroupCopies;
}

PoolHandle DecodePoolHandle(int32_t handle) {
  // The handle's group is never negative here: bit 31 makes the handle so.
  const int32_t group = handle >> 16;
  // Bits 8 to 15 are ignored. Handle 1114114, for example, is group 17 and slot 2, stored at index
  // 17 * 5 + 2 = 87; -1 is refused by its sign.
  const int32_t slot = handle & 0xFF;
  return {handle >= 0 && IsPoolCopy(group, slot), group, slot};
}

int32_t CObjectPool::Init(stage::CRenderLayers* layers) {
  // A second call changes nothing: the first layers pointer, the groups and the pause all stay.
  if (_initialised) return 1;
  for (int32_t group = 0; group < kPoolGroupCount; ++group) ClearGroup(group, nullptr);
  _layers = layers;
  _paused = 0;
  _initialised = 1;
  return 1;
}

// The pool does not record where a copy was attached, so the caller must pass the same parent it
// gave to Show. Without a parent, _layer must still hold the layer the copy was attached to.
void CObjectPool::Detach(int32_t index, Gap::Sg::igGroup* parent) {
  if (parent) {
    parent->removeChild(_nodes[index]);
  } else if (_layers) {
    _layers->DetachNode(_nodes[index], _layer[index]);
  }
  _shown[index] = 0;
}

void CObjectPool::ClearGroup(int32_t group, Gap::Sg::igGroup* parent) {
  if (!IsPoolCopy(group, 0)) return;
  for (int32_t slot = 0; slot < kPoolGroupCopies; ++slot) {
    const int32_t index = Index(group, slot);
    // Detach still uses the node, so this must come before the reference is dropped on the next
    // line.
    if (_shown[index]) Detach(index, parent);
    _nodes[index] = nullptr;
    _models[index].Release();
    _extra[index] = 0;
  }
  _count[group] = 0;
}

void CObjectPool::DropIfEmptyModel(int32_t group) {
  // Callers set the count before calling this, because a group whose count is 0 is passed over.
  if (_count[group] > 0 && !_models[Index(group, 0)].GetSceneInfo()) ClearGroup(group, nullptr);
}

void CObjectPool::StoreCopy(int32_t index, const NodeRef& node, const PoolLoadDescriptor& descriptor) {
  _nodes[index] = node;
  // The flag is cleared without detaching anything, so the loaders clear the group before they
  // store new copies in it.
  _shown[index] = 0;
  _extra[index] = descriptor.extra;
  // layerOne wins over extra: with both set the copy goes on layer 1, with only extra on 5, with
  // neither on 4.
  _layer[index] = descriptor.layerOne ? 1 : descriptor.extra ? 5 : 4;
}

int32_t CObjectPool::Show(int32_t group, int64_t start, int32_t layer, Gap::Sg::igGroup* parent) {
  if (!IsPoolCopy(group, 0)) return kPoolNoCopy;
  for (int32_t slot = 0; slot < _count[group]; ++slot) {
    const int32_t index = Index(group, slot);
    if (_shown[index] || !_nodes[index]) continue;
    // The new layer is stored before attaching, because Detach and Update read it back to find the
    // node's layer. It also stays with the copy for later calls that pass kPoolKeepLayer.
    if (layer != kPoolKeepLayer) _layer[index] = layer;
    if (parent) {
      parent->appendChild(_nodes[index]);
    } else if (_layers) {
      _layers->AttachNode(_nodes[index], _layer[index]);
    }
    _models[index].SetStartTime(start);
    _models[index].ResetTransform();
    _shown[index] = 1;
    return MakePoolHandle(group, slot);
  }
  return kPoolNoCopy;
}

void CObjectPool::Hide(int32_t handle, Gap::Sg::igGroup* parent) {
  if (handle == kPoolNoCopy) {
    for (int32_t index = 0; index < kPoolCopyCount; ++index)
      if (_shown[index]) Detach(index, parent);
    return;
  }
  const PoolHandle copy = DecodePoolHandle(handle);
  if (!copy.valid) return;
  const int32_t index = Index(copy.group, copy.slot);
  if (_shown[index]) Detach(index, parent);
}

void CObjectPool::SetModelPosition(int32_t handle, float x, float y, float z) {
  const PoolHandle copy = DecodePoolHandle(handle);
  if (!copy.valid) return;
  const int32_t index = Index(copy.group, copy.slot);
  if (_shown[index]) _models[index].SetPosition(x, y, z);
}

stage::CModelObject* CObjectPool::GetModel(int32_t handle) {
  const PoolHandle copy = DecodePoolHandle(handle);
  return copy.valid ? &_models[Index(copy.group, copy.slot)] : nullptr;
}

uint8_t CObjectPool::GetExtra(int32_t handle) const {
  const PoolHandle copy = DecodePoolHandle(handle);
  return copy.valid ? _extra[Index(copy.group, copy.slot)] : 0;
}

void CObjectPool::Update(int64_t now) {
  if (_paused) return;
  for (int32_t group = 0; group < kPoolGroupCount; ++group) {
    for (int32_t slot = 0; slot < _count[group]; ++slot) {
      const int32_t index = Index(group, slot);
      // Hidden copies are skipped before their model is advanced. A model whose Update returns
      // zero has ended, and its copy becomes free for Show.
      if (!_shown[index] || _models[index].Update(now)) continue;
      if (_layers) _layers->DetachNode(_nodes[index], _layer[index]);
      _shown[index] = 0;
    }
  }
}

int32_t CObjectPool::GetCount(int32_t group) const { return group >= 0 && group < kPoolGroupCount ? _count[group] : 0; }

bool CObjectPool::IsShown(int32_t group, int32_t slot) const {
  return IsPoolCopy(group, slot) && _shown[Index(group, slot)];
}

int32_t CObjectPool::GetLayer(int32_t group, int32_t slot) const {
  return IsPoolCopy(group, slot) ? _layer[Index(group, slot)] : -1;
}

// The pointer is borrowed: the pool's own reference is dropped when the group is cleared or loaded
// again.
Gap::Sg::igNode* CObjectPool::GetNode(int32_t group, int32_t slot) const {
  return IsPoolCopy(group, slot) ? _nodes[Index(group, slot)].get() : nullptr;
}

CObjectPool& GetObjectPool() {
  static CObjectPool pool;
  return pool;
}

Gap::Sg::igBillboard* GetPoolModelBillboard(int32_t handle) {
  const stage::CModelObject* model = GetObjectPool().GetModel(handle);
  return model != nullptr ? model->GetBillboard().get() : nullptr;
}
