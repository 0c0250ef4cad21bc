// Allocation speed of the engine's global calls (igMalloc / igFree on the
// Default pool, an arena at its default check level) against the C library's
// malloc / free, on one fixed random sequence of sizes and frees: with the
// option flags the game gives the Default pool (AutoLock on, the front cache of
// freed blocks on) and with AutoLock off, each also with the cache off; then
// growth, with 1,000 and 64,000 live blocks and with 0 and 1,000
// arenas ranked above the Default pool. Ends with each engine case's time as a
// ratio of the C library's on the same number of live blocks, from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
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
constexpr int kManyPools = 1000;

// One step: the block in `slot` (if any) is freed and replaced by a new one
// of `size` bytes. Sizes: mostly small, some medium, a few large.
struct Step {
  int slot;
  unsigned int size;
};

const std::vector<Step>& steps(int live) {
  static std::map<int, std::vector<Step>> sequences;
  std::vector<Step>& made = sequences[live];
  if (made.empty()) {
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> slot(0, live - 1);
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<unsigned int> small(8, 128);
    std::uniform_int_distribution<unsigned int> medium(129, 1024);
    std::uniform_int_distribution<unsigned int> large(1025, 8192);
    made.resize(kSteps);
    for (Step& step : made) {
      const int k = kind(random);
      step.slot = slot(random);
      step.size = k < 70 ? small(random) : k < 95 ? medium(random) : large(random);
    }
  }
  return made;
}

// Fills `live` slots first (untimed), then times the steps.
template <typename Allocate, typename Release>
void run(benchmark::State& state, int liveBlocks, Allocate allocate, Release release) {
  const std::vector<Step>& sequence = steps(liveBlocks);
  std::vector<void*> live(static_cast<std::size_t>(liveBlocks), nullptr);
  for (std::size_t i = 0; i < live.size(); ++i) live[i] = allocate(sequence[i % sequence.size()].size);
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

// The Default pool's option flags for one case: the game's (AutoLock on, so
// every call takes and gives back the pool's lock, uncontended) or the same
// without AutoLock. Put back afterwards.
class DefaultPoolFlags {
 public:
  explicit DefaultPoolFlags(bool autoLock) : _pool(igGetDefaultMemoryPool()), _flags(_pool->_poolOptionFlags) {
    _pool->setPoolOptionFlags(igMemoryPool::kZeroMemory | (autoLock ? igMemoryPool::kAutoLock : 0));
    if (autoLock) _pool->setLocking(true);
    _locked = autoLock;
  }
  ~DefaultPoolFlags() {
    if (_locked) _pool->setLocking(false);
    _pool->setPoolOptionFlags(_flags);
  }

 private:
  igMemoryPool* _pool;
  int _flags;
  bool _locked;
};

// `cache` false turns the Default pool's front cache of freed blocks off for
// the run (the game's pools keep it on).
void engineRun(benchmark::State& state, int liveBlocks, bool autoLock, bool cache = true) {
  startMemorySystem();
  if (igGetDefaultMemoryPool()->_heapIntegrityCheckLevel != igMemoryPool::kNoChecking) {
    state.SkipWithError("the Default pool checks its heap");
    return;
  }
  DefaultPoolFlags flags(autoLock);
  auto* arena = dynamic_cast<igArenaMemoryPool*>(igGetDefaultMemoryPool());
  const bool cached = arena && arena->isFreeCacheOn();
  if (arena) arena->setFreeCache(cache);
  run(
      state, liveBlocks, [](unsigned int size) { return igMalloc(size); }, [](void* block) { igFree(block); });
  if (arena) arena->setFreeCache(cached);
}

void glibcRun(benchmark::State& state, int liveBlocks) {
  run(
      state, liveBlocks, [](unsigned int size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}

// As many arenas again as a large configuration has, all ranked above the
// Default pool: the owner search must not ask them all.
void addManyPools() {
  static const bool added = [] {
    for (int i = 0; i < kManyPools; ++i) {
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
}

void BM_GlibcMallocFree(benchmark::State& state) { glibcRun(state, kLiveBlocks); }
void BM_ArenaMallocFree(benchmark::State& state) { engineRun(state, kLiveBlocks, false); }
void BM_ArenaMallocFreeAutoLock(benchmark::State& state) { engineRun(state, kLiveBlocks, true); }
// The same two with the Default pool's front cache of freed blocks off.
void BM_ArenaMallocFreeUncached(benchmark::State& state) { engineRun(state, kLiveBlocks, false, false); }
void BM_ArenaMallocFreeAutoLockUncached(benchmark::State& state) { engineRun(state, kLiveBlocks, true, false); }

// Growth, with the game's flags: `live` blocks, `pools` extra pools.
std::string growthName(const char* kind, int live, int pools) {
  return std::string(kind) + "_" + std::to_string(live) + (pools < 0 ? "" : "_" + std::to_string(pools));
}

void registerGrowth() {
  for (const int live : {1000, 64000})
    benchmark::RegisterBenchmark(growthName("BM_GlibcGrowth", live, -1).c_str(),
                                 [live](benchmark::State& state) { glibcRun(state, live); });
  // The cases without extra pools run first: the pools stay once added.
  for (const int pools : {0, kManyPools}) {
    for (const int live : {1000, 64000}) {
      benchmark::RegisterBenchmark(growthName("BM_ArenaGrowth", live, pools).c_str(),
                                   [live, pools](benchmark::State& state) {
                                     startMemorySystem();
                                     if (pools) addManyPools();
                                     engineRun(state, live, true);
                                   });
    }
  }
}

BENCHMARK(BM_GlibcMallocFree);
BENCHMARK(BM_ArenaMallocFree);
BENCHMARK(BM_ArenaMallocFreeAutoLock);
BENCHMARK(BM_ArenaMallocFreeUncached);
BENCHMARK(BM_ArenaMallocFreeAutoLockUncached);

}  // namespace

int main(int argc, char** argv) {
  registerGrowth();
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double glibc = reporter.time("BM_GlibcMallocFree");
  if (glibc > 0.0) {
    for (const char* name : {"BM_ArenaMallocFree", "BM_ArenaMallocFreeAutoLock", "BM_ArenaMallocFreeUncached",
                             "BM_ArenaMallocFreeAutoLockUncached"}) {
      const double time = reporter.time(name);
      if (time > 0.0) std::printf("%s / glibc: %.2f\n", name, time / glibc);
    }
  }
  for (const int live : {1000, 64000}) {
    const double base = reporter.time(growthName("BM_GlibcGrowth", live, -1));
    if (base <= 0.0) continue;
    for (const int pools : {0, kManyPools}) {
      const std::string name = growthName("BM_ArenaGrowth", live, pools);
      const double time = reporter.time(name);
      if (time > 0.0) std::printf("%s / glibc: %.2f\n", name.c_str(), time / base);
    }
  }
  benchmark::Shutdown();
  return 0;
}
