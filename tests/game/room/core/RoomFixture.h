// A room mode run for tests: the engine core with its pools, the manual
// clock, fresh game data and the room mode's record, stepped a frame at a
// time as the application's update does (the mode, then the sprites with
// the measured frame time). The room gets a stand-in for its base (which
// would load the room from a disc): the tree, the sequence and the fades
// run as with the real one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/EngineStart.h"
#include "game/app/ModeSlots.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomMode.h"
#include "game/room/core/VRTaskFactory.h"
#include "game/ui/CSpriteManager.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"

namespace room_test {

// A room base that is ready at once and does nothing.
class StandInBase : public LumisongRoom::IVRTask {
 public:
  StandInBase() : IVRTask(LumisongRoom::kTaskBase) {}
  int32_t Init() override { return 1; }
  void Exit() override {}
  int32_t Update() override { return 1; }
  int32_t StoreState() override { return 0; }
};

class RoomFixture : public ::testing::Test {
 protected:
  static constexpr int64_t kFrameMicroseconds = 33333;
  static constexpr int32_t kFrameLimit = 400;

  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }

  void SetUp() override {
    platform::kernel::setManualClock(1000000);
    // The real-time clock (the save record's visit stamps) on the manual clock.
    platform::rtc::fixStartTime(1797292800);
    StartAppClock();
    GetGameData().GetSaveData() = CKruSaveData{};
    GetGameData().GetSaveData().StampRoomVisit();
    *GetPadState() = CPadState{};
    ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
    LumisongRoom::ClearKeptRoomState(LumisongRoom::GetKeptRoomState());
    record = ModeRecord{};
    record.kind = kModeTask;
    record.active = 1;
    record.function = &LumisongRoom::RoomMode;
    GiveStandInBase();
  }
  // The room object (made when missing) with the stand-in base unless it
  // has a base.
  static void GiveStandInBase() {
    LumisongRoom::CVRRoom* room = LumisongRoom::CVRRoom::GetInstance();
    ASSERT_NE(room, nullptr);
    if (room->context.roomBase == nullptr) room->context.roomBase = new StandInBase();
  }
  void TearDown() override {
    if (LumisongRoom::CVRRoom* room = LumisongRoom::CVRRoom::PeekInstance()) room->Leave();
    LumisongRoom::CVRRoom::DestroyInstance();
    platform::rtc::useHostClock();
  }

  // One frame of the program: the clock moves, the mode runs, the sprites
  // (and their screen fade) follow.
  void Frame() {
    platform::kernel::advanceManualClock(kFrameMicroseconds);
    const int64_t t = GetAppTime();
    const float dt = TakeAppFrameTime();
    record.absoluteTime = static_cast<uint64_t>(t);
    record.frameTime = dt;
    if (record.function != nullptr) record.function(&record);
    ui::GetSpriteManager().Update(dt);
    ++frames;
  }
  // Frames until `done` holds after one; false after kFrameLimit.
  template <class Done>
  bool RunUntil(Done done) {
    for (int32_t i = 0; i < kFrameLimit; ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  static LumisongRoom::CVRRoom& Room() { return *LumisongRoom::CVRRoom::PeekInstance(); }
  static LumisongRoom::CKruVRSequence& Sequence() { return *Room().rootTask; }
  // The room set up and faded in, its task tree running, the main menu shown.
  void EnterRoom() {
    GiveStandInBase();
    ASSERT_TRUE(RunUntil([&] { return record.phase == kModeRun && Room().step == 2 && LumisongRoom::IsRoomIdle(); }));
    ASSERT_EQ(LumisongRoom::GetCurrentMenu(), LumisongRoom::kMenuMain);
    if (standInActivities) UseStandInActivities();
  }
  // Every menu activity replaced by its stand-in, ready at once (the
  // activities load the disc's panels): for tests of the sequence and the
  // main menu. The main menu is shown, so no activity is attached.
  static void UseStandInActivities() {
    for (int32_t index = 0; index < LumisongRoom::kMenuTaskCount; ++index) {
      LumisongRoom::IVRTask*& task = Sequence().menuTasks[index];
      LumisongRoom::DestroyVRTask(task);
      task = LumisongRoom::CreateMenuStandIn(index);
    }
  }
  // The switch to `menu` performed and its fade-in over.
  void SwitchTo(int32_t menu) {
    LumisongRoom::RequestMenu(menu);
    ASSERT_TRUE(RunUntil([&] {
      return LumisongRoom::GetCurrentMenu() == menu && Sequence().enterStep == 1 && LumisongRoom::IsRoomIdle();
    })) << "menu "
        << menu;
  }
  static float FadeAlpha() { return ui::GetSpriteManager().GetFade().current[3]; }

  ModeRecord record{};
  int32_t frames = 0;
  // EnterRoom gives the menu activities stand-ins.
  bool standInActivities = false;
};

}  // namespace room_test
