/*
 * Holds a bone hierarchy and turns local poses into bone and blend matrices. The check installed
 * at class set-up refuses a skeleton from a file whose indices or array sizes would not suit
 * computeMatrices, which walks the bones once from front to back. That walk needs parents listed
 * before their children and takes the inverse joint matrices in bone order, not by blend index.
 * The lookups scan the same bone list from the start and treat a missing list as one without
 * bones.
 */
#include "engine/sg/igSkeleton.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igReadCheck.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// Whole elements of type T the block holds (0 for none).
template <class T>
int skeletonElementsHeld(T* block) {
  // The division drops an incomplete last element: a block one and a half elements long counts as
  // 1.
  return block ? static_cast<int>(igGetSize(block) / sizeof(T)) : 0;
}

// Reports why a file's skeleton is refused; answers false.
template <class... Args>
bool refuseSkeleton(const char* format, Args... args) {
  igReportError(format, args...);
  return false;
}

}  // namespace

IG_FIELDS(igSkeletonBoneInfo) = {
    IG_FIELD(igIntMetaField, _parentIdx),
    IG_FIELD(igIntMetaField, _bmIdx).value(-1),
    IG_FIELD(igIntMetaField, _flags),
};
IG_DEFINE_META(igSkeletonBoneInfo, Core::igNamedObject, .fields = &igSkeletonBoneInfo::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igSkeletonBoneInfoList, Core::igObjectList, igSkeletonBoneInfo)

IG_FIELDS(igSkeleton) = {
    IG_FIELD(igMemoryRefMetaField, _boneTranslationArray).destructed().element<Math::igVec3fMetaField>(),
    IG_FIELD(igObjectRefMetaField, _boneInfoList).constructed(),
    IG_FIELD(igMemoryRefMetaField, _invJointArray).destructed().element<Math::igMatrix44fMetaField>(),
    IG_FIELD(igIntMetaField, _jointCount),
};
IG_DEFINE_META(igSkeleton, Core::igNamedObject, .fields = &igSkeleton::_fields, .fieldSetup = &igSkeleton::setupClass,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igSkeletonList, Core::igObjectList, igSkeleton)

void igSkeleton::setupClass() { igSetReadCheck(&_Meta, &igSkeleton::checkRead); }

bool igSkeleton::checkRead(igObject* object) {
  auto* skeleton = static_cast<igSkeleton*>(object);
  const char* name = skeleton->getName() ? skeleton->getName() : "";
  const int count = skeleton->_boneInfoList ? skeleton->_boneInfoList->getCount() : 0;
  const int joints = skeleton->_jointCount;
  const int inverseJoints = skeletonElementsHeld(skeleton->_invJointArray);
  if (joints < 0 || joints > inverseJoints)
    return refuseSkeleton("skeleton \"%s\": %d blend matrices but %d inverse joint matrices", name, joints,
                          inverseJoints);
  if (count > 0 && skeletonElementsHeld(skeleton->_boneTranslationArray) < count)
    return refuseSkeleton("skeleton \"%s\": %d bones but %d rest translations", name, count,
                          skeletonElementsHeld(skeleton->_boneTranslationArray));
  int blended = 0;
  for (int i = 0; i < count; ++i) {
    igSkeletonBoneInfo* bone = skeleton->getBone(i);
    if (!bone || !bone->isOfType(igSkeletonBoneInfo::_Meta))
      return refuseSkeleton("skeleton \"%s\": bone %d is missing", name, i);
    // A parent from an earlier entry rules out cycles and lets one forward pass do. Bone 3 may
    // name 0, 1 or 2, while 3 or 4 is refused. The root is exempt, whatever it stores.
    if (i > 0 && (bone->_parentIdx < 0 || bone->_parentIdx >= i))
      return refuseSkeleton("skeleton \"%s\": bone %d names bone %d as its parent, not an earlier bone", name, i,
                            bone->_parentIdx);
    if (bone->_bmIdx == -1) continue;
    if (bone->_bmIdx < 0 || bone->_bmIdx >= joints)
      return refuseSkeleton("skeleton \"%s\": bone %d has blend matrix %d of %d", name, i, bone->_bmIdx, joints);
    ++blended;
  }
  // Several bones may share a _bmIdx, so more bones can blend than there are joints. Each of them
  // uses up an inverse joint matrix of its own, which is why this count is checked apart from
  // _jointCount.
  if (blended > inverseJoints)
    return refuseSkeleton("skeleton \"%s\": %d bones with blend matrices but %d inverse joint matrices", name, blended,
                          inverseJoints);
  return true;
}

void igSkeleton::computeMatrices(igTraversal* traversal, igActor*, const Math::igMatrix44f* localMatrices,
                                 Math::igMatrix44f* boneMatrices, Math::igMatrix44f* blendMatrices,
                                 igAnimationModifierList* modifiers) {
  const int count = getBoneCount();
  const bool modified = modifiers && modifiers->getCount() > 0;
  const int inverseJoints = skeletonElementsHeld(_invJointArray);
  // Counts the blending bones met so far and selects their inverse joint matrix. With _bmIdx 2, -1
  // and 0 on bones 1 to 3, bone 1 uses inverse 0 and writes blend 2, and bone 3 uses inverse 1 and
  // writes blend 0.
  int k = 0;
  alignas(16) Math::igMatrix44f changed;
  for (int i = 1; i < count; ++i) {
    const auto* bone = static_cast<const igSkeletonBoneInfo*>(_boneInfoList->get(i));
    const Math::igMatrix44f* local = &localMatrices[i];
    if (modified) {
      // The modifiers change a copy, since the local matrices belong to the caller and are const.
      changed = *local;
      igAnimationModifier::applyAll(modifiers, i, traversal, changed);
      local = &changed;
    }
    // A parent other than the root has a smaller index, so its matrix was written earlier in this
    // loop. For children of the root, entry 0 is left out of the product.
    if (bone->_parentIdx == 0)
      boneMatrices[i] = *local;
    else
      Math::igMatrix44f::multiply(boneMatrices[i], *local, boneMatrices[bone->_parentIdx]);
    if (bone->_bmIdx == -1) continue;
    if (bone->_bmIdx >= 0 && bone->_bmIdx < _jointCount && k < inverseJoints)
      Math::igMatrix44f::multiply(blendMatrices[bone->_bmIdx], _invJointArray[k], boneMatrices[i]);
    // Counts even when the write above was skipped, so that later bones keep their own inverse
    // joint matrix.
    ++k;
  }
}

int igSkeleton::getBoneCount() { return _boneInfoList ? _boneInfoList->getCount() : 0; }

const char* igSkeleton::getBoneName(int index) {
  const char* name = getBoneNameRef(index).getString();
  return name ? name : "";
}

igStringRef igSkeleton::getBoneNameRef(int index) {
  // A bad index and an empty entry both give a null name, which getBoneName turns into "".
  if (index < 0 || index >= getBoneCount() || !getBone(index)) return igStringRef();
  return getBone(index)->_name;
}

// The index is compared as it stands, so -1 finds the first bone that has no blend matrix.
const char* igSkeleton::getBlendMatrixBoneName(int blendMatrixIndex) {
  for (int i = 0; i < getBoneCount(); ++i)
    if (getBone(i) && getBone(i)->_bmIdx == blendMatrixIndex) return getBoneName(i);
  return "(unknown)";
}

int igSkeleton::findBone(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < getBoneCount(); ++i) {
    const char* bone = getBone(i) ? getBone(i)->getName() : nullptr;
    if (bone && igStringObj::compareNoCase(bone, name) == 0) return i;
  }
  return -1;
}

int igSkeleton::getBoneParent(int index) {
  if (index < 0 || index >= getBoneCount() || !getBone(index)) return -1;
  return getBone(index)->_parentIdx;
}

// Start with a cursor of 0 and pass it back untouched. With stored parents -1, 0, 0, 1 and parent
// 0, the calls answer 1 (cursor 2), 2 (cursor 3) and then -1 with the cursor still 3. A negative
// cursor starts at the first bone.
int igSkeleton::getNextChild(int parent, int& cursor) {
  const int count = getBoneCount();
  for (int i = cursor < 0 ? 0 : cursor; i < count; ++i) {
    if (getBoneParent(i) == parent) {
      cursor = i + 1;
      return i;
    }
  }
  return -1;
}

int igSkeleton::getChildCount(int parent) {
  int children = 0;
  for (int i = 0; i < getBoneCount(); ++i)
    if (getBoneParent(i) == parent) ++children;
  return children;
}

// Counts n from 0 by stepping through the children n + 1 times and stops at the first -1. A
// negative n runs no step and answers -1. Each call starts over, so getNextChild suits a walk over
// the children better.
int igSkeleton::getChild(int parent, int n) {
  int cursor = 0;
  int child = -1;
  for (int k = 0; k <= n && (k == 0 || child >= 0); ++k) child = getNextChild(parent, cursor);
  return child;
}

}  // namespace Gap::Sg
