// libFuzzer harness of the settings text: each input is read into a registry
// as the start-up reads "corvane.ini", then a pool context is configured from
// its "MEMORYPOOLS" section and a statistics context sized from its user
// statistic capacity (tools/fuzz/registryTextHarness.h), with the engine core
// started as the game starts it.
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With REGISTRY_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// texts into that folder and exits: the game's default settings text and
// small texts of each line form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/DefaultSettingsText.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/registryTextHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

int writeSeeds(const char* folder) {
  const fuzzseed::Seeds seeds = {
      {"game.ini", kDefaultSettingsText},
      {"lines.ini", "; note\n[S]\na = b ;remark\nc = one \\\n two\n// x\n#include \"fuzz.ini\"\n#pragma\nd=\x95\x5C\n"},
      {"pools.ini",
       "[MEMORYPOOLS]\nUser0 = POOL_A\nUser1 = POOL_B\nUser2 = POOL_C\n"
       "[POOL_A]\nSize = 4096\nArenaType = Fixed\nSource = SystemMemory\nScope = Level Create\n"
       "[POOL_B]\nAliasedTo = User0\nDirectAlias = true\n"
       "[POOL_C]\nClass = igBlockMemoryPool\nSize = 8192\nReleaseOptions = UseEventTracker\n"
       "[CORE]\nuserStatisticCapacity = 12\n"},
  };
  return fuzzseed::writeFiles("registry_text_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzharness::startEngine("registry_text_fuzz");
  fuzzharness::writeSeedsWhenAsked("REGISTRY_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzharness::runInput("registry_text_fuzz", [&] { registryharness::run(data, size); });
  return 0;
}
