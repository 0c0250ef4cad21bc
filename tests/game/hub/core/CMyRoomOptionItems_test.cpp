// The option items: their marks, the clamped steps and when the sound
// plays, the labels, the BGM volume stepped from 100 to 70 into the save
// record, and the installed-data switch settled when the options close.
#include "game/hub/core/CMyRoomOptionItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/CKruSaveData.h"
#include "platform/io/memory_stick.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/hub/HubTextsFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"

namespace {

using namespace MyRoom;

// Exercises the option functions as plain calls on values and a save record, then the settling of
// the installed-data switch against sandboxed devices. A step returns the clamped value together
// with its sound flag, and the caller stores the value with SetOptionValue. The fixture tests
// share one loader set-up and a save record whose byte 4 starts at 1. They differ in what the
// stick holds and whether it is in when SettleInstalledData runs.
constexpr int32_t kInstalledByte = 4;
const std::string kInstalledCopy = "ms0/PSP/SAVEDATA/KRUA00012INSTALL/DATA1.DNS";

// Zero is judged before equality: 0 against default 0 gives 5, not the 3 that other matching
// values give, and 0 against 100 gives 4. A nonzero value off its default, such as 70 against 100,
// gives 2.
TEST(MyRoomOptionItems, MarksCompareTheValueWithItsDefault) {
  struct Case {
    int32_t value, defaultValue, mark;
  };
  constexpr Case kCases[] = {{0, 0, 5}, {0, 100, 4}, {0, 1, 4}, {100, 100, 3}, {1, 1, 3}, {70, 100, 2}, {1, 0, 2}};
  for (const Case& c : kCases) EXPECT_EQ(GetOptionMark(c.value, c.defaultValue), c.mark) << c.value;
  for (int32_t item : {0, 1}) EXPECT_EQ(GetOptionDefault(item), 100);
  for (int32_t item : {2, 3}) EXPECT_EQ(GetOptionDefault(item), 1);
}

TEST(MyRoomOptionItems, StepsClampAtTheEndsAndSoundOnlyInside) {
  struct Case {
    int32_t item, value, direction, after;
    bool sound;
  };
  // The sound depends on whether the unclamped step stays in range, not on whether the value
  // changed. From 95 a step up reaches 105, so it clamps to 100 in silence, while 10 down to
  // exactly 0 sounds.
  constexpr Case kCases[] = {
      {kOptionBgm, 100, 1, 100, false},   {kOptionBgm, 100, -1, 90, true},       {kOptionBgm, 0, -1, 0, false},
      {kOptionBgm, 0, 1, 10, true},       {kOptionSe, 10, -1, 0, true},          {kOptionSe, 95, 1, 100, false},
      {kOptionSe, 5, -1, 0, false},       {kOptionAutoSave, 1, 1, 1, false},     {kOptionAutoSave, 1, -1, 0, true},
      {kOptionAutoSave, 0, -1, 0, false}, {kOptionInstalledData, 0, 1, 1, true}, {kOptionInstalledData, 1, 1, 1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " value " << c.value << " dir " << c.direction);
    const OptionStep step = StepOptionValue(c.item, c.value, c.direction);
    EXPECT_EQ(step.value, c.after);
    EXPECT_EQ(step.sound, c.sound);
  }
  EXPECT_FALSE(StepOptionValue(kOptionSystemData, 0, 1).sound);
}

TEST(MyRoomOptionItems, LabelsShowTheVolumeTenthsAndTheSwitches) {
  LoadDataHubTexts();
  char label[kOptionLabelBytes];
  FormatOptionLabel(label, kOptionBgm, 70);
  // The value sits right-aligned in the last three characters, so 70 shows as 7 and 100 as 10
  // without shifting the label's length.
  EXPECT_STREQ(label, "BGM                  7");
  FormatOptionLabel(label, kOptionSe, 100);
  EXPECT_STREQ(label, "SE                  10");
  FormatOptionLabel(label, kOptionAutoSave, 1);
  EXPECT_EQ(std::string(label).substr(19), " ON");
  FormatOptionLabel(label, kOptionInstalledData, 0);
  EXPECT_EQ(std::string(label).substr(19), "OFF");
  EXPECT_EQ(std::string(label).size(), 22u);
  // The buffer still holds the previous label here, so the call has to write an empty string
  // rather than leave it alone.
  FormatOptionLabel(label, kOptionSystemData, 0);
  EXPECT_STREQ(label, "");
}

TEST(MyRoomOptionItems, TheSystemDataItemIsListedOnlyWhileByte2IsClear) {
  auto save = std::make_unique<CKruSaveData>();
  save->SetFlagByte(2, 0);
  EXPECT_EQ(GetOptionItemCount(*save), 5);
  save->SetFlagByte(2, 1);
  EXPECT_EQ(GetOptionItemCount(*save), 4);
}

TEST(MyRoomOptionItems, ThreeLeftsTakeTheMusicFrom100To70InTheSaveRecord) {
  auto save = std::make_unique<CKruSaveData>();
  SetOptionValue(*save, kOptionBgm, 100);
  int32_t sounds = 0;
  for (int i = 0; i < 3; ++i) {
    // Reading the stored value back on each turn makes the steps add up: 100, 90, 80, 70. None of
    // them clamps, so all three sound.
    const OptionStep step = StepOptionValue(kOptionBgm, GetOptionValue(*save, kOptionBgm), -1);
    SetOptionValue(*save, kOptionBgm, step.value);
    sounds += step.sound ? 1 : 0;
  }
  EXPECT_EQ(save->GetBgmVolume(), 70);
  EXPECT_EQ(sounds, 3);
  EXPECT_EQ(GetOptionMark(GetOptionValue(*save, kOptionBgm), GetOptionDefault(kOptionBgm)), 2);
}

TEST(MyRoomOptionItems, SwitchValuesLiveInSaveBytes3And4) {
  auto save = std::make_unique<CKruSaveData>();
  SetOptionValue(*save, kOptionAutoSave, 0);
  SetOptionValue(*save, kOptionInstalledData, 1);
  EXPECT_EQ(save->GetFlagByte(3), 0);
  EXPECT_EQ(save->GetFlagByte(4), 1);
  EXPECT_EQ(GetOptionValue(*save, kOptionInstalledData), 1);
}

class MyRoomInstalledData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    // The archives must be on the disc before Init looks for them.
    files_test::putDiscArchives(devices_, kit_test::kTinyArchive);
    file_ = std::make_unique<File::CKruFile>();
    ASSERT_EQ(file_->Init(), 1);
    save_->SetFlagByte(kInstalledByte, 1);
  }
  // One test pulls the stick, and that state lives outside the fixture, so it is put back for
  // whatever runs next.
  void TearDown() override { platform::io::insertMemoryStick(); }

  // Declared before the loader so that it is destroyed after it.
  io_test::DeviceSandbox devices_;
  std::unique_ptr<File::CKruFile> file_;
  std::unique_ptr<CKruSaveData> save_ = std::make_unique<CKruSaveData>();
};

TEST_F(MyRoomInstalledData, AnInstalledCopyOnTheStickStaysOn) {
  devices_.put(kInstalledCopy, kit_test::kTinyArchive);
  // The loader was not switched to the copy beforehand, so settling itself must activate it; 0
  // means there is no message to show.
  EXPECT_EQ(SettleInstalledData(*save_, *file_), 0);
  EXPECT_EQ(save_->GetFlagByte(kInstalledByte), 1);
  EXPECT_TRUE(file_->IsInstalledDataActive());
}

TEST_F(MyRoomInstalledData, WithTheStickOutTheSwitchGoesOffWithTheMessage) {
  devices_.put(kInstalledCopy, kit_test::kTinyArchive);
  ASSERT_EQ(file_->UseInstalledData(1), 1);
  platform::io::pullMemoryStick();
  // The loader was already on the copy, so both the saved switch and the loader have to be turned
  // back.
  EXPECT_EQ(SettleInstalledData(*save_, *file_), kInstalledMessageNoStick);
  EXPECT_EQ(save_->GetFlagByte(kInstalledByte), 0);
  EXPECT_FALSE(file_->IsInstalledDataActive()) << "the loader is back on the disc";
}

TEST_F(MyRoomInstalledData, AStickWithoutTheCopyTurnsItOffWithTheOtherMessage) {
  // The stick is in but holds no copy, which gives a different message from a missing stick.
  EXPECT_EQ(SettleInstalledData(*save_, *file_), kInstalledMessageStick);
  EXPECT_EQ(save_->GetFlagByte(kInstalledByte), 0);
  EXPECT_FALSE(file_->IsInstalledDataActive());
}

TEST_F(MyRoomInstalledData, SwitchedOffTheDiscIsUsedAndTheCheckPasses) {
  devices_.put(kInstalledCopy, kit_test::kTinyArchive);
  ASSERT_EQ(file_->UseInstalledData(1), 1);
  save_->SetFlagByte(kInstalledByte, 0);
  // A usable copy does not override the switch: byte 4 at 0 moves the active loader back to the
  // disc, and this is no error, so 0 comes back.
  EXPECT_EQ(SettleInstalledData(*save_, *file_), 0);
  EXPECT_FALSE(file_->IsInstalledDataActive());
}

}  // namespace
