/*
 * Drives the console's controller calls against a sample set by hand: setSample() stands in for
 * the player, and the sceCtrl calls read it back according to the sampling mode. Sample and mode
 * are state shared by the whole process, so the fixture resets both before and after each test.
 */
#include "platform/ctrl/ctrl.h"

#include <gtest/gtest.h>

#include "platform/kernel/errors.h"

namespace {

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ctrl::reset(); }
  void TearDown() override { platform::ctrl::reset(); }

  static SceCtrlData peekOne() {
    // Zeroed first, and the centred stick is not zero, so a read that filled in nothing would be
    // seen.
    SceCtrlData data{};
    EXPECT_EQ(sceCtrlPeekBufferPositive(&data, 1), 1);
    return data;
  }
};

TEST_F(ControllerTest, ModeChangesAnswerThePreviousMode) {
  // The first answer is digital because SetUp has just reset the mode.
  EXPECT_EQ(sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG), PSP_CTRL_MODE_DIGITAL);
  EXPECT_EQ(sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG), PSP_CTRL_MODE_ANALOG);
  EXPECT_EQ(sceCtrlSetSamplingMode(2), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceCtrlSetSamplingMode(-1), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  // The answer is still analog, which shows that the two refused modes above changed nothing.
  EXPECT_EQ(sceCtrlSetSamplingMode(PSP_CTRL_MODE_DIGITAL), PSP_CTRL_MODE_ANALOG);
}

TEST_F(ControllerTest, TheStickReachesReadsOnlyInAnalogMode) {
  platform::ctrl::setSample(PSP_CTRL_CIRCLE | PSP_CTRL_HOLD, 3, 250);
  SceCtrlData digital = peekOne();
  EXPECT_EQ(digital.Buttons, PSP_CTRL_CIRCLE | PSP_CTRL_HOLD);
  EXPECT_EQ(digital.Lx, PSP_CTRL_STICK_CENTRE);
  EXPECT_EQ(digital.Ly, PSP_CTRL_STICK_CENTRE);
  // No new sample is set after the switch: the stick position 3, 250 was kept while digital reads
  // showed the centre, so the mode acts on reading and not on storing.
  sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
  SceCtrlData analog = peekOne();
  EXPECT_EQ(analog.Buttons, PSP_CTRL_CIRCLE | PSP_CTRL_HOLD);
  EXPECT_EQ(analog.Lx, 3);
  EXPECT_EQ(analog.Ly, 250);
}

TEST_F(ControllerTest, ReadsWithoutWaitingFillEveryRecordAskedFor) {
  sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
  platform::ctrl::setSample(PSP_CTRL_START, 0, 255);
  SceCtrlData data[PSP_CTRL_MAX_SAMPLES + 1] = {};
  // A marker in the record after the three asked for, to catch a write past the count.
  data[3].Buttons = 0xDEAD;
  EXPECT_EQ(sceCtrlPeekBufferPositive(data, 3), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(data[i].Buttons, PSP_CTRL_START);
    EXPECT_EQ(data[i].Lx, 0);
    EXPECT_EQ(data[i].Ly, 255);
  }
  EXPECT_EQ(data[3].Buttons, 0xDEADu);  // nothing past the count
  EXPECT_EQ(sceCtrlPeekBufferPositive(data, PSP_CTRL_MAX_SAMPLES), PSP_CTRL_MAX_SAMPLES);
}

TEST_F(ControllerTest, BadReadsWriteNothing) {
  SceCtrlData data{};
  data.Buttons = 7;
  EXPECT_EQ(sceCtrlPeekBufferPositive(nullptr, 1), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceCtrlPeekBufferPositive(&data, 0), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceCtrlPeekBufferPositive(&data, -1), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  // One more than the maximum is refused, while the test above reads exactly the maximum.
  EXPECT_EQ(sceCtrlPeekBufferPositive(&data, PSP_CTRL_MAX_SAMPLES + 1), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  // The marker 7 survives the refused reads that were given this record.
  EXPECT_EQ(data.Buttons, 7u);
}

TEST_F(ControllerTest, ResetReleasesEverything) {
  sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
  platform::ctrl::setSample(PSP_CTRL_CROSS, 10, 20);
  platform::ctrl::reset();
  // This does two jobs: the answer shows that reset brought back digital mode, and switching to
  // analog lets the read below show the stored stick. In digital mode the centre would appear even
  // if reset had left 10, 20 in place.
  EXPECT_EQ(sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG), PSP_CTRL_MODE_DIGITAL);
  SceCtrlData data = peekOne();
  EXPECT_EQ(data.Buttons, 0u);
  EXPECT_EQ(data.Lx, PSP_CTRL_STICK_CENTRE);
  EXPECT_EQ(data.Ly, PSP_CTRL_STICK_CENTRE);
}

}  // namespace
