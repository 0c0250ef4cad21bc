// A play scene whose script player runs a script built in memory, with the
// game data set to a play type and difficulty, and the clock driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "tests/game/play/PvScriptBuilder.h"

namespace play::test {

inline constexpr int64_t kNsPerSecond = 1000000000;
// One frame of 1/30 s and of 1/20 s in nanoseconds.
inline constexpr int64_t kFrame30 = 33333333;
inline constexpr int64_t kFrame20 = 50000000;

class PvScriptPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
    GetGameData().difficulty = 1;
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(0);
    scene->SetSongSource(0);
  }
  void TearDown() override { GetGameData().Reset(); }

 public:
  CPvScriptPlayer& Player() { return scene->GetScriptPlayer(); }

  // Copies the words (zero after them) and initialises the player.
  void Start(const std::vector<int32_t>& words) {
    int32_t* script = Player().GetScriptWords();
    std::memset(script, 0, kPvScriptBytes);
    std::copy_n(words.begin(), std::min<size_t>(words.size(), kPvScriptWords), script);
    Player().Init(scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager());
  }

  // One play frame at absolute time `now`.
  void Frame(int64_t now) { Player().Update(now, 0.0f); }

  std::unique_ptr<CPlayScene> scene;
};

}  // namespace play::test
