// Save classes run through the save-data utility on a sandboxed memory
// stick, with the game pool, a fixed clock and MAC address, and frames made
// as the application makes them (the caller's poll, the dialog kind, the
// dialogs' step).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/EngineStart.h"
#include "game/app/GameTextTables.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/savedata.h"
#include "platform/wlan/wlan.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/platform/io/device_sandbox.h"

namespace save_test {

class SaveUtilityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    platform::kernel::setManualClock(0);
    platform::rtc::fixStartTime(1797292800);
    const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    platform::wlan::setEtherAddr(mac);
    platform::utility::resetSavedata();
    platform::utility::resetMsgDialog();
    GetGameData().Reset();
    CKruSystemSave::SetCurrentSlot(-1);
    // The dialogs' game texts reach the platform through the disc's tables.
    ui_test::RegisterDiscTextTables();
  }
  void TearDown() override {
    ui::SetGameTextTables(nullptr, nullptr);
    platform::utility::resetSavedata();
    platform::utility::resetMsgDialog();
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
  }

  // One frame: `poll`'s answer.
  template <typename Poll>
  static int32_t Frame(Poll&& poll) {
    const int32_t over = poll();
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    return over;
  }

  // Frames until `poll` answers 1; the number of frames, or -1 after `limit`.
  template <typename Poll>
  static int32_t FramesToEnd(Poll&& poll, int32_t limit = 400) {
    for (int32_t frame = 1; frame <= limit; ++frame)
      if (Frame(poll)) return frame;
    ADD_FAILURE() << "never ended";
    return -1;
  }

  // Runs `operation` of `save` to its end; its result class.
  static int32_t RunOperation(CTovPspSave& save, int32_t operation) {
    if (!save.Start(operation)) return -1;
    FramesToEnd([&] { return save.Update(); });
    return save.GetResultClass();
  }

  io_test::DeviceSandbox sandbox;
};

}  // namespace save_test
