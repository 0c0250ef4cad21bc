#include "engine/sg/igKeyflowAnimationState.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igKeyflowTransformSource.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

constexpr int kKeyflowStateSection = 7;

bool keyflowEnabled = false;
igKeyflowContextPool* sharedContextPool = nullptr;
igSemaphore* keyflowPoolLock = nullptr;
void* currentKeyflowContext = nullptr;
// igAnimationState's abstract proxy and this class's write proxy before
// Keyflow decoding was switched on.
igAbstractProxy keptStateProxy = nullptr;
igMetaGetter keptWriteProxy = nullptr;

// Holds the pool lock, when there is one, for its lifetime.
class KeyflowLockHolder {
 public:
  KeyflowLockHolder() {
    if (keyflowPoolLock) keyflowPoolLock->wait(true);
  }
  ~KeyflowLockHolder() {
    if (keyflowPoolLock) keyflowPoolLock->signal();
  }
  KeyflowLockHolder(const KeyflowLockHolder&) = delete;
  KeyflowLockHolder& operator=(const KeyflowLockHolder&) = delete;
};

}  // namespace

IG_FIELDS(igKeyflowAnimationState) = {
    IG_FIELD(igRawRefMetaField, _context).transient(),
    IG_FIELD(igBoolMetaField, _fastCacheDecodingState).value(true),
};
IG_DEFINE_META(igKeyflowAnimationState, igAnimationState, .fields = &igKeyflowAnimationState::_fields,
               .fieldSetup = &igKeyflowAnimationState::setupClass,
               .initializer = &igKeyflowAnimationState::initializeClass, .libraryGuard = &igSgLibraryGuard)

void igKeyflowAnimationState::setupClass() { igMetaObject::addCoreCallback(&releaseClass); }

void igKeyflowAnimationState::initializeClass() {
  setKeyflowEnabled(true);
  igRegistry* registry = igCoreState::getInstance() ? igCoreState::getInstance()->_registry : nullptr;
  bool lock = false;
  if (registry) registry->getBoolValue(kKeyflowStateSection, "lockKeyflowPool", lock, false, false);
  if (lock && !keyflowPoolLock) {
    keyflowPoolLock = igSemaphore::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
    if (keyflowPoolLock) keyflowPoolLock->create();
  }
}

void igKeyflowAnimationState::releaseClass() {
  setKeyflowEnabled(false);
  igObject::releaseIfSet(keyflowPoolLock);
  keyflowPoolLock = nullptr;
  currentKeyflowContext = nullptr;
}

void igKeyflowAnimationState::setKeyflowEnabled(bool on) {
  if (on == keyflowEnabled) return;
  // Pooled states were made as the other class.
  igAnimationCombiner::releasePooledStates();
  igMetaObject* state = igAnimationState::getClassMeta();
  igMetaObject* keyflow = igKeyflowAnimationState::getClassMeta();
  if (on) {
    keptStateProxy = state->_abstractProxy;
    keptWriteProxy = keyflow->_writeProxy;
    state->_abstractProxy = &igProxyTo<igKeyflowAnimationState>;
    keyflow->_writeProxy = &igAnimationState::getClassMeta;
    KeyflowLockHolder held;
    if (!sharedContextPool)
      sharedContextPool = igKeyflowContextPool::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
  } else {
    state->_abstractProxy = keptStateProxy;
    keyflow->_writeProxy = keptWriteProxy;
    KeyflowLockHolder held;
    igObject::releaseIfSet(sharedContextPool);
    sharedContextPool = nullptr;
  }
  keyflowEnabled = on;
}

bool igKeyflowAnimationState::isKeyflowEnabled() { return keyflowEnabled; }

igKeyflowContextPool* igKeyflowAnimationState::getContextPool() { return sharedContextPool; }

igSemaphore* igKeyflowAnimationState::getPoolLock() { return keyflowPoolLock; }

void* igKeyflowAnimationState::getCurrentContext() { return currentKeyflowContext; }

int igKeyflowAnimationState::contextBoneCount() const { return _animation ? _animation->getTrackCount() : 0; }

void igKeyflowAnimationState::prepare() {
  igAnimationState::prepare();
  if (_context || !_animation) return;
  bool keyflowTrack = false;
  for (int t = 0; t < _animation->getTrackCount() && !keyflowTrack; ++t) {
    igAnimationTrack* track = _animation->getTrack(t);
    keyflowTrack = track && track->_source && track->_source->isOfType(igKeyflowTransformSource::getClassMeta());
  }
  if (!keyflowTrack) return;
  KeyflowLockHolder held;
  // The decoder binds the context to the stream when it comes.
  if (sharedContextPool) _context = sharedContextPool->acquireContext(contextBoneCount());
}

void igKeyflowAnimationState::unprepare() {
  igAnimationState::unprepare();
  if (!_context) return;
  KeyflowLockHolder held;
  if (sharedContextPool) sharedContextPool->releaseContext(_context, contextBoneCount());
  _context = nullptr;
}

void igKeyflowAnimationState::beginEvaluation() {
  igAnimationState::beginEvaluation();
  if (keyflowPoolLock) keyflowPoolLock->wait(true);
  currentKeyflowContext = _context;
}

void igKeyflowAnimationState::endEvaluation() {
  currentKeyflowContext = nullptr;
  if (keyflowPoolLock) keyflowPoolLock->signal();
  igAnimationState::endEvaluation();
}

void igKeyflowAnimationState::userResolve() {
  igAnimationState::userResolve();
  if (keyflowEnabled) prepare();
}

}  // namespace Gap::Sg
