// The effect-model pool: ready-made copies of small animated models that a
// scene shows at a moment's notice, without loading. 23 groups of up to 5
// copies; groups 17 to 22 hold the six fixed effect models, loaded once, the
// others are filled by the scenes that need them.
//
// A shown copy is addressed by a handle, (group << 16) | slot: the slot is
// the low 8 bits, the group the bits from 16 up. A handle naming no copy of
// the 23 x 5 (negative, group above 22, slot above 4) does nothing and
// reads as no copy; -1 is "no copy" from Show and "every copy" for Hide.
//
// Loaders are polled once a frame: 0 while busy, 1 when finished, also
// after a failure (the group is then empty). Callers call ResetLoadState
// before each load; one load at a time. Main thread only.
#pragma once

#include <cstdint>

#include "engine/sg/igGroup.h"
#include "game/app/scene/CModelObject.h"

namespace stage {
class CRenderLayers;
}

inline constexpr int32_t kPoolGroupCount = 23;
inline constexpr int32_t kPoolGroupCopies = 5;
inline constexpr int32_t kPoolCopyCount = kPoolGroupCount * kPoolGroupCopies;
inline constexpr int32_t kPoolFirstFixedGroup = 17;
inline constexpr int32_t kPoolNoCopy = -1;
// The layer argument of Show that keeps the copy's own layer.
inline constexpr int32_t kPoolKeepLayer = 4;
// The resource directory the effect files are read under.
inline constexpr const char* kEffectDirectory = "media/object/effect";
// The fixed effect groups 17 to 22: their files, each read with its
// companion file id - 1, and how long their copies play (ns).
inline constexpr int32_t kFixedEffectFiles[] = {63, 65, 67, 69, 71, 73};
inline constexpr int64_t kFixedEffectLength = 666666686;
inline constexpr int64_t kLastFixedEffectLength = 833333313;

// How one copy (or one group of a spread load) is built.
struct PoolLoadDescriptor {
  int32_t playMode;  // stage::ModelPlayMode of the copy's clock
  uint8_t extra;     // read back with GetExtra; non-zero puts the copy on layer 5
  uint8_t layerOne;  // non-zero puts the copy on layer 1
  uint8_t reserved[2];
};
static_assert(sizeof(PoolLoadDescriptor) == 8, "the load descriptor's size");

// A handle's group and slot; `valid` false for a handle naming no copy.
struct PoolHandle {
  bool valid;
  int32_t group;
  int32_t slot;
};
PoolHandle DecodePoolHandle(int32_t handle);
// Whether group and slot name one of the 23 x 5 copies.
bool IsPoolCopy(int32_t group, int32_t slot);
inline constexpr int32_t MakePoolHandle(int32_t group, int32_t slot) { return group << 16 | slot; }

class CObjectPool {
 public:
  using NodeRef = stage::CModelObject::NodeRef;

  CObjectPool() = default;
  CObjectPool(const CObjectPool&) = delete;
  CObjectPool& operator=(const CObjectPool&) = delete;

  // Once: clears every group, stores the layers, clears the pause. 1, also
  // when already initialised.
  int32_t Init(stage::CRenderLayers* layers);
  void ResetLoadState() { _loadStep = 0; }

  // Groups 17 to 22 from file ids 63, 65, ..., 73 (each with its companion
  // file id - 1), 5 ONCE copies each on layer 4; 1 at once when they are
  // loaded already.
  int32_t LoadFixedGroups();
  // `count` copies of file `fileId` in `group` (a count above 5 builds 5;
  // a count below 1 none; a group outside 0..22 finishes at once doing
  // nothing), each from the memory file read anew, with the descriptor's
  // play mode and a billboard when `argument` is non-zero. With `skip` a
  // group that holds a copy is kept. 1 at once before Init.
  int32_t LoadGroup(int32_t fileId, int32_t group, int32_t count, const PoolLoadDescriptor& descriptor,
                    int32_t argument, bool skip);
  // One copy in each of `groupCount` groups from `firstGroup` on (never past
  // group 22), copy i from entry i of file `fileId` with motion i and
  // descriptor i; `groupBytes` (or `defaultByte` without it) gives each copy
  // its billboard flag. 1 at once before Init, for a first group outside
  // 0..22 and without motions or descriptors. The step stays at its end
  // state: the caller resets it before the next load.
  int32_t LoadGroupSpread(int32_t fileId, int32_t firstGroup, int32_t groupCount, const stage::PumpSelection* motions,
                          const PoolLoadDescriptor* descriptors, const uint8_t* groupBytes, uint8_t defaultByte,
                          bool skip);
  // Detaches every shown copy of the group (from `parent` when given, else
  // from its layer), drops the nodes and releases the models; count 0.
  void ClearGroup(int32_t group, Gap::Sg::igGroup* parent);

  // The first free copy of the group, attached (as `parent`'s last child, or
  // to its layer; a layer other than 4 becomes the copy's layer), its clock
  // started at `start` and its transform reset: its handle, or -1 when every
  // built copy is shown or the group is outside 0..22.
  int32_t Show(int32_t group, int64_t start, int32_t layer, Gap::Sg::igGroup* parent);
  // Detaches one shown copy, or with -1 every shown copy of every group.
  void Hide(int32_t handle, Gap::Sg::igGroup* parent);
  // Moves a shown copy's model.
  void SetModelPosition(int32_t handle, float x, float y, float z);
  // The copy's model record; null for a handle naming no copy.
  stage::CModelObject* GetModel(int32_t handle);
  // The copy's extra byte; 0 for a handle naming no copy.
  uint8_t GetExtra(int32_t handle) const;
  void SetPaused(bool paused) { _paused = paused ? 1 : 0; }

  // Unless paused: advances every shown copy; a copy whose animation ended
  // this frame leaves its layer and is free again.
  void Update(int64_t now);

  bool IsInitialised() const { return _initialised != 0; }
  bool AreFixedGroupsLoaded() const { return _fixedLoaded != 0; }
  bool IsPaused() const { return _paused != 0; }
  int32_t GetCount(int32_t group) const;
  // Whether the copy of that group and slot is shown; false outside.
  bool IsShown(int32_t group, int32_t slot) const;
  int32_t GetLayer(int32_t group, int32_t slot) const;
  Gap::Sg::igNode* GetNode(int32_t group, int32_t slot) const;

 private:
  static int32_t Index(int32_t group, int32_t slot) { return group * kPoolGroupCopies + slot; }
  // The node, shown 0, extra and layer of a freshly built copy.
  void StoreCopy(int32_t index, const NodeRef& node, const PoolLoadDescriptor& descriptor);
  void Detach(int32_t index, Gap::Sg::igGroup* parent);
  // A group whose first copy was built without a scene (the file had none)
  // is a failed read: it is left empty.
  void DropIfEmptyModel(int32_t group);

  uint8_t _initialised = 0;
  uint8_t _fixedLoaded = 0;
  int32_t _loadStep = 0;
  int32_t _loadIndex = 0;
  stage::CRenderLayers* _layers = nullptr;
  stage::CModelObject _models[kPoolCopyCount];
  NodeRef _nodes[kPoolCopyCount];
  uint8_t _shown[kPoolCopyCount] = {};
  uint8_t _extra[kPoolCopyCount] = {};
  int32_t _layer[kPoolCopyCount] = {};
  int32_t _count[kPoolGroupCount] = {};
  uint8_t _paused = 0;
};

// The program's pool.
CObjectPool& GetObjectPool();

// The billboard node of the program pool's copy `handle`; null for a handle
// naming no copy or a copy built without a billboard.
Gap::Sg::igBillboard* GetPoolModelBillboard(int32_t handle);
