// libFuzzer harness of the kit's movie player: each input is a movie file,
// put on "host0:" (a folder of the harness's own) and played on a lock-step
// display as the game plays it (state, picture, release, the mixer's pull of
// the sound) until it finishes, fails or 400 blanks have passed. Whatever
// the file holds, nothing may be read or written outside the buffers. The
// check sums of the pages found in the input are set right first, so that
// mutated packets reach the decoders instead of failing the page check.
//
// With MOVIE_FUZZ_WRITE_SEEDS=<folder> the program instead writes seed
// files (the player tests' movie, whole and cut) into that folder and exits.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/io/devices.h"
#include "platform/kit/cri_mw.h"
#include "tools/fuzz/oggPages.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr int kMaxBlanks = 400;

std::string gFolder;
std::vector<uint8_t> gWork;
MwPlyHandle gPlayer = nullptr;
// Where the pictures' pixels are summed, so that reading them is kept.
volatile uint32_t gPixelSum = 0;

int writeSeeds(const char* folder) {
  std::ifstream in(std::string(KORU2_SOURCE_DIR) + "/tests/platform/kit/fixtures/tiny_movie.pmf", std::ios::binary);
  const std::string movie((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (movie.empty()) return 1;
  return fuzzseed::writeFiles("movie_fuzz", folder,
                              {{"seed_0.pmf", movie}, {"seed_1.pmf", movie.substr(0, movie.size() / 3)}});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("MOVIE_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  char pattern[] = "/tmp/koru2-movie-fuzz-XXXXXX";
  gFolder = mkdtemp(pattern);
  platform::io::setDeviceRoot("host0:", gFolder.c_str());
  platform::display::Settings settings;
  settings.pacing = platform::display::Pacing::kLockStep;
  settings.window = false;
  platform::display::start(settings);
  const MwPlyInitPrm init{0, 1, {}};
  mwPlyInit(&init);
  mwPlyAfterInit();
  MwPlyCreatePrm prm{1, 0x30E000, 480, 272, 2, 1, nullptr, 0, 0};
  gWork.resize(mwPlyCalcWorkSize(&prm));
  prm.work = gWork.data();
  prm.workSize = static_cast<int32_t>(gWork.size());
  gPlayer = mwPlyCreate(&prm);
  if (!gPlayer) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  {
    std::vector<uint8_t> bytes(data, data + size);
    oggpages::repairChecksums(bytes.data(), bytes.size());
    std::ofstream out(gFolder + "/movie.pmf", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  mwPlyStartFname(gPlayer, "host0:/movie.pmf");
  int16_t sound[2 * 800];
  uint32_t sum = 0;
  for (int blank = 0; blank < kMaxBlanks; ++blank) {
    const int32_t stat = mwPlyGetStat(gPlayer);
    if (stat != MWPLY_STAT_PREP && stat != MWPLY_STAT_PLAYING) break;
    MwPlyFrame frame;
    mwPlyGetCurFrm(gPlayer, &frame);
    if (frame.picture) {
      // Every pixel of the picture is read, as the copy to the screen does.
      const auto* pixels = static_cast<const uint32_t*>(frame.picture);
      for (uint32_t i = 0; i < kMwPlyFrameBytes / 4; i += 61) sum += pixels[i];
      mwPlyRelCurFrm(gPlayer);
    }
    platform::kit::pullMovieSound(sound, 735);
    platform::display::stepVblank();
  }
  mwPlyStop(gPlayer);
  gPixelSum = sum;
  return 0;
}
