/*
 * Checks how the kind of the current system dialog follows from the kind stored before and the
 * flags of the dialogs now running. NextKind is tried as a pure function over a table, then Update
 * on the stored kind, which is static and so is set before each check. The last test covers the
 * count of blanks between two readings.
 */
#include "game/app/system/CSysDialogState.h"

#include <gtest/gtest.h>

#include "game/app/system/AdhocLibrary.h"
#include "game/app/system/UpdateSystemDialogs.h"

namespace {

struct KindCase {
  int32_t kind;
  tagSysDialogRunning running;
  int32_t next;
};

TEST(CSysDialogStateTest, NextKindFollowsTheRunningFlags) {
  // A running dialog wins over the stored kind, and of several running ones a single kind wins:
  // save data with message gives message, and all four give install.
  const KindCase cases[] = {
      {kSysDialogNone, {}, kSysDialogNone},
      {kSysDialogSaveData, {}, kSysDialogNone},
      {kSysDialogScreenshot, {}, kSysDialogNone},
      {kSysDialogMessage, {}, kSysDialogNone},
      {kSysDialogInstall, {}, kSysDialogNone},
      // The keyboard and network configuration are their owners' to clear.
      {kSysDialogKeyboard, {}, kSysDialogKeyboard},
      {kSysDialogNetconf, {}, kSysDialogNetconf},
      {kSysDialogNone, {.saveData = true, .message = true}, kSysDialogMessage},
      {kSysDialogKeyboard, {.screenshot = true}, kSysDialogScreenshot},
      {kSysDialogMessage, {.saveData = true}, kSysDialogSaveData},
      {kSysDialogNone, {true, true, true, true}, kSysDialogInstall},
      {kSysDialogSaveData, {.saveData = true}, kSysDialogSaveData},
  };
  for (const KindCase& c : cases)
    EXPECT_EQ(CSysDialogState::NextKind(c.kind, c.running), c.next)
        << "kind " << c.kind << " save " << c.running.saveData << " shot " << c.running.screenshot << " message "
        << c.running.message << " install " << c.running.install;
}

TEST(CSysDialogStateTest, UpdateKeepsTheKeyboardAndActiveMeansAnyKind) {
  CSysDialogState::Set(kSysDialogKeyboard);
  CSysDialogState::Update();
  EXPECT_EQ(CSysDialogState::Get(), kSysDialogKeyboard);
  EXPECT_TRUE(CSysDialogState::IsActive());
  // No message dialog is running, so the update clears the kind just set.
  CSysDialogState::Set(kSysDialogMessage);
  CSysDialogState::Update();
  EXPECT_FALSE(CSysDialogState::IsActive());
  // The ad-hoc library's error dialog is a message dialog: the frame steps
  // it while it runs.
  AdhocGetLibrary().errorDialogRunning = true;
  CSysDialogState::Update();
  EXPECT_EQ(CSysDialogState::Get(), kSysDialogMessage);
  // The library is shared by the process, so the flag must not stay set for other tests.
  AdhocGetLibrary().errorDialogRunning = false;
  CSysDialogState::Update();
  EXPECT_FALSE(CSysDialogState::IsActive());
}

// The count is now minus previous: 10 to 12 gives 2, and 10 to 10 stays 0. Going back from 10 to 9
// would give -1 and counts as 1.
TEST(CSysDialogStateTest, BlankCountPassesZeroAndMakesNegativeOne) {
  const struct {
    int32_t previous, now, count;
  } cases[] = {{10, 12, 2}, {10, 10, 0}, {10, 9, 1}, {0x7FFFFFF0, 0x7FFFFFF1, 1}, {5, 6, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(SystemDialogBlankCount(c.previous, c.now), c.count) << c.previous << " " << c.now;
}

}  // namespace
