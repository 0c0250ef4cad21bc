// A predecessor edit record from its description: the settings land at the
// record's offsets, each stream's events in slot order as TIME records with
// their operation, and a bad line is refused with its number.
#include "tools/kr1edit/Kr1EditText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/GameTextTables.h"
#include "game/app/Kr1EditRecord.h"
#include "tests/game/ui/DiscTextTables.h"

namespace koru2::kr1edit {
namespace {

using Rec = Kr1EditRecord;

// Builds records from text descriptions with BuildKr1EditFromText and checks the raw words that
// come out. StreamWords copies one stream, stream.length words from index stream.first, so a test
// can compare a whole stream with a literal list. The first test registers the text tables before
// building and clears them afterwards; the second gives each bad row a fresh record and looks only
// at the result and the message.
std::vector<int32_t> StreamWords(const Rec& record, int32_t k) {
  const Kr1Stream stream = Kr1StreamOf(record, k);
  std::vector<int32_t> words;
  for (int32_t i = 0; i < stream.length; ++i) words.push_back(record.EventWord(stream.first + i));
  return words;
}

TEST(Kr1EditTextTest, SettingsAndEventsLandWhereTheRecordKeepsThem) {
  ui_test::RegisterDiscTextTables();
  auto record = std::make_unique<Rec>();
  std::string message;
  const std::string text =
      "# a comment\n"
      "length 12\nmodule 7\nhit-sound 42\ntitle AB\nstage-slot 3 40\nmotion-slot 2 9\n"
      "tempo 0 90\ntempo 5 180\nsignature 0 1\nmark 4 6\n"
      "note 20 3 100 -200 300\nnote 9 0 0 0 0\nface 4 13 6\nstage 16 3\nsinger 8 0\nmotion 2 2 750\n";
  ASSERT_TRUE(BuildKr1EditFromText(text, *record, message)) << message;
  ui::SetGameTextTables(nullptr, nullptr);
  EXPECT_EQ(record->Word(Rec::kSongLength), 12);
  EXPECT_EQ(record->Word(Rec::kModule), 7);
  EXPECT_EQ(record->Word(Rec::kHitSoundSet), 42);
  EXPECT_EQ(record->Word(Rec::kTitleLength), 2);
  // Slot ids are four-byte words, so slot 3 sits 12 bytes in.
  EXPECT_EQ(record->Word(Rec::kStageSlotIds + 12), 40);
  EXPECT_EQ(record->Word(Rec::kMotionSlotIds + 8), 9);
  EXPECT_EQ(record->Word(Rec::kMotionSlotIds + 4), -1) << "motion slots not named are empty";
  // Two tempo rows were given, so the third word must be -1, which ends the list.
  const int32_t tempos[] = {0, 5, -1};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(record->Word(Rec::kTempoMeasures + 4 * i), tempos[i]) << i;
  EXPECT_EQ(record->Word(Rec::kTempoValues + 4), 180);
  EXPECT_EQ(record->Word(Rec::kSignatureMeasures + 4), -1);
  // Measure flags are single bytes: measure 4 is at +4, not +16.
  EXPECT_EQ(record->bytes[Rec::kMeasureFlags + 4], 6);
  for (int32_t k = 0; k < Rec::kStreams; ++k) EXPECT_EQ(record->Word(Rec::kStreamPointers + 4 * k), 0) << k;
  // Each event is 1, its slot, an operation and the operands. The row "note 20 3 100 -200 300"
  // becomes 1, 20, 6, 3, 100, -200, 300 and three zeros; slot 9 comes first although its row was
  // written second.
  EXPECT_EQ(StreamWords(*record, Rec::kNotes),
            (std::vector<int32_t>{1, 9, 6, 0, 0, 0, 0, 0, 0, 0, 1, 20, 6, 3, 100, -200, 300, 0, 0, 0}))
      << "in slot order";
  EXPECT_EQ(StreamWords(*record, Rec::kFaces), (std::vector<int32_t>{1, 4, 30, 13, 6}));
  // One stage row makes two operations under a single time, 15 with -1 and then 14, whose operand
  // is 4 for the row's 3.
  EXPECT_EQ(StreamWords(*record, Rec::kStageSets), (std::vector<int32_t>{1, 16, 15, -1, 14, 4}));
  EXPECT_EQ(StreamWords(*record, Rec::kSingerOn), (std::vector<int32_t>{1, 8, 29, 0}));
  EXPECT_EQ(StreamWords(*record, Rec::kMotions), (std::vector<int32_t>{1, 2, 27, 2, 750}));
  EXPECT_TRUE(StreamWords(*record, Rec::kCameras).empty());
  // The streams lie one after another from the event area's start.
  EXPECT_EQ(Kr1StreamOf(*record, Rec::kStageSets).first, 0);
  // Counted in words: the six stage words fill indices 0 to 5.
  EXPECT_EQ(Kr1StreamOf(*record, Rec::kSingerOn).first, 6);
}

TEST(Kr1EditTextTest, ABadLineIsRefusedWithItsNumber) {
  const char* const lines[] = {
      "lenght 4",        "length 201",        "note 1600 0 0 0 0",
      "note 8 12 0 0 0", "face 3 15 0",       "face 3 1 8",
      "stage 0 20",      "hit-sound 43",      "tempo 4 120\ntempo 2 100",
      "camera 0 1 2 3",  "motion 4 1 1000 7", "note 8 0 0 0 0\nnote 8 1 0 0 0",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    auto record = std::make_unique<Rec>();
    std::string message;
    const std::string text = std::string("# first\nlength 4\n") + line + "\n";
    EXPECT_FALSE(BuildKr1EditFromText(text, *record, message));
    // rfind from position 0 matches only at the start of the message.
    EXPECT_EQ(message.rfind("line ", 0), 0u) << message;
    EXPECT_NE(message.rfind("line 2:", 0), 0u) << "not the sound line before: " << message;
  }
}

}  // namespace
}  // namespace koru2::kr1edit
