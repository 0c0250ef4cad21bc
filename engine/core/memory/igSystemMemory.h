// The one process-wide manager through which every memory pool obtains raw
// memory: a pass-through to the C library's heap, and a page manager over the
// application heap that keeps a 2-bit state for every 4096-byte page it has
// seen and grows or shrinks the heap top through the platform's growHeap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/memory/igMemoryMap.h"

namespace Gap::Core {

class igSemaphore;

// Sizes and ranges of the heap and the program; -1 means "not available".
struct igHeapRegion {
  int32_t totalSystemMemorySize;
  int32_t allocationSpan;
  int32_t maximumSpan;
  int32_t allocatedAndInUse;
  int32_t allocatedAndAvailable;
  int32_t minimumSize;
  int32_t maximumSize;
  int32_t freeFromTop;
  int32_t codeStart;
  int32_t codeSize;
  int32_t dataStart;
  int32_t dataSize;
  int32_t initializedStart;
  int32_t initializedSize;
  int32_t uninitializedStart;
  int32_t uninitializedSize;
  int32_t stackStart;
  int32_t stackSize;
  int32_t fastStart;
  int32_t fastSize;
  int32_t virtualStart;
  int32_t virtualSize;
  int32_t heapTop;
};
static_assert(sizeof(igHeapRegion) == 23 * 4);

class igSystemMemory {
 public:
  // Page states.
  enum PageState : uint32_t { kPageUnknown = 0, kPageFree = 1, kPageBlocked = 2, kPageAllocated = 3 };

  // The answer of the address-returning operations when they fail.
  static constexpr uintptr_t kNoAddress = ~static_cast<uintptr_t>(0);
  static constexpr uint32_t kPageSize = 4096;
  static constexpr uint32_t kRegionCount = 64;
  static constexpr uint32_t kPagesPerRegion = 16384;

  using WatchCallback = void (*)(size_t size);

  igSystemMemory() = default;
  igSystemMemory(const igSystemMemory&) = delete;
  igSystemMemory& operator=(const igSystemMemory&) = delete;

  virtual ~igSystemMemory();
  virtual void releasePageStateTables();
  virtual void* malloc(size_t size);
  virtual void* mallocAligned(size_t size, size_t alignment);
  virtual void* calloc(size_t count, size_t size);
  virtual void* realloc(void* block, size_t size);
  virtual char* strdup(const char* text);
  virtual void free(void* block);
  virtual uintptr_t allocatePages(intptr_t size);
  virtual int freePages(uintptr_t block, intptr_t size);
  virtual void* reallocatePages(void* block, intptr_t newSize, intptr_t oldSize);
  virtual uintptr_t allocatePhysicalPages(intptr_t size);
  virtual int freePhysicalPages(uintptr_t block, intptr_t size);
  virtual void* reallocatePhysicalPages(void* block, intptr_t newSize, intptr_t oldSize);
  virtual int reserve(intptr_t size);
  virtual uintptr_t moveHeapTop(intptr_t delta);
  virtual uintptr_t allocateRange(uintptr_t address, intptr_t size);
  virtual int releaseRange(uintptr_t address, intptr_t size);
  virtual uintptr_t allocate(intptr_t size);
  virtual void setLocking(bool on);
  virtual void lock();
  virtual void unlock();
  virtual uintptr_t getHeapTop();
  virtual uintptr_t getHeapBase();
  virtual uint32_t getPageSize();
  virtual uint32_t getRegionSize();
  virtual uintptr_t getHeapBaseRaw();
  virtual uintptr_t getSpanEnd();
  virtual void getHeapRegion(igHeapRegion* record);
  virtual int getPlatformCode();
  virtual void setPageState(uint32_t state, uintptr_t address, intptr_t size);
  virtual bool isRangeFree(uintptr_t address, intptr_t size);
  virtual uintptr_t findFreeRange(intptr_t size);
  virtual void dumpPageStates();
  virtual void dumpPageStatesOfRange(uintptr_t address, intptr_t size);
  virtual void printStatistics();
  virtual void printMemoryMap(const char* title, const char* fileName, bool withOther, bool withProgram, bool withHeap,
                              bool withPools);
  virtual void addOtherBlocks(igMemoryMap* map);
  virtual void addProgramSections(igMemoryMap* map);
  virtual void addHeapBlocks(igMemoryMap* map);
  virtual void addPoolBlocks(igMemoryMap* map);
  // Platform primitive: moves the heap top by delta bytes and answers the old
  // top (the start of an added range), or kNoAddress.
  virtual uintptr_t growHeap(intptr_t delta);
  virtual int releaseToFree(uintptr_t address, intptr_t size);
  virtual void* allocateInternal(size_t size);
  virtual void freeInternal(void* block);
  virtual int commitHook(uintptr_t address, intptr_t size, int commit);

  // The manager, created through the platform on first need; null only on a
  // platform that supplies none.
  static igSystemMemory* ensureInstance();
  // Supplied by the platform layer: makes its manager the current one and
  // applies a minimum size set before.
  static void installInstance();

  static uint32_t getTotalSize();
  static uint32_t getAllocatedAndInUse();
  static uint32_t getAllocatedAndAvailable();
  static uint32_t getMinimumSize();
  static void setMinimumSize(uint32_t size);
  static uint32_t getMaximumSize();
  static void setMaximumSize(uint32_t size);
  // When malloc answers `address`, `callback` is told the requested size.
  static void setWatch(uintptr_t address, WatchCallback callback);

 protected:
  // Makes `manager` the current one (the platform's installInstance).
  static void setInstance(igSystemMemory* manager);

 private:
  uint32_t pageStateAt(uintptr_t address) const;
  void printPageLine(uintptr_t lineAddress, const char* digits, uint32_t count);

  igSemaphore* _lock = nullptr;
};

}  // namespace Gap::Core
