// Holder of a private string pool. Nothing makes one here: the engine interns
// through the process-wide pool, and the sizes below are stored settings only.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igStringRefPool;

class igStringPool : public igObject {
  IG_DECLARE_META(igStringPool)

 public:
  // Destroys the held pool.
  void userRelease() override;

  // Reflected fields, in registration order.
  igStringRefPool* _pool = nullptr;
  uint32_t _containerSize = 16384;
  uint32_t _initialCapacity = 1024;
};

static_assert(sizeof(igStringPool) == 20, "igObject and three words");

}  // namespace Gap::Core
