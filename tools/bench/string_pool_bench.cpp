// The shared string pool per name at 1,000, 10,000 and 100,000 distinct
// names: interning new names, looking names up (interning a pooled name
// again), and releasing each name's last reference in a fixed random order.
// Look-up and release run once more in the order the names were interned,
// as the IGB reader does with a file's names. Ends with a table of each
// operation's cost per name at the three counts and its cost at 10,000 and at
// 100,000 names over its cost at 1,000 (the goal: at most 1.3, in random
// order).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolTable.h"
#include "tools/bench/ratioReporter.h"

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

// Names shaped like an IGB file's object names, made in one order and
// visited in another that has nothing to do with it or with their sorted
// order. The bench keeps its own side of a visit sequential (the texts and
// references in visit order), so that the times show the pool's own work.
struct Names {
  explicit Names(int count) {
    std::mt19937 random(20240612u);
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i) {
      char text[48];
      std::snprintf(text, sizeof text, "%s_%08x_%d", i % 3 ? "igTransform" : "igGeometry", random(), i);
      made.emplace_back(text);
    }
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    visitOf.resize(count);
    for (int k = 0; k < count; ++k) visitOf[order[k]] = k;
    std::vector<size_t> madeAt, visitedAt;
    for (const std::string& text : made) madeAt.push_back(append(text));
    for (int i : order) visitedAt.push_back(append(made[i]));
    for (size_t at : madeAt) inMadeOrder.push_back(storage.data() + at);
    for (size_t at : visitedAt) inVisitOrder.push_back(storage.data() + at);
  }
  size_t append(const std::string& text) {
    const size_t at = storage.size();
    storage.insert(storage.end(), text.c_str(), text.c_str() + text.size() + 1);
    return at;
  }

  std::vector<char> storage;
  std::vector<const char*> inMadeOrder;
  std::vector<const char*> inVisitOrder;
  // The visit of each name, by the order names were made in.
  std::vector<int> visitOf;
};

// Interns every name in the order made; each reference lands at its name's
// visit, or in the order made.
bool internAll(benchmark::State& state, const Names& names, std::vector<igStringRef>& refs, bool byVisit = true) {
  for (size_t i = 0; i < refs.size(); ++i)
    refs[byVisit ? names.visitOf[i] : i].adopt(igInternShared(names.inMadeOrder[i]));
  if (igGetSharedStringTable()->table->count == refs.size()) return true;
  state.SkipWithError("the pool did not keep every name");
  return false;
}

enum class Operation { Intern, LookUp, Release, LookUpInOrder, ReleaseInOrder };

void BM_StringPool(benchmark::State& state, Operation operation, int count) {
  startMemorySystem();
  const Names names(count);
  std::vector<igStringRef> refs(count);
  std::vector<igStringRef> more(count);
  if ((operation == Operation::LookUp || operation == Operation::LookUpInOrder) && !internAll(state, names, refs)) {
    return;
  }
  const bool inOrder = operation == Operation::LookUpInOrder || operation == Operation::ReleaseInOrder;
  const std::vector<const char*>& lookUpOrder = inOrder ? names.inMadeOrder : names.inVisitOrder;
  for (auto _ : state) {
    switch (operation) {
      case Operation::Intern:
        for (int i = 0; i < count; ++i) refs[i].adopt(igInternShared(names.inMadeOrder[i]));
        state.PauseTiming();
        for (igStringRef& ref : refs) ref.release();
        state.ResumeTiming();
        break;
      case Operation::LookUp:
      case Operation::LookUpInOrder:
        for (int k = 0; k < count; ++k) more[k].adopt(igInternShared(lookUpOrder[k]));
        state.PauseTiming();
        for (igStringRef& ref : more) ref.release();
        state.ResumeTiming();
        break;
      case Operation::Release:
      case Operation::ReleaseInOrder:
        state.PauseTiming();
        if (!internAll(state, names, refs, !inOrder)) return;
        state.ResumeTiming();
        for (igStringRef& ref : refs) ref.release();
        break;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}

struct OperationName {
  Operation operation;
  const char* name;
};
constexpr OperationName kOperations[] = {{Operation::Intern, "Intern"},
                                         {Operation::LookUp, "LookUp"},
                                         {Operation::Release, "Release"},
                                         {Operation::LookUpInOrder, "LookUpInOrder"},
                                         {Operation::ReleaseInOrder, "ReleaseInOrder"}};
constexpr int kCounts[] = {1000, 10000, 100000};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const OperationName& entry : kOperations) {
    for (int count : kCounts) {
      const std::string name = std::string("BM_StringPool/") + entry.name + "/" + std::to_string(count);
      benchmark::RegisterBenchmark(name.c_str(), BM_StringPool, entry.operation, count);
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // One row per operation: the cost per name at each count, then each
  // count's cost over the cost at 1,000 names.
  std::printf("\n%-14s %12s %12s %12s %14s %15s\n", "ns/name", "1,000", "10,000", "100,000", "10,000/1,000",
              "100,000/1,000");
  for (const OperationName& entry : kOperations) {
    double perName[std::size(kCounts)];
    for (size_t i = 0; i < std::size(kCounts); ++i) {
      const std::string name = std::string("BM_StringPool/") + entry.name + "/" + std::to_string(kCounts[i]);
      perName[i] = reporter.time(name) / kCounts[i];
    }
    if (perName[0] <= 0.0) continue;
    std::printf("%-14s %12.1f %12.1f %12.1f %14.2f %15.2f\n", entry.name, perName[0], perName[1], perName[2],
                perName[1] / perName[0], perName[2] / perName[0]);
  }
  benchmark::Shutdown();
  return 0;
}
