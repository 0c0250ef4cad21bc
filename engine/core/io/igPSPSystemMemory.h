// The console's system memory manager: the program heap grows in whole
// 4096-byte pages from the program break, and two block pools cover the
// memory the heap cannot give: the graphics engine's memory ("VRAM") and the
// volatile memory that the system lends to the application ("Auxiliary"),
// which is given back while the console sleeps.
#pragma once

#include <cstdint>

#include "engine/core/memory/igSystemMemory.h"

namespace Gap::Core {

class igPSPSystemMemory : public igSystemMemory {
 public:
  igPSPSystemMemory() = default;
  ~igPSPSystemMemory() override;

  void getHeapRegion(igHeapRegion* record) override;
  int getPlatformCode() override;
  // Extends the program break by delta and answers the old break, moved up
  // to the next page boundary (the break is extended by the difference).
  uintptr_t growHeap(intptr_t delta) override;

  // Installs a block pool over the graphics engine's memory (64-byte
  // alignment) in slot 10 "VRAM" of the main pool context; once.
  void addGraphicsMemoryPool();
  // Locks the volatile memory and installs a block pool over it in slot 11
  // "Auxiliary" of the main pool context, with powerListener registered so
  // that the memory follows sleep and resume. 0 when added; 1 when added
  // before, or when the memory, the listener or the pool cannot be had
  // (the memory is then given back).
  int addVolatileMemoryPool();

  // 0 when the volatile memory is locked (or was already), 1 on a kernel
  // error (the memory then counts as not locked).
  int lockVolatileMemory();
  // 0 when it is given back (or was not locked), 1 on a kernel error.
  int unlockVolatileMemory();

  // Power listener (priority 0: last before sleep, first after it): gives
  // the volatile memory back on standby and suspending and locks it again on
  // resume complete, once the pool exists. Only the lock changes; the pool
  // keeps its range.
  static void powerListener(unsigned int event, void* manager);

  bool _graphicsPoolAdded = false;
  bool _volatilePoolAdded = false;
  void* _volatileAddress = nullptr;
  uint32_t _volatileSize = 0;
  bool _volatileLocked = false;
};

}  // namespace Gap::Core
