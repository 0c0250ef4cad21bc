// libFuzzer harness of the room's data file (file 205 of the script
// archive, its first word the number of the room's scripts): each input
// replaces the file, and the room is left and set up again over it, reading
// it through its script buffer and choosing its first script, which runs a
// few frames. The room's other files are the generated disc's.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/bench/roomProgram.h"
#include "tools/fuzz/seedFile.h"

namespace {

// Frames the first script runs after the set-up.
constexpr int32_t kFrames = 10;
constexpr std::size_t kMostBytes = 1024;

int WriteSeeds(const char* folder) {
  const fuzzseed::Seeds seeds = {{"seed_empty.bin", ""},
                                 {"seed_short.bin", std::string("\x14\x00", 2)},
                                 {"seed_negative.bin", std::string("\xff\xff\xff\xff", 4)},
                                 {"seed_205.bin", roomprogram::GeneratedScript(LumisongRoom::kRoomDataFile)}};
  return fuzzseed::writeFiles("room_data_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("ROOM_DATA_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  // The disc's generation and the room's set-up take longer than an input may.
  if (!roomprogram::StartRoom("room_data_fuzz", false)) std::exit(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > kMostBytes) return -1;
  if (!roomprogram::PutScripts({{LumisongRoom::kRoomDataFile, std::string(reinterpret_cast<const char*>(data), size)}}))
    std::abort();
  if (!roomprogram::ReenterRoom()) std::abort();
  for (int32_t frame = 0; frame < kFrames; ++frame) runDrawnFrameHolding();
  return 0;
}
