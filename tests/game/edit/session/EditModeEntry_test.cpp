// Edit mode's mode function over a disc generated from data/: a fresh
// entry runs the session loader's steps, a return from an edit play skips
// it, an exit choice picks the successor, and leaving books the play time
// once on a scripted clock.
#include "game/edit/session/EditModeEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/play/PlaySceneLoadFixture.h"

namespace {

using play_test::kFrameNs;
using play_test::kFrameSeconds;

constexpr int64_t kFrameMicroseconds = kFrameNs / 1000;
constexpr int32_t kMaxFrames = 4000;

class EditModeEntryTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    if (HasFatalFailure()) return;
    // The drive has settled on the real clock; from here time is scripted.
    platform::kernel::setManualClock(1000000);
    platform::rtc::fixStartTime(946684800);
    record.function = &EditModeEntry;
    record.active = 1;
  }
  void TearDown() override {
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
    PlaySceneLoadFixture::TearDown();
  }
  // One frame of the mode as the application runs it.
  void Frame() {
    now += kFrameNs;
    platform::kernel::advanceManualClock(kFrameMicroseconds);
    record.absoluteTime = static_cast<uint64_t>(now);
    record.frameTime = kFrameSeconds;
    EditModeEntry(&record);
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    loader->Pump();
    ui::GetSpriteManager().Tick(kFrameSeconds);
    ui::CUiContext::Update(kFrameSeconds);
  }
  // Frames until the screens run; the loader steps seen before each call.
  std::vector<int32_t> EnterFresh() {
    std::vector<int32_t> steps;
    for (int32_t frame = 0; frame < kMaxFrames && record.phase == kModeEnter; ++frame) {
      if (const CKruEditSession* session = GetGameData().GetEditSession(); session && record.step == 1) {
        steps.push_back(session->screenStep);
      }
      Frame();
    }
    EXPECT_EQ(record.phase, kModeRun);
    return steps;
  }
  // The play mode hands back after an edit play: phase 0, step 0.
  void ReturnFromPlay() {
    record.function = &EditModeEntry;
    record.phase = kModeEnter;
    record.step = 0;
    record.active = 1;
  }

  ModeRecord record = {};
};

TEST_F(EditModeEntryTest, AFreshEntryRunsTheTwelveLoaderStepsAndEndsByTheFirstVisit) {
  struct Case {
    uint8_t firstVisit;
    int32_t setupStep;
  } cases[] = {{1, -1}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.firstVisit));
    CGameData& game = GetGameData();
    game.GetSaveData().SetFlagByte(1, c.firstVisit);
    record.phase = kModeEnter;
    record.step = 0;
    record.active = 1;
    record.function = &EditModeEntry;
    const std::vector<int32_t> steps = EnterFresh();
    CKruEditSession* session = game.GetEditSession();
    ASSERT_NE(session, nullptr);
    // Step 1 goes on with step 2's work in its call when the loader is idle.
    std::set<int32_t> seen(steps.begin(), steps.end());
    seen.insert(2);
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(session->screenStep, c.setupStep);
    EXPECT_EQ(game.GetSaveData().GetFlagByte(1), 0);
    EXPECT_EQ(game.GetPlayType(), kPlayEditTest);
    EXPECT_NE(session->GetPlayScene(), nullptr);
    EXPECT_EQ(session->GetEdit(), game.GetEditData());
    EXPECT_EQ(session->currentScreen, 0);
    ASSERT_EQ(session->handlerCount, 2);
    EXPECT_EQ(session->handlers[0], &CKruEditSession::EditSetupScreen);
    EXPECT_EQ(session->handlers[1], &CKruEditSession::HandleWindowInput);
    EXPECT_NE(session->startStamp, 0);
    // The new edit's first singer is the program's, loaded with module 0.
    EXPECT_EQ(game.GetEditData()->GetSinger(0), &stage::GetPvCharacter());
    EXPECT_EQ(game.GetEditData()->GetSingerModule(0), 0);
    EXPECT_TRUE(stage::GetPvCharacter().HasMotionSet(0));
    // A first visit fades in from white; a later one stays white for the
    // setup screen.
    EXPECT_EQ(ui::GetSpriteManager().IsFading() != 0, c.firstVisit != 0);
    ASSERT_EQ(game.FreeEditObjects(), 1);
    EXPECT_EQ(game.GetEditSession(), nullptr);
    EXPECT_EQ(game.GetEditData(), nullptr);
  }
}

TEST_F(EditModeEntryTest, APlayRoundTripKeepsTheSessionAndLeavingBooksTheTimeOnce) {
  CGameData& game = GetGameData();
  game.MarkPlayTime();
  const uint64_t mark = game.GetPlayTimeMark();
  const uint64_t booked = game.GetSaveData().GetPlayTime();
  EnterFresh();
  CKruEditSession* session = game.GetEditSession();
  ASSERT_NE(session, nullptr);
  const int64_t stamp = session->startStamp;
  ASSERT_EQ(game.AllocEditObjects(), 0) << "the objects exist";

  // A test play: the play mode follows with play type 8.
  session->exitCode = CKruEditSession::kExitTestPlay;
  record.phase = kModeLeave;
  Frame();
  EXPECT_EQ(record.function, GetModeFunction(ModeId::kPlay));
  EXPECT_EQ(record.phase, kModeEnter);
  EXPECT_EQ(record.active, 1);
  EXPECT_EQ(game.GetPlayType(), kPlayEditNoIntro);
  EXPECT_EQ(game.GetEditSession(), session);
  platform::kernel::advanceManualClock(90 * 1000000);

  // Back from the play: straight to the screens, nothing loaded again.
  ReturnFromPlay();
  Frame();
  EXPECT_EQ(record.phase, kModeRun);
  EXPECT_EQ(game.GetPlayType(), kPlayEditTest);
  EXPECT_EQ(game.GetEditSession(), session);
  EXPECT_EQ(session->startStamp, stamp) << "stamped on the fresh load only";

  // Out to the hub: the objects go and the time since the mark is booked.
  session->exitCode = CKruEditSession::kExitToHub;
  record.phase = kModeLeave;
  record.absoluteTime += kFrameNs;
  EditModeEntry(&record);
  const uint64_t leftAt = sceRtcGetAccumulativeTime();
  EXPECT_EQ(record.function, GetModeFunction(ModeId::kHub));
  EXPECT_EQ(game.GetEditSession(), nullptr);
  EXPECT_EQ(game.GetEditData(), nullptr);
  EXPECT_EQ(game.GetSaveData().GetPlayTime(), booked + (leftAt - mark));
  EXPECT_EQ(game.GetPlayTimeMark(), leftAt);
  EXPECT_TRUE(game.GetSaveRequest());
}

TEST_F(EditModeEntryTest, WithoutRoomInTheGamePoolTheHubFollowsAMessage) {
  // The pool runs out before the edit objects, or before the session
  // loader's play scene: both end with the message, then the hub.
  struct Case {
    const char* what;
    int32_t framesBefore;
  } cases[] = {{"edit objects", 0}, {"play scene", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record = ModeRecord{};
    record.function = &EditModeEntry;
    record.active = 1;
    for (int32_t frame = 0; frame < c.framesBefore; ++frame) Frame();
    std::vector<void*> blocks;
    for (uint32_t size = 1u << 20; size >= 64; size /= 2) {
      while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
    }
    Frame();
    EXPECT_EQ(GetGameData().GetEditSession(), nullptr);
    EXPECT_EQ(GetGameData().GetEditData(), nullptr);
    EXPECT_EQ(record.phase, kModeEnter);
    for (void* block : blocks) FreeToGamePool(block);
    for (int32_t frame = 0; frame < 200 && record.function == &EditModeEntry; ++frame) Frame();
    EXPECT_EQ(record.function, GetModeFunction(ModeId::kHub));
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_EQ(record.active, 1);
  }
}

}  // namespace
