// The event clipboard: a copied event pastes back as the same record at
// another slot, with the paste rules of notes, motions and text lines;
// singer events paste as either singer; pastes keep the list whole.
#include "game/app/EditClipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "game/app/CKruEditData.h"
#include "tests/game/app/EditEventInvariants.h"
#include "tests/game/app/EditScriptWalk.h"

namespace {

using Gap::Math::igVec3f;
using CameraKey = CKruEditData::CameraKey;

// An event of `kind` at `slot` (a note hit there) with values unlike the
// defaults; `v` varies them. Text lines are put by the edit, at its cursor.
int32_t PutSample(CKruEditEventList& list, int32_t kind, int32_t slot, int32_t v) {
  const int32_t singer = CKruEditEventList::SingerOfKind(kind) == 1 ? 1 : 0;
  const float f = 0.125f * static_cast<float>(v);
  const CameraKey a{{1.5f + f, 2, -3}, {0.25f, 1, 0}, {0, 1, 0.5f}};
  const CameraKey b{{-4, 5.75f, 6}, {7, -8, 9}, {0.1f, 0.9f, 0}};
  const igVec3f from{1.25f, 0, -2.5f + f}, to{-3.5f, 0, 4.0f};
  const int32_t first = CKruEditEventList::SingerPairKind(kind, 0);
  switch (first < 0 ? kind : first) {
    case 0:
      return list.PutStageSet(3 + v, slot);
    case 1:
      return list.PutSingerEnabled(singer, v & 1, slot);
    case 2:
      return list.PutMotion(singer, 5 + v, 1, slot, 1.5f + f, 0.333f);
    case 3:
      return list.PutCamera(24 + v, a, b, 3, slot, 0.4f, 1.7f + f);
    case 4:
      return list.PutExpression(singer, 13 + v, slot);
    case 5:
      return list.PutNote(9, 4 + v, slot, 0.5f + f, -0.75f, 45.0f);
    case 7:
      return list.PutMouthShape(singer, 3 + v, slot);
    case 12:
      return list.PutMove(singer, 16 + v, from, to, 7, slot, 30.0f + f, -60.5f);
    case 14:
      return list.PutShown(singer, v & 1, slot);
    case 16:
      return list.PutAutoFace(singer, 1 + v % 2, slot);
    case 18:
      return list.PutEyePreset(singer, 21 + v, 6, slot);
    case 20:
      return list.PutHandItem(singer, 4 + v % 6, slot);
    case 22:
      return list.PutStageEffect(2 + v % 8, slot, 0.5f + f);
    case 23:
      return list.PutBonusMarker(1, slot);
    case 24:
      return list.PutModelAttach(singer, 1, slot);
    default:
      return 0;
  }
}

class EditClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { events().Reset(); }
  CKruEditEventList& events() { return *edit->GetEventList(); }
  EditClipboardRecord* record() { return &edit->GetSubObject()[0]; }
  // The record's words apart from its TIME.
  std::vector<int32_t> WordsAt(int32_t slot, int32_t kind) {
    const int32_t* r = events().RecordAt(slot, kind);
    if (r == nullptr) return {};
    std::vector<int32_t> words(r, r + CKruEditEventList::KindLength(kind));
    words[1] = 0;
    return words;
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

// Every kind but text lines and bonus markers: copied at measure 2, slot 4
// (slot 20) and pasted at measure 3, slot 1 (slot 25), the record is the
// same apart from its TIME; the copy stays.
TEST_F(EditClipboardTest, APastedEventIsTheCopiedRecordAtItsNewSlot) {
  for (int32_t kind = 0; kind < kEditEventKinds; ++kind) {
    if (kind == kEventText || kind == kEventBonusMarker) continue;
    SCOPED_TRACE(kind);
    events().Reset();
    ClearClipboard(edit->GetSubObject(), edit.get());
    ASSERT_EQ(PutSample(events(), kind, 20, 1), 1);
    CopyEventToClipboard(record(), kind, 2, 4);
    ASSERT_TRUE(PasteEventFromClipboard(record(), kind, 3, 1));
    ASSERT_EQ(events().HasEvent(25, kind), 1);
    EXPECT_EQ(WordsAt(25, kind), WordsAt(20, kind));
    EXPECT_EQ(events().RecordAt(25, kind)[1], kind == kEventNote ? 17 : 25);
    EXPECT_EQ(events().HasEvent(20, kind), 1);
    edit_test::ExpectListInvariants(events());
    // Pasting again replaces the pasted record.
    const int32_t free = events().freeWords;
    EXPECT_TRUE(PasteEventFromClipboard(record(), kind, 3, 1));
    EXPECT_EQ(events().freeWords, free);
  }
}

// Copying needs the kind itself at the slot: another kind of the same
// plane there (a singer-0 expression for a motion, a stage set for a
// camera) leaves the record as it was, so nothing pastes.
TEST_F(EditClipboardTest, OnlyAKindThatIsThereIsCopied) {
  const struct { int32_t present, wanted; } cases[] = {{4, 2}, {2, 9}, {0, 3}, {22, 6}, {5, 23}, {14, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.present << " for " << c.wanted);
    events().Reset();
    ClearClipboardRecord(record(), edit.get());
    edit->SetCursorMeasure(2);
    edit->SetCursorSlot(4);
    ASSERT_EQ(PutSample(events(), c.present, 20, 0), 1);
    ASSERT_EQ(events().HasAnyInPlane(20, c.wanted), 1);
    std::vector<uint8_t> before(sizeof(EditClipboardRecord));
    std::memcpy(before.data(), record(), before.size());
    CopyEventToClipboard(record(), c.wanted, 2, 4);
    EXPECT_EQ(std::memcmp(before.data(), record(), before.size()), 0);
    EXPECT_FALSE(PasteEventFromClipboard(record(), c.wanted, 4, 0));
  }
  // A slot without events leaves a filled record as it was too.
  events().Reset();
  PutSample(events(), 4, 20, 0);
  CopyEventToClipboard(record(), 4, 2, 4);
  CopyEventToClipboard(record(), 4, 2, 5);
  EXPECT_EQ(record()->expression[0].filled, 1);
  EXPECT_EQ(record()->expression[0].preset, 13);
}

TEST_F(EditClipboardTest, ANoteIsPastedOnlyWhereItCanEnterTheScreen) {
  ASSERT_EQ(PutSample(events(), kEventNote, 40, 0), 1);
  CopyEventToClipboard(record(), kEventNote, 5, 0);
  const int32_t free = events().freeWords;
  EXPECT_FALSE(PasteEventFromClipboard(record(), kEventNote, 0, 7));
  EXPECT_EQ(events().freeWords, free);
  ASSERT_TRUE(PasteEventFromClipboard(record(), kEventNote, 1, 0));  // slot 8
  ASSERT_EQ(events().HasEvent(8, kEventNote), 1);
  EXPECT_EQ(events().RecordAt(8, kEventNote)[1], 0);
}

TEST_F(EditClipboardTest, AMotionAtTheVeryStartDoesNotBlend) {
  ASSERT_EQ(PutSample(events(), 2, 20, 0), 1);  // blend flag 1
  CopyEventToClipboard(record(), 2, 2, 4);
  ASSERT_EQ(record()->motion[0].blend, 1);
  const struct {
    int32_t measure, slot;
    uint8_t blend;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(PasteEventFromClipboard(record(), 2, c.measure, c.slot));
    uint8_t blend = 9;
    events().GetMotion(0, nullptr, nullptr, &blend, nullptr, c.measure * 8 + c.slot);
    EXPECT_EQ(blend, c.blend) << c.measure << " " << c.slot;
  }
}

TEST_F(EditClipboardTest, APastedTextLineTakesANewLineWithFlagZero) {
  edit->SetCursorMeasure(1);
  edit->SetCursorSlot(2);
  ASSERT_EQ(edit->PutTextLine("HELLO", 6, 5, 1), 1);
  edit->SetCursorMeasure(9);  // the paste puts at its own slot and gives the cursor back
  CopyEventToClipboard(record(), kEventText, 1, 2);
  ASSERT_TRUE(PasteEventFromClipboard(record(), kEventText, 4, 3));
  EXPECT_EQ(edit->GetCursorMeasure(), 9);
  EXPECT_EQ(edit->GetCursorSlot(), 0);
  int32_t line = -1, span = -1;
  ASSERT_EQ(events().GetTextEvent(&line, &span, 35), 1);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(span, 6);
  EXPECT_STREQ(events().texts[1], "HELLO");
  EXPECT_EQ(events().textColours[1], 5);
  EXPECT_EQ(events().textFlags[1], 0);
  // The copied line stays as it was.
  ASSERT_EQ(events().GetTextEvent(&line, &span, 10), 1);
  EXPECT_EQ(line, 0);
  EXPECT_STREQ(events().texts[0], "HELLO");
  EXPECT_EQ(events().textFlags[0], 1);
  // Pasting over the pasted line frees it and takes the first free line.
  ASSERT_TRUE(PasteEventFromClipboard(record(), kEventText, 4, 3));
  ASSERT_EQ(events().GetTextEvent(&line, nullptr, 35), 1);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(events().textIds[2], -1);
  // With every line in use nothing is put.
  for (int32_t i = 0; i < kEditTextLines; ++i) events().textIds[i] = i;
  EXPECT_FALSE(PasteEventFromClipboard(record(), kEventText, 6, 0));
  EXPECT_EQ(events().HasEvent(48, kEventText), 0);
}

// A singer event pastes as either singer with the values of the singer
// the kind names; other kinds and kinds not kept put nothing.
TEST_F(EditClipboardTest, SingerEventsPasteAsEitherSinger) {
  edit->SetCursorMeasure(2);
  for (int32_t kind : {1, 2, 4, 7, 12, 14, 16, 18, 20, 24}) {
    SCOPED_TRACE(kind);
    const int32_t second = CKruEditEventList::SingerPairKind(kind, 1);
    events().Reset();
    ClearClipboardRecord(record(), edit.get());
    ASSERT_EQ(PutSample(events(), kind, 0, 0), 1);
    ASSERT_EQ(PutSample(events(), second, 0, 1), 1);
    CopyEventToClipboard(record(), kind, 0, 0);
    CopyEventToClipboard(record(), second, 0, 0);
    const std::vector<int32_t> singer0 = WordsAt(0, kind);
    std::vector<int32_t> singer1 = WordsAt(0, second);
    // Singer 0's values as singer 1's event, at the very start: the record
    // is singer 0's with the singer word 1, blend flag kept.
    ASSERT_TRUE(PasteSingerEventAs(record(), kind, 0, 0, 1));
    std::vector<int32_t> expected = singer0;
    expected[3] = 1;
    EXPECT_EQ(WordsAt(0, second), expected);
    EXPECT_EQ(events().freeWords, kEditStreamWords - 2 * CKruEditEventList::KindLength(kind));
    // Singer 1's values as singer 0's event at slot 9.
    ASSERT_TRUE(PasteSingerEventAs(record(), second, 1, 1, 0));
    singer1[3] = 0;
    EXPECT_EQ(WordsAt(9, kind), singer1);
    EXPECT_EQ(events().HasEvent(9, second), 0);
    edit_test::ExpectListInvariants(events());
    EXPECT_EQ(edit->GetCursorMeasure(), 2);
  }
  // Kept stage, camera, note and effect events are no singer's; bonus
  // markers are never kept.
  events().Reset();
  for (int32_t kind : {0, 3, 5, 22, 23}) {
    ASSERT_EQ(PutSample(events(), kind, 24, 0), 1);
    CopyEventToClipboard(record(), kind, 3, 0);
  }
  for (int32_t kind : {0, 3, 5, 6, 22, 23, -1, 26}) EXPECT_FALSE(PasteSingerEventAs(record(), kind, 4, 0, 0)) << kind;
  EXPECT_TRUE(PasteEventFromClipboard(record(), kEventStageEffect, 4, 0));
  EXPECT_FALSE(PasteEventFromClipboard(record(), kEventBonusMarker, 4, 0));
  EXPECT_EQ(events().HasEvent(32, kEventBonusMarker), 0);
  ClearClipboardRecord(record(), edit.get());
  EXPECT_FALSE(PasteSingerEventAs(record(), 2, 3, 0, 1));
}

TEST_F(EditClipboardTest, ClearingEmptiesEveryRecordAndTiesItToTheEdit) {
  EditClipboardRecord* records = edit->GetSubObject();
  for (int32_t i = 0; i < kEditClipboardRecords; ++i) EXPECT_EQ(records[i].edit, edit.get()) << i;
  PutSample(events(), kEventCamera, 3, 0);
  PutSample(events(), 9, 3, 0);
  for (int32_t i = 0; i < kEditClipboardRecords; ++i) {
    CopyEventToClipboard(&records[i], kEventCamera, 0, 3);
    CopyEventToClipboard(&records[i], 9, 0, 3);
  }
  ClearClipboardRecord(&records[2], edit.get());
  EXPECT_FALSE(PasteEventFromClipboard(&records[2], kEventCamera, 1, 0));
  EXPECT_TRUE(PasteEventFromClipboard(&records[3], kEventCamera, 1, 0));
  ClearClipboard(records, edit.get());
  for (int32_t i = 0; i < kEditClipboardRecords; ++i) {
    EXPECT_EQ(records[i].camera.filled, 0) << i;
    EXPECT_EQ(records[i].motion[1].filled, 0) << i;
    EXPECT_EQ(records[i].motion[1].speed, 0.0f) << i;
    EXPECT_EQ(records[i].edit, edit.get()) << i;
    EXPECT_FALSE(PasteEventFromClipboard(&records[i], 9, 1, 1)) << i;
  }
  // A record tied to no edit does nothing.
  ClearClipboardRecord(&records[0], nullptr);
  CopyEventToClipboard(&records[0], kEventCamera, 0, 3);
  EXPECT_EQ(records[0].camera.filled, 0);
  EXPECT_FALSE(PasteSingerEventAs(&records[0], 9, 1, 1, 0));
}

// Random puts, removes, copies, pastes and clears over the eight records
// keep the list whole and give scripts that walk to their end.
TEST_F(EditClipboardTest, RandomPastesKeepTheListWholeAndTheScriptWellFormed) {
  std::mt19937 random(1217);
  std::vector<int32_t> script;
  EditClipboardRecord* records = edit->GetSubObject();
  for (int32_t round = 0; round < 4; ++round) {
    edit->ClearChart();
    edit->SetTempo(0, 120);
    edit->SetTimeSignature(0, 3);
    edit->SetSongLength(40);
    events().ResetWithDefaults(round % 2 == 1);
    ClearClipboard(records, edit.get());
    for (int32_t step = 0; step < 3000; ++step) {
      const int32_t kind = static_cast<int32_t>(random() % kEditEventKinds);
      const int32_t measure = static_cast<int32_t>(random() % 40);
      const int32_t slotInMeasure = static_cast<int32_t>(random() % 8);
      const int32_t slot = measure * 8 + slotInMeasure;
      EditClipboardRecord* r = &records[random() % kEditClipboardRecords];
      switch (random() % 6) {
        case 0:
          if (kind == kEventText) {
            edit->SetCursorMeasure(measure);
            edit->SetCursorSlot(slotInMeasure);
            edit->PutTextLine("LINE", static_cast<int32_t>(random() % 8), 2, 1);
          } else if (kind != kEventBonusMarker && (kind != kEventNote || slot >= kEditNoteLead)) {
            PutSample(events(), kind, slot, static_cast<int32_t>(random() % 5));
          }
          break;
        case 1:
          events().Remove(kind, slot);
          break;
        case 2:
          CopyEventToClipboard(r, kind, measure, slotInMeasure);
          break;
        case 3:
          PasteEventFromClipboard(r, kind, measure, slotInMeasure);
          break;
        case 4:
          PasteSingerEventAs(r, kind, measure, slotInMeasure, random() % 2);
          break;
        default:
          if (random() % 20 == 0) ClearClipboardRecord(r, edit.get());
          break;
      }
      if (step % 500 == 0) edit_test::ExpectListInvariants(events());
    }
    edit_test::ExpectListInvariants(events());
    // Every text event names a line in use.
    for (int32_t s = 0; s < kEditPlaneSlots; ++s) {
      int32_t line = -1;
      if (events().GetTextEvent(&line, nullptr, s) == 0) continue;
      ASSERT_TRUE(line >= 0 && line < kEditTextLines) << s;
      EXPECT_EQ(events().textIds[line], line) << s;
    }
    script.assign(CKruEditData::kPlayScriptWords, 0x5A5A5A5A);
    ASSERT_EQ(edit->BuildPvScript(script.data()), 1);
    const std::vector<edit_test::Step> steps = edit_test::Walk(script);
    int32_t musicStarts = 0, stops = 0;
    for (const edit_test::Step& s : steps) {
      musicStarts += s.op == 25;
      stops += s.op == 32;
    }
    EXPECT_EQ(musicStarts, 1) << round;
    EXPECT_EQ(stops, 1) << round;
  }
}

}  // namespace
