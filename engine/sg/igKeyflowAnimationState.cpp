/*
 * Lends animation states a decoding context from a shared, reference-counted pool and publishes it
 * as the current one while a state is evaluated. Preparing a state checks its clip's stream,
 * borrows a context sized for it and binds the two; unpreparing or destroying the state gives the
 * context back. A process-wide switch redirects object creation to this class and makes or drops
 * the pool. The optional lock guards lending and stays held from beginEvaluation to endEvaluation,
 * so those two calls must be paired.
 */
#include "engine/sg/igKeyflowAnimationState.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igKeyflowDecoder.h"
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
    // The pointer is tested a second time here, so the lock must not be created or dropped while a
    // holder lives.
    if (keyflowPoolLock) keyflowPoolLock->signal();
  }
  // A copy would signal the lock twice for one wait.
  KeyflowLockHolder(const KeyflowLockHolder&) = delete;
  KeyflowLockHolder& operator=(const KeyflowLockHolder&) = delete;
};

}  // namespace

IG_FIELDS(igKeyflowAnimationState) = {
    IG_FIELD(igRawRefMetaField, _context).transient(),
    IG_FIELD(igBoolMetaField, _fastCacheDecodingState).value(true),
    IG_FIELD(igObjectRefMetaField, _contextPool).transient(),
};
IG_DEFINE_META(igKeyflowAnimationState, igAnimationState, .fields = &igKeyflowAnimationState::_fields,
               .fieldSetup = &igKeyflowAnimationState::setupClass,
               .initializer = &igKeyflowAnimationState::initializeClass, .libraryGuard = &igSgLibraryGuard)

void igKeyflowAnimationState::setupClass() { igMetaObject::addCoreCallback(&releaseClass); }

void igKeyflowAnimationState::initializeClass() {
  // On the first call the lock does not exist yet, so the pool is made without locking.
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
  // Switching off takes the lock around dropping the pool, so it has to come before the lock is
  // released.
  setKeyflowEnabled(false);
  igObject::releaseIfSet(keyflowPoolLock);
  keyflowPoolLock = nullptr;
  currentKeyflowContext = nullptr;
}

void igKeyflowAnimationState::setKeyflowEnabled(bool on) {
  // Without this test a second switch to on would keep the redirected proxies as if they were the
  // previous ones, and switching off could not restore those.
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
    // A pool already put in place through setContextPool stays.
    if (!sharedContextPool)
      sharedContextPool = igKeyflowContextPool::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatic));
  } else {
    state->_abstractProxy = keptStateProxy;
    keyflow->_writeProxy = keptWriteProxy;
    KeyflowLockHolder held;
    // This gives up the shared reference only. A state that holds a context has its own reference
    // on the pool and can still return the context later.
    igObject::releaseIfSet(sharedContextPool);
    sharedContextPool = nullptr;
  }
  keyflowEnabled = on;
}

bool igKeyflowAnimationState::isKeyflowEnabled() { return keyflowEnabled; }

igKeyflowContextPool* igKeyflowAnimationState::getContextPool() { return sharedContextPool; }

void igKeyflowAnimationState::setContextPool(igKeyflowContextPool* pool) {
  KeyflowLockHolder held;
  // Referenced before the old pool is released, so that passing the pool already in use does not
  // destroy it.
  if (pool) pool->addRef();
  igObject::releaseIfSet(sharedContextPool);
  sharedContextPool = pool;
}

igSemaphore* igKeyflowAnimationState::getPoolLock() { return keyflowPoolLock; }

void* igKeyflowAnimationState::getCurrentContext() { return currentKeyflowContext; }

// The search ends at the first track with a Keyflow transform source, even when that source's
// stream source is null. Without a clip the answer is null.
igKeyflowAnimationSource* igKeyflowAnimationState::findStreamSource() const {
  for (int t = 0; _animation && t < _animation->getTrackCount(); ++t) {
    igAnimationTrack* track = _animation->getTrack(t);
    if (track && track->_source && track->_source->isOfType(igKeyflowTransformSource::getClassMeta()))
      return static_cast<igKeyflowTransformSource*>(track->_source)->_keyflowAnimationSource;
  }
  return nullptr;
}

void igKeyflowAnimationState::prepare() {
  igAnimationState::prepare();
  // A state that already holds a context keeps it, so preparing again after userResolve does not
  // borrow a second one.
  if (_context) return;
  igKeyflowAnimationSource* source = findStreamSource();
  igKeyflowStreamInfo stream;
  // A refused stream gives no samples: the state takes no context for it.
  if (!source || !source->prepareStream(stream)) return;
  KeyflowLockHolder held;
  if (!sharedContextPool) return;
  void* memory = sharedContextPool->acquireContext(stream._trackCount);
  void* context = igKeyflowDecoder::initContext(memory, stream._trackCount);
  // initContext answers the address it was given or null, so on failure `memory` goes back under
  // the same count it was borrowed for.
  if (!context || !igKeyflowDecoder::bindStream(context, stream, _fastCacheDecodingState)) {
    if (memory) sharedContextPool->releaseContext(memory, stream._trackCount);
    return;
  }
  _context = context;
  // The state's own reference lets the context return to this pool even after the shared one is
  // replaced.
  sharedContextPool->addRef();
  _contextPool = sharedContextPool;
}

void igKeyflowAnimationState::returnContext() {
  // Makes a second call harmless: unprepare and userDestruct both come here.
  if (!_context) return;
  KeyflowLockHolder held;
  // The count is read from the context itself. It is the track count passed to initContext, which
  // leads the pool to the size class the context came from.
  if (_contextPool) _contextPool->releaseContext(_context, igKeyflowDecoder::getContextTrackCount(_context));
  igObject::releaseIfSet(_contextPool);
  _contextPool = nullptr;
  _context = nullptr;
}

void igKeyflowAnimationState::unprepare() {
  igAnimationState::unprepare();
  returnContext();
}

void igKeyflowAnimationState::userDestruct() {
  returnContext();
  igAnimationState::userDestruct();
}

void igKeyflowAnimationState::beginEvaluation() {
  igAnimationState::beginEvaluation();
  // Taken here and released in endEvaluation, not by a holder, because the current context is one
  // variable shared by all states.
  if (keyflowPoolLock) keyflowPoolLock->wait(true);
  currentKeyflowContext = _context;
}

void igKeyflowAnimationState::endEvaluation() {
  // Cleared while the lock is still held; after the signal another state may already have set its
  // own context.
  currentKeyflowContext = nullptr;
  if (keyflowPoolLock) keyflowPoolLock->signal();
  igAnimationState::endEvaluation();
}

void igKeyflowAnimationState::userResolve() {
  igAnimationState::userResolve();
  if (keyflowEnabled) prepare();
}

}  // namespace Gap::Sg
