// The scene-graph fuzz harness run over its seeds (the generator's scenes)
// and its regression files, as the fuzzer starts from them: each file is
// loaded through the resource manager, drawn by the frustum-culling pass on
// the console context, intersected with rays and unloaded
// (tools/fuzz/sceneGraphHarness.h), twice; the second time must give back
// every byte of pool memory it took, and the pools' heaps must stay sound.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "engine/sg/igSgLibrary.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/GameMemorySizes.h"
#include "tests/engine/core/services/igFuzzRegressions.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/igbUseHarness.h"
#include "tools/fuzz/sceneGraphHarness.h"
#include "tools/fuzz/sceneGraphSeeds.h"

namespace Gap::Sg::discgen {
namespace {

int dropReport(int, const char*) { return 0; }

// The Core as the game starts it (game/app/EngineStart.cpp), every library
// registered, reports dropped.
void startAsTheGame() {
  Core::igSetReportHandler(&dropReport);
  setGameMemorySizes();
  Core::igSetStdOutEcho(false);
  Core::igSetStdErrEcho(false);
  Core::igSetDefaultRegistryText(kDefaultSettingsText);
  Core::igInitializeCore(Core::kCoreHeaderVersion);
  igSgLibraryInit();
}

fuzzseed::Seeds inputsOf(const std::string& group, std::string& failures) {
  if (group == "seeds") return sceneseeds::allSeeds(failures);
  return Core::testing::igFuzzRegressionFiles("tests/engine/sg/scene_fuzz_regressions");
}

class DiscSceneFuzz : public ::testing::TestWithParam<const char*> {};

TEST_P(DiscSceneFuzz, EveryFileIsDrawnAndIntersectedGivingBackItsMemory) {
  startAsTheGame();
  std::string failures;
  const fuzzseed::Seeds inputs = inputsOf(GetParam(), failures);
  EXPECT_EQ(failures, "");
  ASSERT_TRUE(Core::igbuse::startContext());
  ASSERT_TRUE(sceneharness::startPasses());
  const std::string findings = Core::testing::igRunFuzzInputs(inputs, [](const uint8_t* data, std::size_t size) {
    sceneharness::run(data, size);
    return Core::fuzzpools::heapFindings();
  });
  EXPECT_EQ(findings, "");
}

INSTANTIATE_TEST_SUITE_P(Groups, DiscSceneFuzz, ::testing::Values("seeds", "regressions"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace Gap::Sg::discgen
