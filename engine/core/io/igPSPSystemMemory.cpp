#include "engine/core/io/igPSPSystemMemory.h"

#include <new>

#include "engine/core/io/igPSPPowerManager.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "platform/ge/edram.h"
#include "platform/memory/console_memory.h"

namespace Gap::Core {

namespace {

// The program's one manager. Built in static storage on first need and never
// destroyed, so that pools freeing memory late at exit still find it.
alignas(igPSPSystemMemory) unsigned char sManagerStorage[sizeof(igPSPSystemMemory)];

constexpr int kGraphicsPoolHandle = kIGMemoryPoolHandleVRAM;
constexpr int kVolatilePoolHandle = 11;  // "Auxiliary"
constexpr unsigned int kGraphicsAlignment = 64;
// The lowest priority the engine gives a listener.
constexpr int kVolatileListenerPriority = 0;

// An active block pool over memory the engine did not allocate, in the
// Bootstrap pool; the caller's reference. Null when it cannot be made.
igBlockMemoryPool* makeBlockPool(void* raw, unsigned int size, unsigned int alignment) {
  igBlockMemoryPool* pool = igBlockMemoryPool::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  if (!pool) return nullptr;
  pool->setRawMemoryForPool(raw, size, false);
  if (alignment) pool->setAlignment(alignment);
  pool->activate();
  return pool;
}

// The main context holds the pool from now on; false when there is none
// (the pool is then gone).
bool install(int handle, igBlockMemoryPool* pool) {
  igMemoryPoolContext* context = igMemoryPoolContext::getMainContext();
  if (context) context->setMemoryPool(handle, pool);
  pool->release();
  return context != nullptr;
}

}  // namespace

void igSystemMemory::installInstance() {
  static igPSPSystemMemory* const manager = new (sManagerStorage) igPSPSystemMemory();
  setInstance(manager);
  if (getMinimumSize() != 0) manager->reserve(static_cast<intptr_t>(getMinimumSize()));
}

igPSPSystemMemory::~igPSPSystemMemory() = default;

void igPSPSystemMemory::getHeapRegion(igHeapRegion* record) { igSystemMemory::getHeapRegion(record); }

int igPSPSystemMemory::getPlatformCode() { return 6; }

uintptr_t igPSPSystemMemory::growHeap(intptr_t delta) {
  const auto old = reinterpret_cast<uintptr_t>(platform::sbrk(delta));
  if (old == 0 || old == kNoAddress) return kNoAddress;
  const uintptr_t remainder = old % kPageSize;
  if (remainder == 0) return old;
  const intptr_t lift = static_cast<intptr_t>(kPageSize - remainder);
  if (reinterpret_cast<uintptr_t>(platform::sbrk(lift)) == kNoAddress) return kNoAddress;
  return old + static_cast<uintptr_t>(lift);
}

void igPSPSystemMemory::addGraphicsMemoryPool() {
  if (_graphicsPoolAdded) return;
  igBlockMemoryPool* pool = makeBlockPool(sceGeEdramGetAddr(), sceGeEdramGetSize(), kGraphicsAlignment);
  if (pool && install(kGraphicsPoolHandle, pool)) _graphicsPoolAdded = true;
}

int igPSPSystemMemory::addVolatileMemoryPool() {
  if (_volatilePoolAdded || lockVolatileMemory() != 0) return 1;
  // Without its listener the pool would keep serving memory the system has
  // taken back for the sleep.
  if (igPSPPowerManager::addListener(&powerListener, this, kVolatileListenerPriority) != 0) {
    unlockVolatileMemory();
    return 1;
  }
  igBlockMemoryPool* pool = makeBlockPool(_volatileAddress, _volatileSize, 0);
  if (!pool || !install(kVolatilePoolHandle, pool)) {
    unlockVolatileMemory();
    return 1;
  }
  _volatilePoolAdded = true;
  return 0;
}

void igPSPSystemMemory::powerListener(unsigned int event, void* object) {
  auto* manager = static_cast<igPSPSystemMemory*>(object);
  if (!manager->_volatilePoolAdded) return;
  if (event == kPowerStandby || event == kPowerSuspending)
    manager->unlockVolatileMemory();
  else if (event == kPowerResumeComplete)
    manager->lockVolatileMemory();
}

int igPSPSystemMemory::lockVolatileMemory() {
  if (_volatileLocked) return 0;
  _volatileLocked = true;
  int size = 0;
  if (sceKernelVolatileMemLock(0, &_volatileAddress, &size) < 0) {
    // Not held: a later lock must ask again rather than answer success, and
    // an unlock must not give back a lock that is someone else's.
    _volatileLocked = false;
    return 1;
  }
  _volatileSize = static_cast<uint32_t>(size);
  return 0;
}

int igPSPSystemMemory::unlockVolatileMemory() {
  if (!_volatileLocked) return 0;
  _volatileLocked = false;
  return sceKernelVolatileMemUnlock(0) < 0 ? 1 : 0;
}

}  // namespace Gap::Core
