// The drawing pass's cost, in one run: a generated scene of 1,000 nodes (300
// boxes under transforms, in ten textured attribute sets) drawn by the pass
// (reset, apply, the whole display list, the list applied to the console
// context), against the same geometry submitted straight to the context
// (model-view matrices from the world matrices and the view, texturing and
// binds, draws) from a list gathered once; both give the same frame (the generator's tests check it). The words
// go into the display-list ring, whose tail is wound back after each frame,
// so nothing reaches the GE. The pass's walk and sort alone is timed too,
// and both ways in turn on the thread's CPU clock, the ratio that holds
// under a changing load. Ends with the ratio of the two ways and the pass's
// share of a 30 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/bench/inTurn.h"
#include "tools/bench/ratioReporter.h"
#include "tools/bench/sgBenchScene.h"
#include "tools/discgen/igDiscGeneratedScene.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;

// One list holds a whole frame: nothing is submitted while it is written.
constexpr const char* kSettings = "[GFX]\nIG_GFX_VC_FIFO_SIZE = 262144\n";
constexpr double kFrameMicroseconds = 1e6 / 30.0;

struct Bench {
  Gfx::igPSPVisualContext* context;
  igSceneInfo* scene;
  igCommonTraversal* pass;
  std::vector<bench::DirectDraw> draws;
  Math::igMatrix44f view;
};

// Winds the tail back to its start: the words written since are dropped.
void rewind(Gfx::igPSPVisualContext* context) {
  context->setWritePointer(reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(context->fifoTail()->start)));
}

// The frame's start both ways share: the scene's projection.
void startFrame(Gfx::igPSPVisualContext* context) {
  rewind(context);
  context->setMatrix(bench::kProjectionStack, bench::sceneProjection());
}

// The context, scene, pass and straight draws, made once; each way has
// drawn once (the textures are made on their first bind).
Bench& benchState() {
  static Bench made = [] {
    Core::igSetDefaultRegistryText(kSettings);
    startGfxBenchCore();
    igSgLibraryInit();
    Bench kept{};
    kept.context = newBenchScreenContext();
    kept.scene = discgen::buildGeneratedScene(bench::kSceneNodes, bench::kSceneGeometries);
    kept.pass = static_cast<igCommonTraversal*>(Core::igMetaObject::createInstance(igCommonTraversal::getClassMeta()));
    kept.pass->setVisualContext(kept.context);
    kept.view = bench::sceneView();
    kept.pass->setViewMatrix(kept.view);
    Math::igMatrix44f identity;
    Math::igMatrix44f::makeIdentity(identity);
    bench::gatherDraws(kept.scene->_sceneGraph, identity, nullptr, kept.draws);
    startFrame(kept.context);
    bench::drawDirect(kept.context, kept.view, kept.draws);
    startFrame(kept.context);
    bench::drawPass(kept.pass, kept.scene->_sceneGraph, kept.context);
    kept.context->finish();
    return kept;
  }();
  return made;
}

// Fails the run when a frame did not fit in one list.
template <typename Draw>
void timeFrames(benchmark::State& state, Draw draw) {
  Bench& kept = benchState();
  const uint32_t sequence = kept.context->_currentFifoTailSequence;
  for (auto _ : state) {
    startFrame(kept.context);
    draw(kept);
    benchmark::ClobberMemory();
  }
  rewind(kept.context);
  if (kept.context->_currentFifoTailSequence != sequence) state.SkipWithError("a frame did not fit in one list");
}

// Per run of BM_BothWaysInTurn: its frames, the pass's CPU time per frame
// and its ratio to the straight way's. The library's first short runs, which
// only size the others, are dropped in the end.
struct Turns {
  std::vector<int64_t> frames;
  std::vector<double> passMicroseconds;
  std::vector<double> ratios;
  // The runs of the most frames.
  Turns longest() const {
    Turns kept;
    const int64_t most = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    for (size_t i = 0; i < frames.size(); ++i) {
      if (frames[i] != most) continue;
      kept.frames.push_back(frames[i]);
      kept.passMicroseconds.push_back(passMicroseconds[i]);
      kept.ratios.push_back(ratios[i]);
    }
    return kept;
  }
};
Turns& turns() {
  static Turns kept;
  return kept;
}

// The median of the values; 0 for none.
double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

void BM_DrawingPassFrame(benchmark::State& state) {
  timeFrames(state, [](Bench& kept) { bench::drawPass(kept.pass, kept.scene->_sceneGraph, kept.context); });
}
BENCHMARK(BM_DrawingPassFrame)->Unit(benchmark::kMicrosecond);

void BM_StraightSubmissionFrame(benchmark::State& state) {
  timeFrames(state, [](Bench& kept) { bench::drawDirect(kept.context, kept.view, kept.draws); });
}
BENCHMARK(BM_StraightSubmissionFrame)->Unit(benchmark::kMicrosecond);

// The pass without applying its list: reset, apply, getDisplayList.
void BM_DrawingPassWalkAndSort(benchmark::State& state) {
  timeFrames(state, [](Bench& kept) {
    kept.pass->reset();
    kept.pass->apply(kept.scene->_sceneGraph);
    benchmark::DoNotOptimize(kept.pass->getDisplayList(igCommonTraversal::kDisplayListWhole));
  });
}
BENCHMARK(BM_DrawingPassWalkAndSort)->Unit(benchmark::kMicrosecond);

// Both ways in turn, each frame timed on the thread's CPU clock (which is
// started and stopped around it): a load that changes during the run weighs
// on both alike, where the separate runs above each see their own.
void BM_BothWaysInTurn(benchmark::State& state) {
  Bench& kept = benchState();
  const uint32_t sequence = kept.context->_currentFifoTailSequence;
  double pass = 0.0;
  double straight = 0.0;
  timeInTurn(
      state,
      [&] {
        startFrame(kept.context);
        bench::drawPass(kept.pass, kept.scene->_sceneGraph, kept.context);
      },
      [&] {
        startFrame(kept.context);
        bench::drawDirect(kept.context, kept.view, kept.draws);
      },
      pass, straight);
  rewind(kept.context);
  if (kept.context->_currentFifoTailSequence != sequence) state.SkipWithError("a frame did not fit in one list");
  const auto frames = static_cast<double>(state.iterations());
  state.counters["pass us"] = pass / frames;
  state.counters["straight us"] = straight / frames;
  state.counters["ratio"] = pass / straight;
  turns().frames.push_back(static_cast<int64_t>(state.iterations()));
  turns().passMicroseconds.push_back(pass / frames);
  turns().ratios.push_back(pass / straight);
}
BENCHMARK(BM_BothWaysInTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double pass = reporter.time("BM_DrawingPassFrame");
  const double straight = reporter.time("BM_StraightSubmissionFrame");
  const double walk = reporter.time("BM_DrawingPassWalkAndSort");
  if (pass > 0.0 && straight > 0.0) std::printf("drawing pass / straight submission: %.2f\n", pass / straight);
  if (pass > 0.0)
    std::printf("drawing pass per frame: %.0f us, %.1f%% of a 33.3 ms frame\n", pass,
                100.0 * pass / kFrameMicroseconds);
  if (walk > 0.0 && pass > 0.0) std::printf("walk and sort: %.0f%% of the pass\n", 100.0 * walk / pass);
  if (const Turns taken = turns().longest(); !taken.ratios.empty()) {
    const auto [low, high] = std::minmax_element(taken.ratios.begin(), taken.ratios.end());
    const double passTime = median(taken.passMicroseconds);
    std::printf("in turn, CPU time: drawing pass / straight submission %.2f (%.2f .. %.2f over %zu runs)\n",
                median(taken.ratios), *low, *high, taken.ratios.size());
    std::printf("in turn, CPU time: drawing pass per frame %.0f us, %.1f%% of a 33.3 ms frame\n", passTime,
                100.0 * passTime / kFrameMicroseconds);
  }
  benchmark::Shutdown();
  return 0;
}
