// Seeking into the picture tweens of the disc's scripts of songs 0 and 1: the
// picture then shows what playing from 0 shows at that time. Play starts a
// tween in the first frame at or after its instruction time, a seek at the
// instruction time itself: inside a tween the two agree within the tween's
// change over one frame, after it exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "tests/game/play/CPvScriptPlayerFixture.h"
#include "tests/game/play/SongScripts.h"
#include "tests/game/stage/CStageManagerFixture.h"

namespace play::test {
namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
// The scripts' picture: stage 2, slot 1.
constexpr int32_t kPictureSlot = 1;

// A frame to compare at, and how far the picture may move or fade in one
// frame there (0 outside a tween).
struct Target {
  int32_t frame;
  float fractionPerFrame;
};

// A frame inside and a frame after each picture tween of the script text.
std::vector<Target> PictureTargets(const std::string& text) {
  std::vector<Target> targets;
  std::istringstream lines(text);
  double time = 0.0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string opcode;
    words >> opcode;
    if (opcode == "time") words >> time;
    if (opcode != "picture_fade_in" && opcode != "picture_fade_out" && opcode != "picture_slide_out") continue;
    double seconds = 0.0;
    for (double word = 0.0; words >> word;) seconds = word;
    const int32_t first = static_cast<int32_t>(std::ceil(time * 30.0));
    const int32_t last = static_cast<int32_t>(std::floor((time + seconds) * 30.0));
    EXPECT_GT(last - first, 2) << line << ": the tween must span frames";
    targets.push_back({(first + last) / 2, kFrameSeconds / static_cast<float>(seconds)});
    targets.push_back({last + 3, 0.0f});
  }
  return targets;
}

struct PictureState {
  bool visible;
  float x;
  float y;
  int32_t alpha;
};

class SeekPicturesTest : public stage::testing::StageContentTest {
 protected:
  void SetUp() override {
    StageContentTest::SetUp();
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
  }
  void TearDown() override {
    Release();
    GetGameData().Reset();
    StageContentTest::TearDown();
  }
  void Release() {
    if (scene != nullptr) scene->GetStageManager().ReleaseAll();
    scene.reset();
  }

  // A scene of the script's song whose stage slot 1 holds the picture.
  void Prepare(const SongScript& script) {
    Release();
    GetGameData().SetPlayVariant(0);
    GetGameData().difficulty = script.difficulty;
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(script.song);
    scene->SetSongSource(script.song);
    scene->SetMusicSource(-3);
    stage::CStageManager& stages = scene->GetStageManager();
    stages.Init();
    ASSERT_EQ(Drive([&] { return stages.Load(stage::testing::disc::kDiscPictureStage, kPictureSlot); }), kPictureSlot);
    CPvScriptPlayer& player = scene->GetScriptPlayer();
    std::memset(player.GetScriptWords(), 0, kPvScriptBytes);
    std::copy(script.words.begin(), script.words.end(), player.GetScriptWords());
    player.Init(scene.get(), nullptr, nullptr, &stages, &scene->GetPropManager());
  }

  // One play frame in the application's order: the script, the stages, then
  // the sprites' tweens.
  void Frame(int32_t frame) {
    const int64_t now = frame * kFrame30;
    scene->GetScriptPlayer().Update(now, 0.0f);
    scene->GetStageManager().Update(now);
    Sprites().Tick(kFrameSeconds);
  }

  static PictureState State() {
    using stage::kStagePictureGroup;
    return {Sprites().IsVisible(kStagePictureGroup, kPictureSlot) != 0,
            Sprites().GetPositionX(kStagePictureGroup, kPictureSlot),
            Sprites().GetPositionY(kStagePictureGroup, kPictureSlot),
            Sprites().GetAlpha(kStagePictureGroup, kPictureSlot)};
  }

  std::unique_ptr<CPlayScene> scene;
};

TEST_F(SeekPicturesTest, SeekingIntoAPictureTweenShowsItsStateThere) {
  for (const SongScript& script : LoadSongScripts()) {
    SCOPED_TRACE(script.song * 10 + script.difficulty);
    const std::vector<Target> targets = PictureTargets(script.text);
    ASSERT_FALSE(targets.empty()) << "each script tweens its picture";
    Prepare(script);
    std::vector<PictureState> played;
    int32_t frame = 0;
    for (const Target& target : targets) {
      for (; frame <= target.frame; ++frame) Frame(frame);
      played.push_back(State());
    }
    for (size_t i = 0; i < targets.size(); ++i) {
      SCOPED_TRACE(targets[i].frame);
      Prepare(script);
      const int64_t now = kNsPerSecond;
      scene->GetScriptPlayer().Seek(now, static_cast<float>(static_cast<double>(targets[i].frame * kFrame30) * 1e-9));
      scene->GetStageManager().Update(now);
      const PictureState seeked = State();
      const float step = targets[i].fractionPerFrame;
      EXPECT_EQ(seeked.visible, played[i].visible);
      // Slides cover at most 480 pixels, fades 254 alpha steps (plus one of
      // truncation).
      EXPECT_NEAR(seeked.x, played[i].x, 480.0f * step + 1e-3f);
      EXPECT_NEAR(seeked.y, played[i].y, 480.0f * step + 1e-3f);
      EXPECT_LE(std::abs(seeked.alpha - played[i].alpha), static_cast<int32_t>(255.0f * step) + (step > 0.0f ? 1 : 0));
    }
  }
}

}  // namespace
}  // namespace play::test
