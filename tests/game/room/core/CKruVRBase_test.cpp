/*
 * Runs a whole room, built by the fixture, through set-up, entry, running and leaving, and checks
 * the room base's step, script, items, notices and camera on the way. SetUpRoom stops while the
 * base is still at its notices; EnterRoom goes on until the room is idle, and serves again later
 * to run past a script change. Saved items, replaced scripts and the keep flag only shape a room
 * when they are put in place before its set-up. From then on Frame feeds buttons and RunUntil
 * waits for a step. A second visit inside one test starts with NewRecord.
 */
#include "game/room/core/CKruVRBase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/save/UnlockKinds.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/VRTaskFactory.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"
#include "game/room/script/CKruVRScript.h"
#include "game/stage/CKruPvChara.h"
#include "platform/utility/screenshot.h"
#include "tests/game/room/core/RoomBaseFixture.h"
#include "tests/game/room/layout/RoomTestSave.h"
#include "tests/game/ui/DiscTextTables.h"

namespace {

using namespace LumisongRoom;

class RoomBase : public room_test::RoomBaseFixture {};

TEST_F(RoomBase, ASingerWithAllSlotsEmptyCompletesTheSetUpAndRunsTheRoom) {
  SetUpRoom();
  CKruVRBase& base = Base();
  EXPECT_TRUE(base.IsInitialized());
  for (const tagDerivedItemInfo& record : base.GetRoomStageBlock().items) EXPECT_TRUE(record.IsEmpty());
  EXPECT_EQ(base.step, CKruVRBase::kNotices);
  // These compare addresses: the context shares the base's own blocks, so a change made through
  // either is seen by both.
  EXPECT_EQ(GetRoomContext()->characters, &base.GetCharactersBlock());
  EXPECT_EQ(GetRoomContext()->theme, &base.GetRoomStageBlock().theme);
  // 216 to 231 are the sixteen idle scripts. With no kept script the set-up may settle on any of
  // them, so only the range is checked.
  EXPECT_GE(base.scriptId, 216);
  EXPECT_LE(base.scriptId, 231);
  EXPECT_EQ(GetRoomContext()->scriptId, base.scriptId);
  EXPECT_FALSE(GetRoomNotice2());
  EnterRoom();
  // The singer stands in the room.
  EXPECT_TRUE(stage::GetPvCharacter().IsVisible());
}

}  // namespace

namespace {

using namespace LumisongRoom;

class RoomBaseItems : public room_test::RoomBaseFixture {};

TEST_F(RoomBaseItems, TheSavedItemsStandOnTheirSurfacesAndThePresentAtItsPlace) {
  // The layout has to be in the save before SetUpRoom, which builds the item records and their
  // models from it.
  room_test::PlaceTestRoomItems(GetGameData().GetSaveData(), 0);
  SetUpRoom();
  const tagDerivedItemInfo* items = Base().GetRoomStageBlock().items;
  for (const room_test::TestRoomItem& item : room_test::kTestRoomItems) {
    SCOPED_TRACE(item.slot);
    const tagDerivedItemInfo& record = items[item.slot];
    EXPECT_EQ(record.itemId, item.id);
    ASSERT_NE(record.model.GetNode(), nullptr);
    EXPECT_EQ(record.visible, 1);
    // For these slots the expected place is worked out from the record itself. Only x, z and the
    // turn about y are compared; the height is left out.
    if (item.slot < kPlacedItemSlots) {
      PlacementVec position{}, rotation{};
      ASSERT_TRUE(GetItemRecordPlacement(record, kHeightStanding, position, rotation));
      EXPECT_FLOAT_EQ(record.model.GetPosition().x, position.x);
      EXPECT_FLOAT_EQ(record.model.GetPosition().z, position.z);
      EXPECT_FLOAT_EQ(record.model.GetRotationY(), rotation.y);
    }
  }
  // Slot 9 holds a shelf item (kind 2): its present place.
  EXPECT_FLOAT_EQ(items[9].model.GetPosition().x, -10.5f);
  EXPECT_FLOAT_EQ(items[9].model.GetPosition().y, 4.5f);
  EXPECT_FLOAT_EQ(items[9].model.GetPosition().z, -12.75f);
  EXPECT_FALSE(GetRoomNotice2());
}

// One item that cannot be stood in the room empties all of the singer's slots, not just its own.
// Each slot's second value goes to -1 and the items go back to the owned counts: those of shelf
// item 2 and wall item 18 rise by one, while the count already at nine does not go to ten.
TEST_F(RoomBaseItems, AMissingExtraItemReturnsTheWholeLayoutToTheInventoryAndLeavesNotice2) {
  CKruSaveData& save = GetGameData().GetSaveData();
  room_test::PlaceTestRoomItems(save, 0);
  room_test::PlaceExtraRoomItem(save, 0, 6, 3);
  // Floor item 0 is owned nine times already: the count stays at 9.
  save.SetLayoutTypeCount(0, 9);
  // Read after the items were placed, so the rise of one checked below is only what the set-up
  // gives back.
  const int32_t shelfBefore = save.GetOwnedCount(UnlockKind::kRoomItems, 2);
  const int32_t wallBefore = save.GetOwnedCount(UnlockKind::kSecondRoomItems, 18);
  SetUpRoom();
  for (const tagDerivedItemInfo& record : Base().GetRoomStageBlock().items) {
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_EQ(record.model.GetNode(), nullptr);
  }
  for (int32_t slot = 0; slot < kRoomSlotsPerSinger; ++slot) EXPECT_EQ(save.GetRoomSlot(0, slot)->second, -1) << slot;
  EXPECT_EQ(save.GetOwnedCount(UnlockKind::kLayoutTypes, 0), 9);
  EXPECT_EQ(save.GetOwnedCount(UnlockKind::kLayoutTypes, 2), 1);
  EXPECT_EQ(save.GetOwnedCount(UnlockKind::kRoomItems, 2), shelfBefore + 1);
  EXPECT_EQ(save.GetOwnedCount(UnlockKind::kSecondRoomItems, 18), wallBefore + 1);
  // The update shows it.
  EXPECT_TRUE(GetRoomNotice2());
  ASSERT_TRUE(RunUntil([&] { return Base().step == CKruVRBase::kNotice2Shown; }));
  EXPECT_TRUE(IsRoomNoticeShown());
}

}  // namespace

namespace {

using namespace LumisongRoom;

class RoomBaseScripts : public room_test::RoomBaseFixture {};

TEST_F(RoomBaseScripts, TheKeepFlagResumesTheKeptScriptAndOnlyEventScriptsSlideTheCinemaBarsIn) {
  struct Case {
    int32_t kept;
    int32_t bars;
  };
  // The ids probe the edges of the event scripts: 232 is the first and 298 the last to slide the
  // bars in, 299 lies just past them, and 220 is an idle script.
  constexpr Case kCases[] = {{220, kBarsHidden}, {232, kBarsSlidingIn}, {298, kBarsSlidingIn}, {299, kBarsHidden}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kept);
    // Cleared first so that nothing kept by the case before leaks in. The id and the keep flag
    // must both be set before SetUpRoom, which uses them up.
    ClearKeptRoomState(GetKeptRoomState());
    GetKeptRoomState().scriptId = c.kept;
    SetKeepRoomState(true);
    NewRecord();
    SetUpRoom();
    EXPECT_EQ(Base().scriptId, c.kept);
    EXPECT_EQ(Base().cinemaBarState, c.bars);
    // The set-up clears what was kept.
    EXPECT_FALSE(IsKeepRoomState());
    EnterRoom();
    // A case with hidden bars meets this at once, while a sliding one runs until the bars have
    // arrived. The check after it tells the two ends apart.
    ASSERT_TRUE(RunUntil([&] { return Base().cinemaBarState == kBarsShown || Base().cinemaBarState == kBarsHidden; }));
    EXPECT_EQ(Base().cinemaBarState, c.bars == kBarsSlidingIn ? kBarsShown : kBarsHidden);
    // The room is left and then destroyed, so that the next case sets up a room of its own.
    Room()->Leave();
    CVRRoom::DestroyInstance();
  }
}

// The set-up word is the file's word less 5, held at INT32_MIN. -2147483644 less 5 would be
// -2147483649, one below the range, so it stays at INT32_MIN; -2147483642 less 5 is -2147483647,
// which is INT32_MIN + 1 and just fits. At the top nothing can overflow, and INT32_MAX simply
// gives INT32_MAX - 5.
TEST_F(RoomBaseScripts, TheRoomDataFilesFirstWordIsTakenWithoutWrapping) {
  const std::pair<const char*, int32_t> kWords[] = {{"word -2147483648", INT32_MIN},
                                                    {"word -2147483644", INT32_MIN},
                                                    {"word -2147483642", INT32_MIN + 1},
                                                    {"word 2147483647", INT32_MAX - 5}};
  for (const auto& [word, setupWord] : kWords) {
    SCOPED_TRACE(word);
    // 205 carries the word under test. Every id from 216 to 299 gets a script, so whichever one
    // the set-up chooses can be loaded.
    std::map<int32_t, std::string> scripts = {{205, std::string(word) + "\n"}, {206, "start\nend-start\n"}};
    for (int32_t id = 216; id <= 299; ++id) scripts[id] = room_test::kIdleScript;
    PutScripts(scripts);
    NewRecord();
    SetUpRoom();
    EXPECT_EQ(Base().GetScriptSelection().GetSetupWord(), setupWord);
    // However extreme the word, the choice of a script must not end in a negative id.
    EXPECT_GE(Base().scriptId, 0);
    Room()->Leave();
    CVRRoom::DestroyInstance();
  }
}

TEST_F(RoomBaseScripts, AFinishedScriptIsFollowedByTheNextOneAfterMoreThanThreeSeconds) {
  EnterRoom();
  CKruVRBase& base = Base();
  ASSERT_TRUE(RunUntil([&] { return base.IsScriptFinished(); }));
  // Taken at the first frame that sees the script finished; the pause is measured from here to the
  // frame that leaves kRunning.
  const uint64_t finished = record.absoluteTime;
  ASSERT_TRUE(RunUntil([&] { return base.step != CKruVRBase::kRunning; }));
  EXPECT_EQ(base.step, CKruVRBase::kChangeFadeOut);
  const double seconds = static_cast<double>(record.absoluteTime - finished) / 1e9;
  // absoluteTime counts nanoseconds, hence the division by 1e9. The pause must be longer than
  // three seconds, and the upper bound leaves 0.1 seconds, three frames at thirty a second, for
  // the frame that notices it.
  EXPECT_GT(seconds, 3.0);
  EXPECT_LT(seconds, 3.1);
  // The next script runs after the fades, the room idle again.
  EnterRoom();
  EXPECT_FALSE(base.IsScriptFinished());
}

TEST_F(RoomBaseScripts, AnEventScriptIsRecordedAsSeen) {
  EnterRoom();
  // The change is recorded inside this call: the context's id and the seen mark are checked before
  // another frame runs.
  Base().ChangeScript(240);
  EXPECT_EQ(GetRoomContext()->scriptId, 240);
  EXPECT_TRUE(IsEventScriptRunning());
  // Seen marks are counted from the first event script: 240 - 232 = 8. Ids 232 to 298 make 67
  // marks.
  EXPECT_NE(GetGameData().GetSaveData().TestUnlockA(UnlockKind::kSixtySevenKind, 8), 0);
  EnterRoom();
  ASSERT_TRUE(RunUntil([&] { return Base().cinemaBarState == kBarsShown; }));
}

}  // namespace

namespace {

using namespace LumisongRoom;

class RoomBaseNotices : public room_test::RoomBaseFixture {};

TEST_F(RoomBaseNotices, ThreeNoticesAreShownOneAfterAnotherAndTheRoomIsIdleOnlyAfterTheLast) {
  // EnterRoom is not used here: the three flags have to be raised while the base is still at
  // kNotices, so that the windows come before the room is idle for the first time.
  SetUpRoom();
  SetRoomNotice1(true);
  SetRoomNotice2(true);
  SetRoomNotice3(true);
  CKruVRBase& base = Base();
  for (const int32_t shown : {CKruVRBase::kNotice1Shown, CKruVRBase::kNotice2Shown, CKruVRBase::kNotice3Shown}) {
    SCOPED_TRACE(shown);
    // Waiting for the window's animation as well means that the frames and buttons below meet a
    // window at rest.
    ASSERT_TRUE(RunUntil([&] { return base.step == shown && !ui::CUiContext::IsFocusedWindowAnimating(); }));
    for (int32_t i = 0; i < 20; ++i) Frame();
    // The window waits for the decide button.
    EXPECT_EQ(base.step, shown);
    EXPECT_TRUE(IsRoomNoticeShown());
    EXPECT_FALSE(IsRoomIdle());
    // The screenshot button does nothing while a notice is shown.
    Frame(kPadR);
    EXPECT_EQ(base.step, shown);
    Frame(kPadCircle);
    ASSERT_TRUE(RunUntil([&] { return base.step != shown; }));
    EXPECT_FALSE(IsRoomNoticeShown());
    // Between two notices no window is shown, yet the room must not count as idle; it does so only
    // once the third is closed.
    EXPECT_EQ(IsRoomIdle(), shown == CKruVRBase::kNotice3Shown);
  }
  EXPECT_EQ(base.step, CKruVRBase::kRunning);
  EXPECT_FALSE(GetRoomNotice1() || GetRoomNotice2() || GetRoomNotice3());
}

// The same press is made twice with only the busy flag changed, so the flag alone decides between
// kRunning and kShotBanner.
TEST_F(RoomBaseNotices, TheScreenshotButtonIsIgnoredWhileTheMainMenuWindowIsBusy) {
  EnterRoom();
  CKruVRBase& base = Base();
  SetMenuWindowBusy(true);
  Frame(kPadR);
  EXPECT_EQ(base.step, CKruVRBase::kRunning);
  SetMenuWindowBusy(false);
  Frame(kPadR);
  EXPECT_EQ(base.step, CKruVRBase::kShotBanner);
}

TEST_F(RoomBaseNotices, TheScreenshotButtonWritesAPictureAndTheRoomGoesOn) {
  ui_test::RegisterDiscTextTables();
  // The screenshot state belongs to the platform layer and not to the room, so it is reset both
  // before the shot and at the end.
  platform::utility::resetScreenshot();
  EnterRoom();
  CKruVRBase& base = Base();
  Frame(kPadR);
  EXPECT_EQ(base.step, CKruVRBase::kShotBanner);
  // The status icons go out with the banner, before the shot itself runs, and are back once the
  // room is running.
  EXPECT_EQ(base.statusIcons.IsShown(), 0);
  ASSERT_TRUE(RunUntil([&] { return base.step == CKruVRBase::kShotRunning; }));
  // CROSS closes the "saved" window, quits the choices and closes the notice.
  for (int32_t i = 0; i < 300 && base.step != CKruVRBase::kRunning; ++i) Frame(kPadCross);
  EXPECT_EQ(base.step, CKruVRBase::kRunning);
  EXPECT_TRUE(std::filesystem::exists(devices->host("ms0") + "/PICTURE/KRUA00012/TAMR0001.PNG"));
  EXPECT_EQ(base.statusIcons.IsShown(), 1);
  EXPECT_EQ(Base().mainMenu->state, kTaskActive);
  platform::utility::resetScreenshot();
}

TEST_F(RoomBaseNotices, ASoundingNightSleepReminderIsSilencedForTheShotAndReplayedAfter) {
  ui_test::RegisterDiscTextTables();
  platform::utility::resetScreenshot();
  EnterRoom();
  CKruVRBase& base = Base();
  auto* countdown = dynamic_cast<CKruVRNtSleepTimer*>(GetRoomContext()->ntSleepTimer);
  ASSERT_NE(countdown, nullptr);
  // Whether the countdown's first stage is over when the shot is taken.
  for (const bool pastFirstStage : {false, true}) {
    SCOPED_TRACE(pastFirstStage);
    // A first stage of 0 seconds is over after the single Frame below, while one of 60 seconds is
    // still counting when the shot is taken. Only the former has a reminder sounding, so only then
    // are the effects muted.
    countdown->Arm(kArmedNavigateTimer, nullptr, pastFirstStage ? 0.0f : 60.0f);
    countdown->SetSecondStage(nullptr, 10.0f);
    Frame();
    ASSERT_EQ(countdown->step > kNtFirstStage, pastFirstStage);
    Frame(kPadR);
    ASSERT_TRUE(RunUntil([&] { return base.step == CKruVRBase::kShotRunning; }));
    EXPECT_EQ(base.effectsMuted, pastFirstStage ? 1 : 0);
    // At most 300 frames; if the shot's windows have not all closed by then, the step check below
    // fails instead of the test hanging.
    for (int32_t i = 0; i < 300 && base.step != CKruVRBase::kRunning; ++i) Frame(kPadCross);
    EXPECT_EQ(base.step, CKruVRBase::kRunning);
    EXPECT_EQ(base.effectsMuted, 0) << "the reminder plays again";
  }
  platform::utility::resetScreenshot();
}

TEST_F(RoomBaseNotices, TheStatusIconsTellALongAbsenceAndAnArmedTimer) {
  EnterRoom();
  const CVRStatusIcons& icons = Base().statusIcons;
  EXPECT_EQ(icons.GetCount(), 0);
  SetTimerArmed(true);
  Frame();
  ASSERT_EQ(icons.GetCount(), 1);
  EXPECT_EQ(icons.GetEntry(0).spriteId, kTimerIcon);
  // 21600 seconds are six hours. The clock takes microseconds, and 21,600,000,000 does not fit in
  // 32 bits, hence the int64_t.
  platform::kernel::advanceManualClock(int64_t{21600} * 1000000);
  Frame();
  EXPECT_EQ(icons.GetCount(), 2);
  SetTimerArmed(false);
  Frame();
  // The entries are packed: with the timer's icon gone, the absence icon is found at index 0.
  ASSERT_EQ(icons.GetCount(), 1);
  EXPECT_EQ(icons.GetEntry(0).spriteId, kAbsenceIcon);
}

}  // namespace

namespace {

using namespace LumisongRoom;

// Scripts acting on the real room through the room's side of the script.
class RoomScriptRoom : public room_test::RoomBaseFixture {
 protected:
  // Every idle script is `text`; the room entered with it running.
  void EnterWith(const std::string& text) {
    std::map<int32_t, std::string> scripts = {{205, "word 20\n"}, {206, "start\nend-start\n"}};
    for (int32_t id = 216; id <= 231; ++id) scripts[id] = text;
    PutScripts(scripts);
    EnterRoom();
  }
  static Gap::Math::igVec3f Eye() {
    Gap::Math::igVec3f eye{};
    stage::GetSceneCamera().GetWorldEye(eye);
    return eye;
  }
};

TEST_F(RoomScriptRoom, TimedMovesEndExactlyOnTheirTargetsAndTheRigDrivesTheView) {
  // The moves take 0.5 seconds and are checked after 30 frames, one second, so they must have
  // stopped on their targets and not run past them. `wait 10` keeps the script running meanwhile,
  // so its end cannot disturb the result.
  EnterWith(
      "start\nmodel 0 -1 0\nend-start\n"
      "position 0 1 0 2\nmove 0 0.5 5 0 -3\nturn 0 0.5 0 90 0\n"
      "camera-eye 0 8 40\ncamera-target 0 8 0\nfree-camera 0\ncamera-mode 2\n"
      "camera-eye-move 0.5 10 8 30\nwait 10\n");
  stage::CKruPvChara& singer = stage::GetPvCharacter();
  for (int32_t i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(singer.GetPosition().z, -3.0f);
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 90.0f);
  // The rig looks from its eye: the scene camera's eye follows it.
  const Gap::Math::igVec3f eye = Eye();
  // The eye is read back from the scene camera and not from the rig, so it gets a small tolerance
  // where the singer's values get none.
  EXPECT_NEAR(eye.x, 10.0f, 1e-3f);
  EXPECT_NEAR(eye.y, 8.0f, 1e-3f);
  EXPECT_NEAR(eye.z, 30.0f, 1e-3f);
  EXPECT_EQ(Base().GetCameraDrive().freeCamera, 0);
}

TEST_F(RoomScriptRoom, ALeaveWithTheKeepFlagResumesTheScriptWithItsPlaceWaitPoseEffectsAndCamera) {
  // The start block puts the singer at 0 0 0 and the body moves it to 3 0 -2, so finding 3 and -2
  // on the next visit shows that the kept pose is applied after the start block. The `position`
  // behind the wait would put it at 7 7 7 if the resumed script ran on too early.
  EnterWith(
      "start\nmodel 0 -1 0\neffect-group 0\nposition 0 0 0 0\nend-start\n"
      "position 0 3 0 -2\nrotation 0 0 45 0\ncamera-eye 5 9 30\ncamera-target 0 8 0\nfree-camera 0\n"
      "camera-mode 2\neffect-on 1 0 2 0 1 0\nwait 3\nposition 0 7 7 7\n");
  CKruVRScript* script = Base().script;
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->id, kTaskScript);
  EXPECT_EQ(script->parent, &Base());
  // Half a second into the script's wait, which outlasts the leave's fade.
  for (int32_t i = 0; i < 15; ++i) Frame();
  ASSERT_TRUE(script->IsWaiting());
  ASSERT_GE(Base().GetEffectSlots().Find(1), 0);
  SetKeepRoomState(true);
  RequestLeave();
  ASSERT_TRUE(RunUntil([&] { return record.phase == kModeLeave; }));
  // The next Frame takes the room down, so the script's place and wait are read now, and `script`
  // is not used after it.
  const int32_t position = script->GetBuffer().GetPosition();
  const float wait = script->GetWait();
  ASSERT_GT(wait, 0.0f);
  const int32_t scriptId = Base().scriptId;
  Frame();
  ASSERT_EQ(Room(), nullptr);
  EXPECT_EQ(GetKeptRoomState().scriptId, scriptId);
  // The next visit resumes it after its start block has run again.
  NewRecord();
  SetUpRoom();
  CKruVRBase& base = Base();
  ASSERT_NE(base.script, nullptr);
  EXPECT_EQ(base.scriptId, scriptId);
  EXPECT_EQ(base.script->GetBuffer().GetPosition(), position);
  EXPECT_FLOAT_EQ(base.script->GetWait(), wait);
  const stage::CKruPvChara& singer = stage::GetPvCharacter();
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(singer.GetPosition().z, -2.0f);
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 45.0f);
  EXPECT_FLOAT_EQ(base.GetCameraRig().eye.x, 5.0f);
  EXPECT_FLOAT_EQ(base.GetCameraRig().eye.z, 30.0f);
  // The effect is looked up by its id again, as its slot number need not be the one it had before.
  const int32_t slot = base.GetEffectSlots().Find(1);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(base.GetEffectSlots().GetSlot(slot).shown, 1);
}

TEST_F(RoomScriptRoom, WhatAScriptLeavesOnTheFurnitureIsUndoneWhenItEnds) {
  EnterWith("furniture-position 0 3 0 4\nfurniture-rotation 0 0 45 0\nwait 0.2\n");
  CVRRoomTheme& theme = Base().GetRoomStageBlock().theme;
  // The script's furniture 0 is the theme's furniture 1. The script has no start block, and its
  // changes are already in place when EnterRoom returns.
  EXPECT_FLOAT_EQ(theme.GetFurniture(1).model.GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(theme.GetFurniture(1).model.GetRotationY(), 45.0f);
  // The change to the next script ends this one.
  ASSERT_TRUE(RunUntil([&] { return Base().step == CKruVRBase::kChangeStart; }));
  EXPECT_FLOAT_EQ(theme.GetFurniture(1).model.GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(theme.GetFurniture(1).model.GetRotationY(), 0.0f);
  EXPECT_TRUE(theme.IsFurnitureShown(1));
}

}  // namespace

namespace {

using namespace LumisongRoom;

class RoomBaseMenus : public room_test::RoomBaseFixture {};

// Checks the way there and the way back: what the switch to an activity hides or suspends, namely
// the singer, the base and its script, must be undone by the return to the main menu.
TEST_F(RoomBaseMenus, TheLayoutChangeHidesTheCharactersAndTheMainMenuShowsThemAgain) {
  EnterRoom();
  stage::CKruPvChara& singer = stage::GetPvCharacter();
  ASSERT_TRUE(singer.IsVisible());
  // Each switch ends when the new menu has faded in.
  auto switched = [&](int32_t menu) {
    return GetCurrentMenu() == menu && Room()->rootTask->enterStep == 1 && IsRoomIdle();
  };
  RequestMenu(kMenuLayoutChange);
  ASSERT_TRUE(RunUntil([&] { return switched(kMenuLayoutChange); }));
  EXPECT_FALSE(singer.IsVisible());
  // The base and the script wait while an activity runs.
  EXPECT_EQ(Base().state, kTaskSuspended);
  EXPECT_EQ(Base().script->state, kTaskSuspended);
  RequestMenu(kMenuMain);
  ASSERT_TRUE(RunUntil([&] { return switched(kMenuMain); }));
  EXPECT_TRUE(singer.IsVisible());
  EXPECT_EQ(Base().state, kTaskActive);
  EXPECT_EQ(Base().script->state, kTaskActive);
}

}  // namespace
