// The motion recovery on the generated disc: the singer reloaded with the
// motion sets of its list, back at its recorded place, angles and motion,
// paused; a recovery without a character ends at once; and the present
// scene's round trip through the sequence, which attaches the recovery
// beside the main menu and frees it at the next switch.
#include "game/room/activities/CKruVRMotionRecover.h"

#include <gtest/gtest.h>

#include "game/room/activities/CKruVRPresent.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/room/support/VRSingerQueries.h"
#include "game/stage/CKruPvChara.h"
#include "tests/game/room/core/RoomBaseFixture.h"

namespace {

using namespace LumisongRoom;

class MotionRecover : public room_test::RoomBaseFixture {
 protected:
  // The room running with the base and its script held, so that only the
  // test moves the singer.
  void EnterStillRoom() {
    EnterRoom();
    IVRTask::SetStateTree(GetVRBase(), kTaskSuspended);
  }
  // Loads motion set `set` into the singer as the room script does.
  void LoadMotionSet(int32_t set, uint8_t tag) {
    CVRCharacters& block = Base().GetCharactersBlock();
    CKruVRLoader loader;
    const int32_t singer = GetGameData().GetRoomCharacter();
    const int32_t module = GetGameData().GetSaveData().GetRoomModule(singer);
    loader.SetMotionSetJob(block.characters[0], &block.motionLists[0], tag, MotionFileOf(set),
                           HeadMotionFileOf(set, GetRoomModuleMotionVariant(singer, module)));
    ASSERT_TRUE(RunUntil([&] { return loader.Update() == 0; }));
  }
  // The animations of the singer's motion set 0, appended ones included.
  static int32_t Animations(const stage::CKruPvChara& singer) {
    const Gap::Sg::igAnimationDatabase* set = singer.GetMotionSet(0);
    return set != nullptr && set->_animationList != nullptr ? set->_animationList->getCount() : 0;
  }
  // The loop time of the singer's playing motion.
  static int64_t LoopTime(const stage::CKruPvChara& singer) {
    const Gap::Sg::igAnimationState* state = singer.GetCurrentMotionState();
    if (state == nullptr) return -1;
    uint64_t cycles = 0;
    int64_t duration = 0;
    return stage::GetAnimationLoopTime(state, &cycles, &duration);
  }
};

TEST_F(MotionRecover, TheSingerComesBackWithItsMotionSetsPoseAndMotionPaused) {
  EnterStillRoom();
  stage::CKruPvChara& singer = stage::GetPvCharacter();
  CVRCharacters& block = Base().GetCharactersBlock();
  LoadMotionSet(6, 1);
  ASSERT_EQ(block.motionLists[0].count, 2);
  const int32_t motions = Animations(singer);
  ASSERT_GT(motions, singer.GetMotionCount());
  singer.SetPosition(2.5f, 0.0f, 1.25f);
  singer.SetRotation(5.0f, 30.0f, -2.0f);
  singer.ChangeMotion(3, 0, false, false, 0.0f);
  // Some way into the motion.
  for (int32_t i = 0; i < 20; ++i) {
    Frame();
    singer.Update(record.frameTime, GetRoomTime());
  }
  const int64_t loopTime = LoopTime(singer);
  ASSERT_GT(loopTime, 0);

  CKruVRMotionRecover recover;
  recover.SetUp(&singer, &block.motionLists[0]);
  ASSERT_TRUE(recover.IsReady());
  EXPECT_EQ(recover.motion, 3);
  EXPECT_EQ(recover.loopTime, loopTime);
  // What the present scene does to the singer: reloaded with set 0 only,
  // moved, turned and playing another motion.
  CKruVRLoader reload;
  reload.SetCharacterJob(&singer, nullptr, 0, GetGameData().GetSaveData().GetRoomModule(0), 0, 1);
  ASSERT_TRUE(RunUntil([&] { return reload.Update() == 0; }));
  singer.SetPosition(0.0f, 0.0f, -4.8f);
  singer.SetRotation(0.0f, 0.0f, 0.0f);
  singer.ChangeMotion(5, 0, false, false, 0.0f);
  ASSERT_LT(Animations(singer), motions);

  int32_t reloads = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (recover.step == CKruVRMotionRecover::kStepCharacter || recover.step == CKruVRMotionRecover::kStepNextSet)
      ++reloads;
    return recover.Init() == 1;
  }));
  // Set 0, then set 6, then the end of the list.
  EXPECT_EQ(reloads, 3);
  EXPECT_EQ(Animations(singer), motions);
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 2.5f);
  EXPECT_FLOAT_EQ(singer.GetPosition().z, 1.25f);
  EXPECT_FLOAT_EQ(singer.GetRotation().x, 5.0f);
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 30.0f);
  EXPECT_FLOAT_EQ(singer.GetRotation().z, -2.0f);
  EXPECT_EQ(singer.GetCurrentMotion(), 3);
  // It ended itself and let go of the singer and its loader.
  EXPECT_FALSE(recover.IsReady());
  EXPECT_EQ(recover.loader, nullptr);
  // Paused where it was until the room resumes its animations: once the
  // restored state has been evaluated it stays at the recorded time.
  auto step = [&] {
    Frame();
    singer.Update(record.frameTime, GetRoomTime());
  };
  step();
  step();
  EXPECT_EQ(LoopTime(singer), loopTime);
  for (int32_t i = 0; i < 10; ++i) step();
  EXPECT_EQ(LoopTime(singer), loopTime);
}

TEST_F(MotionRecover, ARecoveryWithoutACharacterEndsAtOnceTouchingNothing) {
  EnterStillRoom();
  stage::CKruPvChara& singer = stage::GetPvCharacter();
  singer.SetPosition(1.0f, 2.0f, 3.0f);
  CKruVRMotionRecover never;
  EXPECT_FALSE(never.IsReady());
  EXPECT_EQ(never.Init(), 1);
  EXPECT_TRUE(never.IsInitialized());
  CKruVRMotionRecover noCharacter;
  noCharacter.SetUp(nullptr, &Base().GetCharactersBlock().motionLists[0]);
  EXPECT_FALSE(noCharacter.IsReady());
  EXPECT_EQ(noCharacter.Init(), 1);
  EXPECT_FLOAT_EQ(singer.GetPosition().y, 2.0f);
  noCharacter.Exit();
  noCharacter.Exit();
  EXPECT_EQ(noCharacter.loader, nullptr);
}

TEST_F(MotionRecover, ThePresentRoundTripRestoresTheSingerAndTheSequenceFreesTheRecoveryAtTheNextSwitch) {
  EnterRoom();
  stage::CKruPvChara& singer = stage::GetPvCharacter();
  singer.SetPosition(-2.0f, 0.0f, 1.5f);
  singer.SetAngleY(40.0f);
  CKruVRSequence& sequence = *Room()->rootTask;
  auto switched = [&](int32_t menu) { return GetCurrentMenu() == menu && sequence.enterStep == 1 && IsRoomIdle(); };
  RequestMenu(kMenuPresent);
  ASSERT_TRUE(RunUntil([&] { return switched(kMenuPresent); }));
  ASSERT_NE(sequence.motionRecover, nullptr);
  auto* present = static_cast<CKruVRPresent*>(sequence.menuTasks[kMenuPresent]);
  EXPECT_TRUE(present->IsInitialized());
  EXPECT_EQ(present->state, CKruVRPresent::kStateChoose);
  // The singer stands alone before the present view.
  EXPECT_TRUE(singer.IsVisible());
  EXPECT_FLOAT_EQ(singer.GetPosition().z, CKruVRPresent::kSingerZ);
  EXPECT_FLOAT_EQ(singer.GetAngleY(), 0.0f);

  IVRTask* recover = sequence.motionRecover;
  RequestMenu(kMenuMain);
  ASSERT_TRUE(RunUntil([&] { return GetCurrentMenu() == kMenuMain && sequence.enterStep == 1; }));
  // Ended in the tree, forgotten by the sequence, kept until the next switch.
  EXPECT_EQ(sequence.motionRecover, nullptr);
  EXPECT_EQ(sequence.spentMotionRecover, recover);
  EXPECT_EQ(recover->parent, nullptr);
  EXPECT_FALSE(static_cast<CKruVRMotionRecover*>(recover)->IsReady());
  EXPECT_FLOAT_EQ(singer.GetPosition().x, -2.0f);
  EXPECT_FLOAT_EQ(singer.GetPosition().z, 1.5f);
  EXPECT_FLOAT_EQ(singer.GetAngleY(), 40.0f);
  EXPECT_TRUE(singer.IsVisible());
  EXPECT_FALSE(present->IsInitialized());
  ASSERT_TRUE(RunUntil([&] { return switched(kMenuMain); }));

  RequestMenu(kMenuSleepTimer);
  ASSERT_TRUE(RunUntil([&] { return GetCurrentMenu() == kMenuSleepTimer; }));
  EXPECT_EQ(sequence.spentMotionRecover, nullptr);
  EXPECT_EQ(sequence.motionRecover, nullptr);
}

}  // namespace
