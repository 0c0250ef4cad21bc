// Holder of a private string pool. Nothing makes one here: the engine interns
// through the process-wide pool, and the sizes below are stored settings only.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"

namespace Gap::Core {

class igStringRefPool;

class igStringPool : public igObject {
 public:
  // Destroys the held pool.
  void userRelease() override;
  igMetaObject* getMeta() override;

  static igMetaObject* _Meta;

  igStringRefPool* _pool = nullptr;
  uint32_t _containerSize = 16384;
  uint32_t _initialCapacity = 1024;
};

static_assert(sizeof(igStringPool) == 20, "igObject and three words");

}  // namespace Gap::Core
