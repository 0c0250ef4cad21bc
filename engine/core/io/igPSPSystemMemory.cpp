#include "engine/core/io/igPSPSystemMemory.h"

#include <new>

#include "platform/memory/console_memory.h"

namespace Gap::Core {

namespace {

// The program's one manager. Built in static storage on first need and never
// destroyed, so that pools freeing memory late at exit still find it.
alignas(igPSPSystemMemory) unsigned char sManagerStorage[sizeof(igPSPSystemMemory)];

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

int igPSPSystemMemory::lockVolatileMemory() {
  if (_volatileLocked) return 0;
  _volatileLocked = true;
  int size = 0;
  const int result = sceKernelVolatileMemLock(0, &_volatileAddress, &size);
  _volatileSize = static_cast<uint32_t>(size);
  return result < 0 ? 1 : 0;
}

int igPSPSystemMemory::unlockVolatileMemory() {
  if (!_volatileLocked) return 0;
  _volatileLocked = false;
  return sceKernelVolatileMemUnlock(0) < 0 ? 1 : 0;
}

}  // namespace Gap::Core
