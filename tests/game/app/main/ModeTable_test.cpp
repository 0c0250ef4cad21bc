// The program's mode table: every mode id reaches its own mode function.
#include <gtest/gtest.h>

#include "game/app/ModeId.h"
#include "game/app/main/BootMode.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/hub/scenes/CollectionBrowserMode.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/hub/scenes/MyRoomScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/play/PlayMode.h"
#include "game/room/activities/PvTheaterMode.h"
#include "game/staffroll/StaffRollMode.h"

namespace {

// Compares function addresses without calling a mode, so no engine, screen or disc is needed. The
// eleven functions differ, so two ids swapped in the table fail here.
TEST(ModeTableTest, EachIdHasItsMode) {
  const struct {
    ModeId id;
    ModeFunction function;
  } cases[] = {
      {ModeId::kBoot, &BootMode},
      {ModeId::kInstall, &InstallScene},
      {ModeId::kSystemData, &SystemDataScene},
      {ModeId::kKr1Data, &Kr1DataScene},
      {ModeId::kDemo, &DemoScene},
      {ModeId::kHub, &MyRoomScene},
      {ModeId::kPlay, &play::PlayMode},
      {ModeId::kStaffRoll, &StaffRollMode},
      {ModeId::kTheater, &LumisongRoom::PvTheaterMode},
      {ModeId::kEditEntry, &EditModeEntry},
      {ModeId::kCollectionBrowser, &CollectionBrowserMode},
  };
  for (const auto& c : cases) {
    // A failed comparison prints only two addresses; the id's number in the trace tells which row
    // is wrong.
    SCOPED_TRACE(static_cast<int>(c.id));
    // A mode given a new function needs its row above changed along with the table.
    EXPECT_EQ(GetModeFunction(c.id), c.function);
  }
}

}  // namespace
