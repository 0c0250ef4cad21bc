// libFuzzer harness of the room script: each input is a room script file's
// bytes, run by the room's own script task through every command handler
// against the real room (its characters, camera rig, effects, theme, hand
// items, sounds, conditions and fades) over the generated disc. The room is
// set up once; each input replaces an idle script (an input of even size)
// or an event script (odd size), the room changes to it as it changes
// scripts, and runs a bounded number of frames. No command may read past
// the script's bytes or write past the room's tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/room/support/CVRScriptSelection.h"
#include "tools/bench/roomProgram.h"
#include "tools/fuzz/seedFile.h"

namespace {

// Frames an input runs: the change's fade-out, the start block's loads,
// the fade-in and about a second of the script.
constexpr int32_t kFrames = 60;
// A script's bytes at most (a command is at most 64 KiB; the room's own
// scripts are a few hundred bytes).
constexpr std::size_t kMostBytes = 8192;

int WriteSeeds(const char* folder) {
  fuzzseed::Seeds seeds = {{"seed_empty.bin", ""}, {"seed_header.bin", std::string("\x03\x00\x02", 3)}};
  for (int32_t id = 206; id <= koru2::discgen::kRoomScriptLastId; ++id) {
    const std::string bytes = roomprogram::GeneratedScript(id);
    if (!bytes.empty()) seeds.push_back({"seed_" + std::to_string(id) + ".bin", bytes});
  }
  return fuzzseed::writeFiles("room_script_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("ROOM_SCRIPT_FUZZ_WRITE_SEEDS")) std::exit(WriteSeeds(folder));
  // The disc's generation and the room's set-up take longer than an input may.
  if (!roomprogram::StartRoom("room_script_fuzz", false)) std::exit(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > kMostBytes) return -1;
  const int32_t id = size % 2 == 0 ? LumisongRoom::kFirstIdleScript : LumisongRoom::kFirstEventScript;
  if (!roomprogram::PutScripts({{id, std::string(reinterpret_cast<const char*>(data), size)}})) std::abort();
  // The room changes scripts only while it runs: a change the last input
  // left is let finish, a room it left is set up again.
  if (!runDrawnFramesUntil(&roomprogram::RoomRunning, roomprogram::kMostStartFrames) && !roomprogram::ReenterRoom())
    std::abort();
  roomprogram::Base()->ChangeScript(id);
  for (int32_t frame = 0; frame < kFrames; ++frame) runDrawnFrameHolding();
  return 0;
}
