/*
 * Plays several animations on one skeleton and blends them into a local matrix per bone.
 * addAnimation takes a state from a shared pool and gives each animated bone an entry in that
 * bone's priority-ordered list; update then advances the states and evaluates the lists into
 * _animationCacheMatrixArray. Each bone also has a base index, the entry from which blending
 * starts, which insertion, removal and finishReplacedStates keep in step with the lists.
 * setSkeleton must have sized the arrays before animations are added. Changes to the states or
 * lists clear _cacheValid so that the next update evaluates again.
 */
#include "engine/sg/igAnimationCombiner.h"

#include <algorithm>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igTimer.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igFieldBlock.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransformSource.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The registry section "SG".
constexpr int kCombinerRegistrySection = 7;
constexpr unsigned char kTranslationChannel = igTransformSource::kTranslationChannel;
constexpr unsigned char kScaleChannel = igTransformSource::kScaleChannel;

// These objects are shared by all combiners: initializeClass makes them and releaseClass drops
// them. Users test the pointers for null, since creation can fail or release may already have
// happened.
igAnimationCombinerBoneInfoPool* boneInfoPool = nullptr;
igAnimationStatePool* statePool = nullptr;
igAnimation* classAnimation = nullptr;
bool cleanCombinerStates = false;
// Stays null unless the registry's "lockCombinerPool" is true; PoolLockHolder then does nothing.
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
  // A copy would signal the semaphore a second time for a single wait.
  PoolLockHolder(const PoolLockHolder&) = delete;
  PoolLockHolder& operator=(const PoolLockHolder&) = delete;
};

// Whole matrices the block holds (0 for none).
int* baseIndices(igIntList* list) { return static_cast<int*>(list->getData()); }

igAnimationCombinerBoneInfo* entryAt(igAnimationCombinerBoneInfoList* list, int index) {
  return static_cast<igAnimationCombinerBoneInfo*>(list->get(index));
}

bool isOverride(const igAnimationCombinerBoneInfo* entry) {
  // An entry without a state does not count as an override.
  return entry->_animationState && entry->_animationState->_combineMode == igAnimationState::kOverride;
}

// Mirrors a transform across the plane normal to an axis (0 x, 1 y, 2 z):
// the translation's component of that axis and the rotation's other two
// vector components change sign. Other axes leave it as it is.
void mirrorTransform(Math::igVec4f& rotation, Math::igVec3f* translation, int axis) {
  // Axis 0 turns the rotation (x, y, z, w) into (x, -y, -z, w) and negates the translation's x.
  // Both "none" values, 3 from getMirrorAxis and -1 from resetEntry, leave here.
  if (axis < 0 || axis > 2) return;
  float* q = &rotation.x;
  for (int c = 0; c < 3; ++c)
    if (c != axis) q[c] = -q[c];
  if (translation) (&translation->x)[axis] = -(&translation->x)[axis];
}

Math::igQuaternionf toQuaternion(const Math::igVec4f& v) { return {v.x, v.y, v.z, v.w}; }

// Gives a bone info the values of one that holds nothing and lets go of its
// state and source.
void resetEntry(igAnimationCombinerBoneInfo* entry) {
  // Entries are reset before they return to the pool, so that an idle entry keeps no state or
  // source alive, and once more when addEntry acquires one. The unit scale matters because
  // blending may read it from an entry that drives no scale.
  igSetCountedRef(entry->_animationState, static_cast<igAnimationState*>(nullptr));
  igSetCountedRef(entry->_transformSource, static_cast<igTransformSource*>(nullptr));
  entry->_constantQuaternion = Math::igVec4f(0.0f, 0.0f, 0.0f, 0.0f);
  entry->_constantTranslation = Math::igVec3f(0.0f, 0.0f, 0.0f);
  entry->_constantScale = Math::igVec3f(1.0f, 1.0f, 1.0f);
  entry->_priority = 0;
  entry->_animationDrivenChannels = 0;
  entry->_lastKeyframe = 1;
  entry->_reflect = -1;
}

// Brings the entry's transform to the time: a source is sampled (its
// translation only when the entry drives it) and the result mirrored as the
// entry asks; an entry without a source keeps its constant transform.
void sampleEntry(igAnimationCombinerBoneInfo* entry, int64_t time) {
  igTransformSource* source = entry->_transformSource;
  if (!source) return;
  // For an undriven translation a null pointer is passed, so the rest translation stored by
  // addEntry survives the sampling.
  const bool translation = (entry->_animationDrivenChannels & kTranslationChannel) != 0;
  Math::igQuaternionf rotation = toQuaternion(entry->_constantQuaternion);
  source->sampleTransform(&rotation, translation ? &entry->_constantTranslation : nullptr, &entry->_constantScale, time,
                          &entry->_lastKeyframe);
  entry->_constantQuaternion = Math::igVec4f(rotation.x, rotation.y, rotation.z, rotation.w);
  // The translation is mirrored only when it has just been sampled. An undriven one persists
  // between calls, and mirroring it here would flip its sign on every sampling.
  mirrorTransform(entry->_constantQuaternion, translation ? &entry->_constantTranslation : nullptr, entry->_reflect);
}

// A local matrix from a rotation, a translation and, when given, a scale of
// the rotation rows; element 15 is left as it is.
void writeLocalMatrix(Math::igMatrix44f& matrix, const Math::igQuaternionf& rotation, const Math::igVec3f& translation,
                      const Math::igVec3f* scale) {
  Math::igQuaternionf::getRotation(rotation, matrix);
  matrix.m[12] = translation.x;
  matrix.m[13] = translation.y;
  matrix.m[14] = translation.z;
  if (!scale) return;
  // Each factor scales one row of three: a scale of (2, 1, 1) doubles elements 0, 1 and 2 and
  // leaves the translation in 12 to 14 untouched.
  const float factors[3] = {scale->x, scale->y, scale->z};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) matrix.m[4 * row + column] *= factors[row];
}

}  // namespace

// _animationStateTime starts at -1, which getAnimationStateTime takes to mean that no time has
// been set and the core timer should be asked.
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

// Each object is made only when its pointer is null, so a repeated call keeps the existing pools
// and whatever they hold.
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
  // The pools are dropped under the lock that guards their use. It is signalled before the
  // semaphore itself is released, and the pointers are nulled so that initializeClass can build
  // everything again.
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
  // The lock comes before the null test because releaseClass clears the pointer while holding the
  // same lock.
  PoolLockHolder held;
  if (!statePool) return;
  // Every state comes back and is dropped, so that the next ones are made
  // as whatever class the state's meta object makes then.
  statePool->releaseAll();
  statePool->resize(0, igAnimationState::_Meta);
}

// Hands all states and bone entries back to the shared pools and empties the lists that held them.
// Answers 0 when there was no state to remove, else 1.
int igAnimationCombiner::removeAllAnimations() {
  if (!_animationStateList || _animationStateList->getCount() == 0) return 0;
  _cacheValid = false;
  PoolLockHolder held;
  for (int s = 0; s < _animationStateList->getCount(); ++s) {
    auto* state = static_cast<igAnimationState*>(_animationStateList->get(s));
    if (!state) continue;
    // unprepare runs while the state is still intact, before the pool takes it back. The state
    // list keeps its own references until it is cleared after the loop.
    state->unprepare();
    if (statePool) statePool->release(state);
  }
  _animationStateList->clear();
  for (int b = 0; _boneInfoListList && b < _boneInfoListList->getCount(); ++b) {
    igAnimationCombinerBoneInfoList* infos = getBoneInfoList(b);
    if (!infos) continue;
    for (int i = 0; i < infos->getCount(); ++i) {
      igAnimationCombinerBoneInfo* info = entryAt(infos, i);
      if (!info) continue;
      resetEntry(info);
      if (boneInfoPool) boneInfoPool->release(info);
    }
    // The base indices are left as they are: evaluation skips empty lists, and insertEntry sets
    // the index to 0 with a list's first entry.
    infos->clear();
  }
  return 1;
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
  const int restHeld = fieldBlockCount(rest, sizeof(Math::igVec3f));
  // Bounded by the shortest of the bone lists, the rest translations and the skeleton's bones, so
  // that arrays of differing lengths are not overrun.
  for (int b = 0; _boneInfoListList && b < _boneInfoListList->getCount() && b < restHeld && b < bones; ++b) {
    auto* infos = static_cast<igAnimationCombinerBoneInfoList*>(_boneInfoListList->get(b));
    for (int i = 0; infos && i < infos->getCount(); ++i) {
      auto* info = static_cast<igAnimationCombinerBoneInfo*>(infos->get(i));
      // Restores the rest translation where the source does not drive it. Entries with a constant
      // transform are left alone, as their translation may be the track's own.
      if (info && info->_transformSource && !(info->_animationDrivenChannels & kTranslationChannel))
        info->_constantTranslation = rest[b];
    }
  }
  // Blocks that already exist are kept; only missing ones are allocated, and only for a positive
  // count.
  igMetaObject* meta = getMeta();
  if (!_boneMatrixArray && bones > 0)
    static_cast<igMemoryRefMetaField*>(meta->getMetaFieldByName("_boneMatrixArray"))
        ->allocateMemory(getMemoryPool(), this, bones);
  if (!_blendMatrixArray && _skeleton->_jointCount > 0)
    static_cast<igMemoryRefMetaField*>(meta->getMetaFieldByName("_blendMatrixArray"))
        ->allocateMemory(getMemoryPool(), this, _skeleton->_jointCount);
}

void igAnimationCombiner::setSkeleton(igSkeleton* skeleton) {
  // Must come first: it returns the entries to the pool through the bone lists, which may be cut
  // short below.
  removeAllAnimations();
  const int bones = skeleton ? std::max(skeleton->getBoneCount(), 0) : 0;
  const int joints = skeleton ? std::max(skeleton->_jointCount, 0) : 0;
  while (_boneInfoListList->getCount() < bones) {
    igAnimationCombinerBoneInfoList* list = igAnimationCombinerBoneInfoList::instantiateFromPool(getMemoryPool());
    if (!list) break;
    _boneInfoListList->append(list);
    // The outer list holds its own reference, so the one from creation is given up.
    list->release();
  }
  if (_boneInfoListList->getCount() > bones)
    _boneInfoListList->removeRange(bones, _boneInfoListList->getCount() - bones);
  _boneInfoListBase->setCount(bones, igIntList::kElementSize);
  for (int b = 0; b < _boneInfoListBase->getCount(); ++b) baseIndices(_boneInfoListBase)[b] = 0;
  // Three blocks are sized by bone and the last by joint. A null skeleton makes both counts 0,
  // which leaves the combiner with no bone slots.
  const struct {
    const char* name;
    int count;
  } kBlocks[] = {{"_animationCacheMatrixArray", bones},
                 {"_resultQuaternionArray", bones},
                 {"_boneMatrixArray", bones},
                 {"_blendMatrixArray", joints}};
  for (const auto& block : kBlocks) {
    sizeFieldBlock(this, block.name, block.count);
    static_cast<igMemoryRefMetaField*>(getMeta()->getMetaFieldByName(block.name))
        ->initializeElements(this, block.count);
  }
  // writeLocalMatrix never writes element 15, so it is set to 1 once here for all later poses.
  for (int b = 0; b < fieldBlockCount(_animationCacheMatrixArray); ++b) _animationCacheMatrixArray[b].m[15] = 1.0f;
  igSetCountedRef(_skeleton, skeleton);
  _cacheValid = false;
}

// Answers 1 when a state was added, and 0 when the animation, the skeleton, a fitting binding or a
// pooled state is missing.
int igAnimationCombiner::addAnimation(const igAnimationBlendParameters& parameters) {
  igAnimation* animation = parameters.getAnimation();
  if (!animation || !_skeleton) return 0;
  const int bones = getBoneSlotCount();
  igAnimationBinding* binding = parameters.getBinding();
  if (!binding) {
    // A mirrored binding is only looked up, never made, so a mirrored request fails for a clip
    // that has none for this skeleton. A plain one is made on demand.
    if (parameters._mirrored)
      animation->findReflectedBinding(_skeleton, binding);
    else
      animation->getBinding(_skeleton, binding);
  }
  // The loop below indexes the binding by bone with no check of its own, so a binding made for
  // another skeleton or with too few entries is refused here.
  if (!binding || !binding->fits(_skeleton)) return 0;

  // Bones beyond a short per-bone list take the request's priority.
  const int requestPriority = parameters._priority >= 1 ? parameters._priority : animation->_priority;
  // With listed priorities 5 and 7, a request priority of 3 and four bones, the bones get 5, 7, 3
  // and 3.
  igIntList* bonePriorities = parameters.getBonePriorities();
  const int listed = bonePriorities ? bonePriorities->getCount() : 0;

  _cacheValid = false;
  // Read before the state is appended. The first state has nothing beneath it to blend with, so it
  // becomes an override whatever the request says.
  const bool first = _animationStateList->getCount() == 0;
  // Held to the end of the method: addEntry takes its entries from the shared pool and relies on
  // this lock instead of taking it itself.
  PoolLockHolder held;
  auto* state = statePool ? static_cast<igAnimationState*>(statePool->acquire(igAnimationState::_Meta)) : nullptr;
  if (!state) return 0;
  igSetCountedRef(state->_animation, animation);
  state->_combineMode = first ? igAnimationState::kOverride : parameters._combineMode;
  state->_transitionMode = parameters._transitionMode;
  state->_status = parameters._status;
  state->_new = true;
  state->prepare();
  // A start ratio of -1 means no explicit blend and leaves _blendStartTime at 0. Otherwise the
  // blend is stored as start and range, so 0.25 to 1 gives a range of 0.75, and _blendStartTime is
  // set to 1 to mark it.
  if (parameters._blendStartRatio == -1.0f) {
    state->_blendStartTime = 0;
  } else {
    state->_animationStartTime = parameters._startTime;
    state->_blendStartRatio = parameters._blendStartRatio;
    state->_blendRatioRange = parameters._blendEndRatio - parameters._blendStartRatio;
    state->_blendDuration = parameters._blendDuration;
    state->_blendStartTime = 1;
  }
  _animationStateList->append(state);
  state->_timeRequested = getAnimationStateTime();

  for (int bone = 0; bone < bones; ++bone) {
    const int track = binding->_boneTrackIdxArray[bone];
    // A bone without a track gets no entry, so this state does not affect it and the other states
    // alone pose it.
    if (track == -1 || !animation->getTrack(track)) continue;
    const int priority = bone < listed ? static_cast<const int*>(bonePriorities->getData())[bone] : requestPriority;
    if (!addEntry(bone, state, animation, track, priority, binding->getMirrorAxis(bone))) break;
  }
  return 1;
}

// Builds one bone's entry from a track, which either has a constant transform or samples a source.
// Answers false when the pool gives no entry. The caller holds the pool lock and has made sure the
// track exists.
bool igAnimationCombiner::addEntry(int bone, igAnimationState* state, igAnimation* animation, int track, int priority,
                                   int mirrorAxis) {
  auto* entry =
      boneInfoPool
          ? static_cast<igAnimationCombinerBoneInfo*>(boneInfoPool->acquire(igAnimationCombinerBoneInfo::_Meta))
          : nullptr;
  if (!entry) return false;
  igAnimationTrack* source = animation->getTrack(track);
  igBitMask* own = animation->_useAnimationTransBoolArray;
  // The clip decides per track, not per bone, whether the translation is its own; without the mask
  // or beyond its bits the skeleton's rest translation is used.
  const bool ownTranslation = own && static_cast<unsigned int>(track) < own->_bitCount && own->testBit(track);
  const Math::igVec3f* rest = _skeleton->_boneTranslationArray;
  const Math::igVec3f restTranslation =
      bone < fieldBlockCount(rest, sizeof(Math::igVec3f)) ? rest[bone] : Math::igVec3f(0.0f, 0.0f, 0.0f);
  resetEntry(entry);
  igSetCountedRef(entry->_animationState, state);
  entry->_priority = priority;
  if (!source->_source) {
    entry->_constantQuaternion = source->_constantQuaternion;
    entry->_constantTranslation = ownTranslation ? source->_constantTranslation : restTranslation;
    // A constant transform is mirrored once, here, because sampleEntry returns early for entries
    // without a source.
    mirrorTransform(entry->_constantQuaternion, &entry->_constantTranslation, mirrorAxis);
  } else {
    igSetCountedRef(entry->_transformSource, source->_source);
    unsigned int channels = source->_source->getDrivenChannels();
    // Clearing the translation bit is what makes sampleEntry and userResolve treat the translation
    // as the skeleton's.
    if (!ownTranslation) channels &= ~static_cast<unsigned int>(kTranslationChannel);
    entry->_animationDrivenChannels = static_cast<unsigned char>(channels);
    // Sampled values are new each time, so the axis is only stored here and sampleEntry applies
    // it.
    entry->_reflect = mirrorAxis;
    if (!ownTranslation) entry->_constantTranslation = restTranslation;
  }
  insertEntry(bone, entry);
  return true;
}

void igAnimationCombiner::insertEntry(int bone, igAnimationCombinerBoneInfo* entry) {
  igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
  int& base = baseIndices(_boneInfoListBase)[bone];
  const int count = list->getCount();
  // Finds the place after all entries of lower or equal priority, so the newer of two equals
  // blends on top: a new 3 in the list 1, 3, 3, 5 goes to index 3.
  int at = 0;
  while (at < count && entryAt(list, at)->_priority <= entry->_priority) ++at;
  igObject* const inserted[] = {entry};
  // The entry is retained explicitly for its place in the list before it is inserted.
  list->retainRange(0, 1, inserted);
  list->insertAt(at, 1, inserted);
  if (count == 0)
    base = 0;
  else if (at < count && at <= base)
    ++base;
  // An insertion at or below the base has just moved the base up by one, so that it still names
  // the same entry: base 1 with an insertion at 1 becomes 2. An override placed above the base
  // becomes the new base, while one placed below it stays hidden.
  if (isOverride(entry) && base < at) base = at;
  _cacheValid = false;
}

// Unlinks a state from the other states, the bone lists and the state list, then gives it back to
// the pool. Answers 0 for null or a state that is not in this combiner.
int igAnimationCombiner::removeAnimationState(igAnimationState* state) {
  const int index = state ? _animationStateList->indexOf(state) : -1;
  if (index < 0) return 0;
  const int bones = getBoneSlotCount();
  if (state->_isCycleMatchTarget) {
    for (int bone = 0; bone < bones; ++bone) {
      igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
      // Without an entry for the state, findEntry answers -1, k starts at -2 and the loop does not
      // run.
      for (int k = findEntry(bone, state) - 1; k >= 0; --k) {
        igAnimationState* other = entryAt(list, k)->_animationState;
        if (other && other->_cycleMatchTargetState == state)
          igSetCountedRef(other->_cycleMatchTargetState, static_cast<igAnimationState*>(nullptr));
      }
    }
  }
  // A state transitioning from this one forgets it, so that it never reads
  // the pooled object after its reset.
  for (int s = 0; s < _animationStateList->getCount(); ++s) {
    auto* other = static_cast<igAnimationState*>(_animationStateList->get(s));
    if (other && other->_baseState == state)
      igSetCountedRef(other->_baseState, static_cast<igAnimationState*>(nullptr));
  }
  _cacheValid = false;
  {
    PoolLockHolder held;
    for (int bone = 0; bone < bones; ++bone) {
      const int k = findEntry(bone, state);
      if (k < 0) continue;
      igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
      const int count = list->getCount();
      igAnimationCombinerBoneInfo* entry = entryAt(list, k);
      // Done while the list still holds the entry, so it stays valid through the reset and the
      // return to the pool.
      resetEntry(entry);
      if (boneInfoPool) boneInfoPool->release(entry);
      list->removeRange(k, 1);
      // The count dates from before the removal, so 1 means the list is now empty and there is no
      // base to find.
      if (count == 1) continue;
      int base = 0;
      // The last index is now count - 2: of 4 entries 3 remain, and the search starts at 2. The
      // highest override becomes the base, or entry 0 when there is none.
      for (int i = count - 2; i >= 0; --i) {
        if (isOverride(entryAt(list, i))) {
          base = i;
          break;
        }
      }
      baseIndices(_boneInfoListBase)[bone] = base;
    }
    state->unprepare();
    // The list's count keeps the state alive through the pool's reset.
    if (statePool) statePool->release(state);
    _animationStateList->removeRange(index, 1);
  }
  // A remaining lone state has nothing to blend with. As an override it can also serve as the base
  // for animations added later.
  if (_animationStateList->getCount() == 1)
    static_cast<igAnimationState*>(_animationStateList->get(0))->_combineMode = igAnimationState::kOverride;
  return 1;
}

int64_t igAnimationCombiner::getAnimationStateTime() {
  // A time set on the combiner takes precedence over the timer; without either the answer is 0.
  if (_animationStateTime != -1) return _animationStateTime;
  igTimer* timer = igGetCoreTimer();
  return timer ? timer->getElapsedTime() : 0;
}

int igAnimationCombiner::getBoneSlotCount() const {
  if (!_boneInfoListList || !_boneInfoListBase) return 0;
  // The smallest of the four sizes, so that a loop bounded by it may index each of them: 40 bone
  // lists with a cache of 30 matrices give 30.
  return std::min({_boneInfoListList->getCount(), _boneInfoListBase->getCount(),
                   fieldBlockCount(_animationCacheMatrixArray),
                   fieldBlockCount(_resultQuaternionArray, sizeof(Math::igVec4f))});
}

igAnimationCombinerBoneInfoList* igAnimationCombiner::getBoneInfoList(int bone) const {
  return static_cast<igAnimationCombinerBoneInfoList*>(_boneInfoListList->get(bone));
}

// The bone must be below getBoneSlotCount, as the index is not checked here.
int igAnimationCombiner::getBaseIndex(int bone) const { return baseIndices(_boneInfoListBase)[bone]; }

int igAnimationCombiner::findEntry(int bone, igAnimationState* state) const {
  igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
  for (int k = 0; list && k < list->getCount(); ++k)
    if (entryAt(list, k)->_animationState == state) return k;
  return -1;
}

void igAnimationCombiner::rebuildBaseIndices() {
  const int bones = getBoneSlotCount();
  for (int bone = 0; bone < bones; ++bone) {
    igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
    int base = 0;
    // Stops at 1 because index 0 is the answer anyway when no higher override exists.
    for (int k = list->getCount() - 1; k >= 1; --k) {
      if (isOverride(entryAt(list, k))) {
        base = k;
        break;
      }
    }
    baseIndices(_boneInfoListBase)[bone] = base;
  }
  _cacheValid = false;
}

// Called for a state that takes over completely: on each bone where it has an entry, the states
// beneath it are marked finished. They stay in the lists, but entries below the new base no longer
// take part in the blend.
void igAnimationCombiner::finishReplacedStates(igAnimationState* state) {
  const int bones = getBoneSlotCount();
  for (int bone = 0; bone < bones; ++bone) {
    igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
    for (int k = findEntry(bone, state) - 1; k >= 0; --k)
      if (igAnimationState* below = entryAt(list, k)->_animationState) below->_status = igAnimationState::kFinished;
  }
  // Has to precede rebuildBaseIndices, which looks for overrides by this mode.
  state->_combineMode = igAnimationState::kOverride;
  igSetCountedRef(state->_baseState, static_cast<igAnimationState*>(nullptr));
  rebuildBaseIndices();
}

Math::igMatrix44f* igAnimationCombiner::update(igTraversal* traversal, igActor*) {
  const int64_t time = traversal ? traversal->getTime() : getAnimationStateTime();
  // Several callers at the same time share one evaluation, for instance actors with the same
  // combiner in one pass. A different time or any cleared _cacheValid evaluates again.
  if (_cacheValid && time == _cacheTime) return _animationCacheMatrixArray;
  if (cleanCombinerStates) igAnimationState::cleanStates(this);
  // When updateStates answers 0, the previous matrices are returned and the cache is not marked
  // valid, so the next call tries again.
  if (igAnimationState::updateStates(this, time) == 0) return _animationCacheMatrixArray;
  // The count is read after cleaning and updating, both of which are handed this combiner.
  if (_animationStateList->getCount() == 1)
    evaluateLoneState();
  else
    evaluateBlend();
  _cacheTime = time;
  _cacheValid = true;
  // Tells actors sharing the system's arrays that those are out of date; the next such actor
  // recomputes them in igActor::updateAnimation and sets the flag again.
  setSkeletonUpdated(false);
  return _animationCacheMatrixArray;
}

void igAnimationCombiner::evaluateLoneState() {
  const int bones = getBoneSlotCount();
  igAnimationState* state = nullptr;
  // Takes the state from the first bone that has an entry, since a clip need not animate bone 0.
  for (int bone = 0; bone < bones && !state; ++bone) {
    igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
    if (list->getCount() > 0) state = entryAt(list, 0)->_animationState;
  }
  if (!state) {
    // An animation that drives no bone of the skeleton poses nothing; its
    // state has still been handled.
    static_cast<igAnimationState*>(_animationStateList->get(0))->_new = false;
    return;
  }
  // A state that is neither new nor playing keeps the matrices it last wrote. A paused one is thus
  // still posed once, when it is new.
  if (state->_new || state->_status == igAnimationState::kPlaying) {
    state->beginEvaluation();
    for (int bone = 0; bone < bones; ++bone) {
      igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
      // Bones without an entry keep the matrix already in the cache.
      if (list->getCount() == 0) continue;
      igAnimationCombinerBoneInfo* entry = entryAt(list, 0);
      sampleEntry(entry, state->_localTime);
      const bool scaled = (entry->_animationDrivenChannels & kScaleChannel) != 0;
      // The lone state is written at full strength; its blend ratio plays no part. The scale is
      // passed only when the source drives it, which saves the multiplication otherwise.
      writeLocalMatrix(_animationCacheMatrixArray[bone], toQuaternion(entry->_constantQuaternion),
                       entry->_constantTranslation, scaled ? &entry->_constantScale : nullptr);
      _resultQuaternionArray[bone] = entry->_constantQuaternion;
    }
    state->endEvaluation();
  }
  state->_new = false;
}

// Blends each bone from its base entry upwards, in order of priority, each layer over the result
// so far. Entries below the base are skipped, as the override covers them.
void igAnimationCombiner::evaluateBlend() {
  const int bones = getBoneSlotCount();
  for (int bone = 0; bone < bones; ++bone) {
    igAnimationCombinerBoneInfoList* list = getBoneInfoList(bone);
    const int count = list->getCount();
    if (count == 0) continue;
    // Keeps a stored index that does not match the list within it: index 5 in a list of 3 becomes
    // 2.
    const int base = std::clamp(baseIndices(_boneInfoListBase)[bone], 0, count - 1);
    igAnimationCombinerBoneInfo* baseEntry = entryAt(list, base);
    igAnimationState* baseState = baseEntry->_animationState;
    // Entries read from a file may name no state: such a bone keeps its pose.
    if (!baseState) continue;
    baseState->_new = false;
    baseState->beginEvaluation();
    // A base that is not playing is not sampled and contributes the transform its entry last held.
    if (baseState->_status == igAnimationState::kPlaying) sampleEntry(baseEntry, baseState->_localTime);
    // The blend works on copies, because the entry's own values must survive for later frames in
    // which it is not sampled.
    Math::igQuaternionf rotation = toQuaternion(baseEntry->_constantQuaternion);
    Math::igVec3f translation = baseEntry->_constantTranslation;
    Math::igVec3f scale = baseEntry->_constantScale;
    bool scaled = (baseEntry->_animationDrivenChannels & kScaleChannel) != 0;
    baseState->endEvaluation();
    for (int k = base + 1; k < count; ++k) {
      igAnimationCombinerBoneInfo* entry = entryAt(list, k);
      igAnimationState* state = entry->_animationState;
      if (!state) continue;
      state->beginEvaluation();
      if (state->_status == igAnimationState::kPlaying || (state->_new && state->_status == igAnimationState::kPaused))
        sampleEntry(entry, state->_localTime);
      // A state still waiting for its transition point adds nothing to the pose.
      if (state->_status != igAnimationState::kAwaitingTransitionPoint) {
        // The ratio weighs this layer against everything beneath it: a translation x of 2 with a
        // layer of 6 at 0.25 gives 2 * 0.75 + 6 * 0.25 = 3. A ratio of 1 replaces the translation
        // beneath completely.
        const float w = state->_currentBlendRatio;
        Math::igQuaternionf::slerp(rotation, rotation, toQuaternion(entry->_constantQuaternion), w);
        const Math::igVec3f& over = entry->_constantTranslation;
        translation = Math::igVec3f(translation.x * (1.0f - w) + over.x * w, translation.y * (1.0f - w) + over.y * w,
                                    translation.z * (1.0f - w) + over.z * w);
        // Once any layer drives the scale, this one and those above are interpolated too; if none
        // does, the matrix is written without a scale.
        if (scaled || (entry->_animationDrivenChannels & kScaleChannel)) {
          Math::igVec3f::lerp(scale, scale, entry->_constantScale, w);
          scaled = true;
        }
      }
      state->_new = false;
      state->endEvaluation();
    }
    _resultQuaternionArray[bone] = Math::igVec4f(rotation.x, rotation.y, rotation.z, rotation.w);
    writeLocalMatrix(_animationCacheMatrixArray[bone], rotation, translation, scaled ? &scale : nullptr);
  }
}

// The cache block exists once setSkeleton has sized it for at least one bone;
// igActor::updateForTraversal leaves early until then.
bool igAnimationCombiner::isConfigured() { return _animationCacheMatrixArray != nullptr; }

bool igAnimationCombiner::isSkeletonUpdated() { return _skeletonUpdated; }

void igAnimationCombiner::setSkeletonUpdated(bool updated) { _skeletonUpdated = updated; }

Math::igMatrix44f* igAnimationCombiner::getBoneMatrixArray() { return _boneMatrixArray; }

Math::igMatrix44f* igAnimationCombiner::getBoneMatrix(int index) {
  // The bound comes from the block itself, so an index outside it, or a block not yet allocated,
  // answers null.
  return index >= 0 && index < fieldBlockCount(_boneMatrixArray) ? _boneMatrixArray + index : nullptr;
}

Math::igMatrix44f* igAnimationCombiner::getBlendMatrixArray() { return _blendMatrixArray; }

Math::igMatrix44f* igAnimationCombiner::getBlendMatrix(int index) {
  return index >= 0 && index < fieldBlockCount(_blendMatrixArray) ? _blendMatrixArray + index : nullptr;
}

}  // namespace Gap::Sg
