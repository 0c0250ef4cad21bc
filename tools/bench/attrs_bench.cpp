// The cost of state attributes on the console context, in one run: 50 state
// attributes in the order a sorter hands them over (five draws' worth of
// matrix, blending, alpha, depth, culling and colour state, every value
// changing from one draw to the next) applied one by one, against the same
// attributes compiled into a display list and replayed; and the compile of
// that list. Ends with the ratio of the two and the compile cost per
// attribute.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/attrs/igAlphaFunctionAttr.h"
#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igColorMaskAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/math/igMatrix44f.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/bench/ratioReporter.h"

namespace {

using namespace Gap;
using namespace Gap::Attrs;

constexpr int kDraws = 5;

Gfx::igPSPVisualContext* benchContext() {
  static Gfx::igPSPVisualContext* context = [] {
    startGfxBenchCore();
    igRegisterAttrsClasses();
    return newBenchScreenContext();
  }();
  return context;
}

template <typename T>
T* made(std::vector<igVisualAttribute*>& into) {
  T* attr = T::instantiateFromPool(nullptr);
  into.push_back(attr);
  return attr;
}

// The 50 attributes; the caller releases them.
std::vector<igVisualAttribute*> sortedState() {
  std::vector<igVisualAttribute*> out;
  for (int draw = 0; draw < kDraws; ++draw) {
    const bool odd = draw & 1;
    Math::igMatrix44f model;
    Math::igMatrix44f::makeTranslation(model, Math::igVec3f(static_cast<float>(draw), -2.0f, -5.0f));
    made<igModelViewMatrixAttr>(out)->setMatrix(model);
    made<igBlendStateAttr>(out)->setEnabled(odd);
    made<igAlphaStateAttr>(out)->setEnabled(!odd);
    made<igAlphaFunctionAttr>(out)->setRefValue(0.1f * static_cast<float>(draw));
    made<igDepthStateAttr>(out)->setEnabled(true);
    made<igDepthWriteStateAttr>(out)->setEnabled(!odd);
    made<igDepthFunctionAttr>(out)->setFunc(odd ? Gfx::IG_GFX_DEPTH_TEST_FUNCTION_LEQUAL
                                                : Gfx::IG_GFX_DEPTH_TEST_FUNCTION_LESS);
    made<igCullFaceAttr>(out)->setEnabled(odd);
    made<igColorAttr>(out)->setColor(1.0f, 0.2f * static_cast<float>(draw), 0.5f, 1.0f);
    made<igColorMaskAttr>(out)->setMask(true, true, true, odd);
  }
  return out;
}

// A new display list of `attributes`, not configured.
igDisplayListAttr* newList(const std::vector<igVisualAttribute*>& attributes) {
  igDisplayListAttr* list = igDisplayListAttr::instantiateFromPool(nullptr);
  for (igVisualAttribute* attribute : attributes) {
    igAttr* attr = attribute;
    list->_contents->appendArray(1, &attr);
  }
  list->_compileState = IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT;
  return list;
}

void releaseAll(std::vector<igVisualAttribute*>& attributes) {
  for (igVisualAttribute* attribute : attributes) attribute->release();
}

void BM_ApplyFiftyStateAttributes(benchmark::State& state) {
  Gfx::igPSPVisualContext* context = benchContext();
  std::vector<igVisualAttribute*> attributes = sortedState();
  for (auto _ : state) {
    for (igVisualAttribute* attribute : attributes) attribute->apply(context);
    benchmark::ClobberMemory();
  }
  releaseAll(attributes);
}
BENCHMARK(BM_ApplyFiftyStateAttributes)->Unit(benchmark::kMicrosecond);

void BM_ReplayTheirDisplayList(benchmark::State& state) {
  Gfx::igPSPVisualContext* context = benchContext();
  std::vector<igVisualAttribute*> attributes = sortedState();
  igDisplayListAttr* list = newList(attributes);
  list->configure(context);
  if (list->_compileState != IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT)
    state.SkipWithError("the list did not compile");
  for (auto _ : state) {
    list->apply(context);
    benchmark::ClobberMemory();
  }
  state.counters["stream bytes"] = list->streamSize();
  list->release();
  releaseAll(attributes);
}
BENCHMARK(BM_ReplayTheirDisplayList)->Unit(benchmark::kMicrosecond);

// Making the list and appending the attributes is not timed.
void BM_CompileTheirDisplayList(benchmark::State& state) {
  Gfx::igPSPVisualContext* context = benchContext();
  std::vector<igVisualAttribute*> attributes = sortedState();
  for (auto _ : state) {
    state.PauseTiming();
    igDisplayListAttr* list = newList(attributes);
    state.ResumeTiming();
    list->configure(context);
    state.PauseTiming();
    list->release();
    state.ResumeTiming();
  }
  releaseAll(attributes);
}
BENCHMARK(BM_CompileTheirDisplayList)->Unit(benchmark::kMicrosecond);

// A list's apply reads the statistics clock twice to time itself: a system
// call where the clock has no fast path, which the replay's time includes.
void BM_ReadTheStatisticsClock(benchmark::State& state) {
  benchContext();
  for (auto _ : state) {
    int64_t now = 0;
    Core::igStatisticContext::getTime(now);
    benchmark::DoNotOptimize(now);
  }
}
BENCHMARK(BM_ReadTheStatisticsClock)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double applied = reporter.time("BM_ApplyFiftyStateAttributes");
  const double replayed = reporter.time("BM_ReplayTheirDisplayList");
  const double compiled = reporter.time("BM_CompileTheirDisplayList");
  const double clock = reporter.time("BM_ReadTheStatisticsClock");
  if (applied > 0.0 && replayed > 0.0) {
    std::printf("replay / apply: %.2f\n", replayed / applied);
    std::printf("replay less its two clock reads / apply: %.2f\n", (replayed - 2.0 * clock) / applied);
  }
  if (compiled > 0.0) std::printf("compile per attribute: %.3f us\n", compiled / (kDraws * 10));
  benchmark::Shutdown();
  return 0;
}
