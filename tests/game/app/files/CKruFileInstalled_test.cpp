// The installed copy of the data archive: switching archive 0 to it and
// back, and the recovery when the memory stick goes during a read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "platform/io/memory_stick.h"
#include "platform/utility/msg_dialog.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/app/system/SystemDialogTestSupport.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"

namespace {

using File::CKruFile;
using File::CTovPspFile;

// Index of the save data's flag byte that holds the option to read from the installed copy. A
// failed read from the copy sets it to 0.
constexpr int32_t kInstalledDataFlag = 4;
// The sandbox path of the installed copy.
const std::string kInstalledCopy = "ms0/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS";

// The tiny archive with content 3 reading "HELLO": which copy answered.
std::string InstalledArchive() {
  std::string bytes = kit_test::kTinyArchive;
  // The replacement has the same five characters, so the sizes and offsets recorded in the archive
  // still hold.
  bytes.replace(bytes.find("hello"), 5, "HELLO");
  return bytes;
}

// Runs a fresh loader over disc archives that read "hello" for content 3, so "HELLO" can only come
// from the installed copy a test puts on the stick.
class KruFileInstalled : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    system_test::RegisterDiscTextTables();
    platform::utility::resetMsgDialog();
    // The archives must be in the sandbox before Init, which binds them.
    files_test::putDiscArchives(_devices, kit_test::kTinyArchive);
    _loader = std::make_unique<CKruFile>();
    ASSERT_EQ(_loader->Init(), 1);
  }
  void TearDown() override {
    // The stick and the dialog are set through free functions and outlive the fixture, so a test
    // that pulled the stick must not leave it out for the next one.
    platform::io::insertMemoryStick();
    platform::utility::resetMsgDialog();
  }
  // Requests content 3 and polls it to its end: its bytes, "" when not ok.
  std::string ReadContent3() {
    EXPECT_EQ(_loader->RequestData(3), 0);
    // The bound of four polls turns a read that hangs into an empty result instead of an endless
    // test.
    for (int i = 0; i < 4 && !_loader->IsDone(); ++i) _loader->Update();
    if (!_loader->IsDone() || !_loader->IsLoadOk()) return "";
    return std::string(static_cast<const char*>(_loader->GetData()), _loader->GetSize());
  }

  // Declared before the loader and so destroyed after it: the files outlast the object that has
  // them bound.
  io_test::DeviceSandbox _devices;
  std::unique_ptr<CKruFile> _loader;
};

TEST_F(KruFileInstalled, ArchiveZeroReadsFromTheInstalledCopyAndBack) {
  _devices.put(kInstalledCopy, InstalledArchive());
  // The copy exists already, but it does not count as readable while archive 0 is still bound to
  // the disc.
  EXPECT_FALSE(_loader->IsInstalledDataReadable());
  ASSERT_EQ(_loader->UseInstalledData(1), 1);
  EXPECT_TRUE(_loader->IsInstalledDataActive());
  EXPECT_TRUE(_loader->IsInstalledDataReadable());
  EXPECT_EQ(_loader->GetArchive(0)->installed, 1);
  EXPECT_EQ(ReadContent3(), "HELLO");

  // A second switch binds nothing anew.
  const CriFsBindId bind = _loader->GetArchive(0)->bindId;
  // Asking for the state already active succeeds. The unchanged bind id below shows that the
  // archive was not unbound and bound again.
  EXPECT_EQ(_loader->UseInstalledData(1), 1);
  EXPECT_EQ(_loader->GetArchive(0)->bindId, bind);

  ASSERT_EQ(_loader->UseInstalledData(0), 1);
  EXPECT_FALSE(_loader->IsInstalledDataActive());
  EXPECT_FALSE(_loader->IsInstalledDataReadable());
  EXPECT_EQ(ReadContent3(), "hello");
}

TEST_F(KruFileInstalled, ACopyThatCannotBeBoundLeavesTheDiscBound) {
  struct Case {
    const char* what;
    std::string copy;
  };
  // The missing case must come first: the sandbox lasts for the whole test, so a copy put there by
  // one case would still be present in the next.
  for (const Case& c : {Case{"missing", ""}, Case{"not an archive", "not an archive at all"}}) {
    SCOPED_TRACE(c.what);
    if (!c.copy.empty()) _devices.put(kInstalledCopy, c.copy);
    EXPECT_EQ(_loader->UseInstalledData(1), 0);
    EXPECT_FALSE(_loader->IsInstalledDataActive());
    // A failed switch must leave archive 0 usable, which the read of "hello" then confirms.
    EXPECT_EQ(_loader->GetArchive(0)->bound, 1);
    EXPECT_EQ(ReadContent3(), "hello");
  }
}

TEST_F(KruFileInstalled, PullingTheStickMidReadShowsTheMessageAndReadsFromTheDiscAfterIt) {
  _devices.put(kInstalledCopy, InstalledArchive());
  GetGameData().GetSaveData().SetFlagByte(kInstalledDataFlag, 1);
  ASSERT_EQ(_loader->UseInstalledData(1), 1);
  // The dialog answers yes after three updates, which keeps the recovery open over several frames.
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, 3);

  ASSERT_EQ(_loader->RequestData(3), 0);
  // Pulled after the request was accepted but before the first poll, so the failure turns up in
  // Update and not in RequestData.
  platform::io::pullMemoryStick();

  int frames = 0;
  while (_loader->GetState() == CTovPspFile::kLoading && frames < 30) {
    system_test::Frame([&] { return _loader->Update(); });
    ++frames;
    // The first frame already clears the option and leaves the installed copy, though the request
    // stays in kLoading until the dialog has closed.
    if (frames == 1) {
      EXPECT_TRUE(_loader->IsRecoveryPending());
      EXPECT_EQ(GetGameData().GetSaveData().GetFlagByte(kInstalledDataFlag), 0) << "the option is cleared";
      EXPECT_FALSE(_loader->IsInstalledDataActive());
    }
  }
  // Held for the dialog's three updates, then read from the disc.
  EXPECT_GE(frames, 4);
  // With start position 0, rfind can match only at the beginning, so this compares the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(platform::utility::lastMsgDialogMessage().rfind("The Memory Stick was removed.", 0), 0u)
      << platform::utility::lastMsgDialogMessage();
  ASSERT_TRUE(_loader->IsDone());
  ASSERT_TRUE(_loader->IsLoadOk());
  // Lower case shows that the same request was answered by the disc, without the caller asking
  // again.
  EXPECT_EQ(std::string(static_cast<const char*>(_loader->GetData()), _loader->GetSize()), "hello");
  EXPECT_FALSE(_loader->IsRecoveryPending());
  EXPECT_EQ(_loader->GetRecoveryMessage(), CKruFile::kRecoveryNone);
  EXPECT_EQ(ReadContent3(), "hello") << "archive 0 is the disc's again";
}

TEST_F(KruFileInstalled, ABlockingWaitReadsFromTheDiscAtOnceAndTheMessageFollows) {
  _devices.put(kInstalledCopy, InstalledArchive());
  GetGameData().GetSaveData().SetFlagByte(kInstalledDataFlag, 1);
  ASSERT_EQ(_loader->UseInstalledData(1), 1);
  ASSERT_EQ(_loader->RequestData(3), 0);
  platform::io::pullMemoryStick();
  // Pump does not run the dialog, so a caller that blocks on it would hang if the read waited for
  // an answer. The read therefore goes to the disc at once and the message stays pending.
  for (int i = 0; i < 4 && !_loader->IsDone(); ++i) EXPECT_EQ(_loader->Pump(), 0);
  ASSERT_TRUE(_loader->IsDone()) << "a wait that only pumps ends";
  ASSERT_TRUE(_loader->IsLoadOk());
  EXPECT_EQ(std::string(static_cast<const char*>(_loader->GetData()), _loader->GetSize()), "hello");
  EXPECT_EQ(GetGameData().GetSaveData().GetFlagByte(kInstalledDataFlag), 0);
  EXPECT_TRUE(_loader->IsRecoveryPending());
  EXPECT_EQ(_loader->GetRecoveryMessage(), CKruFile::kRecoveryStickAbsent);

  // The next frames show the message; a read requested meanwhile waits for it.
  ASSERT_EQ(_loader->RequestData(7), 0);
  system_test::Frame([&] { return _loader->Update(); });
  // Unlike the read above, this one starts with a message pending and goes through Update, so it
  // is held back until the dialog closes.
  EXPECT_EQ(_loader->GetState(), CTovPspFile::kLoading);
  for (int i = 0; i < 20 && !_loader->IsDone(); ++i) system_test::Frame([&] { return _loader->Update(); });
  EXPECT_FALSE(_loader->IsRecoveryPending());
  EXPECT_EQ(platform::utility::lastMsgDialogMessage().rfind("The Memory Stick was removed.", 0), 0u);
  ASSERT_TRUE(_loader->IsLoadOk());
  EXPECT_EQ(std::string(static_cast<const char*>(_loader->GetData()), _loader->GetSize()), "xy");
}

TEST_F(KruFileInstalled, AMessageClosedWithAnErrorIsShownAgain) {
  _devices.put(kInstalledCopy, InstalledArchive());
  ASSERT_EQ(_loader->UseInstalledData(1), 1);
  // The last argument makes the dialog close with an error, which does not count as the player
  // having seen the message.
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, 1, 1);
  ASSERT_EQ(_loader->RequestData(3), 0);
  // Only the file goes and the stick stays in, which selects the other message, the one checked
  // below.
  std::filesystem::remove(_devices.host(kInstalledCopy));
  for (int i = 0; i < 20; ++i) system_test::Frame([&] { return _loader->Update(); });
  EXPECT_TRUE(_loader->IsRecoveryPending()) << "the stick is in, the copy gone: message 1 until closed well";
  EXPECT_EQ(_loader->GetState(), CTovPspFile::kLoading);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage().rfind("Cannot read the installed data.", 0), 0u);
  // With the error taken away, the next close ends the recovery and the held request finishes.
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, 1, 0);
  for (int i = 0; i < 20 && !_loader->IsDone(); ++i) system_test::Frame([&] { return _loader->Update(); });
  ASSERT_TRUE(_loader->IsDone());
  EXPECT_TRUE(_loader->IsLoadOk());
}

}  // namespace
