// libFuzzer harness of the IGB reader: each input is read as an IGB file
// from memory through a memory file, and the directory is released again.
//
// The engine's pools take their memory in large arenas, so the address
// sanitizer sees neither a leak nor an overrun inside them. After every
// input the harness therefore checks each pool's heap, and compares the
// bytes the pools hold with those held before: growth that repeats when the
// same input is read again is a leak (caches such as the string pool's
// table may grow once).
//
// With IGB_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed files
// made by the engine's own writer into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/fuzz/igbReadHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

void readAndRelease(const uint8_t* data, std::size_t size) {
  int result = 0;
  igIGBFile* directory = igbharness::read(data, size, &result);
  igObject::releaseIfSet(directory);
}

void checkHeaps() {
  for (igMemoryPool* pool : igbharness::pools()) {
    // checkHeap answers true when it found a problem.
    if (pool->checkHeap()) {
      std::fprintf(stderr, "igb_reader_fuzz: the heap of pool %s is damaged\n", pool->getName());
      std::abort();
    }
  }
}

// Files of 0 to 40 objects in both byte orders, shared and unshared entries.
int writeSeeds(const char* folder) {
  int written = 0;
  for (int count : {0, 1, 2, 5, 40}) {
    for (bool swap : {false, true}) {
      for (bool shared : {true, false}) {
        igbgen::Options options;
        options.count = count;
        options.endianSwap = swap;
        options.shared = shared;
        const std::string bytes = igbharness::generate(options);
        if (bytes.empty()) {
          std::fprintf(stderr, "igb_reader_fuzz: the generator failed for %d objects\n", count);
          return 1;
        }
        // A seed the reader refuses covers little; say so, but keep it.
        int result = 0;
        igObject::releaseIfSet(igbharness::read(bytes.data(), bytes.size(), &result));
        if (result < 0)
          std::fprintf(stderr, "igb_reader_fuzz: the reader answers %d for the file of %d objects\n", result, count);
        char name[64];
        std::snprintf(name, sizeof name, "/gen_%d_%s_%s.igb", count, swap ? "swapped" : "native",
                      shared ? "shared" : "unshared");
        if (!fuzzseed::writeFile(folder + std::string(name), bytes)) {
          std::fprintf(stderr, "igb_reader_fuzz: cannot write %s%s\n", folder, name);
          return 1;
        }
        ++written;
      }
    }
  }
  std::printf("igb_reader_fuzz: %d seed files written to %s\n", written, folder);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!igbharness::startAsTheGame()) {
    std::fprintf(stderr, "igb_reader_fuzz: the engine core did not start\n");
    std::abort();
  }
  if (const char* folder = std::getenv("IGB_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const uint64_t before = igbharness::liveBytes();
  readAndRelease(data, size);
  const uint64_t after = igbharness::liveBytes();
  if (after > before) {
    std::vector<uint64_t> held;
    for (igMemoryPool* pool : igbharness::pools()) held.push_back(pool->getNetAllocated());
    readAndRelease(data, size);
    const uint64_t again = igbharness::liveBytes();
    if (again > after) {
      std::fprintf(stderr, "igb_reader_fuzz: reading this input leaks %llu bytes of pool memory each time:",
                   static_cast<unsigned long long>(again - after));
      const std::vector<igMemoryPool*> pools = igbharness::pools();
      for (std::size_t i = 0; i < pools.size() && i < held.size(); ++i)
        if (pools[i]->getNetAllocated() > held[i])
          std::fprintf(stderr, " %s +%llu", pools[i]->getName(),
                       static_cast<unsigned long long>(pools[i]->getNetAllocated() - held[i]));
      std::fprintf(stderr, "\n");
      std::abort();
    }
  }
  checkHeaps();
  return 0;
}
