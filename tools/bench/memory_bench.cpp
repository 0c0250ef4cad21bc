// Allocation speed of the engine's global calls (igMalloc / igFree on the
// Default pool, an arena at its default check level) against the C library's
// malloc / free, on one fixed random sequence of sizes and frees. Ends with
// each engine case's time as a ratio of the C library's, from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "tools/bench/ratioReporter.h"

namespace {

using namespace Gap::Core;

constexpr int kLiveBlocks = 1024;
constexpr int kSteps = 1 << 16;

// One step: the block in `slot` (if any) is freed and replaced by a new one
// of `size` bytes. Sizes: mostly small, some medium, a few large.
struct Step {
  int slot;
  unsigned int size;
};

const std::vector<Step>& steps() {
  static const std::vector<Step> sequence = [] {
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> slot(0, kLiveBlocks - 1);
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<unsigned int> small(8, 128);
    std::uniform_int_distribution<unsigned int> medium(129, 1024);
    std::uniform_int_distribution<unsigned int> large(1025, 8192);
    std::vector<Step> made(kSteps);
    for (Step& step : made) {
      const int k = kind(random);
      step.slot = slot(random);
      step.size = k < 70 ? small(random) : k < 95 ? medium(random) : large(random);
    }
    return made;
  }();
  return sequence;
}

template <typename Allocate, typename Release>
void run(benchmark::State& state, Allocate allocate, Release release) {
  const std::vector<Step>& sequence = steps();
  std::vector<void*> live(kLiveBlocks, nullptr);
  std::size_t next = 0;
  for (auto _ : state) {
    const Step& step = sequence[next];
    next = next + 1 == sequence.size() ? 0 : next + 1;
    if (live[step.slot]) release(live[step.slot]);
    live[step.slot] = allocate(step.size);
    benchmark::DoNotOptimize(live[step.slot]);
  }
  for (void*& block : live)
    if (block) release(block);
  state.SetItemsProcessed(state.iterations());
}

// The memory system as the game brings it up before the engine configures
// its pools: separate built-in pools, the Default slot on the Bootstrap arena.
igMemoryPoolContext* startMemorySystem() {
  static igMemoryPoolContext* context = [] {
    igCoreState::createInstance();
    igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
    igMemoryPoolContext::setBootstrapPoolSize(0x11000);
    auto* made = new igMemoryPoolContext();
    made->setContextName("Main");
    made->createBuiltInPools();
    return made;
  }();
  return context;
}

void BM_ArenaMallocFree(benchmark::State& state) {
  startMemorySystem();
  if (igGetDefaultMemoryPool()->_heapIntegrityCheckLevel != igMemoryPool::kNoChecking) {
    state.SkipWithError("the Default pool checks its heap");
    return;
  }
  run(
      state, [](unsigned int size) { return igMalloc(size); }, [](void* block) { igFree(block); });
}

// The same with as many more arenas as a fully configured context has, all
// ranked above the Default pool: the owner search must not ask them all.
void BM_ArenaMallocFreeManyPools(benchmark::State& state) {
  startMemorySystem();
  static const bool added = [] {
    for (int i = 0; i < 70; ++i) {
      auto* pool = new (std::size_t{0}) igArenaMemoryPool();
      pool->resetToDefaults();
      pool->setName("Extra");
      igMemoryPool::registerPool(pool);
      pool->setPoolOptionFlags(igMemoryPool::kZeroMemory);
      pool->activate();
      pool->malloc(100);
    }
    return true;
  }();
  (void)added;
  run(
      state, [](unsigned int size) { return igMalloc(size); }, [](void* block) { igFree(block); });
}

// The Default pool with the option flags the game gives it (AutoLock on as
// well): every call takes and gives back the pool's lock, uncontended.
void BM_ArenaMallocFreeAutoLock(benchmark::State& state) {
  startMemorySystem();
  igMemoryPool* pool = igGetDefaultMemoryPool();
  const int flags = pool->_poolOptionFlags;
  pool->setPoolOptionFlags(igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock);
  pool->setLocking(true);
  run(
      state, [](unsigned int size) { return igMalloc(size); }, [](void* block) { igFree(block); });
  pool->setLocking(false);
  pool->setPoolOptionFlags(flags);
}

void BM_GlibcMallocFree(benchmark::State& state) {
  run(
      state, [](unsigned int size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}

BENCHMARK(BM_ArenaMallocFree);
BENCHMARK(BM_ArenaMallocFreeAutoLock);
BENCHMARK(BM_GlibcMallocFree);
BENCHMARK(BM_ArenaMallocFreeManyPools);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double glibc = reporter.time("BM_GlibcMallocFree");
  if (glibc > 0.0) {
    for (const char* name : {"BM_ArenaMallocFree", "BM_ArenaMallocFreeAutoLock", "BM_ArenaMallocFreeManyPools"}) {
      const double time = reporter.time(name);
      if (time > 0.0) std::printf("%s / glibc: %.2f\n", name, time / glibc);
    }
  }
  benchmark::Shutdown();
  return 0;
}
