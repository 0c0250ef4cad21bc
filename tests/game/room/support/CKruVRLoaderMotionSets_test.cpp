// Motion sets appended to the room singer on the generated disc: each list
// entry counts the animations its own file added, so that the animation
// index of a motion in a later set lands inside that set.
#include <gtest/gtest.h>

#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/VRSingerQueries.h"
#include "game/stage/CKruPvChara.h"
#include "tests/game/room/core/RoomBaseFixture.h"

namespace {

using namespace LumisongRoom;

class RoomLoaderMotionSets : public room_test::RoomBaseFixture {
 protected:
  // Appends motion set `set` to the singer under `tag`, as the room script does.
  void AppendSet(int32_t set, uint8_t tag) {
    CVRCharacters& block = Base().GetCharactersBlock();
    CKruVRLoader loader;
    const int32_t singer = GetGameData().GetRoomCharacter();
    const int32_t module = GetGameData().GetSaveData().GetRoomModule(singer);
    loader.SetMotionSetJob(block.characters[0], &block.motionLists[0], tag, MotionFileOf(set),
                           HeadMotionFileOf(set, GetRoomModuleMotionVariant(singer, module)));
    ASSERT_TRUE(RunUntil([&] { return loader.Update() == 0; }));
  }
};

TEST_F(RoomLoaderMotionSets, EachEntryCountsItsOwnAnimationsAndLaterSetsAreFoundPastThem) {
  EnterRoom();
  IVRTask::SetStateTree(GetVRBase(), kTaskSuspended);  // only the test loads sets
  stage::CKruPvChara& singer = stage::GetPvCharacter();
  const VRMotionSetList& list = Base().GetCharactersBlock().motionLists[0];
  ASSERT_EQ(list.count, 1);
  // Ends of each set's animations in motion set 0: the loaded set, then two
  // appended ones (sets 1 and 2 keep their motion numbers for every singer).
  int32_t ends[3] = {singer.GetAnimationCount(), 0, 0};
  EXPECT_EQ(list.entries[0].animationCount, ends[0]);
  AppendSet(1, 1);
  ends[1] = singer.GetAnimationCount();
  AppendSet(2, 2);
  ends[2] = singer.GetAnimationCount();
  ASSERT_EQ(list.count, 3);
  for (int32_t tag = 1; tag <= 2; ++tag) {
    SCOPED_TRACE(tag);
    ASSERT_GT(ends[tag], ends[tag - 1]);
    EXPECT_EQ(list.entries[tag].tag, tag);
    EXPECT_EQ(list.entries[tag].motionIndex, tag);
    EXPECT_EQ(list.entries[tag].animationCount, ends[tag] - ends[tag - 1]);
    const int32_t room = GetGameData().GetRoomCharacter();
    EXPECT_EQ(GetAnimationIndex(list, static_cast<uint8_t>(tag), 0, room), ends[tag - 1]);
    const int32_t last = GetAnimationIndex(list, static_cast<uint8_t>(tag), ends[tag] - ends[tag - 1] - 1, room);
    EXPECT_EQ(last, ends[tag] - 1);
    EXPECT_NE(singer.GetMotion(last, 0), nullptr);
  }
}

}  // namespace
