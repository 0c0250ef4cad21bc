// Script instructions on the stage, run on the generated singer: the mouth
// lock, motion anchors, the fixed camera outside edit play, and seeking the
// disc's song scripts against playing them with their stage, picture and
// camera scene loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPvScriptPlayer.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/play/PvScriptBuilder.h"
#include "tests/game/stage/CKruPvCharaFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/discgen/PvScriptText.h"
#include "tools/discgen/igDiscStage.h"

namespace play::test {
namespace {

namespace disc = Gap::Sg::discgen;

constexpr int64_t kSecond = 1000000000;
constexpr int64_t kFrame30 = 33333333;

// The generated singer, keeping the last motion change the player asked for
// and the clock of the frame that asked.
class RecordingSinger : public stage::CKruPvChara {
 public:
  struct Change {
    int32_t index;
    int64_t offset;
    int64_t at;
  };
  void ChangeMotion(int32_t index, int64_t startTime, bool force, bool cut, float blendFrames) override {
    last = {index, startTime, clock};
    stage::CKruPvChara::ChangeMotion(index, startTime, force, cut, blendFrames);
  }
  Change last{-1, 0, 0};
  int64_t clock = 0;
};

class EffectsTest : public stage::testing::SingerTest {
 protected:
  void SetUp() override {
    SingerTest::SetUp();
    if (HasFatalFailure()) return;
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
    GetGameData().difficulty = 0;
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(0);
    scene->SetSongSource(0);
    scene->SetMusicSource(-3);  // no music in these runs
    singer = std::make_unique<RecordingSinger>();
    ASSERT_NE(LoadGenerated(*singer), nullptr);
  }
  void TearDown() override {
    scene.reset();
    if (singer) singer->Release();
    singer.reset();
    GetGameData().SetEditData(nullptr);
    GetGameData().Reset();
    SingerTest::TearDown();
  }

  CPvScriptPlayer& Player() { return scene->GetScriptPlayer(); }
  void Copy(const std::vector<int32_t>& words) {
    int32_t* script = Player().GetScriptWords();
    std::memset(script, 0, kPvScriptBytes);
    std::copy_n(words.begin(), std::min<size_t>(words.size(), kPvScriptWords), script);
  }
  void Start(const std::vector<int32_t>& words) {
    Copy(words);
    stage::CStageManager* used = stages != nullptr ? stages : &scene->GetStageManager();
    Player().Init(scene.get(), singer.get(), nullptr, used, &scene->GetPropManager());
  }
  void Frame(int64_t now) {
    singer->clock = now;
    Player().Update(now, 0.0f);
  }

  std::unique_ptr<CPlayScene> scene;
  std::unique_ptr<RecordingSinger> singer;
  // When set, the stages the player runs on instead of the scene's.
  stage::CStageManager* stages = nullptr;
};

// The disc of the song scripts: the singer's files with the song's 3D stage
// (714) in stage slot 0, its picture stage (937) in slot 1 and its camera
// scene (2308) in the scene camera's slot 0, loaded once: every run selects,
// shows and binds them afresh.
class SongSeekTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    if (HasFatalFailure()) return;
    ui::GetSpriteManager().Init(context);
    std::vector<disc::DiscSceneFile> files;
    std::string message;
    ASSERT_TRUE(disc::writeSingerFiles(files, message)) << message;
    ASSERT_TRUE(disc::writeStageFiles(files, message)) << message;
    koru2::discgen::SpriteSetFiles picture;
    ASSERT_TRUE(
        koru2::discgen::WriteSpriteSetFile(koru2SourcePath("data/sprites/set937_stage.txt").string(), picture, message))
        << message;
    ::discgen::KruArchiveWriter writer;
    for (const disc::DiscSceneFile& file : files)
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(file.id), file.name, file.bytes)) << file.name;
    ASSERT_TRUE(writer.add(disc::kDiscPictureStage - 1, "picture.txt", picture.description));
    ASSERT_TRUE(writer.add(disc::kDiscPictureStage, "picture.png", picture.texture));
    // The archives were bound with the singer's files alone: bound afresh
    // from new records, whose bind work is sized for the larger archives
    // (the old records' work stays in the game pool until the context goes).
    loader->UnbindAll();
    loader->CloseArchives();
    files_test::putDiscArchives(*devices, writer.bytes());
    ASSERT_EQ(loader->OpenArchives(), 1);
    ASSERT_EQ(loader->BindArchives(), 1);

    songStages.Init();
    ASSERT_TRUE(Drive([&] { return songStages.Load(disc::kDiscStageFile, 0) != -1; }));
    ASSERT_TRUE(Drive([&] { return songStages.Load(disc::kDiscPictureStage, 1) != -1; }));
    ASSERT_TRUE(songStages.IsUsed(0) && !songStages.IsPicture(0));
    ASSERT_TRUE(songStages.IsPicture(1));
    stage::CSceneCamera& camera = stage::GetSceneCamera();
    camera.ResetLoadStep();
    ASSERT_TRUE(Drive([&] { return camera.LoadScene(0, disc::kDiscCameraSceneFile); }));
    ASSERT_NE(camera.GetScene(0), nullptr);
    stages = &songStages;
  }
  void TearDown() override {
    stage::GetSceneCamera().UnbindAnimation();
    stage::GetSceneCamera().ReleaseScenes();
    songStages.ReleaseAll();
    ui::GetSpriteManager().Shutdown();
    EffectsTest::TearDown();
  }

  stage::CStageManager songStages;
};

TEST_F(EffectsTest, AnExplicitMouthHoldsUntilShapeMinusOneReleasesIt) {
  PvScriptBuilder script;
  script.Time(0).Op(kOpMouth, {0, 0, 2, 100});
  script.Time(1).Op(kOpMouth, {0, 1, 5, 100});
  script.Time(2).Op(kOpMouth, {0, 0, -1, 0});
  script.Time(3).Op(kOpMouth, {0, 1, 4, 100});
  script.Time(4).Op(kOpMouth, {0, 0, 9, 100}).End();
  Start(script.words);
  struct Step {
    int64_t now;
    int32_t shape;
    bool locked;
  };
  const Step steps[] = {{kSecond / 2, 2, true},
                        {kSecond * 3 / 2, 2, true},
                        {kSecond * 5 / 2, 2, false},
                        {kSecond * 7 / 2, 4, false},
                        {kSecond * 9 / 2, 4, true}};  // shape 9 is none: nothing but the lock
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    Frame(step.now);
    EXPECT_EQ(singer->GetFace().GetMouthShape(), step.shape);
    EXPECT_EQ(Player().IsMouthLocked(0), step.locked);
  }
}

TEST_F(EffectsTest, AnArmedAnchorStartsItsMotionWhereTheAnchorWas) {
  struct Case {
    int32_t anchor;  // script motion, -1 disarms
    int32_t motion;
    int64_t offset;
  };
  const Case cases[] = {{1, 1, 2 * kSecond}, {1, 2, 0}, {-1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor * 10 + c.motion);
    PvScriptBuilder script;
    script.Time(0).Op(kOpMotionAnchor, {0, c.anchor});
    script.Time(2).Op(kOpSingerMotion, {0, c.motion, 0}).End();
    Start(script.words);
    Frame(0);
    Frame(2 * kSecond);
    EXPECT_EQ(singer->last.index, c.motion + 6);
    EXPECT_EQ(singer->last.offset, c.offset);
  }
}

TEST_F(EffectsTest, SingerParametersOutsideTheirRangesDoNothing) {
  PvScriptBuilder script;
  script.Time(0).Op(kOpExpression, {0, 3}).Op(kOpMouth, {0, 0, 6, 0}).Op(kOpSingerPosition, {0, 1000, 0, 0});
  script.Op(kOpExpression, {0, 22}).Op(kOpExpression, {0, -1});
  script.Op(kOpMouth, {0, 0, 9, 0}).Op(kOpEyeShape, {0, 9, 0, 0}).Op(kOpEyeShape, {0, -1, 0, 0});
  script.Op(kOpSingerPosition, {2, 5000, 0, 0}).Op(kOpSingerPosition, {-1, 5000, 0, 0}).End();
  Start(script.words);
  Frame(0);
  EXPECT_EQ(singer->GetFace().GetExpression(), 3);
  EXPECT_EQ(singer->GetFace().GetMouthShape(), 6);
  EXPECT_FLOAT_EQ(singer->GetPosition().x, 1.0f);
  EXPECT_EQ(Player().GetCurrentSinger(), 0);
}

TEST_F(EffectsTest, TheFixedCameraIsSkippedInEditPlay) {
  CKruEditData edit;
  PvScriptBuilder script;
  script.Time(0).Op(kOpFixedCamera, {0, 2000, 6000, 0, 1000, 0}).End();
  for (const bool editPlay : {false, true}) {
    SCOPED_TRACE(editPlay);
    stage::CSceneCamera& camera = stage::GetSceneCamera();
    camera.SetTarget(0.0f, 0.0f, -7.0f);
    GetGameData().SetPlayType(editPlay ? kPlayEditTest : kPlaySong);
    GetGameData().SetEditData(editPlay ? &edit : nullptr);
    if (editPlay) {
      scene->SetSongSource(-1);
      Copy(script.words);
      Player().InitFromMemory(nullptr, scene.get(), singer.get(), &scene->GetStageManager(), &scene->GetPropManager());
    } else {
      Start(script.words);
    }
    Frame(0);
    Gap::Math::igVec3f target;
    camera.GetTarget(target);
    EXPECT_FLOAT_EQ(target.y, editPlay ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(target.z, editPlay ? -7.0f : 0.0f);
  }
}

// What the seek must rebuild, read from the singer, the scene and the camera.
struct StageState {
  Gap::Math::igVec3f position;
  Gap::Math::igVec3f rotation;
  bool visible;
  uint8_t shown;
  int32_t motion;
  int64_t motionTime;  // within the motion, at the frame's clock
  int32_t expression;
  int32_t stage;
  bool stageShown;
  uint32_t pictures;  // bit i: picture slot i shown
  std::string lyric;
  int32_t variant;
  bool cameraAnimated;
  Gap::Sg::igCamera* boundCamera;
  int64_t cameraTime;  // of the bound animation, at the frame's clock
  Gap::Math::igVec3f cameraTarget;
};

void ExpectNear(const Gap::Math::igVec3f& a, const Gap::Math::igVec3f& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

std::vector<int32_t> CompileSong(int32_t song, int32_t difficulty) {
  char name[32];
  std::snprintf(name, sizeof(name), "song%02d_d%d.pvs", song, difficulty);
  std::ifstream file(koru2SourcePath("data/scripts") / name);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<int32_t> words;
  std::string message;
  EXPECT_TRUE(koru2::discgen::CompilePvScriptText(text.str(), name, words, message)) << message;
  return words;
}

TEST_F(SongSeekTest, SeekingGivesTheStageOfPlayingThere) {
  // Frame counts at 1/30 s; no frame time is an instruction time. 840 and
  // 1799 show song 0's picture, 927 follows its slide-out, 390 and 1340 its
  // fixed camera.
  const int32_t frameCounts[] = {1, 95, 311, 390, 600, 840, 927, 1203, 1340, 1799, 2222};
  auto read = [&](int64_t now) {
    stage::CSceneCamera& camera = stage::GetSceneCamera();
    StageState state{};
    state.position = singer->GetPosition();
    state.rotation = singer->GetRotation();
    state.visible = singer->IsVisible();
    state.shown = singer->GetShownFlag();
    state.motion = singer->last.index;
    state.motionTime = now - singer->last.at + singer->last.offset;
    state.expression = singer->GetFace().GetExpression();
    state.stage = songStages.GetCurrent();
    state.stageShown = songStages.IsShown();
    state.pictures = 0;
    for (int32_t slot = 0; slot < stage::kStageSlotCount; ++slot) {
      if (ui::GetSpriteManager().IsVisible(stage::kStagePictureGroup, slot) != 0) state.pictures |= 1u << slot;
    }
    state.lyric = scene->GetLyricText();
    state.variant = GetGameData().GetPlayVariant();
    state.cameraAnimated = camera.IsAnimated();
    state.boundCamera = camera.IsAnimated() ? camera.GetBoundCamera() : nullptr;
    state.cameraTime = camera.IsAnimated() ? now - camera.GetStartTime() : 0;
    camera.GetTarget(state.cameraTarget);
    return state;
  };
  // The program clock is never 0 when a song starts (the player keeps 0
  // for "no camera anchor yet").
  constexpr int64_t kPlayClock = 7 * kSecond;
  // Within a frame of play, with the seek's float seconds' rounding.
  constexpr double kWithinFrame = kFrame30 + 10000.0;
  // The table reaches a shown picture, the song camera and a fixed camera.
  bool shownPicture = false;
  bool boundCamera = false;
  bool fixedCamera = false;
  for (const int32_t song : {0, 1}) {
    for (const int32_t difficulty : {0, 3}) {
      SCOPED_TRACE(song * 10 + difficulty);
      GetGameData().difficulty = difficulty;
      const std::vector<int32_t> words = CompileSong(song, difficulty);
      // Every run from a new scene and camera, as a play starts.
      auto restart = [&] {
        scene = std::make_unique<CPlayScene>();
        scene->SetSongId(song);
        scene->SetSongSource(song);
        scene->SetMusicSource(-3);
        stage::GetSceneCamera().Init();
        stage::GetSceneCamera().UnbindAnimation();
        songStages.HideAll();
        Start(words);
      };
      restart();
      std::vector<StageState> played;
      int32_t frame = 0;
      for (const int32_t frames : frameCounts) {
        // A frame as the scene runs it: the script, then the picture tweens
        // and the stages' ends of them.
        for (; frame <= frames; ++frame) {
          Frame(kPlayClock + frame * kFrame30);
          ui::GetSpriteManager().Update(1.0f / 30.0f);
          songStages.Update(kPlayClock + frame * kFrame30);
        }
        played.push_back(read(kPlayClock + (frame - 1) * kFrame30));
        shownPicture |= played.back().pictures != 0;
        boundCamera |= played.back().boundCamera != nullptr;
        fixedCamera |= !played.back().cameraAnimated;
      }
      for (size_t i = 0; i < std::size(frameCounts); ++i) {
        SCOPED_TRACE(frameCounts[i]);
        const int64_t now = 500 * kSecond;
        restart();
        singer->clock = now;
        Player().Seek(now, static_cast<float>(static_cast<double>(frameCounts[i] * kFrame30) * 1e-9));
        songStages.Update(now);
        const StageState sought = read(now);
        const StageState& expected = played[i];
        ExpectNear(sought.position, expected.position, 1e-5f);
        ExpectNear(sought.rotation, expected.rotation, 1e-5f);
        ExpectNear(sought.cameraTarget, expected.cameraTarget, 1e-4f);
        EXPECT_EQ(sought.visible, expected.visible);
        EXPECT_EQ(sought.shown, expected.shown);
        EXPECT_GE(expected.motion, 6) << "every script starts a motion at 0";
        EXPECT_TRUE(expected.visible) << "every script shows its singer at 0";
        EXPECT_EQ(sought.motion, expected.motion);
        // Play starts a motion in the first frame at or after its time; the
        // seek at the time itself: they differ by less than a frame.
        EXPECT_NEAR(static_cast<double>(sought.motionTime), static_cast<double>(expected.motionTime), kWithinFrame);
        EXPECT_EQ(sought.expression, expected.expression);
        EXPECT_EQ(sought.stage, expected.stage);
        EXPECT_EQ(sought.stageShown, expected.stageShown);
        EXPECT_EQ(sought.pictures, expected.pictures);
        EXPECT_NE(expected.stage, -1) << "every script selects a stage at 0";
        EXPECT_EQ(sought.boundCamera, expected.boundCamera);
        EXPECT_NEAR(static_cast<double>(sought.cameraTime), static_cast<double>(expected.cameraTime), kWithinFrame);
        EXPECT_EQ(sought.lyric, expected.lyric);
        EXPECT_EQ(sought.variant, expected.variant);
        EXPECT_EQ(sought.cameraAnimated, expected.cameraAnimated);
      }
    }
  }
  EXPECT_TRUE(shownPicture);
  EXPECT_TRUE(boundCamera);
  EXPECT_TRUE(fixedCamera);
}

}  // namespace
}  // namespace play::test
