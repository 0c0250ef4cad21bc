// The engine's memory system as the Core's start-up brings it up: a context
// named "Main" with its built-in pools, made with the given default context
// flags and built-in pool sizes, and ended in order when the object goes
// (shutdown, built-in pools destroyed, settings back to none). What the Core
// keeps for its whole life must not be made while it exists (the placeholder
// meta object of getClassName, the shared string pool): it would be made in
// these pools and outlive them.
#pragma once

#include <new>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core::testing {

struct igBuiltInPoolSizes {
  unsigned int bootstrap = 0;
  unsigned int system = 0;
  unsigned int staticPool = 0;
  unsigned int metaData = 0;
  unsigned int string = 0;
};

class igMainMemoryContext {
 public:
  explicit igMainMemoryContext(int defaultFlags = 0, const igBuiltInPoolSizes& sizes = {}) {
    igCoreState* state = igCoreState::createInstance();
    _wasRunning = state->_running;
    // Objects are built from raw memory until the Core runs, as at start-up.
    state->_running = false;
    igMemoryPoolContext::setDefaultFlags(defaultFlags);
    igMemoryPoolContext::setBootstrapPoolSize(sizes.bootstrap);
    igMemoryPoolContext::setSystemPoolSize(sizes.system);
    igMemoryPoolContext::setStaticPoolSize(sizes.staticPool);
    igMemoryPoolContext::setMetaDataPoolSize(sizes.metaData);
    igMemoryPoolContext::setStringPoolSize(sizes.string);
    context = new igMemoryPoolContext();
    context->setContextName("Main");
    context->createBuiltInPools();
  }
  ~igMainMemoryContext() {
    context->shutdown();
    context->destroyBuiltInPools();
    delete context;
    igMemoryPoolContext::setDefaultFlags(0);
    igMemoryPoolContext::setBootstrapPoolSize(0);
    igMemoryPoolContext::setSystemPoolSize(0);
    igMemoryPoolContext::setStaticPoolSize(0);
    igMemoryPoolContext::setMetaDataPoolSize(0);
    igMemoryPoolContext::setStringPoolSize(0);
    igCoreState::getInstance()->_running = _wasRunning;
  }
  igMainMemoryContext(const igMainMemoryContext&) = delete;
  igMainMemoryContext& operator=(const igMainMemoryContext&) = delete;

  igMemoryPool* bootstrap() const { return context->getMemoryPool(kIGMemoryPoolHandleBootstrap); }

  // An active arena whose object lives in the Bootstrap pool, so that its last
  // release gives its memory back there; with a fixed size, over a range of
  // that size taken from the Bootstrap pool. One reference for the caller.
  igArenaMemoryPool* makeArena(const char* name = "", unsigned int fixedSize = 0) const {
    void* memory = bootstrap()->malloc(sizeof(igArenaMemoryPool));
    auto* pool = ::new (memory) igArenaMemoryPool();
    pool->resetToDefaults();
    pool->setName(name);
    if (fixedSize) pool->createFixedSizeArenaFromPool(fixedSize, bootstrap());
    igMemoryPool::registerPool(pool);
    pool->activate();
    return pool;
  }

  igMemoryPoolContext* context;

 private:
  bool _wasRunning;
};

// A further context, in the Bootstrap pool (it exists by now), released at
// the end of its scope.
class igScopedContext {
 public:
  explicit igScopedContext(const char* name) : context(new igMemoryPoolContext()) { context->setContextName(name); }
  ~igScopedContext() { context->release(); }
  igScopedContext(const igScopedContext&) = delete;
  igScopedContext& operator=(const igScopedContext&) = delete;

  igMemoryPoolContext* operator->() const { return context; }
  operator igMemoryPoolContext*() const { return context; }

  igMemoryPoolContext* context;
};

}  // namespace Gap::Core::testing
