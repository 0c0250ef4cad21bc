// The tempo and measure settings menu on an edit of the player's MP3 file,
// inside edit mode over a disc generated from data/, a frame at a time:
// the loader checks the file, the grid opens, CIRCLE on the tempo row of
// measure 4 opens the menu, the tempo is raised to 121 and R asks; yes
// writes it from measure 4 on (the later change goes) and the MP3 file's
// half-beat index is built again over the new tempo map behind the
// waiting window before the top page comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/FileLocks.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/Mp3Player.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/edit/menus/CEditMeasureMenu.h"
#include "game/edit/screens/EditMainScreen.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

using play_test::kFrameNs;
using play_test::kFrameSeconds;
using Menu = CEditMeasureMenu;

constexpr int32_t kMaxFrames = 4000;

class EditMeasureMenuMp3Test : public play_test::PlaySceneLoadFixture {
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
  // One frame of edit mode with these buttons pressed (and repeating).
  void Frame(std::initializer_list<int32_t> buttons = {}) {
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    GetPadState()->pressed = GetPadState()->repeat = static_cast<int16_t>(mask);
    now += kFrameNs;
    platform::kernel::advanceManualClock(kFrameNs / 1000);
    record.absoluteTime = static_cast<uint64_t>(now);
    record.frameTime = kFrameSeconds;
    EditModeEntry(&record);
    GetPadState()->pressed = GetPadState()->repeat = 0;
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    loader->Pump();
    ui::GetSpriteManager().Tick(kFrameSeconds);
    ui::CUiContext::Step(kFrameSeconds, kFrameSeconds);
  }
  template <typename Done>
  void FramesUntil(Done done, const char* what) {
    for (int32_t frame = 0; frame < kMaxFrames && !done(); ++frame) {
      // A question or message of the session takes CIRCLE once it takes
      // input.
      if (session->messageStep == 2) {
        Frame({kPadCircle});
      } else {
        Frame();
      }
    }
    ASSERT_TRUE(done()) << what;
  }
  const Menu* MeasureMenu() const { return session->measureMenu; }
  bool MenuIn(int32_t state) const { return MeasureMenu() != nullptr && MeasureMenu()->state == state; }

  ModeRecord record = {};
  CKruEditSession* session = nullptr;
  CKruEditData* edit = nullptr;
  bool fileLocks = false;
};

TEST_F(EditMeasureMenuMp3Test, ATempoChangeAtMeasure4IsAskedWrittenAndTheMp3SongIsTimedAgain) {
  // A 30-second file as the music browser chooses it, and an edit on it at
  // 120 BPM with a later change at measure 8.
  ASSERT_EQ(InitFileLocks(), 0);
  fileLocks = true;
  std::filesystem::create_directories(devices->host("ms0/MUSIC"));
  ASSERT_TRUE(mp3gen::WriteFile(devices->host("ms0/MUSIC/song.mp3"), mp3gen::SilentMp3(30.0)));
  ASSERT_EQ(GetSoundManager().SetMp3Path("ms0:/MUSIC/song.mp3"), 1);
  edit->SetSong(CKruEditData::kUserSong);
  edit->ClearTempos();
  edit->SetTempo(0, 120);
  edit->SetTempo(8, 150);
  edit->ClearTimeSignatures();
  edit->SetTimeSignature(0, 3);
  session->songSource = CKruEditSession::kSongUserMp3;
  session->ClearHandlers();
  session->AddHandler(&CKruEditSession::EditResourceLoader);
  session->screenTarget = -5;
  session->screenStep = 0;
  session->loadPurpose = 0;
  FramesUntil([&] { return session->handlers[0] == &CKruEditSession::EditMainScreen; }, "the main screen");
  FramesUntil([&] { return session->screenStep == kMainGrid; }, "the grid");

  // The tempo row of measure 4.
  for (int32_t step = 0; step < 3; ++step) Frame({kPadRight});
  ASSERT_EQ(session->gridRow, 0);
  Frame({kPadCircle});
  FramesUntil([&] { return MenuIn(Menu::kTop); }, "the top page");
  ASSERT_EQ(edit->GetCursorMeasure(), 3) << "measure 4 on screen";
  Frame({kPadCircle});
  FramesUntil([&] { return MenuIn(Menu::kTempo); }, "the tempo page");
  Frame({kPadRight});
  EXPECT_EQ(MeasureMenu()->editedTempo, 121);
  Frame({kPadR});
  ASSERT_TRUE(MenuIn(Menu::kTempoQuestion));
  FramesUntil([] { return ui::CUiContext::GetWindowState(1) == ui::kWindowOpen; }, "the question");
  EXPECT_EQ(edit->TempoAt(3), 120) << "nothing written before the answer";
  Frame({kPadCircle});
  FramesUntil([&] { return MenuIn(Menu::kRetime); }, "the waiting window");
  EXPECT_EQ(edit->TempoAt(3), 121);
  EXPECT_EQ(edit->TempoAt(8), 121) << "the later change is gone";
  EXPECT_EQ(edit->GetChart().tempos[2], -1);
  FramesUntil([&] { return MenuIn(Menu::kTop); }, "the top page after the timing");
  EXPECT_FALSE(ui::CUiContext::WindowExists(1));

  // The file's half-beats follow the new map: 0.25 s each at 120 BPM up to
  // measure 4, 30 / 121 s from there on.
  EXPECT_GT(GetSoundManager().GetBeatIndexResult(kBgmKindMp3), 0);
  const float(&table)[kHalfBeatCount] = mp3::GetHalfBeatTable();
  EXPECT_NEAR(table[1] - table[0], 0.25f, 1e-5f);
  EXPECT_NEAR(table[24], 6.0f, 1e-4f);
  EXPECT_NEAR(table[25] - table[24], 30.0f / 121.0f, 1e-5f);
  EXPECT_NEAR(table[8 * 8 + 1] - table[8 * 8], 30.0f / 121.0f, 1e-5f) << "measure 9 no longer at 150";
}

}  // namespace
