// A play scene over a disc generated from data/: the engine, the stage,
// the sprite manager, the file loader, sound and object pool started, the
// drive settled; songs load one step a frame as the play mode loads them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"
#include "platform/io/devices.h"
#include "platform/io/umd.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tests/generated_disc.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruDisc.h"

namespace play_test {

inline constexpr int64_t kFrameNs = 33333333;
inline constexpr float kFrameSeconds = 1.0f / 30.0f;
inline constexpr int32_t kMaxLoadCalls = 4000;

class PlaySceneLoadFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    // The game's settings: the loader reads into the game's pool.
    startContext(kDefaultSettingsText);
    stage::testing::model::StartStage(context);
    stage::GetSceneCamera().Init();
    ui::GetSpriteManager().Init(context);
    devices.emplace();
    std::string message;
    ASSERT_TRUE(koru2::testing::copyGeneratedDisc(devices->host("disc0"), message)) << message;
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
    GetSoundManager().Init();
    GetObjectPool().Init(&stage::GetRenderLayers());
    GetGameData().Reset();
    ResetSystemState();
    platform::io::setDiscInserted(true);
    sceUmdActivate(1, "disc0:");
    SettleDisc();
  }
  void TearDown() override {
    scene.reset();
    play::GetNoteContainer().Reset();
    stage::GetRenderLayers() = stage::CRenderLayers();
    ui::GetSpriteManager().Shutdown();
    PSPContextFixture::TearDown();
    devices.reset();
  }

  // The drive counts as ready only once it has settled for 2.5 s of the
  // system's time.
  static void SettleDisc() {
    IsUmdReady();
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    ASSERT_TRUE(IsUmdReady());
  }

  // One frame of the scene at the fixed frame time; a paused application
  // clock (`clockRuns` false) gives the frame no time.
  int32_t Frame(bool clockRuns = true) {
    if (clockRuns) now += kFrameNs;
    return scene->Update(now, clockRuns ? kFrameSeconds : 0.0f);
  }

  // Polls the loader once a frame until it reports done or failure.
  int32_t LoadSong(int32_t song, int32_t difficulty) {
    CGameData& game = GetGameData();
    game.SetPlayType(kPlaySong);
    game.songId = song;
    game.difficulty = difficulty;
    scene = std::make_unique<play::CPlayScene>();
    scene->ResetLoadStep();
    for (int32_t call = 0; call < kMaxLoadCalls; ++call) {
      now += kFrameNs;
      const int32_t result = scene->Load(now);
      if (result != 0) return result;
      loader->Pump();
    }
    return 0;
  }

  std::optional<io_test::DeviceSandbox> devices;
  File::CKruFile* loader = nullptr;
  std::unique_ptr<play::CPlayScene> scene;
  int64_t now = 0;
};

}  // namespace play_test
