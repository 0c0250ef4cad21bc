// libFuzzer harness of the scene graph: each input is loaded as a scene
// file through the resource manager, its graph drawn by the
// frustum-culling drawing pass onto the console context and intersected
// with rays (tools/fuzz/sceneGraphHarness.h), and the file unloaded again.
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With SCENE_FUZZ_WRITE_SEEDS=<folder> the program instead writes the seed
// files of tools/fuzz/sceneGraphSeeds.h (the disc generator's scenes) into
// that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/sg/igSgLibrary.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/igbUseHarness.h"
#include "tools/fuzz/sceneGraphHarness.h"
#include "tools/fuzz/sceneGraphSeeds.h"

namespace {

constexpr const char* kHarness = "scene_graph_fuzz";

// Writes every seed file into the folder; answers the exit status. A seed
// that cannot be made covers little: said, but not fatal.
int writeSeeds(const char* folder) {
  std::string failures;
  const fuzzseed::Seeds seeds = Gap::Sg::sceneseeds::allSeeds(failures);
  if (!failures.empty()) std::fprintf(stderr, "%s: %s", kHarness, failures.c_str());
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Gap::Core::fuzzharness::startEngine(kHarness);
  Gap::Sg::igSgLibraryInit();
  Gap::Core::fuzzharness::writeSeedsWhenAsked("SCENE_FUZZ_WRITE_SEEDS", writeSeeds);
  if (!Gap::Core::igbuse::startContext() || !Gap::Sg::sceneharness::startPasses()) {
    std::fprintf(stderr, "%s: the console rendering context or the passes did not start\n", kHarness);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Gap::Core::fuzzharness::runInput(kHarness, [&] { Gap::Sg::sceneharness::run(data, size); });
  return 0;
}
