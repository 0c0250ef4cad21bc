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

#include "engine/core/services/igReport.h"
#include "game/app/EngineStart.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/packedArchiveHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

int dropReport(int, const char*) { return 0; }

int writeSeeds(const char* folder) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> seeds = {
      {},
      {{"abcde", std::string(100, 'x')}},
      {{"a", "alpha"}, {"b", "bravo"}, {"c", ""}, {"dir/d", std::string(700, 'd')}},
      {{"big", std::string(7000, 'b')}, {"small", "s"}},
  };
  int written = 0;
  for (const auto& files : seeds) {
    const std::string path = std::string(folder) + "/seed_" + std::to_string(written) + ".pak";
    if (!fuzzseed::writeFile(path, packedharness::image(files))) {
      std::fprintf(stderr, "packed_archive_fuzz: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("packed_archive_fuzz: %d seed files written to %s\n", written, folder);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  igSetReportHandler(&dropReport);
  igSetStdOutEcho(false);
  igSetStdErrEcho(false);
  if (!startEngineCore()) {
    std::fprintf(stderr, "packed_archive_fuzz: the engine core did not start\n");
    std::abort();
  }
  if (const char* folder = std::getenv("PACKED_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  packedharness::archives();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzpools::runWithoutGrowth("packed_archive_fuzz", [&] {
    const std::string findings = packedharness::run(data, size);
    if (!findings.empty()) {
      std::fprintf(stderr, "packed_archive_fuzz: %s", findings.c_str());
      std::abort();
    }
  });
  return 0;
}
