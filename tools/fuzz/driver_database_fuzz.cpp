// libFuzzer harness of the driver database: each input is a set of platform
// properties and a rule text (driverDatabaseHarness.h), read and applied to
// a fresh registry in the engine core started as the game starts it. After
// every input the pools must hold what they held before and their heaps
// must be sound.
//
// With DRIVERDB_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// inputs into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/services/igReport.h"
#include "game/app/EngineStart.h"
#include "tools/fuzz/driverDatabaseHarness.h"
#include "tools/fuzz/enginePools.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

int dropReport(int, const char*) { return 0; }

int writeSeeds(const char* folder) {
  const std::string psp = "psp\npsp\n1.0\nsony\npsp\nMW1.0\nallegrex\nmips\nmaxTextureSize=512\n\nn=3\nf=2.25\nb=1";
  const driverdbharness::Input seeds[] = {
      {8, true, false, psp, "SETTINGS {\n a = 1\n b = 2\n}\n"},
      {2, false, false, psp, "SETTINGS (DISPLAY) { w = 480 }\nSETTINGS { x = y z }\n"},
      {8, true, false, psp,
       "VENDOR = SONY {\n CHIPSET >= ps { SETTINGS { both = 1 } }\n CHIPSET != psp { SETTINGS { other = 1 } }\n"
       " SETTINGS { outer = 1 }\n}\n"},
      {8, true, false, psp,
       "GFX_CAPABILITY (maxTextureSize) >= 256 { SETTINGS { big = 1 } }\n"
       "USER_INT (n) != 3 { SETTINGS { a = 1 } }\nUSER_FLOAT (f) >= 1.5 { SETTINGS { f = 1 } }\n"
       "USER_BOOL (b) = True { SETTINGS (CORE) { eq = 1 } }\n"},
      {8, true, true, psp, "SETTINGS { a = 1 }\nSETTINGS (CORE) { b = 2 } ; comment\n"},
      {8, true, false, "", "OS = psp {\nOS = psp {\nSETTINGS { inner = 1 }\n}\n}\r\nSETTINGS { a >= 1\n b != 2 }"},
      {0, false, false, psp, "SETTINGS { a = 1 }\nVENDR = sony { SETTINGS { b = 2 } }\n"},
  };
  int written = 0;
  for (const driverdbharness::Input& seed : seeds) {
    const std::string path = std::string(folder) + "/seed_" + std::to_string(written) + ".bin";
    if (!fuzzseed::writeFile(path, driverdbharness::join(seed))) {
      std::fprintf(stderr, "driver_database_fuzz: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("driver_database_fuzz: %d seed files written to %s\n", written, folder);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  igSetReportHandler(&dropReport);
  igSetStdOutEcho(false);
  igSetStdErrEcho(false);
  if (!startEngineCore()) {
    std::fprintf(stderr, "driver_database_fuzz: the engine core did not start\n");
    std::abort();
  }
  if (const char* folder = std::getenv("DRIVERDB_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzpools::runWithoutGrowth("driver_database_fuzz", [&] { driverdbharness::run(data, size); });
  return 0;
}
