// The console context's cost of writing display lists, in one run: 1,000
// draws, each after a change of the model-view matrix, the blend factors and
// the depth-write switch, written into the display-list ring (the tail is
// wound back after each round, so nothing reaches the GE), against a memcpy
// of the same bytes into the same buffer. Ends with the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "platform/ge/ge.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/bench/ratioReporter.h"

namespace {

using namespace Gap;
using namespace Gap::Gfx;

constexpr int kDraws = 1000;
constexpr unsigned int kVertices = 48;
// One list holds a whole round: nothing is submitted while it is written.
constexpr const char* kSettings = "[GFX]\nIG_GFX_VC_FIFO_SIZE = 262144\n";

// A configured context with a bound array of positions, made once.
igPSPVisualContext* benchContext() {
  static igPSPVisualContext* context = [] {
    Core::igSetDefaultRegistryText(kSettings);
    startGfxBenchCore();
    igPSPVisualContext* made = newBenchScreenContext();
    auto* array =
        static_cast<igPSPVertexArray1_1*>(Core::igMetaObject::createInstance(igPSPVertexArray1_1::getClassMeta()));
    array->configure(0x1, kVertices, 0);
    made->setVertexArray(array);
    array->release();
    made->setBlendingState(true);
    made->finish();
    return made;
  }();
  return context;
}

// Winds the tail back to its start: the words written since are dropped.
uint32_t* rewind(igPSPVisualContext* context) {
  auto* start = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(context->fifoTail()->start));
  context->setWritePointer(start);
  return start;
}

// One round: 1,000 draws of one triangle, the state changing before each.
void writeRound(igPSPVisualContext* context, const Math::igMatrix44f (&models)[2]) {
  for (int i = 0; i < kDraws; ++i) {
    const int odd = i & 1;
    context->setMatrix(1, models[odd]);
    context->setBlendFunction(odd ? IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA : IG_GFX_BLENDING_FUNCTION_ONE,
                              odd ? IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA : IG_GFX_BLENDING_FUNCTION_ONE);
    context->setDepthWriteState(odd != 0);
    context->drawPrimitives(IG_GFX_DRAW_TRIANGLES, 1, (i * 3) % static_cast<int>(kVertices));
  }
}

void modelMatrices(Math::igMatrix44f (&models)[2]) {
  Math::igMatrix44f::makeIdentity(models[0]);
  Math::igMatrix44f::makeTranslation(models[1], Math::igVec3f(1.0f, -2.0f, -5.0f));
}

// The words of one round, as the context writes them.
const std::vector<uint32_t>& roundWords() {
  static const std::vector<uint32_t> words = [] {
    igPSPVisualContext* context = benchContext();
    Math::igMatrix44f models[2];
    modelMatrices(models);
    writeRound(context, models);  // the state of the round before
    const uint32_t* begin = rewind(context);
    writeRound(context, models);
    std::vector<uint32_t> kept(begin, static_cast<const uint32_t*>(context->getWritePointer()));
    rewind(context);
    return kept;
  }();
  return words;
}

void BM_ContextWritesDraws(benchmark::State& state) {
  igPSPVisualContext* context = benchContext();
  const size_t bytes = roundWords().size() * 4;
  Math::igMatrix44f models[2];
  modelMatrices(models);
  const uint32_t sequence = context->_currentFifoTailSequence;
  for (auto _ : state) {
    rewind(context);
    writeRound(context, models);
    benchmark::ClobberMemory();
  }
  rewind(context);
  if (context->_currentFifoTailSequence != sequence) state.SkipWithError("a round did not fit in one list");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ContextWritesDraws)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheSameBytes(benchmark::State& state) {
  igPSPVisualContext* context = benchContext();
  const std::vector<uint32_t>& words = roundWords();
  const size_t bytes = words.size() * 4;
  uint32_t* target = rewind(context);
  for (auto _ : state) {
    std::memcpy(target, words.data(), bytes);
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MemcpyOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double context = reporter.time("BM_ContextWritesDraws");
  const double copy = reporter.time("BM_MemcpyOfTheSameBytes");
  if (context > 0.0 && copy > 0.0) std::printf("context / memcpy: %.1f\n", context / copy);
  benchmark::Shutdown();
  return 0;
}
