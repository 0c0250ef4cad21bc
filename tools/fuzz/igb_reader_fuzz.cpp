// libFuzzer harness of the IGB reader: each input is read as an IGB file
// from memory through a memory file, what it gave is used as the game would
// use it (tools/fuzz/igbUseHarness.h: deep copies, a write into memory,
// attributes, textures and geometry drawn on the console rendering context),
// and the directory is released again. Every library's classes are
// registered, so that files holding them are read as the game reads them.
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With IGB_FUZZ_BLIND_AND_CACHED set, the reads run with the CORE options
// "blindObjects" and "cacheMetaInfo" on (classes the program does not know
// are rebuilt from the file; records are read through cached field lists).
//
// With IGB_FUZZ_WRITE_SEEDS=<folder> the program instead writes the seed
// files of tools/fuzz/igbSeeds.h into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/services/igRegistry.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/igbReadHarness.h"
#include "tools/fuzz/igbSeeds.h"
#include "tools/fuzz/igbUseHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

// Writes every seed file into the folder; answers the exit status. A seed
// that cannot be made, or that the reader refuses, covers little: said, but
// not fatal.
int writeSeeds(const char* folder) {
  std::string failures;
  const fuzzseed::Seeds seeds = fuzzseed::igb::allSeeds(failures);
  if (!failures.empty()) std::fprintf(stderr, "igb_reader_fuzz: %s", failures.c_str());
  for (const auto& [name, bytes] : seeds)
    if (igbharness::readAndRelease(bytes.data(), bytes.size()) < 0)
      std::fprintf(stderr, "igb_reader_fuzz: the reader refuses %s\n", name.c_str());
  return fuzzseed::writeFiles("igb_reader_fuzz", folder, seeds);
}

// The two optional read modes on, through the settings the reader takes
// them from.
void enableBlindObjectsAndCache() {
  igRegistry* registry = igCoreState::getInstance()->_registry;
  if (!registry) return;
  registry->setBoolValue(igRegistry::kCoreSection, "blindObjects", true);
  registry->setBoolValue(igRegistry::kCoreSection, "overrideCacheMetaInfo", true);
  registry->setBoolValue(igRegistry::kCoreSection, "cacheMetaInfo", true);
  igIGBFile::readOptions();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!igbharness::startAsTheGame()) {
    std::fprintf(stderr, "igb_reader_fuzz: the engine core did not start\n");
    std::abort();
  }
  igbuse::registerLibraries();
  if (std::getenv("IGB_FUZZ_BLIND_AND_CACHED")) {
    enableBlindObjectsAndCache();
    if (!igIGBFile::_blindObjects || !igIGBFile::_overrideCacheMetaInfo || !igIGBFile::_cacheMetaInfoOption) {
      std::fprintf(stderr, "igb_reader_fuzz: the read options did not take\n");
      std::abort();
    }
  }
  // Before the context starts: the seeds hold a context object of their own.
  if (const char* folder = std::getenv("IGB_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  if (!igbuse::startContext()) {
    std::fprintf(stderr, "igb_reader_fuzz: the console rendering context did not start\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzpools::runWithoutGrowth("igb_reader_fuzz", [&] { igbuse::readAndUse(data, size); });
  return 0;
}
