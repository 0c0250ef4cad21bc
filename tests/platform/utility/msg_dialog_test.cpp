/*
 * Drives the message dialog through its statuses and checks the answer it writes into the caller's
 * record, the message it remembers and the box it draws. The answer comes from a preset that
 * applies to later dialogs until it is replaced or reset. The last test ties dialog and display
 * together: the box appears in the shown frame at each vblank from the start until the shutdown.
 */
#include "platform/utility/msg_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/display.h"
#include "platform/utility/msg_dialog_box.h"
#include "tests/platform/display/lock_step_display.h"
#include "tests/platform/ge_test_support.h"

namespace {

// Answers each status with the call it asks for: an update while visible, a shutdown at quit. At
// most 20 rounds are made, so a stuck dialog shows as a wrong list instead of a hang.
std::vector<int> runToEnd(SceUtilityMsgDialogParams& params) {
  std::vector<int> seen;
  EXPECT_EQ(sceUtilityMsgDialogInitStart(&params), 0);
  for (int frame = 0; frame < 20; ++frame) {
    const int status = sceUtilityMsgDialogGetStatus();
    seen.push_back(status);
    if (status == PSP_UTILITY_DIALOG_VISIBLE) { EXPECT_EQ(sceUtilityMsgDialogUpdate(1), 0); }
    if (status == PSP_UTILITY_DIALOG_QUIT) { EXPECT_EQ(sceUtilityMsgDialogShutdownStart(), 0); }
    if (status == PSP_UTILITY_DIALOG_NONE) break;
  }
  return seen;
}

TEST(MsgDialogTest, AnswersThePresetButtonAfterItsUpdates) {
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  std::strcpy(params.message, "Save?");
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_NO, 2);
  // Two preset updates give the two 2s, the visible status; the rest is the way in and out.
  EXPECT_EQ(runToEnd(params), (std::vector<int>{1, 2, 2, 3, 4, 0}));
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_NO);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), "Save?");
}

TEST(MsgDialogTest, WritesThePresetResultBackWithTheButton) {
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  // A value that no answer here uses, so reading 1 afterwards shows that the field was written.
  params.base.result = 7;
  // The 3 is the number of updates, seen as three 2s below; the last argument is the result that
  // goes into the record.
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_BACK, 3, 1);
  EXPECT_EQ(runToEnd(params), (std::vector<int>{1, 2, 2, 2, 3, 4, 0}));
  EXPECT_EQ(params.base.result, 1);
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_BACK);
  platform::utility::resetMsgDialog();
  // The same record is used again with no preset: the default answer is yes with result 0, and it
  // overwrites what the run before left there.
  runToEnd(params);
  EXPECT_EQ(params.base.result, 0) << "the reset drops the preset";
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_YES);
}

TEST(MsgDialogTest, ErrorModeAndUnterminatedTextAreReadSafely) {
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  // The mode stays zero from the initialiser, which selects the error dialog; its message is the
  // value in eight hex digits.
  params.errorValue = 0x80020001;
  runToEnd(params);
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_YES);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), "error 80020001");

  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  // Fills the field to its last byte with no terminator, so the message read has to end at the
  // field's size.
  std::memset(params.message, 'x', sizeof params.message);
  runToEnd(params);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage().size(), sizeof params.message);
  params.base.size = 580;
  EXPECT_EQ(sceUtilityMsgDialogInitStart(&params), SCE_UTILITY_ERROR_INVALID_PARAM);
}

TEST(MsgDialogBoxTest, DrawsAnOpaqueBoxAndLeavesTheRest) {
  const platform::utility::MsgDialogBoxRect& box = platform::utility::kMsgDialogBox;
  constexpr int kStride = 512;
  struct Case {
    int format;
    int bytes;
  };
  // Format 3 has 4 bytes to a pixel, formats 0 and 2 have 2.
  for (const Case c : {Case{3, 4}, Case{0, 2}, Case{2, 2}}) {
    // Filled with one repeated byte, so an untouched pixel reads as 0x5A5A or 0x5A5A5A5A whatever
    // the format.
    std::vector<uint8_t> pixels(static_cast<size_t>(kStride) * 272 * c.bytes, 0x5A);
    const platform::display::Frame frame{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pixels.data())), kStride,
                                         c.format};
    platform::utility::drawMsgDialogBox(frame);
    const std::vector<uint8_t> once = pixels;
    // Drawing over the box must change nothing; a box that blended with what lies below would come
    // out different the second time.
    platform::utility::drawMsgDialogBox(frame);
    EXPECT_EQ(pixels, once) << "opaque: format " << c.format;
    auto pixel = [&](int x, int y) {
      uint32_t value = 0;
      // Copies only the pixel's own bytes; for 2-byte formats the upper half stays zero.
      std::memcpy(&value, &pixels[(static_cast<size_t>(y) * kStride + x) * c.bytes], c.bytes);
      return value;
    };
    const uint32_t untouched = c.bytes == 4 ? 0x5A5A5A5Au : 0x5A5Au;
    // These four pixels lie just outside the box, one on each side, and the two after them are its
    // opposite corners, so an edge off by one shows.
    EXPECT_EQ(pixel(box.x - 1, box.y), untouched) << c.format;
    EXPECT_EQ(pixel(box.x, box.y - 1), untouched) << c.format;
    EXPECT_EQ(pixel(box.x + box.width, box.y + box.height - 1), untouched) << c.format;
    EXPECT_EQ(pixel(box.x, box.y + box.height), untouched) << c.format;
    EXPECT_NE(pixel(box.x, box.y), untouched) << c.format;
    EXPECT_NE(pixel(box.x + box.width - 1, box.y + box.height - 1), untouched) << c.format;
    EXPECT_NE(pixel(box.x + box.width / 2, box.y + box.height / 2), pixel(box.x, box.y)) << "a panel inside its frame";
  }
}

TEST(MsgDialogTest, TheBoxIsOverTheShownFramesFromStartToShutdown) {
  namespace display = platform::display;
  // Frames advance only when the test steps a vblank, so what is drawn between two steps is fixed.
  display_test::startLockStepDisplay();
  uint32_t* frame = ge_test::at(platform::kEdramBase);
  const size_t words = display::frameBytes(512, PSP_DISPLAY_PIXEL_FORMAT_8888) / 4;
  std::fill(frame, frame + words, 0u);
  ASSERT_EQ(sceDisplaySetFrameBuf(frame, 512, PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_IMMEDIATE), 0);
  const platform::utility::MsgDialogBoxRect& box = platform::utility::kMsgDialogBox;
  // Refers to the frame's own memory at the middle of the box, so it shows what the last vblank
  // drew.
  uint32_t& inside = frame[(box.y + box.height / 2) * 512 + box.x + box.width / 2];

  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  display::stepVblank();
  EXPECT_EQ(inside, 0u) << "no dialog, no box";
  ASSERT_EQ(sceUtilityMsgDialogInitStart(&params), 0);
  display::stepVblank();
  EXPECT_NE(inside, 0u);
  while (sceUtilityMsgDialogGetStatus() != PSP_UTILITY_DIALOG_QUIT) sceUtilityMsgDialogUpdate(1);
  // Wiped first, because the box from the earlier vblank is still in the frame; only a new drawing
  // makes it nonzero again.
  inside = 0;
  display::stepVblank();
  EXPECT_NE(inside, 0u) << "shown until the shutdown";
  ASSERT_EQ(sceUtilityMsgDialogShutdownStart(), 0);
  // Wiped again for the opposite check: after the shutdown begins, the vblank must leave it at
  // zero.
  inside = 0;
  display::stepVblank();
  EXPECT_EQ(inside, 0u);
  // Asking moves the dialog on: the first answer is finished, and the next one is none.
  EXPECT_EQ(sceUtilityMsgDialogGetStatus(), PSP_UTILITY_DIALOG_FINISHED);
  EXPECT_EQ(sceUtilityMsgDialogGetStatus(), PSP_UTILITY_DIALOG_NONE);
  display::stop();
}

}  // namespace
