// A play scene at its song's end without a song loaded: the HUD fully
// loaded from the generated sets, a fresh UI context, and frames that run the song-end sequence, the UI and the sprites
// as the application does, with the pad pressed for single frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CFontRenderer.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "tests/game/play/PlayHudFixture.h"

namespace play_test {

class PlaySceneSongEndFixture : public LoadedPlayHudFixture {
 protected:
  static constexpr int64_t kFrameNs = 33333333;
  static constexpr float kFrameSeconds = 1.0f / 30.0f;

  void SetUp() override {
    LoadedPlayHudFixture::SetUp();
    if (HasFatalFailure()) return;
    ui::CUiContext::Reset();
    ScreenPrintInit(&ScreenPrintDrawLine);
    ui::GetFontRenderer().SetGlyphMetrics(0);
    scene = std::make_unique<play::CPlayScene>();
    scene->SetHud(&hud);
    scene->SetSongId(0);
    scene->SetSongSource(0);
  }
  void TearDown() override {
    scene.reset();
    ScreenPrintClear();
    ui::CUiContext::Reset();
    LoadedPlayHudFixture::TearDown();
  }

  // The song ends as a play of `playType` that failed.
  void EndSong(int32_t playType) {
    GetGameData().SetPlayType(playType);
    scene->FinishPlay(0, now);
  }

  // One frame with `button` pressed (-1 none): the sequence's answer.
  int32_t Frame(int32_t button = -1) {
    GetPadState()->pressed = static_cast<int16_t>(button < 0 ? 0 : 1 << button);
    now += kFrameNs;
    const int32_t result = scene->SongEndSequence(now, kFrameSeconds);
    ui::CUiContext::Step(kFrameSeconds, kFrameSeconds);
    sprites.Update(kFrameSeconds);
    GetPadState()->pressed = 0;
    return result;
  }
  // Frames until `done` holds or the sequence answers non-zero: the frames
  // run, -1 when neither came within `limit`.
  int32_t RunUntil(const std::function<bool()>& done, int32_t limit = 3000) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (done()) return frame;
      last = Frame();
      if (last != 0) return frame + 1;
    }
    return -1;
  }
  int32_t RunToState(int32_t state) {
    return RunUntil([&] { return scene->GetResultState() == state; });
  }
  bool ResultVisible(int32_t id) const { return sprites.IsVisible(play::CPlayHud::kResultGroup, id) != 0; }

  std::unique_ptr<play::CPlayScene> scene;
  int64_t now = 0;
  int32_t last = 0;
};

}  // namespace play_test
