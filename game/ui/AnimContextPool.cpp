/*
 * Holds one reference to the shared pool in a function-local smart pointer, which starts out empty
 * at its first use; the public functions fill, clear and read that same pointer.
 */
#include "game/ui/AnimContextPool.h"

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igSmartPointer.h"

namespace ui {
namespace {

Gap::Core::igSmartPointer<Gap::Sg::igKeyflowContextPool>& Held() {
  static Gap::Core::igSmartPointer<Gap::Sg::igKeyflowContextPool> pool;
  return pool;
}

}  // namespace

void CreateAnimContextPool() {
  Held().adopt(Gap::Sg::igKeyflowContextPool::instantiateFromPool(
      Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0)));
}

void ReleaseAnimContextPool() { Held().assign(nullptr); }

Gap::Sg::igKeyflowContextPool* GetAnimContextPool() { return Held().get(); }

}  // namespace ui
