// libFuzzer harness of the staff-roll script: each input is a script file's
// bytes. The reader fills an entry table exactly as large as the file can
// hold, then the roll runs 200 frames of 0.1 s over the entries (scrolling,
// commands, pushes by a singer sweeping across the screen, separation,
// swings and their flying pieces), with the pad's buttons taken from the
// input's bytes, and draws each frame into the print queue. No read may pass
// the file's bytes or the table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/CPadState.h"
#include "game/staffroll/CStaffRollScene.h"
#include "game/ui/CScreenPrint.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruStaffRoll.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr int kFrames = 200;
constexpr float kFrameSeconds = 0.1f;

// The disc's script and small scripts of every kind.
int writeSeeds(const char* folder) {
  std::vector<std::string> texts = {
      "texthold 0 0 2 500 1000 255 255 255 0 HELLO\ntext 0 1 -1 2000 10 20 30 -5 WORLD\nend 3000\n",
      "picturehold 0 0 0 1 500 3\npicture 100 2 4 2 0\nbackground 0 1 500\neffect 0 1\nmotion 0 4\nspeed 0 300\n",
      "text 0 0 0 1000 255 255 255 0 AAAA\ntext 0 0 0 1000 255 255 255 0 BBBB\ntext 0 0 0 1000 255 255 255 0 CCCC\n",
  };
  std::string script, message;
  if (!koru2::discgen::readHostFile(std::string(KORU2_SOURCE_DIR) + "/data/staffroll/script.txt", script, message)) {
    std::fprintf(stderr, "staffroll_script_fuzz: %s\n", message.c_str());
    return 1;
  }
  texts.push_back(script);
  fuzzseed::Seeds seeds;
  for (const std::string& text : texts) {
    std::string bytes;
    if (!koru2::discgen::CompileStaffRollScript(text, bytes, message)) {
      std::fprintf(stderr, "staffroll_script_fuzz: %s\n", message.c_str());
      return 1;
    }
    seeds.push_back({"seed_" + std::to_string(seeds.size()) + ".bin", bytes});
  }
  return fuzzseed::writeFiles("staffroll_script_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("STAFFROLL_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so that a read past it is caught.
  std::vector<uint8_t> file(data, data + size);
  const int32_t capacity = staffroll::StaffScriptCapacity(file.data(), file.size());
  std::vector<staffroll::tagStaffEntry> table(static_cast<size_t>(capacity));
  staffroll::CStaffRollScene scene;
  scene.ParseScriptInto(file.data(), file.size(), table.data(), capacity);

  CPadState& pad = *GetPadState();
  pad = CPadState{};
  ModeRecord record{};
  record.frameTime = kFrameSeconds;
  for (int frame = 0; frame < kFrames && !scene.finished; ++frame) {
    const uint8_t bits = size > 0 ? data[static_cast<size_t>(frame) % size] : 0;
    // CROSS, SQUARE, LEFT, RIGHT, L and START from the input's bytes.
    pad.pressed = static_cast<int16_t>(((bits & 1) << kPadCross) | ((bits & 2) >> 1 << kPadSquare) |
                                       ((bits & 0x40) == 0x40 && (bits & 0x80) ? 1 << kPadStart : 0));
    pad.current = static_cast<int16_t>(((bits & 4) >> 2 << kPadLeft) | ((bits & 8) >> 3 << kPadRight) |
                                       ((bits & 16) >> 4 << kPadL));
    // The singer sweeps the screen, so that every entry meets it.
    scene.characterRect = {static_cast<float>((frame * 7) % 480) - 50.0f, 40.0f + static_cast<float>(frame % 3) * 40.0f,
                           100.0f, 100.0f};
    record.absoluteTime += 100000000;
    scene.Update(record);
    scene.Draw();
    ScreenPrintClear();
  }
  pad = CPadState{};
  return 0;
}
