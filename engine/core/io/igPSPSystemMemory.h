// The console's system memory manager: the program heap grows in whole
// 4096-byte pages from the program break, and the volatile memory that the
// system lends to the application can be locked and given back.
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

  // 0 when the volatile memory is locked (or was already), 1 on a kernel error.
  int lockVolatileMemory();
  // 0 when it is given back (or was not locked), 1 on a kernel error.
  int unlockVolatileMemory();

  bool _graphicsPoolAdded = false;
  bool _volatilePoolAdded = false;
  void* _volatileAddress = nullptr;
  uint32_t _volatileSize = 0;
  bool _volatileLocked = false;
};

}  // namespace Gap::Core
