/*
 * Runs the game-data install frame by frame against a scripted platform utility and a sandboxed
 * device tree. A test sets the type, scripts the utility's answer and calls Run once per frame
 * until it answers 1, then looks at the result class, the success flag and the parameters handed
 * over. The first test goes on to load data from the installed copy. The utility and message
 * dialog scripts are global, so the fixture resets them around each test.
 */
#include "game/app/system/CTovPspInstall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "game/app/system/CKruInstall.h"
#include "platform/utility/msg_dialog.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/app/system/SystemDialogTestSupport.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"

namespace {

using platform::utility::setInstallAnswer;
using system_test::Frame;

class TovPspInstall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    system_test::RegisterDiscTextTables();
    platform::utility::resetInstall();
    platform::utility::resetMsgDialog();
    // The archives go into this test's own sandbox, which is new each time, so no installed copy
    // is left from another test.
    files_test::putDiscArchives(_devices, kit_test::kTinyArchive);
  }
  void TearDown() override {
    platform::utility::resetInstall();
    platform::utility::resetMsgDialog();
  }
  // Frames until Run answers 1 (at most `most`): the frames taken, 0 when it never ended.
  static int RunToEnd(CTovPspInstall& install, int most = 40) {
    // Frames count from 1, which leaves 0 free to mean that the limit was reached.
    for (int frame = 1; frame <= most; ++frame)
      if (Frame([&] { return install.Run(); })) return frame;
    return 0;
  }

  io_test::DeviceSandbox _devices;
};

TEST_F(TovPspInstall, TheGameInstallsItsArchiveAndTheLoaderReadsFromTheCopy) {
  auto loader = std::make_unique<File::CKruFile>();
  ASSERT_EQ(loader->Init(), 1);
  std::unique_ptr<CKruInstall> install(new CKruInstall);
  ASSERT_TRUE(install);
  EXPECT_EQ(install->GetMode(), -1);
  // The type picks the mode: 2 gives mode 1, 1 gives mode 0, and others leave it at -1.
  install->SetType(2);
  EXPECT_EQ(install->GetMode(), 1);
  EXPECT_GT(RunToEnd(*install), 0);
  EXPECT_TRUE(install->IsSucceeded());
  EXPECT_FALSE(CTovPspInstall::IsRunning());
  // The folder is the game name followed by the data name, KRUA00012 and INSTALL, as checked in
  // the parameters below.
  EXPECT_EQ(_devices.read("ms0/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS"), kit_test::kTinyArchive);

  const SceUtilityGameDataInstallParams& p = install->GetParams();
  EXPECT_EQ(p.base.size, 1424u);
  EXPECT_EQ(p.base.graphicsThread, 17);
  EXPECT_EQ(p.base.accessThread, 19);
  EXPECT_EQ(p.base.fontThread, 18);
  EXPECT_EQ(p.base.soundThread, 16);
  EXPECT_EQ(p.mode, 1);
  EXPECT_STREQ(p.gameName, "KRUA00012");
  EXPECT_STREQ(p.dataName, "INSTALL");
  EXPECT_EQ(p.number, 5);
  EXPECT_STREQ(p.title, "Koru2");
  EXPECT_NE(std::strchr(p.description, '\n'), nullptr) << "two lines";

  ASSERT_EQ(loader->UseInstalledData(1), 1);
  EXPECT_TRUE(loader->IsInstalledDataReadable());
  // The disc's archive gone, archive 0 still reads by id.
  std::filesystem::remove(_devices.host(files_test::discArchivePath(0)));
  ASSERT_EQ(loader->RequestData(3), 0);
  // The load needs updates to finish. The limit lets a load that never ends fail at the next
  // assertion instead of hanging.
  for (int i = 0; i < 4 && !loader->IsDone(); ++i) loader->Update();
  ASSERT_TRUE(loader->IsLoadOk());
  EXPECT_EQ(std::string(static_cast<const char*>(loader->GetData()), loader->GetSize()), "hello");
}

TEST_F(TovPspInstall, AskedForARetryTheNoticeIsAcceptedAndTheUtilityRunsAgain) {
  std::unique_ptr<CKruInstall> install(new CKruInstall);
  install->SetType(1);
  // The last argument asks for a retry, which sends Run into the notice (step 2) instead of ending
  // it.
  setInstallAnswer(PSP_UTILITY_INSTALL_RESULT_RETRY, 1, 1);
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, 2);
  // Into the notice.
  int frames = 0;
  // The frame limit keeps a notice that never comes from looping forever. The same counter runs on
  // into the next loop, whose limit of 40 covers both.
  while (install->GetRunStep() != 2 && frames < 20) {
    EXPECT_EQ(Frame([&] { return install->Run(); }), 0);
    ++frames;
  }
  ASSERT_EQ(install->GetRunStep(), 2);
  EXPECT_EQ(install->GetResultClass(), 3);
  EXPECT_FALSE(install->IsSucceeded());
  // The player sees to the stick; the next run installs.
  setInstallAnswer(PSP_UTILITY_INSTALL_RESULT_OK);
  while (install->GetRunStep() == 2 && frames < 40) {
    EXPECT_EQ(Frame([&] { return install->Run(); }), 0);
    ++frames;
  }
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), "Make room on the Memory Stick, then install again.");
  EXPECT_FALSE(CTovPspInstall::IsRunning());
  // Leaving the notice did not restart the utility; this next call of Run does.
  EXPECT_EQ(Frame([&] { return install->Run(); }), 0);
  EXPECT_TRUE(CTovPspInstall::IsRunning()) << "started again";
  EXPECT_EQ(install->GetParams().mode, 0) << "with the same mode";
  EXPECT_GT(RunToEnd(*install), 0);
  EXPECT_TRUE(install->IsSucceeded());
}

TEST_F(TovPspInstall, ResultsSortIntoClasses) {
  struct Case {
    int result, needsRetry, resultClass;
    bool succeeded;
  };
  // The class alone does not tell success: a retry result without the need to retry and a source
  // error are both class 3, but only the first succeeded.
  const Case cases[] = {
      {PSP_UTILITY_INSTALL_RESULT_CANCEL, 0, 2, false},
      {PSP_UTILITY_INSTALL_RESULT_RETRY, 0, 3, true},
      {SCE_UTILITY_INSTALL_ERROR_SOURCE, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    CTovPspInstall install;
    install.SetType(2);
    setInstallAnswer(c.result, 1, c.needsRetry);
    EXPECT_GT(RunToEnd(install), 0);
    EXPECT_EQ(install.GetResultClass(), c.resultClass);
    EXPECT_EQ(install.IsSucceeded(), c.succeeded);
  }
}

// Texts longer than their fields.
class LongTexts : public CTovPspInstall {
 public:
  // Fills each field to its last byte and leaves no terminator, so the cut and the closing zero
  // have to come from the caller.
  void GetTexts(char* title, char* subtitle, char* description) override {
    std::memset(title, 'T', kTitleBytes);
    std::memset(subtitle, 'S', kTitleBytes);
    std::memset(description, 'D', kDescriptionBytes);
  }
};

TEST_F(TovPspInstall, TextsAreCutToTheirFieldsAndARunningUtilityIsNotASuccess) {
  LongTexts install;
  install.SetType(7);
  EXPECT_EQ(install.GetMode(), -1) << "types other than 1 and 2 leave the mode";
  // The scripted answer is already OK, yet after one frame the utility still runs and IsSucceeded
  // must be false. It turns true only once Run has ended.
  setInstallAnswer(PSP_UTILITY_INSTALL_RESULT_OK, 3);
  EXPECT_EQ(Frame([&] { return install.Run(); }), 0);
  const SceUtilityGameDataInstallParams& p = install.GetParams();
  EXPECT_EQ(std::string(p.title), std::string(126, 'T'));
  EXPECT_EQ(std::string(p.subtitle), std::string(126, 'S'));
  EXPECT_EQ(std::string(p.description), std::string(1022, 'D'));
  // LongTexts overrides the texts only, so these names are the base class's defaults.
  EXPECT_STREQ(p.gameName, "KRUA00000");
  EXPECT_STREQ(p.dataName, "ID000");
  EXPECT_FALSE(install.IsSucceeded());
  EXPECT_GT(RunToEnd(install), 0);
  EXPECT_TRUE(install.IsSucceeded());
}

}  // namespace
