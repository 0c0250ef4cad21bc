// The edit resource loader over a disc generated from data/, run a frame at
// a time inside edit mode: an edit loads and the main edit screen follows;
// an extra song that cannot be read leaves 120 BPM and 4/4; missing extra
// content is taken out of the edit, which loads again, and the player is
// asked and told before editing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/FileLocks.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

using play_test::kFrameNs;
using play_test::kFrameSeconds;

constexpr int32_t kMaxFrames = 4000;

class EditResourceLoaderTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    if (HasFatalFailure()) return;
    platform::kernel::setManualClock(1000000);
    platform::rtc::fixStartTime(946684800);
    record.function = &EditModeEntry;
    record.active = 1;
    for (int32_t frame = 0; frame < kMaxFrames && record.phase == kModeEnter; ++frame) Frame();
    ASSERT_EQ(record.phase, kModeRun);
    session = GetGameData().GetEditSession();
    ASSERT_NE(session, nullptr);
    edit = session->GetEdit();
    ASSERT_NE(edit, nullptr);
  }
  void TearDown() override {
    GetGameData().FreeEditObjects();
    if (fileLocks) TermFileLocks();
    *GetPadState() = CPadState{};
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
    PlaySceneLoadFixture::TearDown();
  }
  // The player's MP3 file on the memory stick (nothing written when empty),
  // chosen as the music browser chooses it.
  void UseMp3File(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(InitFileLocks(), 0);
    fileLocks = true;
    std::filesystem::create_directories(devices->host("ms0/MUSIC"));
    if (!bytes.empty()) { ASSERT_TRUE(mp3gen::WriteFile(devices->host("ms0/MUSIC/song.mp3"), bytes)); }
    ASSERT_EQ(GetSoundManager().SetMp3Path("ms0:/MUSIC/song.mp3"), 1);
  }
  bool fileLocks = false;
  // One frame of edit mode as the application runs it, with these presses.
  void Frame(int32_t pressed = 0) {
    GetPadState()->pressed = static_cast<int16_t>(pressed);
    now += kFrameNs;
    platform::kernel::advanceManualClock(kFrameNs / 1000);
    record.absoluteTime = static_cast<uint64_t>(now);
    record.frameTime = kFrameSeconds;
    EditModeEntry(&record);
    GetPadState()->pressed = 0;
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    loader->Pump();
    ui::GetSpriteManager().Tick(kFrameSeconds);
    ui::CUiContext::Step(kFrameSeconds, kFrameSeconds);
  }
  // The loader alone in the handler list, for `purpose`.
  void StartLoader(int32_t purpose) {
    session->ClearHandlers();
    session->AddHandler(&CKruEditSession::EditResourceLoader);
    session->screenTarget = -5;
    session->screenStep = 0;
    session->loadPurpose = purpose;
  }
  bool MainScreenInstalled() const {
    return session->handlerCount == 2 && session->handlers[0] == &CKruEditSession::EditMainScreen &&
           session->handlers[1] == &CKruEditSession::HandleWindowInput;
  }
  // Frames until the main edit screen is installed; the loader steps seen.
  std::vector<int32_t> RunToMainScreen(int32_t limit = kMaxFrames) {
    std::vector<int32_t> steps;
    for (int32_t frame = 0; frame < limit && !MainScreenInstalled(); ++frame) {
      steps.push_back(session->screenTarget);
      // A question or message takes CIRCLE once it takes input.
      Frame(session->messageStep == 2 ? 1 << kPadCircle : 0);
    }
    EXPECT_TRUE(MainScreenInstalled());
    if (!MainScreenInstalled()) {
      std::string seen;
      for (size_t i = 0; i < steps.size(); ++i)
        if (i == 0 || steps[i] != steps[i - 1]) seen += std::to_string(steps[i]) + " ";
      ADD_FAILURE() << "steps: " << seen << " handlers " << session->handlerCount;
    }
    return steps;
  }

  // A game-song edit loaded to be played: the setup screen follows with the
  // purpose's exit choice.
  void ExpectPlayHandOver(int32_t purpose, int32_t exitCode) {
    session->songSource = CKruEditSession::kSongGame;
    StartLoader(purpose);
    for (int32_t frame = 0; frame < kMaxFrames && session->exitCode == CKruEditSession::kExitNone; ++frame) Frame();
    EXPECT_EQ(session->exitCode, exitCode);
    ASSERT_EQ(session->handlerCount, 2);
    EXPECT_EQ(session->handlers[0], &CKruEditSession::EditSetupScreen);
    EXPECT_EQ(session->loadPurpose, purpose);
  }

  ModeRecord record = {};
  CKruEditSession* session = nullptr;
  CKruEditData* edit = nullptr;
};

int32_t Count(const std::vector<int32_t>& steps, int32_t step) {
  return static_cast<int32_t>(std::count(steps.begin(), steps.end(), step));
}

TEST_F(EditResourceLoaderTest, AGameSongEditLoadsAndTheMainScreenFollows) {
  session->songSource = CKruEditSession::kSongGame;
  edit->SetRefresh();
  StartLoader(0);
  const std::vector<int32_t> steps = RunToMainScreen();
  EXPECT_EQ(Count(steps, -1), 0) << "a game song skips the MP3 check";
  EXPECT_EQ(Count(steps, 18), 0) << "nothing to repair";
  EXPECT_EQ(Count(steps, 14), 20) << "one stage slot a frame";
  EXPECT_EQ(session->loadPurpose, 1) << "a new edit is an edit now";
  EXPECT_FALSE(edit->NeedsRefresh());
  EXPECT_EQ(edit->GetLoadFlag(), 0);
  EXPECT_TRUE(edit->GetEventList()->HasEvent(0, kEventStageSet)) << "a new edit starts with every default";
}

// The mode function hands over to the play mode in the frame an exit choice
// appears, so each purpose runs in a test of its own.
TEST_F(EditResourceLoaderTest, ToPlayTheEditTheSetupScreenFollowsWithTheFirstExitChoice) {
  ExpectPlayHandOver(2, CKruEditSession::kExitPlaySetup);
}

TEST_F(EditResourceLoaderTest, ToPlayTheEditTheSecondWayTheSecondExitChoiceFollows) {
  ExpectPlayHandOver(3, CKruEditSession::kExitPreviewSetup);
}

// The player's own music asks first; no goes back to where the loader came
// from: a new edit to its wizard's hit-sound page, nothing loaded.
TEST_F(EditResourceLoaderTest, NoToTheMp3QuestionGoesBackUnloaded) {
  session->songSource = CKruEditSession::kSongUserMp3;
  UseMp3File(mp3gen::SilentMp3(30.0));
  StartLoader(0);
  for (int32_t frame = 0; frame < 200 && session->messageStep != 2; ++frame) Frame();
  ASSERT_EQ(session->messageStep, 2) << "asked";
  EXPECT_EQ(session->screenTarget, -1);
  for (int32_t frame = 0; frame < 200 && session->handlers[0] == &CKruEditSession::EditResourceLoader; ++frame)
    Frame(session->messageStep == 2 ? 1 << kPadCross : 0);
  ASSERT_EQ(session->handlerCount, 2);
  EXPECT_EQ(session->handlers[0], &CKruEditSession::EditSetupScreen);
  EXPECT_EQ(session->screenStep, 6) << "the new-edit wizard";
  EXPECT_EQ(session->screenTarget, 8) << "at its hit-sound page";
  EXPECT_EQ(session->pageStep, 0);
  EXPECT_EQ(session->currentScreen, 0);
}

// A file the MP3 player cannot read is reported (a message, CIRCLE) and the
// loader goes back as after a no, nothing loaded.
TEST_F(EditResourceLoaderTest, AnMp3FileThatCannotBeReadIsReportedAndGoesBack) {
  session->songSource = CKruEditSession::kSongUserMp3;
  UseMp3File({});
  ASSERT_EQ(GetSoundManager().SetMp3Path("ms0:/MUSIC/none.mp3"), 1);
  StartLoader(0);
  for (int32_t frame = 0; frame < 200 && session->messageStep != 2; ++frame) Frame();
  ASSERT_EQ(session->messageStep, 2) << "told";
  EXPECT_EQ(GetSoundManager().GetMp3Status(kBgmKindMp3), -8);
  EXPECT_EQ(session->screenTarget, -6) << "the unreadable file's message";
  for (int32_t frame = 0; frame < 200 && session->handlers[0] == &CKruEditSession::EditResourceLoader; ++frame)
    Frame(session->messageStep == 2 ? 1 << kPadCircle : 0);
  ASSERT_EQ(session->handlerCount, 2);
  EXPECT_EQ(session->handlers[0], &CKruEditSession::EditSetupScreen);
  EXPECT_EQ(session->screenStep, 6) << "the new-edit wizard";
  EXPECT_EQ(session->screenTarget, 8) << "at its hit-sound page";
}

TEST_F(EditResourceLoaderTest, AnExtraSongThatCannotBeReadGets120BpmAnd44) {
  session->songSource = CKruEditSession::kSongExtra;
  edit->GetChart().extraSong.itemNumber = 250;
  edit->SetTempo(0, 90);
  edit->SetTempo(8, 180);
  edit->SetTimeSignature(4, 1);
  StartLoader(1);
  RunToMainScreen();
  EXPECT_EQ(edit->TempoAt(0), 120);
  EXPECT_EQ(edit->TempoAt(599), 120);
  EXPECT_EQ(edit->TimeSignatureAt(599), 3);
  EXPECT_EQ(edit->GetChart().tempos[1], -1) << "one tempo only";
  EXPECT_EQ(edit->GetChart().signatures[1], -1);
}

TEST_F(EditResourceLoaderTest, MissingContentIsTakenOutAndThePlayerIsAskedAndTold) {
  session->songSource = CKruEditSession::kSongGame;
  int32_t* stages = edit->GetChart().slots + kEditStageSlotFirst;
  stages[0] = 0;
  stages[1] = 274 + 200;  // an extra stage no stick holds
  edit->GetEventList()->ResetWithDefaults(false);
  edit->GetEventList()->PutStageSet(1, 40);
  session->gridShownOnce = 0;
  StartLoader(1);
  const std::vector<int32_t> steps = RunToMainScreen();
  EXPECT_GE(Count(steps, 18), 1) << "repaired";
  EXPECT_GE(Count(steps, 23), 1) << "asked before the first edit";
  EXPECT_GE(Count(steps, 25), 1) << "told";
  EXPECT_EQ(stages[1], -1);
  int32_t stage = -2;
  ASSERT_EQ(edit->GetEventList()->GetStageSet(&stage, 40), 1);
  EXPECT_EQ(stage, 0) << "its events show the built-in stage";
  EXPECT_EQ(session->resourcesRepaired, 0);
  EXPECT_EQ(edit->GetLoadFlag(), 0);
}

}  // namespace
