// A recording play (play type 9) through the play scene over a disc
// generated from data/: the edit's recorder runs every frame at the
// playback time, a held recording keeps the pause menu shut, and the play
// ends at the song's end measure (or when quit) with the recorder's
// sprites freed, the empty hold notes dropped and a white fade.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/play/CPauseMenu.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/play/PlaySceneLoadFixture.h"

namespace play {
namespace {

// What the recorder saw: the edit answers the measure at the music time.
struct RecorderLog {
  CKruEditData* edit = nullptr;
  int32_t frames = 0;
  float lastTime = -1.0f;
  int32_t freed = 0;
};

int32_t LogFrame(void* owner, float musicTime, float /*frameTime*/) {
  auto* log = static_cast<RecorderLog*>(owner);
  ++log->frames;
  log->lastTime = musicTime;
  int32_t measure = 0, within = 0, slot = 0;
  log->edit->SecondsToSlot(musicTime, &measure, &within, &slot);
  return measure;
}

void LogFree(void* owner) { ++static_cast<RecorderLog*>(owner)->freed; }

const char* PauseLine(void* /*owner*/, int32_t line) { return line == 0 ? "RECORDING ENDS" : "KEPT"; }

class PlaySceneRecordingTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    if (HasFatalFailure()) return;
    ui::CUiContext::Reset();
    *GetPadState() = CPadState{};
    // Song 0 at 120 BPM (a slot lasts 0.25 s, a 4/4 measure 2 s), ending
    // at measure 3, one hold note of length 0 left by the recording.
    edit->SetSong(0);
    edit->SetTempo(0, 120);
    edit->SetSongLength(3);
    edit->GetEventList()->ResetWithDefaults(false);
    ASSERT_EQ(edit->PutNote(9, 0, 12, 0.0f, 0.0f, 0.0f), 1);
    log.edit = edit.get();
    CKruEditData::Recorder recorder;
    recorder.frame = &LogFrame;
    recorder.freeSprites = &LogFree;
    recorder.pauseLine = &PauseLine;
    recorder.owner = &log;
    edit->SetRecorder(recorder);
    GetGameData().SetEditData(edit.get());
    GetGameData().SetPlayType(kPlayEditToEnd);
    scene = std::make_unique<CPlayScene>();
    scene->ResetLoadStep();
    int32_t result = 0;
    for (int32_t call = 0; call < play_test::kMaxLoadCalls && result == 0; ++call) {
      now += play_test::kFrameNs;
      result = scene->Load(now);
      loader->Pump();
    }
    ASSERT_EQ(result, 1);
    for (int32_t call = 0; call < play_test::kMaxLoadCalls; ++call) {
      now += play_test::kFrameNs;
      const int32_t loaded = scene->LoadEditPlay(now);
      loader->Pump();
      if (loaded != 0) break;
    }
    scene->Restart(now);
    ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    GetGameData().SetEditData(nullptr);
    ui::CUiContext::Reset();
    PlaySceneLoadFixture::TearDown();
  }
  // One frame with START pressed or not.
  int32_t Step(bool start = false) {
    GetPadState()->pressed = static_cast<int16_t>(start ? 1 << kPadStart : 0);
    const int32_t result = Frame();
    GetPadState()->pressed = 0;
    ui::GetSpriteManager().Update(play_test::kFrameSeconds);
    return result;
  }
  bool HoldNoteLeft() const { return edit->GetEventList()->HasEvent(12, kEventNote) != 0; }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  RecorderLog log;
};

TEST_F(PlaySceneRecordingTest, TheRecorderRunsEveryFrameUntilTheSongsEndMeasure) {
  ASSERT_EQ(Step(), 0);
  ASSERT_EQ(log.frames, 1);
  // Measure 3 starts at 6 s.
  int32_t frames = 1;
  while (!scene->IsEnding() && frames < 30 * 10) {
    ASSERT_EQ(Step(), 0);
    ++frames;
  }
  ASSERT_TRUE(scene->IsEnding());
  EXPECT_EQ(log.frames, frames) << "once a frame";
  EXPECT_GE(log.lastTime, 6.0f);
  EXPECT_LT(log.lastTime, 6.0f + 2 * play_test::kFrameSeconds);
  EXPECT_EQ(log.freed, 1);
  EXPECT_FALSE(HoldNoteLeft()) << "the hold left at length 0 is dropped";
  EXPECT_EQ(ui::GetSpriteManager().GetFade().target[0], 255.0f) << "to white";
  EXPECT_EQ(ui::GetSpriteManager().GetFade().target[3], 255.0f);
  // The fade of 0.25 s runs out, then the play leaves.
  int32_t result = 0;
  for (int32_t frame = 0; frame < 30 && result == 0; ++frame) result = Step();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(log.frames, frames) << "no recording during the fade";
}

TEST_F(PlaySceneRecordingTest, AHeldRecordingKeepsThePauseMenuShutAndQuittingFreesTheRecording) {
  ASSERT_EQ(Step(), 0);
  scene->GetScriptPlayer().SetRecordingInput(true);
  ASSERT_EQ(Step(true), 0);
  EXPECT_FALSE(scene->IsPaused()) << "a hold or mark run is held";
  scene->GetScriptPlayer().SetRecordingInput(false);
  ASSERT_EQ(Step(true), 0);
  ASSERT_TRUE(scene->IsPaused());
  // The window holds the recorder's two lines.
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kPauseWindow, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_STREQ(list->GetItem(0)->text, "RECORDING ENDS");
  EXPECT_STREQ(list->GetItem(1)->text, "KEPT");
  const int32_t recorded = log.frames;
  // Any choice in the recording's pause window ends the play.
  for (int32_t frame = 0; frame < 60 && !scene->IsEnding(); ++frame) {
    ui::CUiContext::Step(play_test::kFrameSeconds, play_test::kFrameSeconds);
    Step(frame == 20);
  }
  ASSERT_TRUE(scene->IsEnding());
  EXPECT_EQ(log.frames, recorded) << "no recording while paused";
  EXPECT_EQ(log.freed, 1);
  EXPECT_FALSE(HoldNoteLeft());
}

}  // namespace
}  // namespace play
