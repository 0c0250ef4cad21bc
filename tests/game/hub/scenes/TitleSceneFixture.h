// A title-scene test: the list-window set-up with a sandboxed disc (the
// kit's tiny archive: none of the title's files), the loader and the sound
// manager started, the system utilities answering from their presets, and
// frames made in the application's order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/hub/scenes/TitleAttract.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiNoticeBanner.h"
#include "platform/kit/cri_adx.h"
#include "platform/rtc/rtc.h"
#include "platform/utility/install.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/savedata.h"
#include "platform/wlan/wlan.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/ui/MusicWindowFixture.h"
#include "tests/platform/kit/kit_audio_setup.h"
#include "tests/platform/kit/tiny_archive.h"

namespace title_test {

inline constexpr float kDt = 1.0f / 30.0f;

class TitleSceneTest : public ui_test::MusicWindowFixture {
 protected:
  void SetUp() override {
    MusicWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    platform::rtc::fixStartTime(1797292800);
    const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    platform::wlan::setEtherAddr(mac);
    platform::utility::resetSavedata();
    platform::utility::resetMsgDialog();
    platform::utility::resetInstall();
    files_test::putDiscArchives(*sandbox, DataArchive(), kit_test::kTinyArchive, kit_test::kTinyArchive);
    kit_test::startKitAudio();
    ASSERT_EQ(GetKruFile().Init(), 1);
    ASSERT_EQ(GetSoundManager().Init(), 0);
    GetGameData().Reset();
    CKruSystemSave::SetCurrentSlot(-1);
    GetTitleState() = TitleState{};
    // As the load leaves them; the sets are not on this disc.
    scene.CreateSprites();
  }
  void TearDown() override {
    scene.ReleaseAll();
    ui::GetNoticeBanner().Reset();
    GetKruFile().UseInstalledData(0);
    GetTitleState() = TitleState{};
    platform::utility::resetSavedata();
    platform::utility::resetMsgDialog();
    platform::utility::resetInstall();
    platform::rtc::useHostClock();
    MusicWindowFixture::TearDown();
  }

  // One frame: the presses, the scene's update handler, then the UI, the
  // fades, the loader, the sound and the system dialogs.
  void Frame(std::initializer_list<int32_t> buttons = {}, float dt = kDt) {
    PressButtons(buttons);
    record.frameTime = dt;
    record.absoluteTime += static_cast<uint64_t>(dt * 1e9f);
    if (scene.update != nullptr) (scene.*scene.update)(record);
    PressButtons({});
    AfterUpdate(dt);
  }
  // This frame's presses, each also a repeat as on its first frame.
  static void PressButtons(std::initializer_list<int32_t> bits) {
    int32_t mask = 0;
    for (int32_t bit : bits) mask |= 1 << bit;
    GetPadState()->pressed = static_cast<int16_t>(mask);
    GetPadState()->repeat = static_cast<int16_t>(mask);
  }
  static void AfterUpdate(float dt) {
    ui::CUiContext::Step(dt, dt);
    ui::GetNoticeBanner().Update(dt);
    ui::GetSpriteManager().Tick(dt);
    GetKruFile().Update();
    CMoviePlayer::Update();
    ADXT_ExecServer();
    GetSoundManager().Update(dt);
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
  }
  // Frames until `done` holds: the frames taken, -1 after `limit`.
  template <typename Done>
  int32_t RunUntil(Done done, int32_t limit = 600) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (done()) return frame;
      Frame();
    }
    return -1;
  }
  int32_t RunUntilState(CInstallScene::Handler state, int32_t limit = 600) {
    return RunUntil([&] { return scene.update == state; }, limit);
  }
  // The disc's data archive.
  virtual std::string DataArchive() const { return kit_test::kTinyArchive; }
  // Frames without the scene until the screen fade has ended.
  static void WaitFade() {
    for (int32_t frame = 0; frame < 100 && ui::GetSpriteManager().IsFading(); ++frame) AfterUpdate(kDt);
  }
  // The menu open on the press-start screen's item 1.
  void OpenMenu() {
    scene.update = &CInstallScene::PressStart;
    Frame({kPadStart});
    ASSERT_EQ(scene.update, &CInstallScene::TitleMenu);
  }

  CInstallScene scene;
  ModeRecord record = {};
};

}  // namespace title_test
