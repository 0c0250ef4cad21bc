/*
 * Runs the on-screen keyboard with preset answers and checks the statuses, the text and the two
 * results it leaves. Keyboard owns the buffer and the records that point into it, and runToEnd
 * starts the utility, then polls it, updating at 2 and shutting down at 3. The utility's state
 * belongs to the process and no fixture resets it, so each run has to be driven back to 0 before
 * the next can start.
 */
#include "platform/utility/osk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A keyboard record with one field over a 31-unit buffer.
struct Keyboard {
  SceCccUTF16 text[31] = {'o', 'l', 'd'};
  SceUtilityOskData field{};
  SceUtilityOskParams params{};

  explicit Keyboard(int limit) {
    field.intext = text;
    // Input and output are one buffer: an accepted answer replaces "old" in place, and a cancelled
    // one must leave it standing.
    field.outtext = text;
    field.outtextlength = 31;
    field.outtextlimit = limit;
    params.base.size = sizeof params;
    params.datacount = 1;
    params.data = &field;
  }
};

// Runs the keyboard as a program does: the statuses it saw, in order.
std::vector<int> runToEnd(Keyboard& keyboard) {
  std::vector<int> seen;
  EXPECT_EQ(sceUtilityOskInitStart(&keyboard.params), 0);
  // The bound of 20 polls ends the loop even when the utility never gets back to 0.
  for (int frame = 0; frame < 20; ++frame) {
    const int status = sceUtilityOskGetStatus();
    seen.push_back(status);
    if (status == PSP_UTILITY_DIALOG_VISIBLE) { EXPECT_EQ(sceUtilityOskUpdate(1), 0); }
    if (status == PSP_UTILITY_DIALOG_QUIT) { EXPECT_EQ(sceUtilityOskShutdownStart(), 0); }
    if (status == PSP_UTILITY_DIALOG_NONE) break;
  }
  return seen;
}

std::u16string textOf(const Keyboard& keyboard) {
  return std::u16string(reinterpret_cast<const char16_t*>(keyboard.text));
}

TEST(OskTest, StatusesRunInOrderAndThePresetAnswers) {
  platform::utility::setOskAnswer("Miku", true, 3);
  Keyboard keyboard(18);
  // Three updates show as three polls of 2. The shutdown made at 3 leads to 4, and one more poll
  // finds 0.
  EXPECT_EQ(runToEnd(keyboard), (std::vector<int>{1, 2, 2, 2, 3, 4, 0}));
  EXPECT_EQ(textOf(keyboard), u"Miku");
  EXPECT_EQ(keyboard.params.base.result, 0);
  EXPECT_EQ(keyboard.field.result, PSP_UTILITY_OSK_RESULT_CHANGED);
}

TEST(OskTest, AnswerIsBoundedByTheLimitAndCancelKeepsTheText) {
  platform::utility::setOskAnswer("abcdefghij", true);
  // The buffer has room for all ten letters, so the cut to four comes from the limit.
  Keyboard limited(4);
  runToEnd(limited);
  EXPECT_EQ(textOf(limited), u"abcd");

  platform::utility::setOskAnswer("ignored", false);
  Keyboard cancelled(18);
  runToEnd(cancelled);
  EXPECT_EQ(textOf(cancelled), u"old");
  EXPECT_EQ(cancelled.params.base.result, PSP_UTILITY_OSK_CANCELLED);
  EXPECT_EQ(cancelled.field.result, PSP_UTILITY_OSK_RESULT_CANCELLED);
}

// A preset serves one run: the cancel set in the test before must not carry over to this one.
TEST(OskTest, WithoutPresetTheTextStaysAccepted) {
  Keyboard keyboard(18);
  EXPECT_EQ(runToEnd(keyboard), (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(textOf(keyboard), u"old");
  EXPECT_EQ(keyboard.params.base.result, 0);
  EXPECT_EQ(keyboard.field.result, PSP_UTILITY_OSK_RESULT_UNCHANGED);
}

TEST(OskTest, CallsOutOfTurnAndBadRecordsAreRefused) {
  Keyboard keyboard(18);
  EXPECT_EQ(sceUtilityOskInitStart(nullptr), SCE_UTILITY_ERROR_INVALID_PARAM);
  keyboard.params.base.size = 60;
  EXPECT_EQ(sceUtilityOskInitStart(&keyboard.params), SCE_UTILITY_ERROR_INVALID_PARAM);
  keyboard.params.base.size = sizeof keyboard.params;
  EXPECT_EQ(sceUtilityOskUpdate(1), SCE_UTILITY_ERROR_INVALID_STATUS);
  EXPECT_EQ(sceUtilityOskShutdownStart(), SCE_UTILITY_ERROR_INVALID_STATUS);
  // This start succeeds, so the refused calls above left the utility idle.
  EXPECT_EQ(sceUtilityOskInitStart(&keyboard.params), 0);
  EXPECT_EQ(sceUtilityOskInitStart(&keyboard.params), SCE_UTILITY_ERROR_INVALID_STATUS);
  EXPECT_EQ(sceUtilityOskUpdate(1), SCE_UTILITY_ERROR_INVALID_STATUS);  // still starting
}

}  // namespace
