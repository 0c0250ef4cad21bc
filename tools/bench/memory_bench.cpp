// Allocation speed of the engine's global calls (igMalloc / igFree on the
// Default pool, an arena at its default check level) against the C library's
// malloc / free, on one fixed random sequence of sizes and frees. The engine
// starts as the game starts it, and the headline cases take the game's own
// Default pool as its settings text configures it (gameEngineStart.h). The
// "bench pools" cases take a Default arena the bench makes (benchPools.h):
// with AutoLock on and off, each also with the front cache of freed blocks
// off. Then growth, with 1,000 and 64,000 live blocks: the game's Default
// pool, and the bench pools with 0 and 1,000 arenas ranked above their
// Default pool. Ends with each engine case's time as a ratio of the C
// library's on the same number of live blocks, from the same run.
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
#include "tools/bench/benchPools.h"
#include "tools/bench/gameEngineStart.h"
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

// The bench Default pool's option flags for one case: AutoLock on, as the
// game's pools have it (every call takes and gives back the pool's lock,
// uncontended), or off. Put back afterwards.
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

// Whether the engine stands and its current Default pool does not check its
// heap (a skipped case otherwise).
bool defaultPoolReady(benchmark::State& state) {
  if (!startEngineAsTheGame()) {
    state.SkipWithError("the engine did not start");
    return false;
  }
  if (igGetDefaultMemoryPool()->_heapIntegrityCheckLevel != igMemoryPool::kNoChecking) {
    state.SkipWithError("the Default pool checks its heap");
    return false;
  }
  return true;
}

void engineCalls(benchmark::State& state, int liveBlocks) {
  run(
      state, liveBlocks, [](unsigned int size) { return igMalloc(size); }, [](void* block) { igFree(block); });
}

// The game's Default pool as the settings text made it, untouched.
void gameRun(benchmark::State& state, int liveBlocks) {
  if (defaultPoolReady(state)) engineCalls(state, liveBlocks);
}

// The bench pools; `cache` false turns the Default pool's front cache of
// freed blocks off for the run.
void benchPoolsRun(benchmark::State& state, int liveBlocks, bool autoLock, bool cache = true) {
  if (!startEngineAsTheGame()) {
    state.SkipWithError("the engine did not start");
    return;
  }
  BenchPoolScope scope;
  if (!defaultPoolReady(state)) return;
  DefaultPoolFlags flags(autoLock);
  auto* arena = dynamic_cast<igArenaMemoryPool*>(igGetDefaultMemoryPool());
  const bool cached = arena && arena->isFreeCacheOn();
  if (arena) arena->setFreeCache(cache);
  engineCalls(state, liveBlocks);
  if (arena) arena->setFreeCache(cached);
}

void glibcRun(benchmark::State& state, int liveBlocks) {
  run(
      state, liveBlocks, [](unsigned int size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}

// As many arenas again as a large configuration has, all ranked above the
// bench Default pool: the owner search must not ask them all.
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
void BM_GameDefaultMallocFree(benchmark::State& state) { gameRun(state, kLiveBlocks); }
void BM_BenchPoolsMallocFree(benchmark::State& state) { benchPoolsRun(state, kLiveBlocks, false); }
void BM_BenchPoolsMallocFreeAutoLock(benchmark::State& state) { benchPoolsRun(state, kLiveBlocks, true); }
// The same two with the bench Default pool's front cache of freed blocks off.
void BM_BenchPoolsMallocFreeUncached(benchmark::State& state) { benchPoolsRun(state, kLiveBlocks, false, false); }
void BM_BenchPoolsMallocFreeAutoLockUncached(benchmark::State& state) {
  benchPoolsRun(state, kLiveBlocks, true, false);
}

// Growth: `live` blocks; for the bench pools, with AutoLock on and `pools`
// extra pools.
std::string growthName(const char* kind, int live, int pools) {
  return std::string(kind) + "_" + std::to_string(live) + (pools < 0 ? "" : "_" + std::to_string(pools));
}

void registerGrowth() {
  for (const int live : {1000, 64000})
    benchmark::RegisterBenchmark(growthName("BM_GlibcGrowth", live, -1).c_str(),
                                 [live](benchmark::State& state) { glibcRun(state, live); });
  for (const int live : {1000, 64000})
    benchmark::RegisterBenchmark(growthName("BM_GameDefaultGrowth", live, -1).c_str(),
                                 [live](benchmark::State& state) { gameRun(state, live); });
  // The cases without extra pools run first: the pools stay once added.
  for (const int pools : {0, kManyPools}) {
    for (const int live : {1000, 64000}) {
      benchmark::RegisterBenchmark(growthName("BM_BenchPoolsGrowth", live, pools).c_str(),
                                   [live, pools](benchmark::State& state) {
                                     if (pools && startEngineAsTheGame()) addManyPools();
                                     benchPoolsRun(state, live, true);
                                   });
    }
  }
}

BENCHMARK(BM_GlibcMallocFree);
BENCHMARK(BM_GameDefaultMallocFree);
BENCHMARK(BM_BenchPoolsMallocFree);
BENCHMARK(BM_BenchPoolsMallocFreeAutoLock);
BENCHMARK(BM_BenchPoolsMallocFreeUncached);
BENCHMARK(BM_BenchPoolsMallocFreeAutoLockUncached);

}  // namespace

int main(int argc, char** argv) {
  registerGrowth();
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double glibc = reporter.time("BM_GlibcMallocFree");
  if (glibc > 0.0) {
    if (const double game = reporter.time("BM_GameDefaultMallocFree"); game > 0.0)
      std::printf("BM_GameDefaultMallocFree / glibc: %.2f (goal 2.5 or less)\n", game / glibc);
    for (const char* name : {"BM_BenchPoolsMallocFree", "BM_BenchPoolsMallocFreeAutoLock",
                             "BM_BenchPoolsMallocFreeUncached", "BM_BenchPoolsMallocFreeAutoLockUncached"}) {
      const double time = reporter.time(name);
      if (time > 0.0) std::printf("%s / glibc: %.2f\n", name, time / glibc);
    }
  }
  for (const int live : {1000, 64000}) {
    const double base = reporter.time(growthName("BM_GlibcGrowth", live, -1));
    if (base <= 0.0) continue;
    std::vector<std::string> names{growthName("BM_GameDefaultGrowth", live, -1)};
    for (const int pools : {0, kManyPools}) names.push_back(growthName("BM_BenchPoolsGrowth", live, pools));
    for (const std::string& name : names) {
      const double time = reporter.time(name);
      if (time > 0.0) std::printf("%s / glibc: %.2f\n", name.c_str(), time / base);
    }
  }
  benchmark::Shutdown();
  return 0;
}
