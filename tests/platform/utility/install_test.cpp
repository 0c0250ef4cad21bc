/*
 * Runs the install dialog against a sandbox of device folders and compares the copied archive, the
 * result fields and what is left on the memory stick. Each test gets a fresh source archive, then
 * drives the dialog by its status until it is at rest. Answers and faults are preset globally, so
 * they have to be cleared between runs.
 */
#include "platform/utility/install.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/io/faults.h"
#include "platform/io/memory_stick.h"
#include "platform/kernel/errors.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

using platform::utility::resetInstall;
using platform::utility::setInstallAnswer;

// Both paths are the sandbox's form, without the colon: what the program calls ms0:/PSP is ms0/PSP
// here.
const std::string kSource = "disc0/PSP_GAME/USRDIR/media/afs/Koru2Data.cpk";
const std::string kTarget = "ms0/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS";

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetInstall();
    // Has to be the size of the whole record; a start with another size, such as 1420, is refused.
    _params.base.size = sizeof _params;
    std::strcpy(_params.gameName, "KRUA00012");
    std::strcpy(_params.dataName, "INSTALL");
    // Larger than one copy step.
    _archive.assign((1 << 20) + 77, '\0');
    // The pattern repeats every 251 bytes, which does not divide 1 << 20, so a block of that size
    // copied to the wrong place would not match.
    for (size_t i = 0; i < _archive.size(); ++i) _archive[i] = static_cast<char>(i * 31 % 251);
    _devices.put(kSource, _archive);
  }
  // Also called by hand between the failure cases, so it has to work more than once in a test.
  void TearDown() override {
    platform::io::insertMemoryStick();
    platform::io::clearFaults();
    resetInstall();
  }
  // Starts the utility and drives it to rest: the statuses seen.
  std::vector<int> RunToEnd() {
    std::vector<int> seen;
    EXPECT_EQ(sceUtilityGameDataInstallInitStart(&_params), 0);
    // The limit of 20 keeps a dialog that never rests from hanging the test; the statuses seen
    // then differ from those expected.
    for (int frame = 0; frame < 20; ++frame) {
      const int status = sceUtilityGameDataInstallGetStatus();
      seen.push_back(status);
      if (status == PSP_UTILITY_DIALOG_VISIBLE) { EXPECT_EQ(sceUtilityGameDataInstallUpdate(1), 0); }
      if (status == PSP_UTILITY_DIALOG_QUIT) { EXPECT_EQ(sceUtilityGameDataInstallShutdownStart(), 0); }
      if (status == PSP_UTILITY_DIALOG_NONE) break;
    }
    return seen;
  }

  io_test::DeviceSandbox _devices;
  SceUtilityGameDataInstallParams _params{};
  std::string _archive;
};

TEST_F(InstallTest, CopiesTheDataArchiveIntoTheSaveDataFolder) {
  EXPECT_EQ(platform::utility::installedPath(_params), "ms0:/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS");
  setInstallAnswer(PSP_UTILITY_INSTALL_RESULT_OK, 2);
  // The two 2s are the two preset updates while visible; then 3 asks for the shutdown, 4 is
  // finished and 0 none.
  EXPECT_EQ(RunToEnd(), (std::vector<int>{1, 2, 2, 3, 4, 0}));
  EXPECT_EQ(_params.base.result, PSP_UTILITY_INSTALL_RESULT_OK);
  EXPECT_EQ(_params.needsRetry, 0);
  EXPECT_EQ(_devices.read(kTarget), _archive);
  // Nothing with the .new suffix may stay beside the finished copy.
  EXPECT_FALSE(std::filesystem::exists(_devices.host(kTarget + ".new")));
}

TEST_F(InstallTest, AnInstallThatCannotFinishKeepsThePreviousCopy) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*fault)();
    int result, needsRetry;
  };
  const Case cases[] = {
      {"stick out", [] { platform::io::pullMemoryStick(); }, PSP_UTILITY_INSTALL_RESULT_RETRY, 1},
      {"short write", [] { platform::io::injectError(platform::io::IoCall::kWrite, SCE_ERROR_ERRNO_ENOSPC); },
       PSP_UTILITY_INSTALL_RESULT_RETRY, 1},
      {"rename refused", [] { platform::io::injectError(platform::io::IoCall::kRename, SCE_ERROR_ERRNO_EROFS); },
       PSP_UTILITY_INSTALL_RESULT_RETRY, 1},
      {"cancelled", [] { setInstallAnswer(PSP_UTILITY_INSTALL_RESULT_CANCEL); }, PSP_UTILITY_INSTALL_RESULT_CANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Put in place before the fault is set, so that the fault strikes the install and not this
    // setup.
    _devices.put(kTarget, "the previous copy");
    c.fault();
    RunToEnd();
    EXPECT_EQ(_params.base.result, c.result);
    EXPECT_EQ(_params.needsRetry, c.needsRetry);
    // Brings the stick back and clears faults and answer, so the next case starts clean of this
    // one.
    TearDown();
    EXPECT_EQ(_devices.read(kTarget), "the previous copy");
    EXPECT_FALSE(std::filesystem::exists(_devices.host(kTarget + ".new")));
  }
}

TEST_F(InstallTest, AMissingSourceIsAnErrorAndBadRecordsAreRefused) {
  std::filesystem::remove(_devices.host(kSource));
  RunToEnd();
  EXPECT_EQ(_params.base.result, SCE_UTILITY_INSTALL_ERROR_SOURCE);
  EXPECT_FALSE(std::filesystem::exists(_devices.host(kTarget)));

  EXPECT_EQ(sceUtilityGameDataInstallInitStart(nullptr), SCE_UTILITY_ERROR_INVALID_PARAM);
  _params.base.size = 1420;
  EXPECT_EQ(sceUtilityGameDataInstallInitStart(&_params), SCE_UTILITY_ERROR_INVALID_PARAM);
  _params.base.size = sizeof _params;
  ASSERT_EQ(sceUtilityGameDataInstallInitStart(&_params), 0);
  // The start just above succeeded and the dialog is still open, so a second start is refused for
  // its status, not its record.
  EXPECT_EQ(sceUtilityGameDataInstallInitStart(&_params), SCE_UTILITY_ERROR_INVALID_STATUS);
  // Names that fill their fields without a terminator stay inside them.
  std::memset(_params.gameName, 'G', sizeof _params.gameName);
  std::memset(_params.dataName, 'D', sizeof _params.dataName);
  // The fields hold 12 and 20 characters; with no zero in either, the path has to take exactly
  // that many from each.
  EXPECT_EQ(platform::utility::installedPath(_params),
            "ms0:/PSP/SAVEDATA/" + std::string(12, 'G') + std::string(20, 'D') + "/DATA1.DNS");
}

}  // namespace
