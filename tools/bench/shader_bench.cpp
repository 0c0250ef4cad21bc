// The shader nodes' cost to the drawing pass, in one run: for each of the
// generator's shader scenes (and planar shadows of one light), the pass's
// engine side (reset, apply, the whole display list applied to the console
// context) against the same scene with the shader node replaced by a plain
// group holding the same children, both drawn in turn (inTurn.h). The words go into the display-list ring, whose tail
// is wound back after each frame, so nothing reaches the GE. Ends with one ratio per scene.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/bench/inTurn.h"
#include "tools/bench/ratioReporter.h"
#include "tools/bench/sgBenchScene.h"
#include "tools/discgen/igDiscShaderScenes.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;
using discgen::ShaderSceneKind;
using discgen::ShaderSceneOptions;

constexpr const char* kSettings = "[GFX]\nIG_GFX_VC_FIFO_SIZE = 262144\n";

struct Case {
  const char* name;
  ShaderSceneKind kind;
  int planarLights;
};
constexpr Case kCases[] = {
    {"environment map", ShaderSceneKind::kEnvironmentMap, 2},
    {"planar shadows, two lights", ShaderSceneKind::kPlanarShadows, 2},
    {"planar shadows, one light", ShaderSceneKind::kPlanarShadows, 1},
    {"blurred projected shadow", ShaderSceneKind::kProjectiveShadow, 2},
    {"projected light map", ShaderSceneKind::kLightMap, 2},
    {"render to texture", ShaderSceneKind::kRenderToTexture, 2},
};
constexpr int kCaseCount = static_cast<int>(std::size(kCases));

struct Bench {
  Gfx::igPSPVisualContext* context;
  igCommonTraversal* pass;
  igSceneInfo* shaded[kCaseCount];
  igSceneInfo* plain[kCaseCount];
};

void rewind(Gfx::igPSPVisualContext* context) {
  context->setWritePointer(reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(context->fifoTail()->start)));
}

void drawFrame(Bench& kept, igSceneInfo* scene) {
  rewind(kept.context);
  bench::drawPass(kept.pass, scene->_sceneGraph, kept.context);
}

// The context, the pass and both forms of every scene, made once; each has
// been drawn once (shaders configure and targets are made on the first
// draw).
Bench& benchState() {
  static Bench made = [] {
    Core::igSetDefaultRegistryText(kSettings);
    startGfxBenchCore();
    igSgLibraryInit();
    Bench kept{};
    kept.context = newBenchScreenContext();
    kept.pass = static_cast<igCommonTraversal*>(Core::igMetaObject::createInstance(igCommonTraversal::getClassMeta()));
    kept.pass->setVisualContext(kept.context);
    Math::igMatrix44f view;
    Math::igMatrix44f::makeLookAt(
        view, Math::igVec3f(discgen::kShaderSceneEye[0], discgen::kShaderSceneEye[1], discgen::kShaderSceneEye[2]),
        Math::igVec3f(0, 0.5f, 0), Math::igVec3f(0, 1, 0));
    kept.pass->setViewMatrix(view);
    kept.pass->setPerspective(-1.0f, 60.0f, 480.0f / 272.0f, 0.5f, 100.0f);
    for (int i = 0; i < kCaseCount; ++i) {
      ShaderSceneOptions options;
      options.planarLights = kCases[i].planarLights;
      kept.shaded[i] = discgen::buildShaderScene(kCases[i].kind, options);
      options.plainGroup = true;
      kept.plain[i] = discgen::buildShaderScene(kCases[i].kind, options);
      drawFrame(kept, kept.shaded[i]);
      drawFrame(kept, kept.plain[i]);
    }
    kept.context->finish();
    return kept;
  }();
  return made;
}

// Per case, the ratio of the last (longest) run.
double ratios[kCaseCount];

void BM_ShaderAgainstPlainGroup(benchmark::State& state) {
  Bench& kept = benchState();
  const auto index = static_cast<int>(state.range(0));
  const uint32_t sequence = kept.context->_currentFifoTailSequence;
  double shaded = 0.0;
  double plain = 0.0;
  timeInTurn(
      state, [&] { drawFrame(kept, kept.shaded[index]); }, [&] { drawFrame(kept, kept.plain[index]); }, shaded, plain);
  rewind(kept.context);
  if (kept.context->_currentFifoTailSequence != sequence) state.SkipWithError("a frame did not fit in one list");
  const auto frames = static_cast<double>(state.iterations());
  state.SetLabel(kCases[index].name);
  state.counters["shader us"] = shaded / frames;
  state.counters["plain us"] = plain / frames;
  state.counters["ratio"] = shaded / plain;
  ratios[index] = shaded / plain;
}
BENCHMARK(BM_ShaderAgainstPlainGroup)->DenseRange(0, kCaseCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  for (int i = 0; i < kCaseCount; ++i)
    if (ratios[i] > 0.0) std::printf("%s: shader / plain group %.2f\n", kCases[i].name, ratios[i]);
  benchmark::Shutdown();
  return 0;
}
