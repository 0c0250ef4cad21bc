/*
 * Plays a song to its result menu, takes choice 2 and checks that the session's end answer arrives
 * only once the result is on the memory stick. An autosave is written to slot 0 first, which makes
 * that slot the current one. The test then steps scene and system dialogs together until the scene
 * answers, and loads the slot into a second record to compare points.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "platform/io/devices.h"
#include "platform/utility/savedata.h"
#include "tests/game/play/PlaySceneSongEndFixture.h"

namespace play {
namespace {

class PlaySceneAutoSaveTest : public play_test::PlaySceneSongEndFixture {
 protected:
  void SetUp() override {
    // The memory stick alone in a folder of the test's: the other devices
    // keep the generated sets.
    char pattern[] = "/tmp/koru2-stick-XXXXXX";
    stick = mkdtemp(pattern);
    savedStick = platform::io::getDeviceRoot("ms0:");
    platform::io::setDeviceRoot("ms0:", stick.c_str());
    PlaySceneSongEndFixture::SetUp();
    platform::utility::resetSavedata();
    // Starts without a current slot, so the 0 the test checks later can only come from its own
    // first save.
    CKruSystemSave::SetCurrentSlot(-1);
  }
  void TearDown() override {
    platform::utility::resetSavedata();
    PlaySceneSongEndFixture::TearDown();
    // The old root returns before the folder is deleted, so ms0: doesn't point at a removed path.
    platform::io::setDeviceRoot("ms0:", savedStick.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(stick, ignored);
  }

  // The frame's system dialogs, as the application steps them.
  static void StepDialogs() {
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
  }

  // Runs `operation` of the system save on slot 0 with `record`.
  static int32_t RunSave(int32_t operation, CKruSaveData& record) {
    // The record is the source for a save and the target for a load. A refused start and 100
    // frames without an end both give -1.
    CKruSystemSave save;
    save.SetSlot(0);
    save.SetData(&record, static_cast<int32_t>(sizeof record));
    if (!save.Start(operation)) return -1;
    for (int32_t frame = 0; frame < 100; ++frame) {
      if (save.Update()) return save.GetResultClass();
      StepDialogs();
    }
    return -1;
  }

  // Frames with the dialogs until the sequence answers; the frames run.
  int32_t RunToAnswer() {
    for (int32_t frame = 1; frame <= 400; ++frame) {
      last = Frame();
      StepDialogs();
      if (last != 0) return frame;
    }
    return -1;
  }

  std::string stick;
  std::string savedStick;
};

TEST_F(PlaySceneAutoSaveTest, NextWritesTheResultBeforeTheSessionEnds) {
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetFlagByte(3, 1);
  ASSERT_EQ(RunSave(CTovPspSave::kAutoSave, save), CTovPspSave::kClassOk);
  ASSERT_EQ(CKruSystemSave::GetCurrentSlot(), 0);
  // Changed after the first save, so the stick can hold 4321 or more only if the menu's choice
  // wrote again.
  save.SetPoints(4321);

  EndSong(kPlaySong);
  ASSERT_GE(RunUntil([&] { return scene->GetResultState() == 26 && hud.GetResultState() == 6; }), 0);
  Frame(kPadRight);
  ASSERT_EQ(hud.GetMenuSelection(), 2);
  Frame(kPadCircle);
  const int32_t frames = RunToAnswer();
  EXPECT_EQ(last, 1);
  // At 30 frames a second 1.1 s is 33 frames; a timeout's -1 fails here too.
  EXPECT_GT(frames, 35) << "the save's runs come after the 1.1 s of fade";

  CKruSaveData onStick;
  ASSERT_EQ(RunSave(CTovPspSave::kAutoLoad, onStick), CTovPspSave::kClassOk);
  EXPECT_GE(onStick.GetPoints(), 4321u);
  EXPECT_EQ(onStick.GetPoints(), save.GetPoints()) << "the points with the result's";
}

}  // namespace
}  // namespace play
