/*
 * Polls AutoSave() once a frame until it reports its end, then checks the result, the messages
 * shown and the points that reached the memory stick. The fixture switches the autosave option on,
 * SaveLive writes a first save and makes its slot current, and StickPoints loads that save back.
 * In between a test changes the live record or spoils the stick. Message answers come from a
 * script keyed by parts of the text, with the first button as the default. GetAutoSaveResult is
 * read only after the poll has ended.
 */
#include "game/app/save/AutoSave.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "platform/io/faults.h"
#include "platform/io/memory_stick.h"
#include "platform/utility/msg_dialog.h"
#include "tests/game/app/save/SaveUtilityFixture.h"

namespace {

using platform::utility::lastMsgDialogMessage;
using platform::utility::setMsgDialogAnswer;

class AutoSaveTest : public save_test::SaveUtilityTest {
 protected:
  void SetUp() override {
    SaveUtilityTest::SetUp();
    // Flag byte 3 is the autosave option, which is 0 in a new game. Left so, AutoSave would end at
    // once with result 1 and the tests would see no save run.
    Live().SetFlagByte(3, 1);
  }
  static CKruSaveData& Live() { return GetGameData().GetSaveData(); }

  // Writes the live record as the current system slot.
  void SaveLive(int32_t slot = 0) {
    // Tests call this before they change the points, so the save on the stick holds 0 points. A
    // later StickPoints() of 0 therefore means that the autosave wrote nothing.
    CKruSystemSave save;
    save.SetSlot(slot);
    save.SetData(&Live(), static_cast<int32_t>(sizeof(CKruSaveData)));
    ASSERT_EQ(RunOperation(save, CTovPspSave::kAutoSave), CTovPspSave::kClassOk);
  }

  // The points of the system save in slot 0 (-1 without one).
  int64_t StickPoints() {
    // Loads into a record of its own, so the live record that the test compares with stays as it
    // is.
    CKruSystemSave save;
    CKruSaveData record;
    save.SetSlot(0);
    save.SetData(&record, static_cast<int32_t>(sizeof record));
    return RunOperation(save, CTovPspSave::kAutoLoad) == CTovPspSave::kClassOk ? record.GetPoints() : -1;
  }

  // Runs the autosave to its end, noting each message shown.
  int32_t RunAutoSave() {
    messages.clear();
    std::string last;
    FramesToEnd(
        [&] {
          // The message is read after the step, since the step may have just put up a new one; its
          // answer is then ready for the next frame.
          const int32_t over = AutoSave();
          const std::string now = lastMsgDialogMessage();
          if (now != last) messages.push_back(now);
          last = now;
          // The button for the message up: the script's, else the first.
          int button = PSP_UTILITY_MSGDIALOG_RESULT_YES;
          // The loop does not stop at a match, so with several matching parts the last entry of
          // the script decides.
          for (const auto& [part, scripted] : script)
            if (now.find(part) != std::string::npos) button = scripted;
          setMsgDialogAnswer(button);
          return over;
        },
        2000);
    return GetAutoSaveResult();
  }

  // Buttons by a part of the message they answer.
  std::vector<std::pair<std::string, int>> script;

  bool Showed(const std::string& part) const {
    for (const std::string& message : messages)
      if (message.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> messages;
};

// Without the game pool (the engine is not started in this process) the
// work record cannot be made.
TEST(AutoSaveAllocationTest, AFailedAllocationEndsAtOnceWithResultZero) {
  GetGameData().GetSaveData().SetFlagByte(3, 1);
  // A current slot is set, so that result 0 comes from the failed allocation and not from a
  // missing slot.
  CKruSystemSave::SetCurrentSlot(0);
  EXPECT_EQ(AutoSave(), 1);
  EXPECT_EQ(GetAutoSaveResult(), 0);
  EXPECT_EQ(GetAutoSaveStep(), 0);
}

TEST_F(AutoSaveTest, OptionOffEndsAtOnceWithResultOne) {
  // Switched off is no failure: the result is 1, as after a written save, so the result alone does
  // not tell the two apart.
  Live().SetFlagByte(3, 0);
  EXPECT_EQ(AutoSave(), 1);
  EXPECT_EQ(GetAutoSaveResult(), 1);
  EXPECT_EQ(GetAutoSaveStep(), 0);
}

TEST_F(AutoSaveTest, NoCurrentSlotEndsWithResultZero) {
  EXPECT_EQ(RunAutoSave(), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(GetAutoSaveStep(), 0);
}

TEST_F(AutoSaveTest, TheOwnSaveIsOverwritten) {
  SaveLive();
  // Set after the first save, so 1234 can reach the stick only through the autosave.
  Live().SetPoints(1234);
  EXPECT_EQ(RunAutoSave(), 1);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(StickPoints(), 1234);
}

TEST_F(AutoSaveTest, AnotherPlayersSaveAsksAndTheSecondButtonWritesNothing) {
  SaveLive();
  // One step in the own card's creation time is enough for the save on the stick to count as
  // somebody else's.
  Live().GetOwnCard().creationTime += 1;
  Live().SetPoints(77);
  // The second button refuses to overwrite. The question that follows has no entry, so it gets the
  // first button, which switches the option off.
  script = {{"another player", PSP_UTILITY_MSGDIALOG_RESULT_NO}};
  RunAutoSave();
  EXPECT_TRUE(Showed("another player"));
  EXPECT_TRUE(Showed("Try again?"));
  EXPECT_EQ(StickPoints(), 0);

  EXPECT_EQ(Live().GetFlagByte(3), 0) << "the first button at the question switched the option off";
  // Without this the second run would end at once with result 1 and write nothing. With the script
  // empty, the first button now agrees to overwrite.
  Live().SetFlagByte(3, 1);
  script.clear();
  EXPECT_EQ(RunAutoSave(), 1);
  EXPECT_EQ(StickPoints(), 77);
}

TEST_F(AutoSaveTest, NoSpaceShowsTheKilobytesMissingAndWritesNothing) {
  SaveLive();
  Live().SetPoints(55);
  // The save takes 320 KB: its data file 9 clusters of 32 KB, its texts one.
  platform::io::setMemoryStickFreeBytes(100 * 1024);
  EXPECT_EQ(RunAutoSave(), 1) << "the size query itself succeeded";
  // 9 * 32 + 32 = 320 KB are needed and 100 KB are free, so 220 KB are missing.
  EXPECT_TRUE(Showed("220 KB."));
  EXPECT_TRUE(Showed("Autosave is now off"));
  platform::io::setMemoryStickFreeBytes(-1);
  EXPECT_EQ(StickPoints(), 0);
}

TEST_F(AutoSaveTest, ABrokenSaveIsNotTakenForThePlayers) {
  SaveLive();
  std::string secure = sandbox.read("ms0/PSP/SAVEDATA/KRUA00012MAIN00/SECURE.BIN");
  // One flipped bit spoils the stored data, so the save cannot be shown to be the player's own and
  // the autosave asks as for a stranger's.
  secure[1000] ^= 1;
  sandbox.put("ms0/PSP/SAVEDATA/KRUA00012MAIN00/SECURE.BIN", secure);
  script = {{"another player", PSP_UTILITY_MSGDIALOG_RESULT_NO}};
  RunAutoSave();
  EXPECT_TRUE(Showed("another player"));
}

TEST_F(AutoSaveTest, WriteProtectedShowsItsMessage) {
  SaveLive();
  platform::io::setMemoryStickReadOnly(true);
  setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES);
  EXPECT_EQ(RunAutoSave(), 0);
  EXPECT_TRUE(Showed("write-protected"));
  EXPECT_TRUE(Showed("Try again?"));
  EXPECT_TRUE(Showed("Autosave is now off"));
  EXPECT_EQ(Live().GetFlagByte(3), 0);
}

TEST_F(AutoSaveTest, AMissingStickAsksAndTheSecondButtonTriesAgain) {
  SaveLive();
  Live().SetPoints(99);
  platform::io::pullMemoryStick();
  // Polls by itself instead of through RunAutoSave, because the stick has to be put back at the
  // moment the question is up.
  FramesToEnd([&] {
    const int32_t over = AutoSave();
    const std::string now = lastMsgDialogMessage();
    if (messages.empty() || messages.back() != now) messages.push_back(now);
    // At the question the stick is back and the player tries again.
    if (now.find("Try again?") != std::string::npos) {
      platform::io::insertMemoryStick();
      setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_NO);
    }
    return over;
  });
  EXPECT_TRUE(Showed("No Memory Stick"));
  EXPECT_EQ(GetAutoSaveResult(), 1);
  EXPECT_EQ(StickPoints(), 99);
}

TEST_F(AutoSaveTest, RetryableResultsRestartAtMostThreeTimes) {
  SaveLive();
  // Each injection covers one run: keep injecting from the poll.
  int32_t runs = 0;
  messages.clear();
  FramesToEnd(
      [&] {
        // Injects only while the savedata utility is idle and the autosave stands at step 1, just
        // before it starts a run; so each injection is one run, and runs counts them.
        if (sceUtilitySavedataGetStatus() == PSP_UTILITY_DIALOG_NONE && GetAutoSaveStep() == 1) {
          platform::utility::injectSavedataResult(0x70000000);
          ++runs;
        }
        const int32_t over = AutoSave();
        const std::string now = lastMsgDialogMessage();
        if (messages.empty() || messages.back() != now) messages.push_back(now);
        return over;
      },
      2000);
  // The fourth retryable result is not retried any more: it leads to the question, and the run
  // ends with result 0.
  EXPECT_EQ(runs, 4) << "the first run and three restarts";
  EXPECT_TRUE(Showed("Try again?"));
  EXPECT_EQ(GetAutoSaveResult(), 0);
}

}  // namespace
