/*
 * Takes an actor through a drawing pass: updateForTraversal records the pass's matrices, chooses
 * the matrix arrays and writes bone 0, then updateAnimation poses the skeleton and drawAppearance
 * draws with the result. The steps share _actorCacheUsed, which getBoneMatrices and
 * getBlendMatrices read to answer either the actor's own caches or the animation system's arrays.
 * It therefore has to be settled before either getter is called in a visit.
 */
#include "engine/sg/igActor.h"

#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igAnimationSystem.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igFieldBlock.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSgSettings.h"
#include "engine/sg/igSkeleton.h"

namespace Gap::Sg {

using namespace Core;

namespace {

bool allowActorCacheUsage = true;

}  // namespace

// The transient fields hold per-traversal state and switches. _update and _render default to true,
// so an actor both poses and draws until one of them is cleared.
IG_FIELDS(igActor) = {
    IG_FIELD(igObjectRefMetaField, _animationSystem),
    IG_FIELD(igMemoryRefMetaField, _boneMatrixCacheArray).element<Math::igMatrix44fMetaField>().destructed(),
    IG_FIELD(igMemoryRefMetaField, _blendMatrixCacheArray).element<Math::igMatrix44fMetaField>().destructed(),
    IG_FIELD(igObjectRefMetaField, _appearance),
    IG_FIELD(igObjectRefMetaField, _animationDatabase),
    IG_FIELD(igObjectRefMetaField, _modifierList).constructed(),
    IG_FIELD(Math::igMatrix44fMetaField, _transform).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igBoolMetaField, _forceActorCacheUse).transient(),
    IG_FIELD(igBoolMetaField, _actorCacheUsed).transient(),
    IG_FIELD(Math::igMatrix44fMetaField, _mvmWhenTraversed).transient().finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(Math::igMatrix44fMetaField, _inverseViewWhenTraversed).transient().finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igBoolMetaField, _update).value(true).transient(),
    IG_FIELD(igBoolMetaField, _render).value(true).transient(),
};
IG_DEFINE_META(igActor, igGroup, .fields = &igActor::_fields, .initializer = &igActor::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igActorList, igObjectList, igActor)

void igActor::initializeClass() { igReadSgSetting("allowActorCacheUsage", allowActorCacheUsage, true); }

bool igActor::isActorCacheAllowed() { return allowActorCacheUsage; }

bool igActor::canApplyTransform() { return false; }

void igActor::setAnimationSystem(igAnimationSystem* system) {
  // The new system is retained before the old one is released: if both are the same object and
  // this actor holds its last reference, the other order would destroy it.
  igObject::addRefIfSet(system);
  igObject::releaseIfSet(_animationSystem);
  _animationSystem = system;
  igSkeleton* skeleton = system ? system->_skeleton : nullptr;
  // A count of 0 covers three cases at once: no system, a system without a skeleton, and actor
  // caches switched off.
  const bool sized = allowActorCacheUsage && skeleton;
  igRemakeBlockField(this, "_boneMatrixCacheArray", sized ? skeleton->getBoneCount() : 0);
  igRemakeBlockField(this, "_blendMatrixCacheArray", sized ? skeleton->_jointCount : 0);
}

void igActor::fitCaches(igSkeleton* skeleton) {
  const int bones = skeleton->getBoneCount();
  const int joints = skeleton->_jointCount > 0 ? skeleton->_jointCount : 0;
  // Comparing counts first keeps the blocks from one visit to the next; they are remade only after
  // the skeleton's bone or joint count has changed.
  if (fieldBlockCount(_boneMatrixCacheArray) != bones) igRemakeBlockField(this, "_boneMatrixCacheArray", bones);
  if (fieldBlockCount(_blendMatrixCacheArray) != joints) igRemakeBlockField(this, "_blendMatrixCacheArray", joints);
}

Math::igMatrix44f* igActor::getBoneMatrices() {
  if (_actorCacheUsed) return _boneMatrixCacheArray;
  return _animationSystem ? _animationSystem->getBoneMatrixArray() : nullptr;
}

Math::igMatrix44f* igActor::getBlendMatrices() {
  if (_actorCacheUsed) return _blendMatrixCacheArray;
  return _animationSystem ? _animationSystem->getBlendMatrixArray() : nullptr;
}

int igActor::updateForTraversal(igTraversal* traversal) {
  if (!traversal || !traversal->isOfType(igCommonTraversal::getClassMeta())) return 0;
  if (!_animationSystem || !_animationSystem->isConfigured() || !_animationSystem->_skeleton) return 0;
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  // Without a current model-view matrix, the one from the previous visit stays in place and is
  // used for bone 0 below.
  if (const Math::igMatrix44f* modelView = pass->getCurrentModelViewMatrix()) _mvmWhenTraversed = *modelView;
  _inverseViewWhenTraversed = pass->_viewMatInv;
  // Modifiers change bone matrices for this actor alone, so they need private arrays. The choice
  // comes before fitCaches and getBoneMatrices, which both depend on it.
  _actorCacheUsed = (_modifierList && _modifierList->getCount() > 0) || _forceActorCacheUse;
  if (_actorCacheUsed) fitCaches(_animationSystem->_skeleton);
  if (Math::igMatrix44f* bones = getBoneMatrices())
    Math::igMatrix44f::multiply(bones[0], _transform, _mvmWhenTraversed);
  if (_update) updateAnimation(traversal);
  return _render ? drawAppearance(traversal) : 0;
}

void igActor::updateAnimation(igTraversal* traversal) {
  if (!_animationSystem || !_animationSystem->_skeleton) return;
  Math::igMatrix44f* local = _animationSystem->update(traversal, this);
  if (!local) return;
  // Actors without caches write into the system's shared arrays, so the first one to arrive
  // computes them and sets the flag, and the others return here. The combiner clears the flag when
  // it evaluates a new pose. An actor with its own caches computes on each call and leaves the
  // flag alone.
  if (!_actorCacheUsed) {
    if (_animationSystem->isSkeletonUpdated()) return;
    _animationSystem->setSkeletonUpdated(true);
  }
  Math::igMatrix44f* bones = getBoneMatrices();
  if (!bones) return;
  _animationSystem->_skeleton->computeMatrices(traversal, this, local, bones, getBlendMatrices(), _modifierList);
}

int igActor::drawAppearance(igTraversal* traversal) {
  if (!traversal || !traversal->isOfType(igCommonTraversal::getClassMeta())) return 0;
  // Without a skeleton there are no palettes to push, but the appearance is still drawn.
  if (!_animationSystem || !_animationSystem->_skeleton) return _appearance ? _appearance->traverse(traversal) : 0;
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igSkeleton* skeleton = _animationSystem->_skeleton;
  // The palettes stay pushed just for the appearance's traversal; the pop below must match this
  // push, so no return may come between them.
  pass->pushMatrixPalettes(getBoneMatrices(), skeleton->getBoneCount(), getBlendMatrices(), skeleton->_jointCount);
  const int result = _appearance ? _appearance->traverse(traversal) : 0;
  pass->popMatrixPalettes();
  return result;
}

}  // namespace Gap::Sg
