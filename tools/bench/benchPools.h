// The "bench pools": a Default pool the bench makes itself, an arena made as
// the built-in pools are (front cache on), in a pool context pushed over the
// game's while a case runs, so that igMalloc and igFree use it. The benches
// measured such pools before they started the engine as the game does; their
// rows keep those figures beside the game's own pools'.
#pragma once

#include <cstddef>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"

// Pushes the bench pools' context for its lifetime; the engine must run.
class BenchPoolScope {
 public:
  BenchPoolScope() { Gap::Core::igMemoryPoolContext::push(context()); }
  ~BenchPoolScope() { Gap::Core::igMemoryPoolContext::pop(); }
  BenchPoolScope(const BenchPoolScope&) = delete;
  BenchPoolScope& operator=(const BenchPoolScope&) = delete;

 private:
  // Made once and kept for the run.
  static Gap::Core::igMemoryPoolContext* context() {
    using namespace Gap::Core;
    static igMemoryPoolContext* made = [] {
      auto* pool = new (std::size_t{0}) igArenaMemoryPool();
      pool->resetToDefaults();
      pool->setName("Bench.Default");
      igMemoryPool::registerPool(pool);
      pool->activate();
      pool->setFreeCache(true);
      auto* context = static_cast<igMemoryPoolContext*>(igMetaObject::createInstance(
          igMemoryPoolContext::getClassMeta(), igGetMemoryPool(kIGMemoryPoolHandleBootstrap)));
      context->setContextName("Bench");
      context->setMemoryPool(kIGMemoryPoolHandleDefault, pool);
      return context;
    }();
    return made;
  }
};
