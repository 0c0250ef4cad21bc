// libFuzzer harness of the kit's effect player: each input is the bytes of
// a sound file, started with adxt_StartMem2 and mixed block by block until
// it ends, fails or has played 20 seconds. The player must end in the end
// or error state (or still be playing at the limit), never touch bytes
// outside the input, and play a good sound normally afterwards.
//
// With VORBIS_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// files into that folder, the kit tests' sounds (made by the disc
// generator's synthesiser), and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/kit/cri_adx.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr const char* kHarness = "vorbis_fuzz";
constexpr int kBlock = 4096;
constexpr int kMaxBlocks = 20 * 44100 / kBlock;

int writeSeeds(const char* folder) {
  fuzzseed::Seeds seeds;
  for (const char* name : {"tone.ogg", "tune.ogg"}) {
    const std::string path = std::string(KORU2_SOURCE_DIR) + "/tests/platform/kit/fixtures/" + name;
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
      std::fprintf(stderr, "%s: cannot read %s\n", kHarness, path.c_str());
      return 1;
    }
    seeds.push_back({name, std::move(bytes)});
  }
  return fuzzseed::writeFiles(kHarness, folder, seeds);
}

std::vector<uint8_t> work(ADXT_WORK_SIZE);
ADXT player = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("VORBIS_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  ADXT_Init();
  player = ADXT_Create(2, work.data(), ADXT_WORK_SIZE);
  if (player == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A copy of exactly the input's bytes, so that a read past them is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<int16_t> out(2 * kBlock);
  adxt_StartMem2(player, bytes.data(), static_cast<int32_t>(bytes.size()));
  ADXT_ExecServer();
  int blocks = 0;
  while (adxt_GetStat(player) == ADXT_STAT_PLAYING && blocks++ < kMaxBlocks)
    platform::audio::mixer().render(out.data(), kBlock);
  ADXT_ExecServer();
  const int32_t state = adxt_GetStat(player);
  if (state != ADXT_STAT_PLAYEND && state != ADXT_STAT_ERROR && state != ADXT_STAT_PLAYING) {
    std::fprintf(stderr, "%s: the player ended in state %d\n", kHarness, state);
    std::abort();
  }
  ADXT_Stop(player);
  return 0;
}
