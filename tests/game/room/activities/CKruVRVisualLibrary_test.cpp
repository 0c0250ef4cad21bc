// The visual library: menu task 4 hands the room over to the collection
// browser with the room's state kept, through the leave's own fade.
#include "game/room/activities/CKruVRVisualLibrary.h"

#include <gtest/gtest.h>

#include "game/app/ModeId.h"
#include "game/room/core/RoomMode.h"
#include "game/room/core/VRTaskFactory.h"
#include "tests/game/room/core/RoomFixture.h"

namespace {

using namespace LumisongRoom;

class VisualLibraryTest : public room_test::RoomFixture {};

TEST_F(VisualLibraryTest, TheMenuTaskIsTheLibraryOfItsKind) {
  IVRTask* task = CreateMenuTask(kMenuVisualLibrary);
  ASSERT_NE(dynamic_cast<CKruVRVisualLibrary*>(task), nullptr);
  EXPECT_EQ(task->id, kTaskVisualLibrary);
  EXPECT_EQ(task->priority, 8);
  EXPECT_FALSE(task->deleteFlag);
  EXPECT_EQ(task->Init(), 1) << "ready at once";
  EXPECT_TRUE(task->IsInitialized());
  DestroyVRTask(task);
}

TEST_F(VisualLibraryTest, ChoosingItLeavesForTheBrowserWithTheRoomKept) {
  EnterRoom();
  RequestMenu(kMenuVisualLibrary);
  // The sequence starts no fade of its own: the library's leave fades out.
  ASSERT_TRUE(RunUntil([&] { return IsLeaveRequested(); }));
  EXPECT_EQ(GetCurrentMenu(), kMenuVisualLibrary);
  EXPECT_TRUE(IsKeepRoomState());
  EXPECT_EQ(GetRoomSuccessor(), GetModeFunction(ModeId::kCollectionBrowser));
  ASSERT_TRUE(RunUntil([&] { return record.function != &RoomMode; }));
  EXPECT_EQ(record.function, GetModeFunction(ModeId::kCollectionBrowser));
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_TRUE(IsKeepRoomState()) << "the next visit resumes the kept room";
}

}  // namespace
