// A room activity over the whole room (RoomBaseFixture: the generated disc,
// the real room base, sound, windows and the system dialogs): the program's
// texts, a room entered and idle, an activity opened from the sequence, and
// single-frame presses whose directions also count as repeats (as the pad
// gives them on a fresh press).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/io/devices.h"
#include "platform/io/umd.h"
#include "platform/utility/savedata.h"
#include "platform/utility/savedata_store.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/room/core/RoomBaseFixture.h"
#include "tests/platform/kit/kit_audio_setup.h"

namespace room_test {

class RoomActivityFixture : public RoomBaseFixture {
 protected:
  void SetUp() override {
    kit_test::startKitAudio();
    RoomBaseFixture::SetUp();
    LoadDataProgramTexts();
    platform::utility::resetSavedata();
    // The disc seen ready from here on (the music windows wait for it).
    platform::io::setDiscInserted(true);
    sceUmdActivate(1, "disc0:");
    IsUmdReady();
    // The music player, as the program's start makes it.
    GetSoundManager().EnableBgmKinds(kBgmKindStream);
  }
  void TearDown() override {
    RoomBaseFixture::TearDown();
    GetSoundManager().StopBgm();
    GetSoundManager().DisableBgmKinds(kBgmKindStream | kBgmKindMp3);
    platform::utility::resetSavedata();
    ui::CUiContext::Reset();
  }

  // One frame with `bit` pressed afresh (-1 none).
  void Press(int32_t bit) {
    GetPadState()->repeat = static_cast<int16_t>(bit >= 0 ? 1 << bit : 0);
    Frame(bit);
    GetPadState()->repeat = 0;
  }
  // One frame of `bit` held from before: it repeats without a fresh press.
  void Held(int32_t bit) {
    GetPadState()->repeat = static_cast<int16_t>(1 << bit);
    GetPadState()->current = static_cast<int16_t>(1 << bit);
    Frame(-1);
    GetPadState()->repeat = 0;
  }
  // The room entered, then `menu` shown and its fade-in over.
  void Open(int32_t menu) {
    EnterRoom();
    Switch(menu);
  }
  // The sequence switched to `menu` and its fade-in over.
  void Switch(int32_t menu) {
    LumisongRoom::RequestMenu(menu);
    ASSERT_TRUE(RunUntil([&] {
      return LumisongRoom::GetCurrentMenu() == menu && Room()->rootTask->enterStep == 1 && LumisongRoom::IsRoomIdle();
    })) << "menu "
        << menu;
  }
  // Frames until the window `id` no longer opens or closes.
  bool UntilStill(int32_t id) {
    return RunUntil([&] { return !ui::CUiContext::IsWindowAnimating(id); });
  }
  // Frames until the sequence is back on the main menu, idle.
  bool BackOnMainMenu() {
    return RunUntil([&] {
      return LumisongRoom::GetCurrentMenu() == LumisongRoom::kMenuMain && Room()->rootTask->enterStep == 1 &&
             LumisongRoom::IsRoomIdle();
    });
  }
  static bool Visible(int32_t sprite) { return ui::GetSpriteManager().IsVisible(16, sprite) != 0; }
  // The lines of window `id`'s list, -1 without one.
  static int32_t Lines(int32_t id) {
    const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(id, 0);
    return list != nullptr ? list->GetCount() : -1;
  }
  // The system save on the stick, read back; false when there is none.
  bool ReadStickSave(CKruSaveData& out) const {
    const std::string path = platform::utility::savedataFolder("KRUA00012", "MAIN00") + "/SECURE.BIN";
    const std::unique_ptr<CKruSaveData> record = koru2::testing::DecodeSystemSave(koru2::testing::readFileBytes(path));
    if (record == nullptr) return false;
    std::memcpy(static_cast<void*>(&out), record.get(), sizeof out);
    return true;
  }
};

}  // namespace room_test
