#include "engine/sg/igAnimationCombiner.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSkeleton.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The registry section "SG".
constexpr int kCombinerRegistrySection = 7;
// The channel bit of translation.
constexpr unsigned char kTranslationChannel = 1;

igAnimationCombinerBoneInfoPool* boneInfoPool = nullptr;
igAnimationStatePool* statePool = nullptr;
igAnimation* classAnimation = nullptr;
bool cleanCombinerStates = false;
igSemaphore* combinerPoolLock = nullptr;

// Holds the pool lock, when there is one, for its lifetime.
class PoolLockHolder {
 public:
  PoolLockHolder() {
    if (combinerPoolLock) combinerPoolLock->wait(true);
  }
  ~PoolLockHolder() {
    if (combinerPoolLock) combinerPoolLock->signal();
  }
  PoolLockHolder(const PoolLockHolder&) = delete;
  PoolLockHolder& operator=(const PoolLockHolder&) = delete;
};

// Whole matrices the block holds (0 for none).
int combinerMatricesHeld(Math::igMatrix44f* block) {
  return block ? static_cast<int>(igGetSize(block) / sizeof(Math::igMatrix44f)) : 0;
}

}  // namespace

IG_FIELDS(igAnimationCombiner) = {
    IG_FIELD(igObjectRefMetaField, _boneInfoListList).constructed(),
    IG_FIELD(igObjectRefMetaField, _boneInfoListBase).constructed(),
    IG_FIELD(igObjectRefMetaField, _animationStateList).constructed(),
    IG_FIELD(igMemoryRefMetaField, _resultQuaternionArray).destructed().element<Math::igVec4fMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _animationCacheMatrixArray).destructed().element<Math::igMatrix44fMetaField>(),
    IG_FIELD(igLongMetaField, _cacheTime),
    IG_FIELD(igBoolMetaField, _cacheValid),
    IG_FIELD(igBoolMetaField, _skeletonUpdated).transient(),
    IG_FIELD(igMemoryRefMetaField, _boneMatrixArray).destructed().element<Math::igMatrix44fMetaField>(),
    IG_FIELD(igMemoryRefMetaField, _blendMatrixArray).destructed().element<Math::igMatrix44fMetaField>(),
    IG_FIELD(igLongMetaField, _animationStateTime).value(-1),
    IG_FIELD(igLongMetaField, _lastCleanStatesTime),
    IG_FIELD(igLongMetaField, _cleanStatesTimeThreshold).value(100000000),
    IG_FIELD(igLongMetaField, _cleanStatesTransitionMargin).value(16700000),
};
IG_DEFINE_META(igAnimationCombiner, igAnimationSystem, .fields = &igAnimationCombiner::_fields,
               .fieldSetup = &igAnimationCombiner::setupClass, .initializer = &igAnimationCombiner::initializeClass,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAnimationCombinerList, Core::igObjectList, igAnimationCombiner)

void igAnimationCombiner::setupClass() { igMetaObject::addCoreCallback(&igAnimationCombiner::releaseClass); }

void igAnimationCombiner::initializeClass() {
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleStatic);
  if (!boneInfoPool) {
    boneInfoPool = igAnimationCombinerBoneInfoPool::instantiateFromPool(pool);
    if (boneInfoPool) boneInfoPool->_resetMode = false;
  }
  if (!statePool) {
    statePool = igAnimationStatePool::instantiateFromPool(pool);
    if (statePool) statePool->_resetMode = true;
  }
  if (!classAnimation) classAnimation = igAnimation::instantiateFromPool(pool);
  igRegistry* registry = igCoreState::getInstance() ? igCoreState::getInstance()->_registry : nullptr;
  bool lock = false;
  if (registry) {
    registry->getBoolValue(kCombinerRegistrySection, "cleanCombinerStates", cleanCombinerStates, false, false);
    registry->getBoolValue(kCombinerRegistrySection, "lockCombinerPool", lock, false, false);
  }
  if (lock && !combinerPoolLock) {
    combinerPoolLock = igSemaphore::instantiateFromPool(pool);
    if (combinerPoolLock) combinerPoolLock->create();
  }
}

void igAnimationCombiner::releaseClass() {
  if (combinerPoolLock) combinerPoolLock->wait(true);
  igObject::releaseIfSet(boneInfoPool);
  boneInfoPool = nullptr;
  igObject::releaseIfSet(statePool);
  statePool = nullptr;
  if (combinerPoolLock) combinerPoolLock->signal();
  igObject::releaseIfSet(classAnimation);
  classAnimation = nullptr;
  igObject::releaseIfSet(combinerPoolLock);
  combinerPoolLock = nullptr;
  cleanCombinerStates = false;
}

igAnimationCombinerBoneInfoPool* igAnimationCombiner::getBoneInfoPool() { return boneInfoPool; }

igAnimationStatePool* igAnimationCombiner::getStatePool() { return statePool; }

igAnimation* igAnimationCombiner::getClassAnimation() { return classAnimation; }

bool igAnimationCombiner::getCleanCombinerStates() { return cleanCombinerStates; }

igSemaphore* igAnimationCombiner::getPoolLock() { return combinerPoolLock; }

void igAnimationCombiner::releasePooledStates() {
  PoolLockHolder held;
  if (!statePool) return;
  // Every state comes back and is dropped, so that the next ones are made
  // as whatever class the state's meta object makes then.
  statePool->releaseAll();
  statePool->resize(0, igAnimationState::_Meta);
}

void igAnimationCombiner::removeAllAnimations() {
  PoolLockHolder held;
  for (int b = 0; _boneInfoListList && b < _boneInfoListList->getCount(); ++b) {
    auto* infos = static_cast<igAnimationCombinerBoneInfoList*>(_boneInfoListList->get(b));
    if (!infos) continue;
    for (int i = 0; boneInfoPool && i < infos->getCount(); ++i)
      if (igObject* info = infos->get(i)) boneInfoPool->release(info);
    infos->clear();
  }
  for (int s = 0; _animationStateList && statePool && s < _animationStateList->getCount(); ++s)
    if (igObject* state = _animationStateList->get(s)) statePool->release(state);
  if (_animationStateList) _animationStateList->clear();
}

void igAnimationCombiner::userRelease() {
  if (isConfigured()) removeAllAnimations();
  igAnimationSystem::userRelease();
}

void igAnimationCombiner::userResolve() {
  igAnimationSystem::userResolve();
  if (!_skeleton) return;
  const int bones = _skeleton->getBoneCount();
  const Math::igVec3f* rest = _skeleton->_boneTranslationArray;
  const int restHeld = rest ? static_cast<int>(igGetSize(const_cast<Math::igVec3f*>(rest)) / sizeof(Math::igVec3f)) : 0;
  for (int b = 0; _boneInfoListList && b < _boneInfoListList->getCount() && b < restHeld && b < bones; ++b) {
    auto* infos = static_cast<igAnimationCombinerBoneInfoList*>(_boneInfoListList->get(b));
    for (int i = 0; infos && i < infos->getCount(); ++i) {
      auto* info = static_cast<igAnimationCombinerBoneInfo*>(infos->get(i));
      if (info && info->_transformSource && !(info->_animationDrivenChannels & kTranslationChannel))
        info->_constantTranslation = rest[b];
    }
  }
  igMetaObject* meta = getMeta();
  if (!_boneMatrixArray && bones > 0)
    static_cast<igMemoryRefMetaField*>(meta->getMetaFieldByName("_boneMatrixArray"))
        ->allocateMemory(getMemoryPool(), this, bones);
  if (!_blendMatrixArray && _skeleton->_jointCount > 0)
    static_cast<igMemoryRefMetaField*>(meta->getMetaFieldByName("_blendMatrixArray"))
        ->allocateMemory(getMemoryPool(), this, _skeleton->_jointCount);
}

bool igAnimationCombiner::isConfigured() { return _animationCacheMatrixArray != nullptr; }

Math::igMatrix44f* igAnimationCombiner::update(igTraversal*, igActor*) { return _animationCacheMatrixArray; }

bool igAnimationCombiner::isSkeletonUpdated() { return _skeletonUpdated; }

void igAnimationCombiner::setSkeletonUpdated(bool updated) { _skeletonUpdated = updated; }

Math::igMatrix44f* igAnimationCombiner::getBoneMatrixArray() { return _boneMatrixArray; }

Math::igMatrix44f* igAnimationCombiner::getBoneMatrix(int index) {
  return index >= 0 && index < combinerMatricesHeld(_boneMatrixArray) ? _boneMatrixArray + index : nullptr;
}

Math::igMatrix44f* igAnimationCombiner::getBlendMatrixArray() { return _blendMatrixArray; }

Math::igMatrix44f* igAnimationCombiner::getBlendMatrix(int index) {
  return index >= 0 && index < combinerMatricesHeld(_blendMatrixArray) ? _blendMatrixArray + index : nullptr;
}

}  // namespace Gap::Sg
