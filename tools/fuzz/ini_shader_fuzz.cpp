// libFuzzer harness of the ini shader descriptions: each input is a flag
// byte and the implementation, interface and configuration texts
// (tools/fuzz/iniShaderHarness.h), loaded by a new ini shader factory from
// memory files, built into an interpreted shader and drawn once, in the
// engine started as the game starts it with the scene-graph libraries
// registered. After every input the pools must hold what they held before
// and their heaps must be sound.
//
// With INI_SHADER_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// files made from the checked-in shader fixtures into that folder and exits.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/sg/igSgLibrary.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/iniShaderHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap;
using namespace Gap::Sg::inishaderharness;

constexpr const char* kHarness = "ini_shader_fuzz";

std::string fixture(const char* name) {
  std::ifstream in(std::string(KORU2_SOURCE_DIR) + "/tests/engine/sg/fixtures/shaders/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int writeSeeds(const char* folder) {
  const std::string gloss = fixture("gloss.ini");
  const std::string interface = fixture("gloss_interface.ini");
  const std::string configuration = fixture("gloss.cfg");
  const std::string flat = fixture("gloss_flat.ini");
  if (gloss.empty() || interface.empty() || configuration.empty() || flat.empty()) return 1;
  auto seed = [&](int stages, int passes) {
    return join(fixtureInput(stages, passes, gloss, interface, configuration, "gloss_interface.ini", "gloss.cfg"));
  };
  const fuzzseed::Seeds seeds = {
      {"gloss_two_passes", seed(1, 2)},
      {"gloss_one_pass", seed(1, 1)},
      {"gloss_two_stages", seed(2, 2)},
      {"gloss_flat", join(fixtureInput(1, 0, flat, "", "", "", ""))},
  };
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::fuzzharness::startEngine(kHarness);
  Gfx::igRegisterGfxLibraries();
  Attrs::igRegisterAttrsClasses();
  Sg::igRegisterSgClasses();
  setUpSearchFolder();
  Core::fuzzharness::writeSeedsWhenAsked("INI_SHADER_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Core::fuzzharness::runInput(kHarness, [&] { run(data, size); });
  return 0;
}
