// libFuzzer harness of the settings text: each input is read into a registry
// as the start-up reads "corvane.ini", then a pool context is configured from
// its "MEMORYPOOLS" section and a statistics context sized from its user
// statistic capacity (tools/fuzz/registryTextHarness.h), with the engine core
// started as the game starts it.
//
// The engine's pools take their memory in large arenas, so the address
// sanitizer sees neither a leak nor an overrun inside them. After every
// input the harness therefore checks each pool's heap and compares the bytes
// the pools hold with those held before: growth that repeats when the same
// input is run again is a leak (the string pool's table may grow once).
//
// With REGISTRY_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// texts into that folder and exits: the game's default settings text and
// small texts of each line form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igReport.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/EngineStart.h"
#include "tools/fuzz/registryTextHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

int dropReport(int, const char*) { return 0; }

// The distinct pools of the current context (a pool may fill several slots).
std::vector<igMemoryPool*> pools() {
  std::vector<igMemoryPool*> found;
  igMemoryPoolContext* context = igGetCurrentMemoryPoolContext();
  for (int handle = 0; context && handle < igMemoryPoolContext::kSlotCount; ++handle) {
    igMemoryPool* pool = context->hasMemoryPool(handle) ? context->getMemoryPool(handle) : nullptr;
    bool seen = !pool;
    for (igMemoryPool* other : found) seen = seen || other == pool;
    if (!seen) found.push_back(pool);
  }
  return found;
}

uint64_t liveBytes() {
  uint64_t total = 0;
  for (igMemoryPool* pool : pools()) total += pool->getNetAllocated();
  return total;
}

void checkHeaps() {
  for (igMemoryPool* pool : pools()) {
    // checkHeap answers true when it found a problem.
    if (pool->checkHeap()) {
      std::fprintf(stderr, "registry_text_fuzz: the heap of pool %s is damaged\n", pool->getName());
      std::abort();
    }
  }
}

int writeSeeds(const char* folder) {
  const std::pair<const char*, std::string> seeds[] = {
      {"game.ini", kDefaultSettingsText},
      {"lines.ini", "; note\n[S]\na = b ;remark\nc = one \\\n two\n// x\n#include \"fuzz.ini\"\n#pragma\nd=\x95\x5C\n"},
      {"pools.ini",
       "[MEMORYPOOLS]\nUser0 = POOL_A\nUser1 = POOL_B\nUser2 = POOL_C\n"
       "[POOL_A]\nSize = 4096\nArenaType = Fixed\nSource = SystemMemory\nScope = Level Create\n"
       "[POOL_B]\nAliasedTo = User0\nDirectAlias = true\n"
       "[POOL_C]\nClass = igBlockMemoryPool\nSize = 8192\nReleaseOptions = UseEventTracker\n"
       "[CORE]\nuserStatisticCapacity = 12\n"},
  };
  int written = 0;
  for (const auto& [name, text] : seeds) {
    const std::string path = folder + ("/" + std::string(name));
    if (!fuzzseed::writeFile(path, text)) {
      std::fprintf(stderr, "registry_text_fuzz: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("registry_text_fuzz: %d seed files written to %s\n", written, folder);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  igSetReportHandler(&dropReport);
  igSetStdOutEcho(false);
  igSetStdErrEcho(false);
  if (!startEngineCore()) {
    std::fprintf(stderr, "registry_text_fuzz: the engine core did not start\n");
    std::abort();
  }
  if (const char* folder = std::getenv("REGISTRY_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const uint64_t before = liveBytes();
  registryharness::run(data, size);
  const uint64_t after = liveBytes();
  if (after > before) {
    registryharness::run(data, size);
    const uint64_t again = liveBytes();
    if (again > after) {
      std::fprintf(stderr, "registry_text_fuzz: this input leaks %llu bytes of pool memory each time\n",
                   static_cast<unsigned long long>(again - after));
      std::abort();
    }
  }
  checkHeaps();
  return 0;
}
