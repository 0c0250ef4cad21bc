// Seeking the script player to the end of the longest generated script,
// against a plain walk of the same words (the note count's walk). The seek
// executes every instruction but the notes on the way, so the ratio is what
// the seek's instruction work costs over the bare walk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "tools/bench/ratioReporter.h"
#include "tools/discgen/PvScriptText.h"

namespace {

std::vector<int32_t> gWords;

// The generated script with the most words.
bool LoadLongestScript() {
  for (int32_t song : {0, 1}) {
    for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
      char name[64];
      std::snprintf(name, sizeof(name), "%s/scripts/song%02d_d%d.pvs", KORU2_DATA_DIR, song, difficulty);
      std::ifstream file(name);
      std::stringstream text;
      text << file.rdbuf();
      std::vector<int32_t> words;
      std::string message;
      if (!koru2::discgen::CompilePvScriptText(text.str(), name, words, message)) {
        std::fprintf(stderr, "script_seek_bench: %s\n", message.c_str());
        return false;
      }
      if (words.size() > gWords.size()) gWords = words;
    }
  }
  return !gWords.empty();
}

void BM_SeekToEnd(benchmark::State& state) {
  GetGameData().SetPlayType(kPlaySong);
  GetGameData().difficulty = 3;
  auto scene = std::make_unique<play::CPlayScene>();
  scene->SetSongId(0);
  scene->SetMusicSource(-3);
  play::CPvScriptPlayer& player = scene->GetScriptPlayer();
  std::memcpy(player.GetScriptWords(), gWords.data(), gWords.size() * sizeof(int32_t));
  player.Init(scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager());
  for (auto _ : state) {
    player.Seek(1000000000, 100000.0f);
    benchmark::DoNotOptimize(player.GetProgramCounter());
  }
}
BENCHMARK(BM_SeekToEnd)->Repetitions(5);

void BM_PlainWalk(benchmark::State& state) {
  const auto count = static_cast<int32_t>(gWords.size());
  for (auto _ : state) benchmark::DoNotOptimize(play::CountPvNotes(gWords.data(), count));
}
BENCHMARK(BM_PlainWalk)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  if (!LoadLongestScript()) return 1;
  RatioReporter reporter;
  if (!runBenchmarks(&argc, argv, reporter)) return 1;
  const double seek = reporter.time("BM_SeekToEnd");
  const double walk = reporter.time("BM_PlainWalk");
  if (seek > 0.0 && walk > 0.0)
    std::printf("seek to the end of a %zu-word script: %.2f times a plain walk of the same words\n", gWords.size(),
                seek / walk);
  return 0;
}
