// Releasing pooled names: the cost per name of releasing n distinct names
// from the shared string pool, at 1,000 and at 100,000 names, in the order
// they were interned (as a directory of objects goes) and in a fixed random
// order. Interning them again is left out of the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolTable.h"

namespace {

using namespace Gap::Core;

// The memory system as the game brings it up: separate built-in pools, the
// String slot among them.
void startMemorySystem() {
  static bool started = [] {
    igCoreState::createInstance();
    igMemoryPoolContext::setDefaultFlags(igMemoryPoolContext::kSeparatePools);
    auto* made = new igMemoryPoolContext();
    made->setContextName("Main");
    made->createBuiltInPools();
    return true;
  }();
  (void)started;
}

// Names shaped like an IGB file's object names, and a release order that
// has nothing to do with their sorted order.
struct Names {
  std::vector<std::string> texts;
  std::vector<int> releaseOrder;
};

Names makeNames(int count, bool shuffled) {
  Names names;
  std::mt19937 random(20240612u);
  for (int i = 0; i < count; ++i) {
    char text[48];
    std::snprintf(text, sizeof text, "%s_%08x_%d", i % 3 ? "igTransform" : "igGeometry", random(), i);
    names.texts.emplace_back(text);
    names.releaseOrder.push_back(i);
  }
  if (shuffled) std::shuffle(names.releaseOrder.begin(), names.releaseOrder.end(), random);
  return names;
}

void BM_ReleaseDistinctNames(benchmark::State& state) {
  startMemorySystem();
  const Names names = makeNames(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::vector<igStringRef> refs(names.texts.size());
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < refs.size(); ++i) refs[i] = igPooledString(names.texts[i].c_str());
    if (igGetSharedStringTable()->table->count != refs.size()) {
      state.SkipWithError("the pool did not keep every name");
      return;
    }
    state.ResumeTiming();
    for (int i : names.releaseOrder) refs[i].release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReleaseDistinctNames)->ArgNames({"names", "shuffled"})->ArgsProduct({{1000, 100000}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
