// The setup screen's stored-edit entries run in edit mode over a disc
// generated from data/, with saves on a sandboxed stick: a load that fails
// or is cancelled leaves the working edit as it was (a failure is told), a
// loaded edit goes on to the song page, the check lists the extra-content
// items a stored edit uses that the stick no longer holds on their lines,
// and the predecessor's edit save comes in as its import makes it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/Kr1EditRecord.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/session/EditModeEntry.h"
#include "game/edit/setup/EditCheckReport.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "platform/kernel/time.h"
#include "platform/utility/savedata.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/play/PlaySceneLoadFixture.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruEditSave.h"
#include "tools/kr1edit/Kr1EditSaveFile.h"

namespace {

using play_test::kFrameNs;
using play_test::kFrameSeconds;

// Bounds the frame loops below, so a state that does not come fails the test instead of hanging
// it.
constexpr int32_t kMaxFrames = 4000;

// Drives edit mode one frame at a time, with simulated time, pad and savedata answers. SetUp
// brings it to the top menu. A test then puts saves on the stick, sets the savedata utility's next
// answer, picks a menu row with Choose and waits with RunUntil for a screen step or a message.
// Time stands still between calls to Frame, so what a test checks cannot change behind its back.
class EditStoredEditsTest : public play_test::PlaySceneLoadFixture {
 protected:
  void SetUp() override {
    PlaySceneLoadFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this line
    // edit mode would start on a half-built fixture.
    if (HasFatalFailure()) return;
    platform::kernel::setManualClock(1000000);
    LoadDataProgramTexts();
    GetGameData().GetSaveData().SetFlagByte(1, 0);
    EnterEditMode();
  }
  // Edit mode entered afresh, up to its top menu.
  void EnterEditMode() {
    // A second entry within one test frees the old edit objects first. From here until the session
    // is fetched again, session and edit point at freed objects and must not be used.
    if (session != nullptr) { ASSERT_EQ(GetGameData().FreeEditObjects(), 1); }
    record = ModeRecord{};
    record.function = &EditModeEntry;
    record.active = 1;
    // The session is fetched only after EditModeEntry has moved the record out of its enter phase.
    // If that does not happen within kMaxFrames, the loop ends and the null check or the top menu
    // check below reports it.
    for (int32_t frame = 0; frame < kMaxFrames && record.phase == kModeEnter; ++frame) Frame();
    session = GetGameData().GetEditSession();
    ASSERT_NE(session, nullptr);
    edit = GetGameData().GetEditData();
    RunUntil([&] { return InTopMenu(); });
    ASSERT_TRUE(InTopMenu());
  }
  // Pad, savedata answers and clock are global and would carry over into the next test. This also
  // runs when SetUp stopped early, and session is then still null and there is nothing to free.
  void TearDown() override {
    *GetPadState() = CPadState{};
    platform::utility::resetSavedata();
    if (session != nullptr) GetGameData().FreeEditObjects();
    platform::kernel::useRealClock();
    PlaySceneLoadFixture::TearDown();
  }
  void Frame() {
    now += kFrameNs;
    // One frame's step goes to the clock in microseconds, to absoluteTime in nanoseconds and to
    // frameTime in seconds. All three are moved before the mode runs, so it sees one consistent
    // time.
    platform::kernel::advanceManualClock(kFrameNs / 1000);
    record.absoluteTime = static_cast<uint64_t>(now);
    record.frameTime = kFrameSeconds;
    // The mode runs before the dialogs and the loader, so whatever those two finish in this frame
    // reaches it in the next one at the earliest.
    EditModeEntry(&record);
    CSysDialogState::Update();
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
    loader->Pump();
    ui::GetSpriteManager().Tick(kFrameSeconds);
    ui::CUiContext::Update(kFrameSeconds);
  }
  // The key is a bit number, not a mask. It is down for one frame and up for the next, so two
  // presses in a row count as two. The caller sees the state two frames later.
  void Press(int32_t key) {
    CPadState& pad = *GetPadState();
    pad.current = pad.pressed = pad.repeat = static_cast<int16_t>(1 << key);
    Frame();
    pad.current = pad.pressed = pad.repeat = 0;
    Frame();
  }
  // Frames until `done`; false when it never came.
  bool RunUntil(const std::function<bool()>& done) {
    for (int32_t frame = 0; frame < kMaxFrames; ++frame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool InTopMenu() const { return session->screenStep == 3 && session->screenTarget == 2; }
  // A modal message or question of the session waits for its key.
  bool MessageWaits() const { return session->messageStep == 2; }
  // The top menu's entry `entry` decided.
  void Choose(int32_t entry) {
    // The menu opens on the row chosen last.
    for (int32_t i = 0; i < 8; ++i) {
      // The list is fetched again on every pass because Press runs frames in between. Each pass
      // moves one row: from row 2 to entry 5 takes three DOWN presses. If eight passes do not
      // suffice, the topMenuChoice check at the end fails.
      const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
      ASSERT_NE(list, nullptr);
      if (list->GetSelected() == entry) break;
      Press(list->GetSelected() < entry ? kPadDown : kPadUp);
    }
    Press(kPadCircle);
    ASSERT_EQ(session->topMenuChoice, entry);
  }
  // Copies the raw bytes of the whole chart, so a comparison notices a change in any field.
  // Objects kept outside the chart, such as the singers, need checks of their own.
  std::vector<uint8_t> ChartBytes() const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&edit->GetChart());
    return std::vector<uint8_t>(bytes, bytes + sizeof(EditChart));
  }
  // Writes `chart` as the edit save EDITnn of slot `slot` on the stick.
  void SaveOnStick(int32_t slot, const std::function<void(CKruEditData&)>& fill) {
    // The stored edit is built in an object of its own, which leaves the working edit alone. The
    // defaults go in first, then fill overrides what the test needs.
    auto stored = std::make_unique<CKruEditData>();
    stored->GetEventList()->ResetWithDefaults(false);
    fill(*stored);
    std::string message;
    // The name has room for a one-digit slot: 3 gives EDIT03. The same number passed to
    // setSavedataAnswer picks this save.
    const std::string name = "EDIT0" + std::to_string(slot);
    ASSERT_TRUE(koru2::discgen::WriteEditSave(devices->host("ms0"), name, *stored, message)) << message;
  }
  // The working edit with marks of its own, so that a restore shows.
  void MarkWorkingEdit() {
    edit->SetTitle("WORKING");
    edit->GetEventList()->PutNote(3, 0, 40, 0.5f, 0.5f, 0.0f);
    edit->SetTempo(2, 133);
  }

  ModeRecord record = {};
  // Both belong to the game data, not to the fixture. EnterEditMode replaces them, so a test must
  // not keep copies across that call. A null session means there is nothing to free.
  CKruEditSession* session = nullptr;
  CKruEditData* edit = nullptr;
};

TEST_F(EditStoredEditsTest, ALoadThatFailsOrIsCancelledLeavesTheWorkingEditAsItWas) {
  SaveOnStick(0, [](CKruEditData& e) { e.SetTitle("STORED"); });
  // A stored chart whose stream breaks the check.
  SaveOnStick(1, [](CKruEditData& e) { e.GetEventList()->stream[2] = 99; });
  // The entry is the top menu row to pick. The arrange function sets what the savedata utility
  // will do, and so has to run before that row is decided.
  struct Case {
    const char* name;
    int32_t entry;
    std::function<void()> arrange;
    int32_t notice;  // the message's first line, -1 none
  };
  const Case cases[] = {
      {"cancelled", 2, [] { platform::utility::setSavedataAnswer(0, true); }, -1},
      {"no stick", 3, [] { platform::utility::injectSavedataResult(SCE_SAVEDATA_KIND_LOAD | SCE_SAVEDATA_NO_MS); },
       edit::kEditTextLoadFailed},
      {"damaged chart", 2, [] { platform::utility::setSavedataAnswer(1); }, edit::kEditTextLoadDamaged},
      {"check page, cancelled", 5, [] { platform::utility::setSavedataAnswer(0, true); }, -1},
      {"check page, damaged chart", 5, [] { platform::utility::setSavedataAnswer(1); }, edit::kEditTextLoadDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkWorkingEdit();
    // Taken after the marks and before the load, so the comparison at the end fails if the stored
    // edit or an empty chart is left behind.
    const std::vector<uint8_t> working = ChartBytes();
    c.arrange();
    Choose(c.entry);
    bool told = false;
    // The condition also answers the message: without the CIRCLE press the screen would wait on it
    // and the top menu would not come back.
    ASSERT_TRUE(RunUntil([&] {
      if (MessageWaits()) {
        told = true;
        EXPECT_STREQ(session->messageLines[0], edit::GetEditText(c.notice));
        Press(kPadCircle);
      }
      return InTopMenu();
    }));
    // This checks both directions: a cancelled load (notice -1) must return without a message, and
    // a failed one must show its message.
    EXPECT_EQ(told, c.notice >= 0);
    EXPECT_EQ(ChartBytes(), working);
    // The helpers a load or check allocates must be released on the failing paths too, as the next
    // choice starts from the same session.
    EXPECT_EQ(session->setupSave, nullptr);
    EXPECT_EQ(session->chartBackup, nullptr);
    EXPECT_EQ(session->checkReport, nullptr);
    // Drops an answer or injected result that is left over, so it cannot decide the next case.
    platform::utility::resetSavedata();
  }
}

TEST_F(EditStoredEditsTest, AStoredEditWhoseSecondSingerFindsNoRoomIsRefused) {
  SaveOnStick(0, [](CKruEditData& e) {
    e.SetTitle("STORED");
    // The working edit has no second singer, so loading this one has to create a singer, and that
    // is the step the full pool makes fail.
    e.SetSingerModule(1, 4);
  });
  MarkWorkingEdit();
  ASSERT_EQ(edit->GetSinger(1), nullptr);
  const std::vector<uint8_t> working = ChartBytes();
  platform::utility::setSavedataAnswer(0);
  Choose(2);
  // While the utility reads, the game pool fills up.
  ASSERT_TRUE(RunUntil([&] { return session->chartBackup != nullptr; }));
  // The pool is filled only once chartBackup exists, so the load is already under way with the old
  // chart put aside. Sizes halve from 1 MiB down to 16 bytes, and each is taken until the pool
  // returns null, so the smaller sizes fill the gaps the larger ones leave.
  std::vector<void*> blocks;
  for (uint32_t size = 1u << 20; size >= 16; size >>= 1)
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  const bool polled = RunUntil([&] { return session->chartBackup == nullptr; });
  // The blocks go back before the ASSERT, which would leave the test at once and keep the pool
  // full for the tests after it.
  for (void* block : blocks) FreeToGamePool(block);
  ASSERT_TRUE(polled);
  bool told = false;
  ASSERT_TRUE(RunUntil([&] {
    if (MessageWaits()) {
      told = true;
      EXPECT_STREQ(session->messageLines[0], edit::GetEditText(edit::kEditTextLoadFailed));
      Press(kPadCircle);
    }
    return InTopMenu();
  }));
  EXPECT_TRUE(told);
  EXPECT_EQ(ChartBytes(), working) << "the working edit stays";
  // The singer is not part of the compared chart bytes, so a half-made second singer would show
  // only here.
  EXPECT_EQ(edit->GetSinger(1), nullptr);
}

TEST_F(EditStoredEditsTest, ALoadedEditGoesOnToTheSongPageForWhatItWasLoadedFor) {
  SaveOnStick(0, [](CKruEditData& e) {
    e.SetTitle("STORED");
    e.SetSingerModule(1, 4);
  });
  for (int32_t entry : {1, 2, 3}) {
    SCOPED_TRACE(entry);
    platform::utility::setSavedataAnswer(0);
    Choose(entry);
    ASSERT_TRUE(RunUntil([&] { return session->screenStep == 7; }));
    EXPECT_STREQ(edit->GetTitle(), "STORED");
    EXPECT_EQ(session->loadPurpose, entry) << "edit it, play it, or play it the second way";
    EXPECT_NE(edit->GetSinger(1), nullptr) << "the stored edit has a second singer";
    EXPECT_EQ(session->setupSave, nullptr);
    EXPECT_EQ(session->chartBackup, nullptr);
    ASSERT_TRUE(RunUntil([&] { return session->pageStep == 2; })) << "the song page runs";
    // Frees the session that is now on the song page and starts a new one, so that the next entry
    // is chosen from the top menu again.
    EnterEditMode();
  }
}

TEST_F(EditStoredEditsTest, TheCheckListsEachMissingExtraContentItemOnItsLine) {
  SaveOnStick(3, [](CKruEditData& e) {
    EditChart& chart = e.GetChart();
    // Stage slot 1 and the second singer's module name items that are not
    // on the stick; built-in stage 5 in slot 0 is no extra content.
    chart.slots[kEditStageSlotFirst + 0] = 5;
    // The slot value is 274 plus the row number, here 7, and the name sits in that same row of
    // userRows.stages. The module below follows the same pattern: 106 plus item 3.
    chart.slots[kEditStageSlotFirst + 1] = 274 + 7;
    std::strcpy(chart.userRows.stages[7].name, "GONE STAGE");
    chart.modules[1] = 106 + 3;
    std::strcpy(chart.extraModules[0].name, "GONE MODULE NAME THAT FILLS ITS 40 BYTES");
    chart.extraModules[0].itemNumber = 3;
  });
  platform::utility::setSavedataAnswer(3);
  Choose(5);
  ASSERT_TRUE(RunUntil([&] { return session->screenStep == 9 && session->screenTarget == 9; }));
  const EditCheckReport& report = *session->checkReport;
  const std::string module =
      std::string(edit::GetEditText(edit::kEditTextCheckModule)) + "GONE MODULE NAME THAT FILLS ITS 40 BYTES";
  const std::string stage = std::string(edit::GetEditText(edit::kEditTextCheckStage)) + "GONE STAGE";
  // Strictly less, which leaves a byte for the terminating zero. With a longer text the line could
  // not hold all that the next check expects.
  ASSERT_LT(module.size(), static_cast<size_t>(EditCheckReport::kLineBytes));
  EXPECT_EQ(report.lines[1], module) << "the second singer's module on line 1";
  EXPECT_EQ(report.lines[EditCheckReport::kStageLines + 1], stage) << "stage slot 1 on its line";
  EXPECT_EQ(report.flags[EditCheckReport::kStageLines + 0], 0) << "a built-in stage is not listed";
  EXPECT_EQ(session->checkMissing, 2);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(std::string(list->GetItem(0)->text), module) << "modules first";
  EXPECT_EQ(std::string(list->GetItem(1)->text), stage);
  Press(kPadCross);
  ASSERT_TRUE(RunUntil([&] { return InTopMenu(); }));
  EXPECT_EQ(session->checkReport, nullptr);
}

TEST_F(EditStoredEditsTest, AnEditWithoutExtraContentIsConfirmedWithoutAList) {
  SaveOnStick(0, [](CKruEditData& e) { e.SetTitle("PLAIN"); });
  platform::utility::setSavedataAnswer(0);
  Choose(5);
  ASSERT_TRUE(RunUntil([&] { return MessageWaits(); }));
  EXPECT_EQ(session->screenTarget, 11);
  EXPECT_STREQ(session->messageLines[0], edit::GetEditText(edit::kEditTextCheckAllPresent0));
  Press(kPadCircle);
  ASSERT_TRUE(RunUntil([&] { return InTopMenu(); }));
  EXPECT_EQ(session->checkReport, nullptr);
}

// The predecessor's edit save from the generator's description comes in as
// the import makes it; the save question leads to the song page whatever
// the answer, and a failed save is told.
TEST_F(EditStoredEditsTest, ThePredecessorsEditIsImportedAndOfferedForSaving) {
  auto kr1 = std::make_unique<Kr1EditRecord>();
  std::string message;
  ASSERT_TRUE(koru2::kr1edit::BuildSampleKr1Edit(koru2SourcePath("data").string(), *kr1, message)) << message;
  LoadDataProgramTexts();
  ASSERT_TRUE(koru2::kr1edit::WriteKr1EditSave(devices->host("ms0"), "EDIT00", *kr1, message)) << message;
  auto expected = std::make_unique<CKruEditData>();
  // The expected chart comes from calling the same conversion directly. The comparisons below
  // therefore test the screen's path around the import, not the conversion's own rules.
  expected->ImportKr1Edit(*kr1);
  expected->SetModuleProportions(0);
  struct Case {
    const char* name;
    int32_t answer;  // the save question's key
    bool saveFails;
  };
  const Case cases[] = {
      {"not saved", kPadCross, false}, {"saved", kPadCircle, false}, {"save fails", kPadCircle, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(4);
    ASSERT_TRUE(RunUntil([&] { return MessageWaits(); }));
    EXPECT_STREQ(session->messageLines[1], edit::GetEditText(edit::kEditTextImportQuestion1));
    platform::utility::setSavedataAnswer(0);
    Press(kPadCircle);
    // Waiting for a message alone could match the first question, so the target step is tested as
    // well to be sure this is the save question.
    ASSERT_TRUE(RunUntil([&] { return MessageWaits() && session->screenTarget == 13; }));
    EXPECT_EQ(session->kr1Save, nullptr) << "released after the conversion";
    EXPECT_EQ(session->kr1Record, nullptr);
    EXPECT_EQ(std::memcmp(&edit->GetChart(), &expected->GetChart(), sizeof(EditChart)), 0);
    // Set only now because the load before it used the same utility with answer 0. Answer 5 makes
    // the save EDIT05, the folder looked up below.
    if (c.saveFails)
      platform::utility::injectSavedataResult(SCE_SAVEDATA_KIND_SAVE | SCE_SAVEDATA_NO_MS);
    else
      platform::utility::setSavedataAnswer(5);
    Press(c.answer);
    bool told = false;
    ASSERT_TRUE(RunUntil([&] {
      if (MessageWaits()) {
        told = true;
        EXPECT_STREQ(session->messageLines[0], edit::GetEditText(edit::kEditTextImportNotSaved));
        Press(kPadCircle);
      }
      return session->screenStep == 7;
    }));
    EXPECT_EQ(told, c.saveFails);
    EXPECT_EQ(session->setupSave, nullptr);
    EXPECT_EQ(session->loadPurpose, 1);
    EXPECT_EQ(std::memcmp(&edit->GetChart(), &expected->GetChart(), sizeof(EditChart)), 0) << "the edit stays";
    const std::string folder = platform::utility::savedataFolder("KRUA00012", "EDIT05");
    // Of the three cases only "saved" leaves a folder: the first answers CROSS and the third has
    // its save fail.
    EXPECT_EQ(std::filesystem::exists(folder), c.answer == kPadCircle && !c.saveFails);
    // Without this the folder written by "saved" would still be there when "save fails" checks
    // that none exists.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(RunUntil([&] { return session->pageStep == 2; })) << "the song page runs";
    platform::utility::resetSavedata();
    EnterEditMode();
  }
}

}  // namespace

namespace {

TEST_F(EditStoredEditsTest, WithoutRoomForTheImportTheTopMenuComesBackAfterAMessage) {
  MarkWorkingEdit();
  const std::vector<uint8_t> working = ChartBytes();
  Choose(4);
  ASSERT_TRUE(RunUntil([&] { return MessageWaits(); }));
  // The game pool filled up to less than the save object (3,120 bytes).
  std::vector<void*> blocks;
  // Stops at 1,024 bytes, so what stays free is in pieces smaller than that, too small for the
  // save object.
  for (uint32_t size = 1u << 20; size >= 1024; size /= 2)
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  Press(kPadCircle);
  bool told = false;
  const bool back = RunUntil([&] {
    if (MessageWaits()) {
      told = true;
      EXPECT_STREQ(session->messageLines[0], edit::GetEditText(edit::kEditTextImportNoRoom));
      Press(kPadCircle);
    }
    // Leaving step 5 for any other step ends the wait as well, so a wrong turn is reported by the
    // screenStep check below instead of after thousands of frames.
    return InTopMenu() || session->screenStep != 5;
  });
  // Given back before the ASSERT for the same reason as in the second-singer test: an early return
  // would keep the pool full.
  for (void* block : blocks) FreeToGamePool(block);
  ASSERT_TRUE(back);
  EXPECT_TRUE(told);
  EXPECT_EQ(session->screenStep, 3);
  EXPECT_EQ(session->kr1Save, nullptr);
  EXPECT_EQ(session->kr1Record, nullptr);
  EXPECT_EQ(ChartBytes(), working) << "nothing imported";
}

}  // namespace
