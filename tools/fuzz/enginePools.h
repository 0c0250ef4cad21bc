// The memory pools of the engine, for the fuzz harnesses' checks that an
// input gives back every byte it took. The engine's pools take their memory
// in large arenas, so the address sanitizer sees neither a leak nor an
// overrun inside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"

namespace Gap::Core::fuzzpools {

// The distinct pools of the current context (a pool may fill several slots).
inline std::vector<igMemoryPool*> pools() {
  std::vector<igMemoryPool*> found;
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  for (int handle = 0; context && handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPool* pool = context->hasMemoryPool(handle) ? context->getMemoryPool(handle) : nullptr;
    bool seen = !pool;
    for (igMemoryPool* other : found) seen = seen || other == pool;
    if (!seen) found.push_back(pool);
  }
  return found;
}

// Bytes held by all pools of the current context.
inline uint64_t liveBytes() {
  uint64_t total = 0;
  for (igMemoryPool* pool : pools()) total += pool->getNetAllocated();
  return total;
}

// A line for each pool whose heap is damaged; empty when all are sound.
inline std::string heapFindings() {
  std::string findings;
  for (igMemoryPool* pool : pools())
    // checkHeap answers true when it found a problem.
    if (pool->checkHeap()) findings += std::string("the heap of pool ") + pool->getName() + " is damaged\n";
  return findings;
}

// Aborts, naming the harness and the pool, when a pool's heap is damaged.
inline void checkHeaps(const char* harness) {
  const std::string findings = heapFindings();
  if (!findings.empty()) {
    std::fprintf(stderr, "%s: %s", harness, findings.c_str());
    std::abort();
  }
}

// Runs `once`; when the pools then hold more bytes, runs it again: growth
// that repeats is a leak, and aborts naming the harness and the pools that
// grew (caches such as the string pool's table may grow once). Then checks
// the heaps.
template <class Once>
void runWithoutGrowth(const char* harness, Once once) {
  const uint64_t before = liveBytes();
  once();
  const uint64_t after = liveBytes();
  if (after > before) {
    const std::vector<igMemoryPool*> held = pools();
    std::vector<uint64_t> heldBytes;
    for (igMemoryPool* pool : held) heldBytes.push_back(pool->getNetAllocated());
    once();
    const uint64_t again = liveBytes();
    if (again > after) {
      std::fprintf(stderr, "%s: this input leaks %llu bytes of pool memory each time:", harness,
                   static_cast<unsigned long long>(again - after));
      // Only pools still in the context are asked (an input may have replaced one).
      for (igMemoryPool* pool : pools())
        for (std::size_t i = 0; i < held.size(); ++i)
          if (held[i] == pool && pool->getNetAllocated() > heldBytes[i])
            std::fprintf(stderr, " %s +%llu", pool->getName(),
                         static_cast<unsigned long long>(pool->getNetAllocated() - heldBytes[i]));
      std::fprintf(stderr, "\n");
      std::abort();
    }
  }
  checkHeaps(harness);
}

}  // namespace Gap::Core::fuzzpools
