// The animation of 30-bone actors, in one run:
// - the combiner cross-fading two animations (its update) plus the
//   skeleton pass (computeMatrices), against a plain loop that slerps the
//   same two rotations per bone and builds the same bone and blend palette;
// - the 1,000-node generated scene with 50 such actors beside it, each
//   cross-fading and drawing the test character's skinned strip, drawn by
//   the drawing pass into the console context: the pass's time a frame and
//   its share of a 30 Hz frame, and the same scene without the actors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransform.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/bench/ratioReporter.h"
#include "tools/bench/sgBenchScene.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscGeneratedScene.h"
#include "tools/discgen/igDiscShapes.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;
using Math::igMatrix44f;
using Math::igQuaternionf;

constexpr int kBones = 30;
constexpr int kActors = 50;
constexpr int64_t kFrame = 33333333;
// One list holds a whole frame: nothing is submitted while it is written.
constexpr const char* kSettings = "[GFX]\nIG_GFX_VC_FIFO_SIZE = 524288\n";
constexpr double kFrameMicroseconds = 1e6 / 30.0;

std::string boneName(int bone) { return "bone" + std::to_string(bone); }

igQuaternionf turn(float radians, int axis) {
  igQuaternionf q{0.0f, 0.0f, 0.0f, std::cos(0.5f * radians)};
  (axis == 0 ? q.x : q.z) = std::sin(0.5f * radians);
  return q;
}

// A chain of kBones bones, each one unit above its parent; every bone but
// the root carries a blend matrix (bone i matrix i - 1).
igSkeleton* makeChain() {
  auto* skeleton = discgen::makeNamed<igSkeleton>("igSkeleton", "chain");
  auto* rest = discgen::allocateFieldBlock<Math::igVec3f>(skeleton, "_boneTranslationArray", kBones);
  auto* inverses = discgen::allocateFieldBlock<igMatrix44f>(skeleton, "_invJointArray", kBones - 1);
  for (int i = 0; i < kBones; ++i) {
    auto* bone = discgen::makeNamed<igSkeletonBoneInfo>("igSkeletonBoneInfo", boneName(i).c_str());
    bone->_parentIdx = i - 1;
    bone->_bmIdx = i - 1;
    discgen::adopt(skeleton->_boneInfoList, bone);
    rest[i] = Math::igVec3f(0.0f, i > 0 ? 1.0f : 0.0f, 0.0f);
    if (i > 0) igMatrix44f::makeTranslation(inverses[i - 1], Math::igVec3f(0.0f, -static_cast<float>(i), 0.0f));
  }
  skeleton->_jointCount = kBones - 1;
  return skeleton;
}

// A pose of constant tracks, bone i turned by `step` x i about the axis.
igAnimation* makePose(const char* name, float step, int axis) {
  auto* animation = discgen::makeNamed<igAnimation>("igAnimation", name);
  animation->_duration = 1000000000;
  for (int i = 1; i < kBones; ++i) {
    auto* track = discgen::makeNamed<igAnimationTrack>("igAnimationTrack", boneName(i).c_str());
    const igQuaternionf q = turn(step * static_cast<float>(i), axis);
    track->_constantQuaternion = Math::igVec4f(q.x, q.y, q.z, q.w);
    discgen::adopt(animation->_trackList, track);
  }
  return animation;
}

// The poses every combiner cross-fades between: "a" first, "b" blended in
// over a ramp far longer than any run, so both are sampled every frame.
struct Poses {
  igSkeleton* skeleton;
  igAnimation* a;
  igAnimation* b;
};
Poses& poses() {
  static Poses made = [] {
    Core::igSetDefaultRegistryText(kSettings);
    startGfxBenchCore();
    igSgLibraryInit();
    return Poses{makeChain(), makePose("a", 0.05f, 2), makePose("b", -0.04f, 0)};
  }();
  return made;
}

igAnimationCombiner* newCrossFade() {
  Poses& kept = poses();
  auto* combiner =
      static_cast<igAnimationCombiner*>(Core::igMetaObject::createInstance(igAnimationCombiner::getClassMeta()));
  combiner->setSkeleton(kept.skeleton);
  igAnimationBlendParameters first;
  first.setAnimation(kept.a);
  combiner->addAnimation(first);
  igAnimationBlendParameters second;
  second.setAnimation(kept.b);
  second._transitionMode = igAnimationState::kEaseIn;
  second._blendStartRatio = 0.0f;
  second._blendEndRatio = 1.0f;
  second._blendDuration = int64_t{1} << 60;
  combiner->addAnimation(second);
  return combiner;
}

void BM_CombinerUpdateAndSkeletonPass(benchmark::State& state) {
  Poses& kept = poses();
  igAnimationCombiner* combiner = newCrossFade();
  auto* pass = static_cast<igCommonTraversal*>(Core::igMetaObject::createInstance(igCommonTraversal::getClassMeta()));
  pass->setVisualContext(nullptr);
  pass->_userTimeState = true;
  int64_t time = 0;
  for (auto _ : state) {
    time += kFrame;
    pass->setTime(time);
    const igMatrix44f* local = combiner->update(pass, nullptr);
    kept.skeleton->computeMatrices(pass, nullptr, local, combiner->getBoneMatrixArray(),
                                   combiner->getBlendMatrixArray(), nullptr);
    benchmark::DoNotOptimize(combiner->getBlendMatrixArray());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBones);
  pass->release();
  combiner->release();
}
BENCHMARK(BM_CombinerUpdateAndSkeletonPass);

// The floor: per bone, slerp the two rotations by a ratio that changes every
// frame, make the local matrix, and the same bone and blend products.
void BM_PlainSlerpAndPalette(benchmark::State& state) {
  Poses& kept = poses();
  std::vector<igQuaternionf> a(kBones), b(kBones);
  std::vector<igMatrix44f> inverse(kBones - 1), bones(kBones, Math::kIGIdentityMatrix), blends(kBones - 1);
  for (int i = 1; i < kBones; ++i) {
    a[i] = turn(0.05f * static_cast<float>(i), 2);
    b[i] = turn(-0.04f * static_cast<float>(i), 0);
    inverse[i - 1] = kept.skeleton->_invJointArray[i - 1];
  }
  float ratio = 0.0f;
  for (auto _ : state) {
    ratio = ratio < 0.99f ? ratio + 1e-3f : 0.0f;
    for (int i = 1; i < kBones; ++i) {
      igQuaternionf q;
      igQuaternionf::slerp(q, a[i], b[i], ratio);
      igMatrix44f local = Math::kIGIdentityMatrix;
      igQuaternionf::getRotation(q, local);
      local.m[13] = 1.0f;
      if (i == 1)
        bones[i] = local;
      else
        igMatrix44f::multiply(bones[i], local, bones[i - 1]);
      igMatrix44f::multiply(blends[i - 1], inverse[i - 1], bones[i]);
    }
    benchmark::DoNotOptimize(blends.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_PlainSlerpAndPalette);

// The generated scene and, beside it, kActors actors on a row, each with
// its own cross-fading combiner and the test character's appearance.
struct Stage {
  Gfx::igPSPVisualContext* context;
  igCommonTraversal* pass;
  igSceneInfo* scene;
  igGroup* withActors;
};
Stage& stage() {
  static Stage made = [] {
    poses();
    Stage kept{};
    kept.context = newBenchScreenContext();
    kept.scene = discgen::buildGeneratedScene(bench::kSceneNodes, bench::kSceneGeometries);
    kept.pass = static_cast<igCommonTraversal*>(Core::igMetaObject::createInstance(igCommonTraversal::getClassMeta()));
    kept.pass->setVisualContext(kept.context);
    kept.pass->_userTimeState = true;
    kept.pass->setViewMatrix(bench::sceneView());
    igAnimationDatabase* character = discgen::buildCharacter();
    auto* appearance = static_cast<igAppearance*>(character->_appearanceList->get(0));
    kept.withActors = discgen::makeNamed<igGroup>("igGroup", "withActors");
    kept.withActors->appendChild(kept.scene->_sceneGraph);
    for (int i = 0; i < kActors; ++i) {
      igTransform* place = discgen::makeTranslation(
          "actorPlace", Math::igVec3f(static_cast<float>(i % 10 - 5) * 1.5f, 0.0f, 2.0f - 1.5f * (i / 10)),
          kept.withActors);
      auto* actor = discgen::makeNode<igActor>("igActor", "actor", place);
      igAnimationCombiner* combiner = newCrossFade();
      actor->setAnimationSystem(combiner);
      combiner->release();
      appearance->addRef();
      actor->_appearance = appearance;
    }
    character->release();
    return kept;
  }();
  return made;
}

void drawFrames(benchmark::State& state, bool actors) {
  Stage& kept = stage();
  igNode* root = actors ? static_cast<igNode*>(kept.withActors) : kept.scene->_sceneGraph;
  int64_t time = 0;
  const uint32_t sequence = kept.context->_currentFifoTailSequence;
  for (auto _ : state) {
    time += kFrame;
    kept.pass->setTime(time);
    kept.context->setWritePointer(reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(kept.context->fifoTail()->start)));
    kept.context->setMatrix(bench::kProjectionStack, bench::sceneProjection());
    bench::drawPass(kept.pass, root, kept.context);
    benchmark::ClobberMemory();
  }
  kept.context->setWritePointer(reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(kept.context->fifoTail()->start)));
  if (kept.context->_currentFifoTailSequence != sequence) state.SkipWithError("a frame did not fit in one list");
}

void BM_SceneWithActorsFrame(benchmark::State& state) { drawFrames(state, true); }
BENCHMARK(BM_SceneWithActorsFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneAloneFrame(benchmark::State& state) { drawFrames(state, false); }
BENCHMARK(BM_SceneAloneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double combiner = reporter.time("BM_CombinerUpdateAndSkeletonPass");
  const double plain = reporter.time("BM_PlainSlerpAndPalette");
  if (combiner > 0.0 && plain > 0.0)
    std::printf("combiner update + skeleton pass / plain slerp and palette (30 bones): %.2f\n", combiner / plain);
  const double withActors = reporter.time("BM_SceneWithActorsFrame");
  const double alone = reporter.time("BM_SceneAloneFrame");
  if (withActors > 0.0 && alone > 0.0)
    std::printf("pass with %d actors: %.0f us a frame, %.1f%% of a 30 Hz frame (scene alone %.0f us, %.1f%%)\n",
                kActors, withActors, 100.0 * withActors / kFrameMicroseconds, alone,
                100.0 * alone / kFrameMicroseconds);
  benchmark::Shutdown();
  return 0;
}
