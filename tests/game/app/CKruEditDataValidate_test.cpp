// A chart from outside is refused when its event stream is broken and
// mended value by value otherwise; it never leads anything astray.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "game/app/CKruEditData.h"
#include "tests/game/app/EditEventInvariants.h"

namespace {

// Each test gets a fresh edit from here, because the cases spoil it in place. The slots matter to
// the tables below: stage sets at 10 and 20, a note hit at 30 with length 4, and a text at slot 8,
// since measure 1 starts there with the default 8-slot measures.
std::unique_ptr<CKruEditData> SampleEdit() {
  auto edit = std::make_unique<CKruEditData>();
  CKruEditEventList& events = *edit->GetEventList();
  events.ResetWithDefaults(false);
  events.PutStageSet(1, 10);
  events.PutStageSet(2, 20);
  events.PutNote(8, 4, 30, 0, 0, 0);
  // PutTextLine places its event at the cursor, so the measure has to be set first.
  edit->SetCursorMeasure(1);
  EXPECT_EQ(edit->PutTextLine("LINE", 4, 2, 1), 1);  // line 0 at slot 8
  return edit;
}

// Word index of the record of `kind` at `slot` in the sample.
int32_t At(CKruEditData& edit, int32_t slot, int32_t kind) { return edit.GetEventList()->Find(slot, kind); }

// Fills the stream with note records up to 17 words before its end and
// starts a camera record there that cannot fit.
void RecordPastTheEnd(CKruEditData& edit) {
  // The records are written straight into the stream, because the list's own Put methods refuse an
  // event that lacks room. Reset comes first so that no default record is left among them.
  CKruEditEventList& events = *edit.GetEventList();
  events.Reset();
  int32_t at = 0;
  // A note takes 8 words and `time` moves on by one with each, so no two share a slot, which would
  // be a reason of its own for refusal. The loop stops with 17 to 24 words left.
  for (int32_t time = 0; at + 8 <= kEditStreamWords - 17; ++time, at += 8) {
    const int32_t note[] = {1, time, 35, 0, 0, 0, 0, 0};
    std::memcpy(&events.stream[at], note, sizeof(note));
  }
  // Only the TIME word, the slot and op 31 are written. Slot 4000 is below the limit of 4800, so
  // the slot number is not what gets the record refused.
  events.stream[at] = 1;
  events.stream[at + 1] = 4000;
  events.stream[at + 2] = 31;
}

TEST(CKruEditDataValidateTest, ASoundChartPassesUnchanged) {
  auto edit = SampleEdit();
  // The copy has to be taken before the call, since ValidateChart mends the chart in place. The
  // memcmp then covers the whole chart, so even a rewritten spare word would show.
  const auto before = std::make_unique<EditChart>(edit->GetChart());
  EXPECT_EQ(edit->ValidateChart(), 0);
  EXPECT_EQ(std::memcmp(before.get(), &edit->GetChart(), sizeof(EditChart)), 0);
}

TEST(CKruEditDataValidateTest, ABrokenStreamIsRefused) {
  const struct {
    const char* name;
    std::function<void(CKruEditData&)> breakIt;
  } cases[] = {
      {"unknown op", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 10, 0) + 2] = 99; }},
      {"not a TIME word", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 10, 0)] = 2; }},
      {"singer 2", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 0, 2) + 3] = 2; }},
      {"TIME -9", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 0, 0) + 1] = -9; }},
      {"slot 4800", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 20, 0) + 1] = 4800; }},
      {"out of order", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 10, 0) + 1] = 25; }},
      {"two of a kind at a slot", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 20, 0) + 1] = 10; }},
      {"kinds out of order", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 0, 1) + 5 - 1] = 30; }},
      {"words after the records", [](CKruEditData& e) { e.GetEventList()->stream[kEditStreamWords - 1] = 5; }},
      {"text line 600", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 8, 6) + 3] = 601; }},
      {"text line -1", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 8, 6) + 3] = 0; }},
      {"record past the end", RecordPastTheEnd},
      // A stage set's second instruction must be the stage op 14 after the
      // word -1, or the script loses its step there.
      {"stage set without op 14", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 10, 0) + 4] = 186; }},
      {"stage set word not -1", [](CKruEditData& e) { e.GetEventList()->stream[At(e, 10, 0) + 3] = 0; }},
  };
  for (const auto& c : cases) {
    auto edit = SampleEdit();
    c.breakIt(*edit);
    EXPECT_EQ(edit->ValidateChart(), -1) << c.name;
  }
}

TEST(CKruEditDataValidateTest, BadValuesAreResetAndCounted) {
  const struct {
    const char* name;
    std::function<void(EditChart&)> spoil;
    // The count ValidateChart must return. Free words and plane bits can be worked out from the
    // stream, so putting them right counts as 0. A change list cut short counts once, however many
    // entries go.
    int32_t resets;
    std::function<bool(const EditChart&)> mended;
  } cases[] = {
      {"free words", [](EditChart& c) { c.events.freeWords = 7; }, 0,
       [](const EditChart& c) { return c.events.freeWords != 7; }},  // the invariants check the value
      {"stray plane bit", [](EditChart& c) { c.events.planes[1][77] = 1u << 9; }, 0,
       [](const EditChart& c) { return c.events.planes[1][77] == 0; }},
      {"line id lost", [](EditChart& c) { c.events.textIds[0] = -1; }, 1,
       [](const EditChart& c) { return c.events.textIds[0] == 0; }},
      {"line id stray", [](EditChart& c) { c.events.textIds[7] = 5; }, 1,
       [](const EditChart& c) { return c.events.textIds[7] == -1; }},
      {"terminator", [](EditChart& c) { c.events.texts[3][40] = 'x'; }, 1,
       [](const EditChart& c) { return c.events.texts[3][40] == 0; }},
      {"colour", [](EditChart& c) { c.events.textColours[0] = 8; }, 1,
       [](const EditChart& c) { return c.events.textColours[0] == 0; }},
      {"signature", [](EditChart& c) { c.signatures[600] = 4; }, 1,
       [](const EditChart& c) { return c.signatures[600] == 3; }},
      {"zero BPM", [](EditChart& c) { c.tempos[600] = 0; }, 1, [](const EditChart& c) { return c.tempos[600] == 120; }},
      {"negative BPM", [](EditChart& c) { c.tempos[600] = -5; }, 1,
       [](const EditChart& c) { return c.tempos[600] == 120; }},
      {"list not from 0", [](EditChart& c) { c.tempos[0] = 3; }, 1,
       [](const EditChart& c) { return c.tempos[0] == 0 && c.tempos[600] == 120 && c.tempos[1] == -1; }},
      {"list out of order",
       [](EditChart& c) {
         // Entries 0 to 599 hold measures and entry 600 + i the value of change i. The measures
         // now read 0, 5, 3, so the list is cut at entry 2 and the change at measure 5 stays.
         c.signatures[1] = 5;
         c.signatures[2] = 3;
         // Both values are valid signature indices, so the order is the only thing to mend and the
         // count stays 1.
         c.signatures[601] = 1;
         c.signatures[602] = 1;
       },
       1, [](const EditChart& c) { return c.signatures[1] == 5 && c.signatures[2] == -1; }},
      {"list past 599", [](EditChart& c) { c.tempos[1] = 600; }, 1,
       [](const EditChart& c) { return c.tempos[1] == -1; }},
      {"stage id", [](EditChart& c) { c.slots[3] = 274 + 255; }, 1,
       [](const EditChart& c) { return c.slots[3] == -1; }},
      {"motion slot 0", [](EditChart& c) { c.slots[kEditMotionSlotFirst] = -1; }, 1,
       [](const EditChart& c) { return c.slots[kEditMotionSlotFirst] == 0; }},
      {"effect id", [](EditChart& c) { c.slots[kEditEffectSlotFirst] = -7; }, 1,
       [](const EditChart& c) { return c.slots[kEditEffectSlotFirst] == -1; }},
      {"module 0 none", [](EditChart& c) { c.modules[0] = -1; }, 1,
       [](const EditChart& c) { return c.modules[0] == 0; }},
      {"module 1", [](EditChart& c) { c.modules[1] = 106 + 255; }, 1,
       [](const EditChart& c) { return c.modules[1] == -1; }},
      {"hit sound 43", [](EditChart& c) { c.slots[kEditHitSoundSetEntry] = 43; }, 1,
       [](const EditChart& c) { return c.slots[kEditHitSoundSetEntry] == 0; }},
      {"bonus reversed",
       [](EditChart& c) {
         // The two ends are reset as a pair, which counts as 2.
         c.bonusStart = 10;
         c.bonusEnd = 5;
       },
       2, [](const EditChart& c) { return c.bonusStart == -1 && c.bonusEnd == -1; }},
      {"bonus past the slots",
       [](EditChart& c) {
         // The start is a valid slot, but the end is one past the last slot, 4799. The start is
         // given up with it, so this counts as 2 as well.
         c.bonusStart = 4000;
         c.bonusEnd = 4800;
       },
       2, [](const EditChart& c) { return c.bonusStart == -1 && c.bonusEnd == -1; }},
      {"song length", [](EditChart& c) { c.songLength = 601; }, 1,
       [](const EditChart& c) { return c.songLength == 600; }},
      {"preroll", [](EditChart& c) { c.preroll = std::nanf(""); }, 1,
       [](const EditChart& c) { return c.preroll == 0.0f; }},
      {"title length", [](EditChart& c) { c.titleLength = 41; }, 1,
       [](const EditChart& c) { return c.titleLength == 0; }},
  };
  for (const auto& c : cases) {
    auto edit = SampleEdit();
    c.spoil(edit->GetChart());
    EXPECT_EQ(edit->ValidateChart(), c.resets) << c.name;
    EXPECT_TRUE(c.mended(edit->GetChart())) << c.name;
    // This also checks the exact free word count, which the "free words" case only tests for
    // having changed.
    edit_test::ExpectListInvariants(*edit->GetEventList());
    // A mended chart is sound: a second pass changes nothing.
    EXPECT_EQ(edit->ValidateChart(), 0) << c.name;
  }
}

TEST(CKruEditDataTextLineTest, LinesAreTakenFreedAndGivenBackWhenTheEventIsRefused) {
  auto edit = SampleEdit();
  // A reference, not a copy, so the checks below see each later edit.
  const CKruEditEventList& events = *edit->GetEventList();
  EXPECT_EQ(events.textIds[0], 0);
  EXPECT_STREQ(events.texts[0], "LINE");
  int32_t line = -1, span = -1, colour = -1;
  uint8_t flag = 0;
  EXPECT_EQ(edit->GetTextAtCursor(&line, &span, &colour, &flag), 1);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(span, 4);
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(flag, 1);
  // The text covers slots 8 to 11. Column 3 of measure 1 is slot 11 and still inside; column 4 is
  // slot 12, the first one past it.
  EXPECT_TRUE(edit->SlotInSpan(1, 3));
  EXPECT_FALSE(edit->SlotInSpan(1, 4));
  // Replacing the text at the cursor reuses the freed line.
  EXPECT_EQ(edit->PutTextLine("NEW", 2, 1, 0), 1);
  EXPECT_STREQ(events.texts[0], "NEW");
  EXPECT_EQ(events.textIds[1], -1);
  edit->SetCursorSlot(2);
  EXPECT_EQ(edit->PutTextLine("TWO", 2, 1, 0), 1);
  EXPECT_EQ(events.textIds[1], 1);
  EXPECT_EQ(edit->RemoveTextAtCursor(), 1);
  EXPECT_EQ(events.textIds[1], -1);
  EXPECT_EQ(edit->RemoveTextAtCursor(), 0);
  // A stream without room for the event: the line is not kept.
  CKruEditEventList& full = *edit->GetEventList();
  // Hits start at 40, clear of the sample's note at 30, and each note gets its own slot so that
  // none replaces another.
  int32_t hit = 40;
  while (full.freeWords >= kEditReserveWords + 8) ASSERT_EQ(full.PutNote(0, 0, hit++, 0, 0, 0), 1);
  // Notes of 8 words can leave up to 7 words above the reserve. Stage effects of 5 words use that
  // up: with 7 left, one more goes in and 2 remain.
  int32_t slot = 100;
  while (full.freeWords >= kEditReserveWords + 5) ASSERT_EQ(full.PutStageEffect(1, slot++, 1.0f), 1);
  // The cursor moves to a measure without a text. Over an existing one the put would be a
  // replacement, and the freed words could make room for it.
  edit->SetCursorMeasure(2);
  EXPECT_EQ(edit->PutTextLine("LOST", 2, 1, 0), 0);
  EXPECT_EQ(events.textIds[1], -1);
  EXPECT_EQ(events.texts[1][0], 0);
}

TEST(CKruEditDataTextLineTest, HoldNotesWithoutLengthAreRemoved) {
  auto edit = SampleEdit();
  CKruEditEventList& events = *edit->GetEventList();
  events.PutNote(8, 0, 40, 0, 0, 0);
  events.PutNote(11, 0, 41, 0, 0, 0);
  events.PutNote(3, 0, 42, 0, 0, 0);
  // Only kinds 8 and 11 with length 0 go. The kind 3 note at 42 also has length 0 but stays, and
  // so does the sample's kind 8 note, which has a length. Notes are looked up by the slot they are
  // hit in.
  edit->RemoveHoldNotes();
  EXPECT_EQ(events.HasEvent(40, kEventNote), 0);
  EXPECT_EQ(events.HasEvent(41, kEventNote), 0);
  EXPECT_EQ(events.HasEvent(42, kEventNote), 1);
  EXPECT_EQ(events.HasEvent(30, kEventNote), 1);  // length 4 stays
  edit_test::ExpectListInvariants(events);
}

}  // namespace
