// libFuzzer harness of packed archives: each input is the byte image of an
// archive file, activated and read through the engine's packed archive over
// a device archive (packedArchiveHarness.h), in the engine core started as
// the game starts it. After every input the pools must hold what they held
// before and their heaps must be sound.
//
// With PACKED_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// images into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/packedArchiveHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

int writeSeeds(const char* folder) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> seeds = {
      {},
      {{"abcde", std::string(100, 'x')}},
      {{"a", "alpha"}, {"b", "bravo"}, {"c", ""}, {"dir/d", std::string(700, 'd')}},
      {{"big", std::string(7000, 'b')}, {"small", "s"}},
  };
  return fuzzseed::writeFiles("packed_archive_fuzz", folder, fuzzseed::numbered(seeds, packedharness::image, ".pak"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzharness::startEngine("packed_archive_fuzz");
  fuzzharness::writeSeedsWhenAsked("PACKED_FUZZ_WRITE_SEEDS", writeSeeds);
  packedharness::archives();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzharness::runInput("packed_archive_fuzz", [&] { return packedharness::run(data, size); });
  return 0;
}
