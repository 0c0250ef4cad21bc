// libFuzzer harness of sprite-set descriptions: each input is the bytes of a
// description, loaded by the sprite manager with a fixed texture (made once
// by the disc generator's sprite-set writer); a set that loads has a sprite
// on every frame it describes and one past them, in both passes, which are
// updated, sorted, written into the sprite arrays and drawn on the console
// context, then deleted with the set. A refused load must keep no record.
//
// After every input the pools must hold what they held before and their
// heaps must be sound (tools/fuzz/enginePools.h).
//
// With SPRITE_SET_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// descriptions into that folder and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sg/igSgLibrary.h"
#include "game/ui/CSpriteManager.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/fuzz/engineHarness.h"
#include "tools/fuzz/igbUseHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr const char* kHarness = "sprite_set_fuzz";
constexpr int32_t kGroup = 1;

const char* const kSeeds[] = {
    "logo.png\r\n256 x 128\r\n2\r\nfirst 0 0 32 32\r\nsecond 32 0 64 16\r\n",
    "startup.png\r\n512 x 512\r\n1\r\nKORU2_STARTING 0 0 480 272\r\n",
    "logo_studio.png\r\n256 x 128\r\n1\r\nKORU2_STUDIO 0 0 240 96\r\n",
    "t.png\r\n64 * 32\r\n4\r\na -8 -8 16 16\r\nb 60 30 70000 -5\r\nc +1 2 3 4\r\nd 0 0 64 32\r\n",
    "t.png\r\n0 x 0\r\n1\r\nzero 0 0 8 8\r\n",
};

int WriteSeeds(const char* folder) {
  fuzzseed::Seeds seeds = fuzzseed::numbered(
      kSeeds, [](const char* text) { return std::string(text); }, ".txt");
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

std::string& Texture() {
  static std::string bytes;
  return bytes;
}

void Run(const uint8_t* data, size_t size) {
  ui::CSpriteManager& manager = ui::GetSpriteManager();
  const std::string& texture = Texture();
  const int32_t index = manager.LoadSpriteSetFromData(kGroup, 0, data, size,
                                                      reinterpret_cast<const uint8_t*>(texture.data()), texture.size());
  if (index < 0) {
    if (manager.GetSetRecordsInUse() != 0 || manager.GetSetSlot(kGroup, 0) != ui::kFreeSetSlot) {
      std::fprintf(stderr, "%s: a refused load kept a record\n", kHarness);
      std::abort();
    }
    return;
  }
  const int32_t frames = manager.GetSetRecord(index).frameCount;
  for (int32_t frame = 0; frame <= frames; ++frame) {
    manager.CreateSprite(kGroup, 0, frame, frame, frame % 6, 240.0f, 136.0f, static_cast<float>(frame));
    manager.SetBackground(kGroup, frame, static_cast<uint8_t>(frame & 1));
    manager.SetRotation(kGroup, frame, 10.0f * frame);
    manager.SetMirror(kGroup, frame, static_cast<uint8_t>(frame & 2), 1);
  }
  manager.Tick(1.0f / 30);
  Gap::Gfx::igPSPVisualContext* context = Gap::Core::igbuse::stage().context;
  context->beginScene();
  manager.Draw(ui::kBackgroundPass);
  manager.Draw(ui::kForegroundPass);
  context->endScene();
  for (int32_t frame = 0; frame <= frames; ++frame) manager.DeleteSprite(kGroup, frame);
  manager.FreeSpriteSet(kGroup, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Gap::Core::fuzzharness::startEngine(kHarness);
  Gap::Sg::igSgLibraryInit();
  Gap::Core::fuzzharness::writeSeedsWhenAsked("SPRITE_SET_FUZZ_WRITE_SEEDS", WriteSeeds);
  if (!Gap::Core::igbuse::startContext()) {
    std::fprintf(stderr, "%s: the console rendering context did not start\n", kHarness);
    std::abort();
  }
  koru2::discgen::SpriteSetFiles files;
  std::string message;
  if (!koru2::discgen::WriteSpriteSet("fuzz.png\r\n64 x 32\r\n2\r\nA 0 0 32 32\r\nB 32 0 32 32\r\n", files, message)) {
    std::fprintf(stderr, "%s: %s\n", kHarness, message.c_str());
    std::abort();
  }
  Texture() = files.texture;
  ui::GetSpriteManager().Init(Gap::Core::igbuse::stage().context);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Gap::Core::fuzzharness::runInput(kHarness, [&] { Run(data, size); });
  return 0;
}
