// The generated edit save "EDIT00" read back as the game reads an edit
// save: the data file through the save store's decoder with the edit
// saves' key, the chart through the edit's checks and its readers, the
// texts through the metadata decoder; and bad description lines refused
// with their line.
#include "tools/discgen/KruEditSave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/GameTextConversion.h"
#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"

namespace koru2::discgen {
namespace {

// Gives each test an empty folder to generate saves into, on top of the graphics context and the
// registered text tables.
class EditSaveTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    ui_test::RegisterDiscTextTables();
    // The process id keeps test binaries that run at the same time apart. Tests within one process
    // get the same name, so the folder is removed both before and after each test.
    folder = std::filesystem::temp_directory_path() / ("koru2_editsave_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    PSPContextFixture::TearDown();
  }
  // The whole file `name` of the save's folder.
  std::vector<uint8_t> SaveFile(const char* name) const {
    // A file that cannot be read is recorded as a failure, but the function still returns what it
    // has, and the caller's own checks then deal with the bytes.
    std::string bytes, message;
    EXPECT_TRUE(readHostFile(EditSaveFolder(folder.string(), kSampleEditSave) + "/" + name, bytes, message)) << message;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  std::filesystem::path folder;
};

TEST_F(EditSaveTest, TheSampleEditLoadsWholeAndHoldsItsEvents) {
  std::string message;
  ASSERT_TRUE(WriteSampleEditSave(folder.string(), koru2SourcePath("data").string(), message)) << message;
  ui_test::RegisterDiscTextTables();
  const std::vector<uint8_t> secure = SaveFile(platform::utility::kSavedataSecureFile);
  const uint8_t* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(platform::utility::DecodeSecureFile(kSaveKeyK, secure.data(), secure.size(), &data, &size));
  // Has to come before the copy below, which writes `size` bytes over the edit's chart and would
  // run past it if the save were larger.
  ASSERT_EQ(size, 295940u);
  // Made on the heap, as the chart alone takes 295940 bytes.
  auto edit = std::make_unique<CKruEditData>();
  std::memcpy(&edit->GetChart(), data, size);
  EXPECT_EQ(edit->ValidateChart(), 0) << "a sound chart: nothing to mend";
  EXPECT_STREQ(edit->GetTitle(), "Sample Edit");
  EXPECT_EQ(edit->GetSongLengthMeasures(), 8);
  EXPECT_EQ(edit->GetChart().bonusStart, 32);
  EXPECT_EQ(edit->GetChart().bonusEnd, 39);
  EXPECT_EQ(edit->GetChart().measureFlags[2][0], 2);
  EXPECT_EQ(edit->GetChart().slots[kEditHandItemSlotFirst], 3);

  // Measure 1: the first note, the camera move, the first text line, the
  // singer's expression two beats on.
  edit->SetCursorMeasure(1);
  // The outputs start with values that differ from the expected ones, so a reader that returns
  // true without filling them in is caught.
  int32_t type = -1, hold = -1;
  float x = 0, y = 0, angle = 0;
  ASSERT_TRUE(edit->GetNoteAtCursor(&type, &x, &y, &angle, &hold));
  EXPECT_EQ(type, 1);
  EXPECT_FLOAT_EQ(x, 156.0f);
  EXPECT_FLOAT_EQ(angle, -30.0f);
  int32_t duration = -1, preset = -1;
  CKruEditData::CameraKey start{}, end{};
  float ease = 0, strength = 0;
  ASSERT_TRUE(edit->GetCameraAtCursor(&duration, &start, &end, &ease, &strength, &preset));
  EXPECT_EQ(duration, 16);
  EXPECT_FLOAT_EQ(end.eye.x, 24.0f);
  int32_t line = -1, span = -1, colour = -1;
  uint8_t flag = 9;
  ASSERT_EQ(edit->GetTextAtCursor(&line, &span, &colour, &flag), 1);
  EXPECT_EQ(span, 16);
  char utf8[64] = {};
  // The text reader gives an index into the event list's texts, which are in the game's own
  // encoding, so the line is converted before it is compared.
  ui::GameTextToUtf8(utf8, sizeof utf8, edit->GetEventList()->texts[line]);
  EXPECT_STREQ(utf8, "Hello from koru2!");
  // Slot 4 is two beats into the measure, which makes two slots to a beat.
  edit->SetCursorSlot(4);
  int32_t expression = -1;
  ASSERT_TRUE(edit->GetExpressionAtCursor(0, &expression));
  EXPECT_EQ(expression, 3);
  // Measure 4: the held note; measure 3 the hand item.
  edit->SetCursorMeasure(4);
  ASSERT_TRUE(edit->GetNoteAtCursor(&type, &x, &y, &angle, &hold));
  EXPECT_EQ(type, 9);
  EXPECT_EQ(hold, 4);
  edit->SetCursorMeasure(3);
  int32_t item = -2;
  ASSERT_TRUE(edit->GetHandItemAtCursor(0, &item));
  EXPECT_EQ(item, 0);

  platform::utility::SavedataMetadata metadata;
  const std::vector<uint8_t> meta = SaveFile(platform::utility::kSavedataMetadataFile);
  ASSERT_TRUE(platform::utility::DecodeMetadata(meta.data(), meta.size(), metadata));
  // The metadata records the size of the decoded chart, the same 295940 bytes as above.
  EXPECT_EQ(metadata.dataSize, 295940u);
  EXPECT_STREQ(metadata.savedataTitle, kEditSaveTitleText);
  EXPECT_NE(std::strstr(metadata.detail, "Sample Edit"), nullptr) << metadata.detail;
  EXPECT_FALSE(SaveFile(platform::utility::kSavedataIconFile).empty());

  // A second generation leaves the stick's EDIT00 alone.
  const std::string path =
      EditSaveFolder(folder.string(), kSampleEditSave) + "/" + platform::utility::kSavedataSecureFile;
  // A marker of 15 bytes takes the place of the save. The second call must report success and keep
  // it; a newly written file would hold the whole chart, so comparing the size is enough to tell.
  ASSERT_TRUE(writeHostFile(path, "a player's edit", message));
  ASSERT_TRUE(WriteSampleEditSave(folder.string(), koru2SourcePath("data").string(), message)) << message;
  EXPECT_EQ(SaveFile(platform::utility::kSavedataSecureFile).size(), std::strlen("a player's edit"));
}

TEST_F(EditSaveTest, BadLinesAreRefusedWithTheirLine) {
  // Several lines are the good note line at the end of this test with one thing changed: "note 1 0
  // 12 ..." has 12 where 1 is accepted, "note 1 8 1 ..." has 8 where 0 is accepted, and "note 1 0
  // 1 0 100 100" lacks the last field.
  const char* lines[] = {
      "bogus 1 2\n",
      "stage-slot 20 0\n",
      "note 1 0 12 0 100 100 0\n",
      "note 1 0 1 0 100 100\n",
      "note 1 8 1 0 100 100 0\n",
      "camera 1 0 16 65535 0.5 1.0 0 6 15 0 6 0 0 1 0\n",
      "length 600\n",
      "mark 1 0 7\n",
      "title AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n",
      "motion 1 0 2 0 1 1.0 0.0\n",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // A new edit for each line, so nothing set by one description reaches the next.
    auto edit = std::make_unique<CKruEditData>();
    std::string message;
    // The comment and the blank line come first to show that skipped lines are counted too: the
    // bad line is the third.
    EXPECT_FALSE(BuildEditFromText(std::string("# a comment\n\n") + line, *edit, message));
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the line number.
    EXPECT_EQ(message.rfind("line 3: ", 0), 0u) << message;
  }
  auto edit = std::make_unique<CKruEditData>();
  std::string message;
  // Lines that end in CR LF are read like those that end in LF; the CR must not become part of the
  // last field.
  EXPECT_TRUE(BuildEditFromText("title A\r\nnote 1 0 1 0 100 100 0\r\n", *edit, message)) << message;
}

}  // namespace
}  // namespace koru2::discgen
