// The skeleton pass of an actor: igSkeleton::computeMatrices for a 30-bone
// skeleton (every bone but the root with a blend matrix) against the same
// matrix products over flat arrays of parents, blend indices and inverse
// joints, the floor any skeleton pass pays. Ends with the ratio (goal at
// most 1.3).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"
#include "tools/bench/gfxBenchCore.h"
#include "tools/bench/ratioReporter.h"

namespace {

using namespace Gap;
using Math::igMatrix44f;

constexpr int kBones = 30;

// A branching skeleton: bone i hangs under bone (i - 1) / 2, so that bones
// under the root and deeper bones both occur; bone i > 0 has blend matrix
// kBones - 1 - i (the blend order differs from the bone order).
int parentOf(int bone) { return (bone - 1) / 2; }
int blendOf(int bone) { return bone == 0 ? -1 : kBones - 1 - bone; }

igMatrix44f sampleMatrix(int seed) {
  igMatrix44f m;
  Math::igMatrix44f::makeEulerRotation(m, 0.1f * seed, -0.05f * seed, 0.02f * seed);
  Math::igMatrix44f::setTranslation(m, {0.5f * seed, 1.0f, -0.25f * seed});
  return m;
}

struct Pose {
  Sg::igSkeleton* skeleton;
  std::vector<igMatrix44f> local;
  std::vector<igMatrix44f> bones;
  std::vector<igMatrix44f> blends;
  std::vector<igMatrix44f> inverseJoints;
  std::vector<int> parents;
  std::vector<int> blendIndices;
};

Pose& pose() {
  static Pose made = [] {
    startGfxBenchCore();
    Sg::igSgLibraryInit();
    Pose kept;
    kept.skeleton = static_cast<Sg::igSkeleton*>(Core::igMetaObject::createInstance(Sg::igSkeleton::getClassMeta()));
    for (int i = 0; i < kBones; ++i) {
      auto* bone = static_cast<Sg::igSkeletonBoneInfo*>(
          Core::igMetaObject::createInstance(Sg::igSkeletonBoneInfo::getClassMeta()));
      bone->_parentIdx = i == 0 ? -1 : parentOf(i);
      bone->_bmIdx = blendOf(i);
      kept.skeleton->_boneInfoList->append(bone);
      bone->release();
      kept.local.push_back(sampleMatrix(i));
      kept.parents.push_back(bone->_parentIdx);
      kept.blendIndices.push_back(bone->_bmIdx);
    }
    const int joints = kBones - 1;
    auto* field =
        static_cast<Core::igMemoryRefMetaField*>(kept.skeleton->getMeta()->getMetaFieldByName("_invJointArray"));
    field->allocateMemory(kept.skeleton->getMemoryPool(), kept.skeleton, joints);
    for (int k = 0; k < joints; ++k) {
      Math::igMatrix44f::invert(kept.skeleton->_invJointArray[k], sampleMatrix(k + 3));
      kept.inverseJoints.push_back(kept.skeleton->_invJointArray[k]);
    }
    kept.skeleton->_jointCount = joints;
    kept.bones.assign(kBones, sampleMatrix(0));
    kept.blends.assign(joints, sampleMatrix(0));
    return kept;
  }();
  return made;
}

void BM_ComputeMatrices(benchmark::State& state) {
  Pose& kept = pose();
  for (auto _ : state) {
    kept.skeleton->computeMatrices(nullptr, nullptr, kept.local.data(), kept.bones.data(), kept.blends.data(), nullptr);
    benchmark::DoNotOptimize(kept.blends.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_ComputeMatrices);

// The same products: bone = local (x parent's bone below the root), blend =
// next inverse joint x bone.
void BM_FlatArrayProducts(benchmark::State& state) {
  Pose& kept = pose();
  const igMatrix44f* local = kept.local.data();
  const igMatrix44f* inverse = kept.inverseJoints.data();
  const int* parents = kept.parents.data();
  const int* blendIndices = kept.blendIndices.data();
  igMatrix44f* bones = kept.bones.data();
  igMatrix44f* blends = kept.blends.data();
  for (auto _ : state) {
    int k = 0;
    for (int i = 1; i < kBones; ++i) {
      if (parents[i] == 0)
        bones[i] = local[i];
      else
        Math::igMatrix44f::multiply(bones[i], local[i], bones[parents[i]]);
      if (blendIndices[i] != -1) Math::igMatrix44f::multiply(blends[blendIndices[i]], inverse[k++], bones[i]);
    }
    benchmark::DoNotOptimize(blends);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_FlatArrayProducts);

// The ratio reporter that also keeps each benchmark's median CPU time: on
// a shared machine the wall times of two runs see different loads.
class CpuRatioReporter : public RatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
  }
  // The median CPU time of `name`; 0 without repetitions.
  double cpuTime(const std::string& name) const {
    const auto found = cpuMedians.find(name);
    return found == cpuMedians.end() ? 0.0 : found->second;
  }

 private:
  std::map<std::string, double> cpuMedians;
};

}  // namespace

int main(int argc, char** argv) {
  CpuRatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double actor = reporter.time("BM_ComputeMatrices");
  const double flat = reporter.time("BM_FlatArrayProducts");
  if (actor > 0.0 && flat > 0.0)
    std::printf("computeMatrices / flat-array products (30 bones): %.2f (goal <= 1.3)\n", actor / flat);
  const double actorCpu = reporter.cpuTime("BM_ComputeMatrices");
  const double flatCpu = reporter.cpuTime("BM_FlatArrayProducts");
  if (actorCpu > 0.0 && flatCpu > 0.0)
    std::printf("median CPU time: computeMatrices / flat-array products: %.2f\n", actorCpu / flatCpu);
  benchmark::Shutdown();
  return 0;
}
