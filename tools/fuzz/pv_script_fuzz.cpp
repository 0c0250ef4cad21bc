// libFuzzer harness of the music-video script player: each input is a script
// file's bytes, preceded by four control bytes (play type, difficulty, seek
// time, frame step). The script is cut at the word limit as a load cuts it,
// counted, walked for its bonus state, sought to the fuzzed time and to its
// end, and played for two seconds of frames before and after a rewind. No
// read may pass the script's words.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "tools/discgen/PvScriptText.h"
#include "tools/fuzz/seedFile.h"

namespace {

constexpr size_t kControlBytes = 4;

// The disc's scripts, each behind the control bytes of a song play.
int writeSeeds(const char* folder) {
  fuzzseed::Seeds seeds;
  for (int song : {0, 1}) {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      char name[64];
      std::snprintf(name, sizeof(name), "song%02d_d%d.pvs", song, difficulty);
      std::ifstream file(std::string(KORU2_SOURCE_DIR) + "/data/scripts/" + name);
      std::stringstream text;
      text << file.rdbuf();
      std::vector<int32_t> words;
      std::string message;
      if (!koru2::discgen::CompilePvScriptText(text.str(), name, words, message)) {
        std::fprintf(stderr, "pv_script_fuzz: %s\n", message.c_str());
        return 1;
      }
      std::string bytes = {1, static_cast<char>(difficulty), 40, 33};
      bytes += koru2::discgen::PvScriptBytes(words);
      seeds.push_back({std::string("seed_") + name + ".bin", bytes});
    }
  }
  return fuzzseed::writeFiles("pv_script_fuzz", folder, seeds);
}

void PlayFrames(play::CPvScriptPlayer& player, int64_t start, int64_t step) {
  for (int32_t frame = 0; frame < 60; ++frame) player.Update(start + frame * step, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("PV_SCRIPT_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < kControlBytes) return 0;
  CGameData& game = GetGameData();
  game.Reset();
  game.SetPlayType(1 + data[0] % 9);
  game.difficulty = data[1] % 4;
  const float seekSeconds = static_cast<float>(data[2]) * 0.5f;
  const int64_t step = 16000000 + int64_t{data[3]} * 200000;

  static auto scene = std::make_unique<play::CPlayScene>();
  scene->SetSongId(data[1] % 47);
  scene->SetSongSource(data[0] & 0x80 ? -1 : 0);
  scene->SetMusicSource(-3);
  play::CPvScriptPlayer& player = scene->GetScriptPlayer();
  int32_t* words = player.GetScriptWords();
  std::memset(words, 0, play::kPvScriptBytes);
  const size_t bytes = std::min<size_t>(size - kControlBytes, play::kPvScriptBytes);
  std::memcpy(words, data + kControlBytes, bytes);
  player.Init(scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager());

  const int32_t notes = player.CountNotes(false);
  if (notes < 0 || notes > play::kPvScriptWords / 12) std::abort();
  for (int32_t index : {0, 1, 100, play::kPvScriptWords - 1, play::kPvScriptWords}) {
    const int32_t state = play::CPvScriptPlayer::FindBonusValue(words, index, game.difficulty);
    if (state < 0 || state > 2) std::abort();
  }
  PlayFrames(player, 0, step);
  player.Seek(5000000000, seekSeconds);
  PlayFrames(player, 5000000000, step);
  player.Seek(1000000, 3.0e5f);
  player.Rewind();
  PlayFrames(player, 9000000000, step);
  return 0;
}
