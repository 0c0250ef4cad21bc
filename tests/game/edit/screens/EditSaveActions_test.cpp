// The save page's actions through the save utility on a sandboxed stick:
// a save reads back byte for byte, a save cut off half-way leaves the old
// one, a load that fails or is refused leaves the edit as it was, and a
// stored chart is checked before the edit takes it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/app/save/CKruEditSave.h"
#include "game/edit/session/CKruEditSession.h"
#include "platform/io/faults.h"
#include "platform/io/memory_stick.h"
#include "platform/utility/osk.h"
#include "platform/utility/savedata.h"
#include "tests/game/app/save/SaveUtilityFixture.h"

namespace {

// Drives the session's save, load and keyboard actions through simulated system utilities and
// compares the edit's chart before and after. A test sets the utility's answer or a fault first,
// then runs an action frame by frame to its end, and reads the outcome from actionFailure, the
// chart bytes and the pointers the session holds. Session and edit are shared by the helpers; the
// session refers to the edit through a raw pointer, while the fixture owns both.
class EditSaveActionsTest : public save_test::SaveUtilityTest {
 protected:
  void SetUp() override {
    SaveUtilityTest::SetUp();
    session = std::make_unique<CKruEditSession>();
    edit = std::make_unique<CKruEditData>();
    session->edit = edit.get();
    FillSample(*edit, "FIRST");
  }
  void TearDown() override {
    platform::io::clearFaults();
    platform::utility::resetOsk();
    // The session's teardown releases the singers in edit mode.
    edit->ReleaseSecondSinger();
    // Members are destroyed in reverse order, so edit goes before session; the null keeps the
    // session from holding a pointer to a destroyed edit.
    session->edit = nullptr;
    SaveUtilityTest::TearDown();
  }

  // An edit with events of several kinds, a text line, tempo changes and
  // names.
  static void FillSample(CKruEditData& data, const char* title) {
    data.GetEventList()->ResetWithDefaults(true);
    data.GetEventList()->PutNote(8, 4, 30, 1.5f, -2.0f, 90.0f);
    data.GetEventList()->PutStageSet(1, 64);
    data.SetCursorMeasure(3);
    data.PutTextLine("LYRIC", 8, 2, 1);
    data.SetTempo(4, 150);
    data.SetTimeSignature(2, 1);
    // A module for singer 1 is what gives the sample a second singer; tests that want one singer
    // set it to -1 afterwards.
    data.SetSingerModule(1, 12);
    data.GetChart().slots[kEditStageSlotFirst + 1] = 40;
    data.SetTitle(title);
    data.SetSecondText("SECOND");
  }

  // Runs `action` on a fresh page step to its end; the frames it took.
  int32_t Run(int32_t (CKruEditSession::*action)()) {
    // Step 0 starts the action from its beginning, and clearing the failure makes sure that the
    // value read afterwards comes from this run.
    session->pageStep = 0;
    session->actionFailure = CKruEditSession::kActionOk;
    return FramesToEnd([&] { return (session.get()->*action)(); });
  }
  // The slot is set before the action starts, since it stands in for the player's choice in the
  // save utility.
  int32_t SaveTo(int32_t slot) {
    platform::utility::setSavedataAnswer(slot);
    return Run(&CKruEditSession::SaveEdit);
  }
  int32_t LoadFrom(int32_t slot) {
    platform::utility::setSavedataAnswer(slot);
    return Run(&CKruEditSession::LoadEdit);
  }
  // Returns a copy, so a snapshot keeps its contents while the edit changes. It covers the whole
  // EditChart, which lets a test notice a change in a field it does not name.
  std::vector<uint8_t> ChartBytes() const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&edit->GetChart());
    return std::vector<uint8_t>(bytes, bytes + sizeof(EditChart));
  }
  // Holds after success, cancel and failure alike: an action that has ended must have given back
  // its save object, the chart backup and the keyboard.
  void ExpectNothingHeld() const {
    EXPECT_EQ(session->saveObject, nullptr);
    EXPECT_EQ(session->chartBackup, nullptr);
    EXPECT_EQ(session->keyboard, nullptr);
  }

  std::unique_ptr<CKruEditSession> session;
  std::unique_ptr<CKruEditData> edit;
};

TEST_F(EditSaveActionsTest, ASavedEditLoadsBackByteForByte) {
  const std::vector<uint8_t> saved = ChartBytes();
  ASSERT_GT(SaveTo(7), 0);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kActionOk);
  // With the chart cleared, equal bytes further down can only come from the load.
  edit->ClearChart();
  session->reloadPending = 1;
  ASSERT_GT(LoadFrom(7), 0);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kActionOk);
  EXPECT_EQ(session->loadRepairs, 0);
  EXPECT_EQ(ChartBytes(), saved);
  EXPECT_EQ(session->reloadPending, 0) << "a loaded edit drops the pattern waiting for it";
  ExpectNothingHeld();
}

// Slot 1 holds the edit with two singers and slot 2 the one without. The loads start with no
// second singer present, so the first has to make one and the second has to release it again.
TEST_F(EditSaveActionsTest, TheLoadedEditDecidesWhetherThereIsASecondSinger) {
  ASSERT_EQ(edit->GetSingerModule(1), 12);
  ASSERT_GT(SaveTo(1), 0);
  edit->SetSingerModule(1, -1);
  ASSERT_GT(SaveTo(2), 0);
  ASSERT_EQ(edit->GetSinger(1), nullptr);
  ASSERT_GT(LoadFrom(1), 0);
  EXPECT_NE(edit->GetSinger(1), nullptr) << "made for the edit with two singers";
  ASSERT_GT(LoadFrom(2), 0);
  EXPECT_EQ(edit->GetSinger(1), nullptr) << "released for the edit with one";
}

TEST_F(EditSaveActionsTest, ASaveCutOffHalfWayLeavesTheOldSave) {
  const std::vector<uint8_t> first = ChartBytes();
  ASSERT_GT(SaveTo(3), 0);
  // The new contents must differ from the first save, or the final comparison could not tell which
  // of the two was loaded.
  FillSample(*edit, "SECOND");
  edit->GetEventList()->PutNote(5, 0, 900, 0, 0, 0);
  // The stick goes after the first 64 KiB of the new save.
  platform::io::pullMemoryStickAfterWriting(64 * 1024);
  // The action still has to reach its end when the write fails; the failure shows in
  // actionFailure, not in the frame count.
  ASSERT_GT(SaveTo(3), 0);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kSaveFailed) << "the player is told";
  EXPECT_FALSE(platform::io::isMemoryStickInserted());
  platform::io::clearFaults();
  platform::io::insertMemoryStick();
  ASSERT_GT(LoadFrom(3), 0);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kActionOk);
  EXPECT_EQ(ChartBytes(), first);
  ExpectNothingHeld();
}

// A cancelled load is no failure and leaves kActionOk, so there the unchanged bytes are what shows
// that nothing was loaded.
TEST_F(EditSaveActionsTest, ALoadThatDoesNotHappenLeavesTheEditAsItWas) {
  ASSERT_GT(SaveTo(0), 0);
  FillSample(*edit, "WORKING");
  const std::vector<uint8_t> working = ChartBytes();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int32_t failure;
  };
  const Case cases[] = {
      {"cancelled", [] { platform::utility::setSavedataAnswer(0, true); }, CKruEditSession::kActionOk},
      {"no stick", [] { platform::utility::injectSavedataResult(SCE_SAVEDATA_KIND_LOAD | SCE_SAVEDATA_NO_MS); },
       CKruEditSession::kLoadFailed},
      {"broken data", [] { platform::utility::injectSavedataResult(SCE_SAVEDATA_KIND_LOAD | SCE_SAVEDATA_BROKEN); },
       CKruEditSession::kLoadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session->pageStep = 0;
    session->actionFailure = CKruEditSession::kActionOk;
    c.arrange();
    // Calls LoadEdit directly because LoadFrom would set an answer of its own over the one
    // arranged for this case.
    ASSERT_GT(FramesToEnd([&] { return session->LoadEdit(); }), 0);
    EXPECT_EQ(session->actionFailure, c.failure);
    EXPECT_EQ(ChartBytes(), working);
    ExpectNothingHeld();
  }
}

TEST_F(EditSaveActionsTest, WithoutRoomForTheBackupTheLoadIsRefused) {
  ASSERT_GT(SaveTo(0), 0);
  FillSample(*edit, "WORKING");
  const std::vector<uint8_t> working = ChartBytes();
  // The game pool filled up to less than a chart.
  std::vector<void*> blocks;
  // Takes blocks of each size until none is left, from large to small, so in the end not even a 4
  // KiB block can be had.
  for (uint32_t size : {1u << 20, 1u << 16, 1u << 12})
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  session->pageStep = 0;
  // A single call must finish the action: the backup comes first, and without it the load may not
  // touch the edit.
  EXPECT_EQ(session->LoadEdit(), 1) << "at once";
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kLoadNoBackup);
  EXPECT_EQ(ChartBytes(), working);
  ExpectNothingHeld();
}

TEST_F(EditSaveActionsTest, AnEditWhoseSecondSingerFindsNoRoomIsRefused) {
  ASSERT_GT(SaveTo(1), 0) << "two singers";
  // The working edit has one singer, so loading slot 1 has to allocate the second.
  edit->SetSingerModule(1, -1);
  edit->SetTitle("WORKING");
  const std::vector<uint8_t> working = ChartBytes();
  ASSERT_EQ(edit->GetSinger(1), nullptr);
  platform::utility::setSavedataAnswer(1);
  session->pageStep = 0;
  session->actionFailure = CKruEditSession::kActionOk;
  // The 0 means still running. This first call must succeed in taking the backup, otherwise the
  // test would end in kLoadNoBackup instead.
  ASSERT_EQ(session->LoadEdit(), 0);
  // The backup is held; then the game pool fills up.
  std::vector<void*> blocks;
  // Goes down to 16 bytes, further than the test above, so that the pool has next to nothing left
  // for the singer.
  for (uint32_t size = 1u << 20; size >= 16; size >>= 1)
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  // Carries on from the step the first call reached; Run would set pageStep back to 0 and start
  // the load anew.
  const int32_t frames = FramesToEnd([&] { return session->LoadEdit(); });
  for (void* block : blocks) FreeToGamePool(block);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kLoadFailed) << "the page's failure message";
  EXPECT_EQ(ChartBytes(), working) << "the working edit stays";
  EXPECT_EQ(edit->GetSinger(1), nullptr);
  ExpectNothingHeld();
  // With room, the same save loads with its second singer.
  ASSERT_GT(LoadFrom(1), 0);
  EXPECT_EQ(session->actionFailure, CKruEditSession::kActionOk);
  EXPECT_NE(edit->GetSinger(1), nullptr);
}

// A chart on the stick with each rule of the check broken: a broken stream
// is refused (the edit stays), a bad value is reset and the load goes on.
TEST_F(EditSaveActionsTest, AStoredChartIsCheckedBeforeTheEditTakesIt) {
  using Break = std::function<void(CKruEditData&)>;
  // Gives a reference into the event stream, counted from where Find places the event. Offset 1 is
  // the TIME value and offset 2 the op after it; slot 64 is where FillSample puts its stage event.
  const auto word = [](CKruEditData& e, int32_t slot, int32_t kind, int32_t offset) -> int32_t& {
    return e.GetEventList()->stream[e.GetEventList()->Find(slot, kind) + offset];
  };
  struct Case {
    const char* name;
    Break breakIt;
    bool refused;
  };
  const Case cases[] = {
      {"unknown op", [&](CKruEditData& e) { word(e, 64, 0, 2) = 99; }, true},
      {"TIME out of range", [&](CKruEditData& e) { word(e, 64, 0, 1) = 4800; }, true},
      {"slots out of order", [&](CKruEditData& e) { word(e, 64, 0, 1) = 0; }, true},
      {"a record past the stream",
       [](CKruEditData& e) {
         int32_t* stream = e.GetEventList()->stream;
         // The last three words become a TIME of 4000, which is in range, and an op whose
         // arguments would lie beyond the end of the stream.
         stream[kEditStreamWords - 3] = 1;
         stream[kEditStreamWords - 2] = 4000;
         stream[kEditStreamWords - 1] = 31;
       },
       true},
      {"no -1 fill", [](CKruEditData& e) { e.GetEventList()->stream[kEditStreamWords - 1] = 7; }, true},
      {"text colour", [](CKruEditData& e) { e.GetEventList()->textColours[0] = 99; }, false},
      {"text id", [](CKruEditData& e) { e.GetEventList()->textIds[5] = 5; }, false},
      {"text terminator", [](CKruEditData& e) { std::memset(e.GetEventList()->texts[0], 'A', 41); }, false},
      {"signature index", [](CKruEditData& e) { e.GetChart().signatures[kEditMeasures] = 9; }, false},
      {"BPM 0", [](CKruEditData& e) { e.GetChart().tempos[kEditMeasures + 1] = 0; }, false},
      {"change order", [](CKruEditData& e) { e.GetChart().tempos[1] = 0; }, false},
      {"stage id", [](CKruEditData& e) { e.GetChart().slots[3] = 100000; }, false},
      {"module id", [](CKruEditData& e) { e.GetChart().modules[0] = -1; }, false},
      {"hit sound", [](CKruEditData& e) { e.GetChart().slots[kEditHitSoundSetEntry] = 43; }, false},
      {"bonus range", [](CKruEditData& e) { e.SetBonusRange(500, 100); }, false},
      {"free words", [](CKruEditData& e) { e.GetEventList()->freeWords = 3; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled anew for each case, so the stored chart carries one broken rule and none left over
    // from the case before.
    FillSample(*edit, "STORED");
    c.breakIt(*edit);
    ASSERT_GT(SaveTo(9), 0);
    FillSample(*edit, "WORKING");
    const std::vector<uint8_t> working = ChartBytes();
    ASSERT_GT(LoadFrom(9), 0);
    ExpectNothingHeld();
    // A refused chart must leave the working edit byte for byte, while a mended one replaces it,
    // as the title STORED shows.
    if (c.refused) {
      EXPECT_EQ(session->actionFailure, CKruEditSession::kLoadBrokenChart);
      EXPECT_EQ(ChartBytes(), working);
      continue;
    }
    EXPECT_EQ(session->actionFailure, CKruEditSession::kActionOk);
    EXPECT_STREQ(edit->GetTitle(), "STORED");
    // Checking the loaded chart a second time finds nothing, so the load has mended the value in
    // the edit itself.
    EXPECT_EQ(edit->ValidateChart(), 0) << "nothing left to mend";
  }
}

TEST_F(EditSaveActionsTest, TheNamesAreTypedOnTheKeyboard) {
  struct Case {
    const char* name;
    int32_t (CKruEditSession::*action)();
    const char* typed;
    bool accepted;
    const char* title;
    const char* second;
  };
  const Case cases[] = {
      {"title", &CKruEditSession::EnterTitle, "NEW TITLE", true, "NEW TITLE", "SECOND"},
      {"second text", &CKruEditSession::EnterSecondText, "SUB", true, "FIRST", "SUB"},
      {"cancelled", &CKruEditSession::EnterTitle, "IGNORED", false, "FIRST", "SECOND"},
      // The keyboard takes 18 characters.
      {"too long", &CKruEditSession::EnterTitle, "0123456789012345678901234567890123456789XYZ", true,
       "012345678901234567", "SECOND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts both names back to FIRST and SECOND, so the name an action does not edit is seen to
    // stay.
    FillSample(*edit, "FIRST");
    platform::utility::setOskAnswer(c.typed, c.accepted);
    ASSERT_GT(Run(c.action), 0);
    EXPECT_STREQ(edit->GetTitle(), c.title);
    EXPECT_STREQ(edit->GetSecondText(), c.second);
    // The stored length has to follow the title: of the 43 characters typed in the last case 18
    // remain, and titleLength must be 18.
    EXPECT_EQ(edit->GetChart().titleLength, static_cast<int32_t>(std::strlen(c.title)));
    ExpectNothingHeld();
  }
}

TEST_F(EditSaveActionsTest, AFullTitleWithoutTerminatorIsReadWithinItsField) {
  std::memset(edit->GetChart().title, 'T', kEditNameBytes);
  edit->GetChart().titleLength = kEditNameBytes;
  // The keyboard is cancelled, so the title must come through unchanged.
  platform::utility::setOskAnswer("", false);
  ASSERT_GT(Run(&CKruEditSession::EnterTitle), 0);
  // Compared by length, because a string comparison would read on past a field that has no
  // terminator.
  EXPECT_EQ(std::memcmp(edit->GetTitle(), std::string(kEditNameBytes, 'T').data(), kEditNameBytes), 0);
}

}  // namespace
