// The whole room over the generated disc: the console context, the stage,
// the sprites, the UI windows, the file loader, sound and the object pool
// started; the room scripts assembled from text into the script archive;
// the room mode run a frame at a time on the manual clock as the
// application's update runs it (the system dialogs included), with buttons
// pressed for single frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/DefaultSettingsText.h"
#include "game/app/ModeSlots.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomMode.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/stage/CModelObjectFixture.h"
#include "tests/generated_disc.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/roomscript/RoomScriptText.h"

namespace room_test {

// Every idle script (216 to 231): the singer loaded, placed and shown,
// then a wait of one second.
inline const char* kIdleScript =
    "start\nmodel 0 -1 0\nposition 0 0 0 0\nvisible 0 1\nend-start\n"
    "camera-eye 0 10 40\ncamera-target 0 8 0\nfree-camera 0\ncamera-mode 2\nwait 1\n";

class RoomBaseFixture : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  static constexpr int64_t kFrameMicroseconds = 33333;
  static constexpr int32_t kFrameLimit = 900;

  void SetUp() override {
    platform::kernel::setManualClock(1000000);
    platform::rtc::fixStartTime(1797292800);
    startContext(kDefaultSettingsText);
    stage::testing::model::StartStage(context);
    stage::GetSceneCamera().Init();
    ui::GetSpriteManager().Init(context);
    devices.emplace();
    std::string message;
    ASSERT_TRUE(koru2::testing::copyGeneratedDisc(devices->host("disc0"), message)) << message;
    std::map<int32_t, std::string> scripts = {{205, "word 20\n"}, {206, "start\nend-start\n"}};
    for (int32_t id = 216; id <= 231; ++id) scripts[id] = kIdleScript;
    for (int32_t id = 232; id <= 299; ++id) scripts[id] = kIdleScript;
    PutScripts(scripts);
    GetSoundManager().Init();
    GetObjectPool().Init(&stage::GetRenderLayers());
    GetGameData().Reset();
    ResetSystemState();
    ui::CUiContext::Reset();
    ASSERT_EQ(ui::CUiContext::Init(), 1);
    ui::GetNoticeBanner().Init();
    StartAppClock();
    CKruSaveData& save = GetGameData().GetSaveData();
    save = CKruSaveData{};
    save.SetDefaults();
    save.StampRoomVisit();
    GetGameData().SetRoomCharacter(0);
    *GetPadState() = CPadState{};
    ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
    LumisongRoom::ClearKeptRoomState(LumisongRoom::GetKeptRoomState());
    NewRecord();
  }
  void TearDown() override {
    if (LumisongRoom::CVRRoom* room = LumisongRoom::CVRRoom::PeekInstance()) room->Leave();
    LumisongRoom::CVRRoom::DestroyInstance();
    stage::GetRenderLayers() = stage::CRenderLayers();
    ui::GetSpriteManager().Shutdown();
    PSPContextFixture::TearDown();
    devices.reset();
    platform::rtc::useHostClock();
  }

  // Assembles the scripts into the script archive (the other archives stay
  // the generated disc's) and starts the file loader on it.
  void PutScripts(const std::map<int32_t, std::string>& scripts) {
    ::discgen::KruArchiveWriter writer;
    for (const auto& [id, text] : scripts) {
      std::string bytes, message;
      ASSERT_TRUE(koru2::roomscript::AssembleRoomScript(text, std::to_string(id), bytes, message)) << message;
      ASSERT_TRUE(writer.add(static_cast<uint16_t>(id), "room" + std::to_string(id) + ".bin", bytes));
    }
    devices->put(files_test::discArchivePath(1), writer.bytes());
    File::CKruFile* loader = File::CKruFile::GetInstance();
    if (loader->Init() == 1) return;
    // A loader started already binds the archives anew.
    loader->UnbindAll();
    ASSERT_EQ(loader->BindArchives(), 1);
  }

  // A fresh record entering the room mode.
  void NewRecord() {
    record = ModeRecord{};
    record.kind = kModeTask;
    record.active = 1;
    record.function = &LumisongRoom::RoomMode;
  }

  // One frame of the program, `pressed` (a game button bit, -1 none)
  // pressed in it.
  void Frame(int32_t pressed = -1) {
    platform::kernel::advanceManualClock(kFrameMicroseconds);
    const int64_t t = GetAppTime();
    const float dt = TakeAppFrameTime();
    CPadState& pad = *GetPadState();
    pad.pressed = static_cast<int16_t>(pressed >= 0 ? 1 << pressed : 0);
    pad.current = pad.pressed;
    record.absoluteTime = static_cast<uint64_t>(t);
    record.frameTime = dt;
    stage::GetSceneCamera().Update(t, dt);
    if (record.function != nullptr) record.function(&record);
    GetObjectPool().Update(t);
    ui::GetWidgetPanels().Update(dt);
    ui::CUiContext::Update(dt);
    ui::GetNoticeBanner().Update(dt);
    ui::GetLoadingIndicator().Update();
    stage::GetRenderLayers().Update(stage::GetSceneCamera(), t);
    ui::GetSpriteManager().Update(dt);
    GetKruFile().Update();
    GetSoundManager().Update(dt);
    PumpFileSystem();
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    pad.pressed = 0;
    pad.current = 0;
    ++frames;
  }
  template <class Done>
  bool RunUntil(Done done) {
    for (int32_t i = 0; i < kFrameLimit; ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  static LumisongRoom::CVRRoom* Room() { return LumisongRoom::CVRRoom::PeekInstance(); }
  static LumisongRoom::CKruVRBase& Base() { return *LumisongRoom::GetRoomBase(); }
  // The room set up: the base initialised, the set-up's fade-out started.
  void SetUpRoom() {
    ASSERT_TRUE(RunUntil([&] { return record.phase == kModeRun; }));
    ASSERT_NE(LumisongRoom::GetRoomBase(), nullptr);
  }
  // The room faded in and idle, its base running.
  void EnterRoom() {
    ASSERT_TRUE(RunUntil([&] {
      return record.phase == kModeRun && Room()->step == 2 && LumisongRoom::IsRoomIdle() &&
             Base().step == LumisongRoom::CKruVRBase::kRunning;
    }));
  }

  std::optional<io_test::DeviceSandbox> devices;
  ModeRecord record{};
  int32_t frames = 0;
};

}  // namespace room_test
