// A predecessor edit becomes an edit of this game: settings mapped, events
// put slot by slot, and nothing the file says is trusted: streams stay in
// the event area, reads in their stream, unknown values mapped or dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/Kr1EditRecord.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/kr1edit/Kr1EditSaveFile.h"

namespace {

using Rec = Kr1EditRecord;

// A predecessor record with its defaults and streams written one after
// another in the event area (records in script form: TIME, slot, op and
// parameters).
class Kr1Builder {
 public:
  // Reset gives the record its defaults, so a test sets only the fields it is about.
  Kr1Builder() : record_(std::make_unique<Rec>()) { record_->Reset(); }
  // Appends a stream behind the ones before it and enters its place. The place is entered first,
  // while next_ is still the stream's start. SetWord takes byte offsets, hence the factor 4: after
  // a stage set of 6 words the next stream starts at word 6, byte 24.
  void Stream(int32_t k, const std::vector<int32_t>& words) {
    Place(k, next_, static_cast<int32_t>(words.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(words.size()); ++i) record_->SetWord(4 * (next_ + i), words[i]);
    next_ += static_cast<int32_t>(words.size());
  }
  // Start and length count words, not bytes. Nothing is checked here, so that tests can describe
  // streams that lie outside the event area.
  void Place(int32_t k, int32_t start, int32_t length) {
    record_->SetWord(Rec::kStreamStarts + 4 * k, start);
    record_->SetWord(Rec::kStreamLengths + 4 * k, length);
  }
  Rec& record() { return *record_; }

 private:
  std::unique_ptr<Rec> record_;
  // First free word of the event area. Calling Place directly does not move it, so a test should
  // not mix that with later calls of Stream.
  int32_t next_ = 0;
};

// Records of the six streams as the builder in tools/ writes them.
std::vector<int32_t> StageSet(int32_t slot, int32_t stageSlot) { return {1, slot, 15, -1, 14, stageSlot + 1}; }
// Starts like the other records: 1 is TIME with its slot, and then come the operation, here 30,
// and its parameters.
std::vector<int32_t> Face(int32_t slot, int32_t expression, int32_t mouth) { return {1, slot, 30, expression, mouth}; }
std::vector<int32_t> Note(int32_t slot, int32_t type) { return {1, slot, 6, type, 250, -500, 45000, 0, 0, 0}; }

std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Imports into a fresh edit and hands it back whatever the result, so a test can look at the chart
// in either case. The result goes out only if asked for: below 0 would be a failure, 0 means
// nothing had to be changed, and above 0 means values were mended.
std::unique_ptr<CKruEditData> Import(const Rec& record, int32_t* result = nullptr) {
  auto edit = std::make_unique<CKruEditData>();
  const int32_t r = edit->ImportKr1Edit(record);
  if (result != nullptr) *result = r;
  return edit;
}

// Gives -1 when the slot has no note. No imported note has a negative type, so the tests can use
// -1 for "dropped".
int32_t NoteType(const CKruEditData& edit, int32_t hitSlot) {
  int32_t type = -1, hold = 0;
  float x = 0, y = 0, angle = 0;
  return edit.GetEventList()->GetNote(&type, &x, &y, &angle, &hold, hitSlot) != 0 ? type : -1;
}

// A song length of 0 is raised to 1, the shortest allowed here. Hit sound sets run to 42, so 43
// and -1 both fall back to set 0, while 42 itself is kept.
TEST(Kr1EditImportTest, SettingsAreMapped) {
  const struct {
    int32_t songLength, hitSound;
    int32_t wantLength, wantHitSound;
  } cases[] = {{0, 43, 1, 0}, {200, 42, 200, 42}, {16, -1, 16, 0}, {1, 0, 1, 0}};
  for (const auto& c : cases) {
    Kr1Builder b;
    b.record().SetWord(Rec::kSongLength, c.songLength);
    b.record().SetWord(Rec::kHitSoundSet, c.hitSound);
    int32_t result = -1;
    auto edit = Import(b.record(), &result);
    EXPECT_GE(result, 0);
    EXPECT_EQ(edit->GetSongLengthMeasures(), c.wantLength) << c.songLength;
    // The slot table's entries are counted from setting word 2, hence the offset.
    EXPECT_EQ(edit->GetSettingWord(2 + kEditHitSoundSetEntry), c.wantHitSound) << c.hitSound;
  }
}

// Stages 40 and 33 are not carried over: the first becomes stage 81 in its own slot, and the
// second shares that slot and leaves its own empty. Stage 5 is kept. Events have to follow: the
// one at slot 16 pointed to stage slot 2 and must now point to slot 0, or it would name an empty
// slot.
TEST(Kr1EditImportTest, ForeignStagesShareOneSubstituteSlot) {
  Kr1Builder b;
  const int32_t ids[] = {40, 5, 33};
  for (int32_t i = 0; i < 3; ++i) b.record().SetWord(Rec::kStageSlotIds + 4 * i, ids[i]);
  b.Stream(Rec::kStageSets, Join({StageSet(0, 1), StageSet(16, 2), StageSet(24, 0)}));
  auto edit = Import(b.record());
  const int32_t* slots = edit->GetSlotTable();
  EXPECT_EQ(slots[0], 81);
  EXPECT_EQ(slots[1], 5);
  EXPECT_EQ(slots[2], -1);
  // The stage slots are counted from 0 here, while the record's stream holds them plus 1.
  const struct { int32_t slot, stageSlot; } events[] = {{0, 1}, {16, 0}, {24, 0}};
  for (const auto& e : events) {
    int32_t stageSlot = -9;
    ASSERT_EQ(edit->GetEventList()->GetStageSet(&stageSlot, e.slot), 1) << e.slot;
    EXPECT_EQ(stageSlot, e.stageSlot) << e.slot;
  }
}

// Slot 7 is just too early and 8 the first allowed. Types 0 to 11 are kept; 12 and -1 are dropped
// rather than replaced, since there is no type to map them to.
TEST(Kr1EditImportTest, NotesBeforeSlotEightAndOfUnknownTypeAreDropped) {
  Kr1Builder b;
  b.Stream(Rec::kNotes, Join({Note(7, 1), Note(8, 2), Note(9, 11), Note(10, 12), Note(11, -1), Note(12, 0)}));
  auto edit = Import(b.record());
  const struct { int32_t slot, type; } cases[] = {{7, -1}, {8, 2}, {9, 11}, {10, -1}, {11, -1}, {12, 0}};
  for (const auto& c : cases) EXPECT_EQ(NoteType(*edit, c.slot), c.type) << c.slot;
  int32_t type = 0, hold = -1;
  float x = 0, y = 0, angle = 0;
  // The note at slot 8 also shows the scaling, from thousandths in the record to floats in the
  // edit.
  ASSERT_EQ(edit->GetEventList()->GetNote(&type, &x, &y, &angle, &hold, 8), 1);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, -0.5f);
  EXPECT_FLOAT_EQ(angle, 45.0f);
  EXPECT_EQ(hold, 0);
}

// Expressions up to 12 and mouths up to 5 appear unchanged. Expressions 13 and 14 become 21 and
// 22, mouths 6 and 7 become 8 and 0. Values outside the predecessor's range, below 0 or far too
// large, become expression 21 and mouth 8, so an index from the file is not used as it stands.
TEST(Kr1EditImportTest, ExpressionsAndMouthsAreMapped) {
  const struct {
    int32_t expression, mouth;
    int32_t wantExpression, wantMouth;
  } cases[] = {{13, 6, 21, 8}, {14, 7, 22, 0},  {12, 5, 12, 5},           {0, 0, 0, 0},
               {15, 8, 21, 8}, {-1, -1, 21, 8}, {1 << 30, 1 << 30, 21, 8}};
  Kr1Builder b;
  std::vector<int32_t> stream;
  // Each case gets a slot of its own, so a single import covers them all and the index finds the
  // result again.
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    const auto face = Face(i, cases[i].expression, cases[i].mouth);
    stream.insert(stream.end(), face.begin(), face.end());
  }
  b.Stream(Rec::kFaces, stream);
  auto edit = Import(b.record());
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    int32_t preset = -9, shape = -9;
    // One face record gives two events, an expression and a mouth shape, and both go to singer 0.
    ASSERT_EQ(edit->GetEventList()->GetExpression(0, &preset, i), 1) << i;
    ASSERT_EQ(edit->GetEventList()->GetMouthShape(0, &shape, i), 1) << i;
    EXPECT_EQ(preset, cases[i].wantExpression) << cases[i].expression;
    EXPECT_EQ(shape, cases[i].wantMouth) << cases[i].mouth;
  }
}

// Streams the file places partly or wholly outside the event area, or
// whose records run past their end or name an unknown operation: what lies
// inside is read, nothing outside.
TEST(Kr1EditImportTest, StreamsStayInsideTheEventAreaAndTheirLength) {
  // Two notes of 10 words each, so n is 20. The event area holds 8000 words, and a stream at 7980
  // ends exactly with it.
  const std::vector<int32_t> notes = Join({Note(8, 1), Note(9, 2)});
  const int32_t n = static_cast<int32_t>(notes.size());
  // The second note is lost as soon as one of its words is: with length 19, or with start 7981,
  // where its last word would be word 8000. The first note stays in both cases. A length of 1 <<
  // 30 is cut to the area and reads both notes.
  const struct {
    const char* name;
    int32_t start, length;
    int32_t wantAt8, wantAt9;
  } cases[] = {
      {"whole", 7980, n, 1, 2},
      {"longer than the area", 7980, 1 << 30, 1, 2},
      {"second record cut by the length", 7980, n - 1, 1, -1},
      {"second record cut by the area", 8000 - n + 1, n, 1, -1},
      {"start past the area", 8000, n, -1, -1},
      {"negative start", -10, n, -1, -1},
      {"negative length", 7980, -1, -1, -1},
      {"length 0", 7980, 0, -1, -1},
  };
  for (const auto& c : cases) {
    Kr1Builder b;
    for (int32_t i = 0; i < n; ++i)
      if (c.start + i < 8000) b.record().SetWord(4 * (c.start + i), notes[i]);
    // Placed by hand because Stream would always enter a start and length that fit the words.
    b.Place(Rec::kNotes, c.start, c.length);
    int32_t result = -1;
    auto edit = Import(b.record(), &result);
    // A stream out of place does not fail the import; what cannot be read is left out.
    EXPECT_GE(result, 0) << c.name;
    EXPECT_EQ(NoteType(*edit, 8), c.wantAt8) << c.name;
    EXPECT_EQ(NoteType(*edit, 9), c.wantAt9) << c.name;
  }
}

// Records have no length of their own: the reader steps from one to the next by knowing how many
// parameters each operation takes. After an unknown operation the next start cannot be found, so
// the rest of the stream is given up, the good note at slot 9 included.
TEST(Kr1EditImportTest, AnUnknownOperationEndsItsStream) {
  const struct {
    const char* name;
    std::vector<int32_t> stream;
    int32_t wantAt9;
  } cases[] = {
      {"known operations step over",
       Join({Note(8, 1), {31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Note(9, 2)}), 2},
      {"operation 34", Join({Note(8, 1), {34, 1, 9}, Note(9, 2)}), -1},
      {"negative operation", Join({Note(8, 1), {-5}, Note(9, 2)}), -1},
      {"TIME followed by an unknown operation", Join({Note(8, 1), {1, 9, 40, 2, 0, 0, 0}}), -1},
  };
  for (const auto& c : cases) {
    Kr1Builder b;
    b.Stream(Rec::kNotes, c.stream);
    auto edit = Import(b.record());
    // What was read before the unknown operation stays in the edit.
    EXPECT_EQ(NoteType(*edit, 8), 1) << c.name;
    EXPECT_EQ(NoteType(*edit, 9), c.wantAt9) << c.name;
  }
}

TEST(Kr1EditImportTest, TheRecordStaysAsReadAndTheResultPassesTheCheck) {
  Kr1Builder b;
  b.Stream(Rec::kStageSets, StageSet(0, 0));
  b.Stream(Rec::kNotes, Note(8, 3));
  // Values the chart cannot hold: tempo 0, signature 9, a module past the
  // map, a motion id past the catalogue, a NaN music offset.
  b.record().SetWord(Rec::kTempoMeasures, 0);
  b.record().SetWord(Rec::kTempoValues, 0);
  b.record().SetWord(Rec::kSignatureMeasures, 0);
  b.record().SetWord(Rec::kSignatureValues, 9);
  b.record().SetWord(Rec::kModule, 999);
  // Four bytes on is the second motion slot, as the ids are words.
  b.record().SetWord(Rec::kMotionSlotIds + 4, 5000);
  // The bit pattern of a quiet NaN. It would slip through range checks written as "less than" or
  // "greater than", since each comparison with a NaN is false.
  b.record().SetWord(Rec::kMusicOffset, 0x7FC00000);
  // Copied before the import, so the whole record can be compared with what it was.
  const auto before = std::make_unique<Rec>(b.record());
  int32_t result = -1;
  auto edit = Import(b.record(), &result);
  EXPECT_EQ(std::memcmp(before.get(), &b.record(), sizeof(Rec)), 0);
  // Above 0, not just not negative: the import went through but had to mend values.
  EXPECT_GT(result, 0);
  // ValidateChart gives 0 for a chart it finds nothing wrong with, so the mended values must also
  // satisfy the edit's own rules.
  EXPECT_EQ(edit->ValidateChart(), 0);
  // The values that take the place of the bad ones: tempo 120 and signature index 3 at measure 0,
  // module 0, and no second module.
  EXPECT_EQ(edit->TempoAt(0), 120);
  EXPECT_EQ(edit->TimeSignatureAt(0), 3);
  EXPECT_EQ(edit->GetSettingWord(0), 0);
  EXPECT_EQ(edit->GetSettingWord(1), -1);
  // Looks through every motion slot, so the bad id is found even if the import moved it to another
  // one.
  for (int32_t i = 0; i < kEditMotionSlotCount; ++i) EXPECT_NE(edit->GetSlotTable()[kEditMotionSlotFirst + i], 5000);
  EXPECT_EQ(edit->GetChart().preroll, 0.0f);
}

// The record has no streams at all, yet both singers get a move at slot 0. The outputs start as 1
// or -1, so the zeros and the preset 65535 must come from the stored event.
TEST(Kr1EditImportTest, BothSingersAreKeptAtTheOrigin) {
  Kr1Builder b;
  auto edit = Import(b.record());
  for (int32_t singer = 0; singer < 2; ++singer) {
    int32_t duration = -1, preset = -1;
    Gap::Math::igVec3f from{1, 1, 1}, to{1, 1, 1};
    float a0 = 1, a1 = 1;
    ASSERT_EQ(edit->GetEventList()->GetMove(singer, &duration, &from, &to, &a0, &a1, &preset, 0), 1) << singer;
    EXPECT_EQ(preset, 65535) << singer;
    EXPECT_EQ(from.x, 0.0f);
    EXPECT_EQ(to.z, 0.0f);
  }
}

}  // namespace

namespace {

// The chart as reviewable text: the settings the import writes, then one
// line a record of the event stream (kind, slot, the words after TIME).
std::string ChartText(const CKruEditData& edit) {
  // Indexed by the event kind, so the names must stay in the order of the kinds. The digit after a
  // name is the singer.
  static const char* const kKindNames[kEditEventKinds] = {
      "stage-set", "singer-on 0", "motion 0",    "camera",       "expression 0", "note",   "text",
      "mouth 0",   "singer-on 1", "motion 1",    "expression 1", "mouth 1",      "move 0", "move 1",
      "shown 0",   "shown 1",     "auto-face 0", "auto-face 1",  "eye 0",        "eye 1",  "hand 0",
      "hand 1",    "effect",      "bonus",       "attach 0",     "attach 1"};
  const EditChart& chart = edit.GetChart();
  std::ostringstream out;
  out << "song-length " << chart.songLength << "\nmodules " << chart.modules[0] << " " << chart.modules[1] << "\n";
  // Both lists keep their measures in the first half and the values kEditMeasures further on; a
  // measure of -1 ends the list early.
  for (const auto& [name, list] : {std::pair{"tempo", chart.tempos}, std::pair{"signature", chart.signatures}})
    for (int32_t i = 0; i < kEditMeasures && list[i] != -1; ++i)
      out << name << " " << list[i] << " " << list[kEditMeasures + i] << "\n";
  out << "stage-slots";
  for (int32_t i = 0; i < kEditStageSlotCount; ++i) out << " " << chart.slots[kEditStageSlotFirst + i];
  out << "\nmotion-slots";
  for (int32_t i = 0; i < kEditMotionSlotCount; ++i) out << " " << chart.slots[kEditMotionSlotFirst + i];
  out << "\nhit-sound " << chart.slots[kEditHitSoundSetEntry] << "\n";
  // Titles are written as byte counts and not as text. strnlen stops at the field's size, so a
  // title that fills its field without a terminator is counted correctly.
  out << "title " << std::string(chart.title, strnlen(chart.title, kEditNameBytes)).size() << " bytes, length "
      << chart.titleLength << "\nsubtitle " << strnlen(chart.subtitle, kEditNameBytes) << " bytes, length "
      << chart.subtitleLength << "\npreroll " << chart.preroll << "\nproportions "
      << static_cast<int>(chart.moduleProportions) << "\nbonus " << chart.bonusStart << " " << chart.bonusEnd << "\n";
  // Only marks that are set are written, so that an empty chart does not fill the text with zeros.
  for (int32_t m = 0; m < kEditMeasures; ++m)
    for (int32_t s = 0; s < 8; ++s)
      if (chart.measureFlags[m][s] != 0)
        out << "mark " << m << " " << s << " " << static_cast<int>(chart.measureFlags[m][s]) << "\n";
  const int32_t* stream = chart.events.stream;
  // Walks record by record until a -1 where a record would start. There is no count of records, so
  // each step depends on the length found for the one before.
  for (int32_t at = 0; at < kEditStreamWords && stream[at] != -1;) {
    // The kind can depend on the two words after the operation as well as on the operation itself.
    // Near the end of the stream these may not exist, and -1 is passed for them.
    const int32_t kind = CKruEditEventList::KindOf(stream[at + 2], at + 3 < kEditStreamWords ? stream[at + 3] : -1,
                                                   at + 4 < kEditStreamWords ? stream[at + 4] : -1);
    const int32_t length = CKruEditEventList::KindLength(kind);
    // Without a known length the walk cannot go on; a length of 0 would even keep it on the same
    // record for ever. The line it writes makes the comparison fail visibly.
    if (kind < 0 || length == 0) {
      out << "unknown record at " << at << "\n";
      break;
    }
    out << "event " << kKindNames[kind] << " @" << stream[at + 1] << ":";
    // Starts at word 2, since word 0 is TIME and word 1, the slot, already stands after the @.
    for (int32_t i = 2; i < length; ++i) out << " " << stream[at + i];
    out << "\n";
    at += length;
  }
  out << "free-words " << chart.events.freeWords << "\n";
  return out.str();
}

// The generated predecessor save's record (data/kr1edit/edit00.txt, made
// by the builder in tools/kr1edit) imports into the reviewed chart of
// fixtures/kr1_edit00_chart.txt.
TEST(Kr1EditImportTest, TheGeneratedPredecessorEditImportsIntoTheReviewedChart) {
  auto record = std::make_unique<Rec>();
  std::string message;
  ASSERT_TRUE(koru2::kr1edit::BuildSampleKr1Edit(koru2SourcePath("data").string(), *record, message)) << message;
  int32_t result = -1;
  auto edit = Import(*record, &result);
  // The other tests accept mended records; this one asks for exactly 0, so a builder that writes
  // values out of range is noticed here too.
  EXPECT_EQ(result, 0) << "a record the builder wrote needs no mending";
  const std::string text = ChartText(*edit);
  const std::filesystem::path golden = koru2SourcePath("tests/game/app/fixtures/kr1_edit00_chart.txt");
  // Filled by readHostFile in the condition below. With the variable set the read is skipped and
  // the file is written afresh, which also happens when it cannot be read.
  std::string expected;
  if (std::getenv("KORU2_UPDATE_GOLDEN") != nullptr ||
      !koru2::discgen::readHostFile(golden.string(), expected, message)) {
    ASSERT_TRUE(koru2::discgen::writeHostFile(golden, text, message)) << message;
    // Fails even though the writing succeeded, so a new fixture does not pass before someone has
    // looked at it. The next run compares against it.
    FAIL() << "wrote " << golden << ": review it";
  }
  // Compares the whole text at once, so a change of format in ChartText needs a new fixture just
  // as a change of the import does.
  EXPECT_EQ(text, expected);
}

}  // namespace
