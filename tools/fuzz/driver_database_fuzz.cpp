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

#include "tools/fuzz/driverDatabaseHarness.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using namespace Gap::Core;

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
  return fuzzseed::writeFiles("driver_database_fuzz", folder, fuzzseed::numbered(seeds, driverdbharness::join, ".bin"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzharness::startEngine("driver_database_fuzz");
  fuzzharness::writeSeedsWhenAsked("DRIVERDB_FUZZ_WRITE_SEEDS", writeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzharness::runInput("driver_database_fuzz", [&] { driverdbharness::run(data, size); });
  return 0;
}
