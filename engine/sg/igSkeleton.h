// The bone hierarchy that animations pose: bones listed parents first, each
// with its parent, its blend matrix and its rest translation.
#pragma once

#include <cstdint>

#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Sg {

class igActor;
class igAnimationModifierList;
class igTraversal;

// One bone: its `_name` is the bone's name.
class igSkeletonBoneInfo : public Core::igNamedObject {
  IG_DECLARE_META(igSkeletonBoneInfo)

 public:
  // Reflected fields, after igNamedObject's.
  // Index of the parent bone in the skeleton's bone list.
  int _parentIdx;
  // The blend matrix this bone produces, -1 for none.
  int _bmIdx;
  int _flags;
};

class igSkeletonBoneInfoList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igSkeletonBoneInfoList)
};

class igSkeleton : public Core::igNamedObject {
  IG_DECLARE_META(igSkeleton)

 public:
  // Installs the after-read check.
  static void setupClass();
  // A skeleton read from a file is sound: bones listed parents first (every
  // bone but the root has a parent of a smaller index), every `_bmIdx` -1 or
  // below `_jointCount`, `_jointCount` and the bones with a blend matrix
  // within `_invJointArray`, and a rest translation for every bone. Reports
  // what is wrong and answers false otherwise.
  static bool checkRead(Core::igObject* object);

  // --- Virtual operations after igNamedObject's -------------------------------
  // Bone matrices of bones 1..n-1 from the local matrices (one per bone),
  // each bone's local matrix first changed by the modifiers naming it (their
  // transforms brought to the traversal's time): a bone under the root takes
  // its local matrix, any other its local matrix times its parent's bone
  // matrix. Bone 0 is the caller's (the actor's placement) and is not
  // written. Then blend[_bmIdx] = the next inverse joint matrix x the bone
  // matrix, for each bone with a blend matrix, in bone order; blend indices
  // at or past `_jointCount`, or past the inverse joints held, write nothing.
  // `boneMatrices` and `localMatrices` hold a matrix per bone, `blendMatrices`
  // one per joint; `modifiers` may be null.
  virtual void computeMatrices(igTraversal* traversal, igActor* actor, const Math::igMatrix44f* localMatrices,
                               Math::igMatrix44f* boneMatrices, Math::igMatrix44f* blendMatrices,
                               igAnimationModifierList* modifiers);
  // Number of entries of `_boneInfoList`.
  virtual int getBoneCount();
  // The bone's name; "" for an unnamed bone.
  virtual const char* getBoneName(int index);
  // The bone's pooled name; null for an unnamed bone.
  virtual Core::igStringRef getBoneNameRef(int index);
  // Name of the first bone whose `_bmIdx` is the index, "(unknown)" when none.
  virtual const char* getBlendMatrixBoneName(int blendMatrixIndex);
  // Index of the first bone of that name, letter case ignored; -1 when absent.
  virtual int findBone(const char* name);
  virtual int getBoneParent(int index);
  // From `cursor` on, the next bone whose parent is `parent`: answers its
  // index and moves the cursor past it; -1 when none is left.
  virtual int getNextChild(int parent, int& cursor);
  // Number of bones whose parent is `parent`.
  virtual int getChildCount(int parent);
  // The n-th bone whose parent is `parent`, -1 when there are fewer.
  virtual int getChild(int parent, int n);

  igSkeletonBoneInfo* getBone(int index) const { return static_cast<igSkeletonBoneInfo*>(_boneInfoList->get(index)); }

  // Reflected fields, after igNamedObject's.
  // Rest translation of each bone.
  Math::igVec3f* _boneTranslationArray;
  // The bones; entry 0 is the root.
  igSkeletonBoneInfoList* _boneInfoList;
  // Inverse joint matrices, one per bone with a blend matrix.
  Math::igMatrix44f* _invJointArray;
  // Number of blend matrices.
  int _jointCount;
};

class igSkeletonList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igSkeletonList)
};

}  // namespace Gap::Sg
