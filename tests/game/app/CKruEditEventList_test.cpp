// The event list: records in slot-then-kind order, one per kind and slot,
// planes that mirror them, the reserve kept for bonus markers.
#include "game/app/CKruEditEventList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "tests/game/app/EditEventInvariants.h"

namespace {

// A record starts with a word holding 1, then its time and its op; the arguments follow from word
// 3. For op 37, word 3 is the singer and word 4 the singer op. A -1 where the next record would
// start ends the stream. Tests rely on the Reset in SetUp for an empty list, so their first record
// lies at offset 0.
class EventListTest : public ::testing::Test {
 protected:
  void SetUp() override { list->Reset(); }
  std::unique_ptr<CKruEditEventList> list = std::make_unique<CKruEditEventList>();
};

// A record's kind from its op word, singer word and singer instruction:
// every op and singer op, for singer 0, singer 1 and any other singer word.
TEST(EventKindTest, EveryOpAndSingerOpNamesItsKind) {
  // Plain ops map straight to a kind, whatever the other words hold.
  const struct { int32_t op, kind; } plain[] = {{15, 0}, {31, 3}, {35, 5}, {34, 6}, {43, 22}, {26, 23}};
  // Under op 37 the second word picks the row and the singer picks the column: 44 is kind 1 for
  // singer 0 and kind 8 for any other singer.
  const struct {
    int32_t second, first, other;
  } singer[] = {{44, 1, 8},   {27, 2, 9},   {30, 4, 10},  {36, 7, 11},  {38, 12, 13},
                {39, 14, 15}, {40, 16, 17}, {41, 18, 19}, {42, 20, 21}, {48, 24, 25}};
  // The range runs past the known ops at both ends, and the gaps between them must give -1 as
  // well.
  for (int32_t op = -2; op <= 50; ++op) {
    // Op 37 has no kind of its own; the loop over singer ops below covers it.
    if (op == 37) continue;
    int32_t expected = -1;
    for (const auto& p : plain)
      if (p.op == op) expected = p.kind;
    // The last argument, 27, is itself a valid singer op. Op 15 must still give kind 0, not the 2
    // that 27 means under op 37.
    EXPECT_EQ(CKruEditEventList::KindOf(op, 0, 27), expected) << op;
  }
  for (int32_t second = -2; second <= 50; ++second) {
    int32_t first = -1, other = -1;
    for (const auto& p : singer) {
      if (p.second == second) {
        first = p.first;
        other = p.other;
      }
    }
    EXPECT_EQ(CKruEditEventList::KindOf(37, 0, second), first) << second;
    EXPECT_EQ(CKruEditEventList::KindOf(37, 1, second), other) << second;
    // Singer words other than 0 share the second column, even a negative one.
    EXPECT_EQ(CKruEditEventList::KindOf(37, -7, second), other) << second;
  }
}

TEST_F(EventListTest, ANoteIsStoredAtItsEntrySlotAndFoundByItsHitSlot) {
  ASSERT_EQ(list->PutNote(9, 4, 20, 0.5f, -0.25f, 90.0f), 1);
  EXPECT_EQ(list->stream[0], 1);
  EXPECT_EQ(list->stream[1], 12);  // TIME: hit slot - 8
  EXPECT_EQ(list->stream[2], 35);
  // Positions are kept in thousandths: 0.5 becomes 500 and -0.25 becomes -250.
  EXPECT_EQ(list->stream[4], 500);
  EXPECT_EQ(list->stream[5], -250);
  EXPECT_EQ(list->HasEvent(20, kEventNote), 1);
  // The lookups take the hit slot, so the entry slot 12 in the record's time word must not count
  // as a note.
  EXPECT_EQ(list->HasEvent(12, kEventNote), 0);
  EXPECT_EQ(list->Find(20, kEventNote), 0);
  int32_t type = -1, hold = -1;
  float x = 0, y = 0, angle = 0;
  EXPECT_EQ(list->GetNote(&type, &x, &y, &angle, &hold, 20), 1);
  EXPECT_EQ(type, 9);
  EXPECT_EQ(hold, 4);
  EXPECT_FLOAT_EQ(angle, 90.0f);
  EXPECT_EQ(list->Remove(kEventNote, 20), 1);
  // Removing the one record gives back all its words and moves the end mark to offset 0.
  EXPECT_EQ(list->freeWords, kEditStreamWords);
  EXPECT_EQ(list->stream[0], -1);
  // Null outputs are allowed. Without a note the reader still writes the type, setting it to 12,
  // unlike the hand item readers further down, which leave their output alone.
  EXPECT_EQ(list->GetNote(&type, nullptr, nullptr, nullptr, nullptr, 20), 0);
  EXPECT_EQ(type, 12);
}

TEST_F(EventListTest, RecordsAtOneSlotSortByKindWhateverTheOrderOfPutting) {
  // A note at hit slot 20 sorts among slot 12's records as kind 5.
  list->PutMotion(1, 0, 0, 12, 1.0f, 0.0f);  // kind 9
  list->PutNote(0, 0, 20, 0, 0, 0);          // kind 5 at TIME 12
  list->PutMotion(0, 0, 0, 12, 1.0f, 0.0f);  // kind 2
  list->PutStageSet(1, 13);
  list->PutStageSet(2, 11);
  // Offsets add up from the record lengths: stage set 6, motion 9, note 8. So the records start at
  // 0, 6, 6 + 9 = 15, 15 + 8 = 23 and 23 + 9 = 32, and the end mark is at 32 + 6 = 38. At time 12
  // the kinds run 2, 5, 9, although they were put as 9, 5, 2.
  const struct {
    int32_t at, time, op;
  } expected[] = {{0, 11, 15}, {6, 12, 37}, {15, 12, 35}, {23, 12, 37}, {32, 13, 15}};
  for (const auto& e : expected) {
    EXPECT_EQ(list->stream[e.at + 1], e.time) << e.at;
    EXPECT_EQ(list->stream[e.at + 2], e.op) << e.at;
  }
  EXPECT_EQ(list->stream[6 + 3], 0);   // singer 0's motion first
  EXPECT_EQ(list->stream[23 + 3], 1);  // then singer 1's
  EXPECT_EQ(list->stream[38], -1);
}

TEST_F(EventListTest, PuttingTheSameKindAtASlotReplacesIt) {
  list->PutExpression(0, 3, 40);
  // Taken after the first put, so an equal count later means that the second put used no further
  // words.
  const int32_t free = list->freeWords;
  list->PutExpression(0, 7, 40);
  EXPECT_EQ(list->freeWords, free);
  EXPECT_EQ(list->stream[5], 7);
  // The end mark still follows the first six words: the new value 7 overwrote the old one and no
  // second record was added.
  EXPECT_EQ(list->stream[6], -1);
}

TEST_F(EventListTest, TheLastFiftyWordsAreKeptForBonusMarkers) {
  // Notes (8 words) fill the stream down to 65 free words, an eye preset
  // (7 words) to exactly 50 + a note's length.
  int32_t hit = 8;
  while (list->freeWords > kEditReserveWords + 16) ASSERT_EQ(list->PutNote(0, 0, hit++, 0, 0, 0), 1);
  ASSERT_EQ(list->freeWords, 65);
  // 65 - 7 leaves 58 free words, so a note of 8 can be taken and leave exactly the 50 reserved.
  ASSERT_EQ(list->PutEyePreset(0, 1, 1, 0), 1);
  ASSERT_EQ(list->freeWords, kEditReserveWords + 8);
  EXPECT_EQ(list->PutNote(0, 0, hit++, 0, 0, 0), 1);  // exactly 50 + length: accepted
  const int32_t free = list->freeWords;
  EXPECT_EQ(list->PutNote(0, 0, hit, 0, 0, 0), 0);  // one word short: refused
  // A refused put must leave no trace, neither in the free count nor in the note plane.
  EXPECT_EQ(list->freeWords, free);
  EXPECT_EQ(list->HasEvent(hit, kEventNote), 0);
  EXPECT_EQ(list->PutBonusMarker(3, 4000), 1);  // markers may use the reserve
  // Replacing never fails.
  EXPECT_EQ(list->PutNote(4, 0, 8, 0, 0, 0), 1);
}

TEST_F(EventListTest, RemovingWhatIsNotThereChangesNothing) {
  list->PutShown(0, 1, 4);
  // A full copy, so the comparison below covers the stream, the planes and the free count
  // together.
  const auto before = std::make_unique<CKruEditEventList>(*list);
  // Kind 14 at slot 4 is the record that exists. The four calls miss it by slot, by kind, by a
  // negative slot and by a kind out of range.
  EXPECT_EQ(list->Remove(14, 5), 0);
  EXPECT_EQ(list->Remove(15, 4), 0);
  EXPECT_EQ(list->Remove(14, -1), 0);
  EXPECT_EQ(list->Remove(99, 4), 0);
  EXPECT_EQ(std::memcmp(before.get(), list.get(), sizeof(CKruEditEventList)), 0);
}

TEST_F(EventListTest, CameraDurationAndPresetPackBase65535) {
  const CKruEditEventList::CameraKey key{{1, 2, 3}, {4, 5, 6}, {0, 1, 0}};
  // The word is preset * 65535 + duration: 3 * 65535 + 24 = 196629. Duration is the remainder, so
  // 65534 is the largest that can be told apart from the next preset.
  const struct {
    int32_t duration, preset;
    uint32_t packed;
  } cases[] = {{24, 3, 196629u}, {0, 65535, 4294836225u}, {65534, 0, 65534u}};
  for (const auto& c : cases) {
    ASSERT_EQ(list->PutCamera(c.duration, key, key, c.preset, 16, 0.5f, 1.0f), 1);
    // Preset 65535 gives 65535 * 65535 = 4294836225, which does not fit a signed word, so the
    // stored bits are compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(list->stream[3]), c.packed);
    int32_t duration = -1, preset = -1;
    CKruEditEventList::CameraKey start{};
    float ease = 0;
    // The end key and the other unwanted outputs may be null.
    EXPECT_EQ(list->GetCamera(&duration, &start, nullptr, &ease, nullptr, &preset, 16), 1);
    EXPECT_EQ(duration, c.duration);
    EXPECT_EQ(preset, c.preset);
    EXPECT_FLOAT_EQ(start.target.y, 5.0f);
    EXPECT_FLOAT_EQ(ease, 0.5f);
  }
}

TEST_F(EventListTest, DefaultsLieAtSlotZeroForEveryKindButNotesTextsAndMarkers) {
  list->ResetWithDefaults(true);
  for (int32_t kind = 0; kind < kEditEventKinds; ++kind) {
    // Notes, texts and bonus markers have no default.
    const bool none = kind == 5 || kind == 6 || kind == 23;
    EXPECT_EQ(list->HasEvent(0, kind), none ? 0 : 1) << kind;
    EXPECT_EQ(list->FindLastAtOrBefore(0, kind), none ? -1 : 0) << kind;
  }
  // Two singers stand apart: singer 1's move starts at x = +3.
  const int32_t move = list->Find(0, 13);
  // A missing record would be -1 and make the reads below index outside the record.
  ASSERT_GE(move, 0);
  // Word 6 is the start x, again in thousandths, so 3000 stands for 3.
  EXPECT_EQ(list->stream[move + 6], 3000);
  // The default camera packs duration 0 with preset 65535, the second case of the packing test.
  EXPECT_EQ(static_cast<uint32_t>(list->stream[list->Find(0, kEventCamera) + 3]), 4294836225u);
  edit_test::ExpectListInvariants(*list);
}

TEST_F(EventListTest, LatestLookupsUseTheRecordsAtOrBeforeTheSlot) {
  list->PutHandItem(0, 2, 10);
  list->PutHandItem(0, 5, 30);
  list->PutNote(0, 0, 20, 0, 0, 0);
  // Kind 20 is singer 0's hand item. This lookup answers with a slot, whereas
  // FindLastRecordAtOrBefore below answers with an offset into the stream.
  EXPECT_EQ(list->FindLastAtOrBefore(29, 20), 10);
  EXPECT_EQ(list->FindLastAtOrBefore(30, 20), 30);
  EXPECT_EQ(list->FindLastAtOrBefore(9, 20), -1);
  EXPECT_EQ(list->LastTimeAtOrBefore(29, 20), 10);
  int32_t time = -5;
  EXPECT_EQ(list->FindLastRecordAtOrBefore(19, kEventNote, &time), -1);  // entry 12 > 19 - 8
  // When nothing is found the time output keeps the caller's value.
  EXPECT_EQ(time, -5);
  // The limit for notes is the slot minus 8: slot 20 gives 12, which just reaches the note's entry
  // time.
  EXPECT_GE(list->FindLastRecordAtOrBefore(20, kEventNote, &time), 0);
  EXPECT_EQ(time, 12);
  // A note counts by its hit slot: up to slot 19 only the first hand
  // item, up to slot 20 the note too (6 + 8 words).
  EXPECT_EQ(list->EndOfRecordsAtOrBefore(19, &time), 6);
  EXPECT_EQ(time, 10);
  EXPECT_EQ(list->EndOfRecordsAtOrBefore(20, &time), 14);
  EXPECT_EQ(time, 12);
  EXPECT_EQ(list->EndOfRecordsAtOrBefore(40, &time), 20);
  EXPECT_EQ(time, 30);
}

// Every writer's values come back through its reader at the slot and
// through the latest-form reader after it; nothing before it.
TEST_F(EventListTest, ReadersGiveBackWhatTheWritersStored) {
  // The y values are set so that the check on a.y below can show that a move drops them.
  const Gap::Math::igVec3f from{1.5f, 9.0f, -2.0f}, to{-0.25f, 0.0f, 4.0f};
  for (int32_t singer : {0, 1}) {
    SCOPED_TRACE(singer);
    list->Reset();
    ASSERT_EQ(list->PutStageSet(4, 50), 1);
    // More than one byte is stored on purpose: the reader returns a uint8_t, so 0x101 comes back
    // as 1.
    ASSERT_EQ(list->PutSingerEnabled(singer, 0x101, 50), 1);
    ASSERT_EQ(list->PutMotion(singer, 7, 1, 50, 1.25f, 0.5f), 1);
    ASSERT_EQ(list->PutExpression(singer, 13, 50), 1);
    ASSERT_EQ(list->PutMouthShape(singer, 6, 50), 1);
    ASSERT_EQ(list->PutMove(singer, 12, from, to, 19, 50, 45.0f, -90.0f), 1);
    ASSERT_EQ(list->PutShown(singer, 0, 50), 1);
    ASSERT_EQ(list->PutAutoFace(singer, 2, 50), 1);
    ASSERT_EQ(list->PutEyePreset(singer, 33, 6, 50), 1);
    ASSERT_EQ(list->PutHandItem(singer, 9, 50), 1);
    ASSERT_EQ(list->PutStageEffect(3, 50, 0.5f), 1);
    ASSERT_EQ(list->PutModelAttach(singer, 1, 50), 1);
    edit_test::ExpectListInvariants(*list);
    // The other singer has none of them.
    int32_t value = -1;
    // Singer 0 and singer 1 have separate kinds, so a record for one must not answer for the
    // other.
    EXPECT_EQ(list->GetExpression(1 - singer, &value, 50), 0);
    // Slot 50 holds the records and goes through the exact readers; slot 60 holds none, so the
    // latest-form readers have to look back to 50.
    for (int32_t slot : {50, 60}) {
      const bool exact = slot == 50;
      // The starting values here and below differ from what was stored, so an output left
      // unwritten fails its check.
      int32_t stage = -1, motion = -1, preset = -1, shape = -1, duration = -1, movePreset = -1, face = -1;
      int32_t eye = -1, span = -1, item = -1, effect = -1, found = -1;
      uint8_t on = 9, blend = 9, shown = 9, attached = 9;
      float speed = 0, start = 0, startAngle = 0, endAngle = 0, effectSpeed = 0;
      Gap::Math::igVec3f a{}, b{};
      EXPECT_EQ(exact ? list->GetStageSet(&stage, slot) : list->GetLastStageSet(&stage, slot), 1);
      EXPECT_EQ(exact ? list->GetSingerEnabled(singer, &on, slot) : list->GetLastSingerEnabled(singer, &on, slot), 1);
      EXPECT_EQ(exact ? list->GetMotion(singer, &motion, &speed, &blend, &start, slot)
                      : list->GetLastMotion(singer, &motion, &speed, &blend, &start, slot),
                1);
      EXPECT_EQ(exact ? list->GetExpression(singer, &preset, slot) : list->GetLastExpression(singer, &preset, slot), 1);
      EXPECT_EQ(exact ? list->GetMouthShape(singer, &shape, slot) : list->GetLastMouthShape(singer, &shape, slot), 1);
      EXPECT_EQ(exact ? list->GetMove(singer, &duration, &a, &b, &startAngle, &endAngle, &movePreset, slot)
                      : list->GetLastMove(singer, &duration, &a, &b, &startAngle, &endAngle, &movePreset, slot, &found),
                1);
      EXPECT_EQ(exact ? list->GetShown(singer, &shown, slot) : list->GetLastShown(singer, &shown, slot), 1);
      EXPECT_EQ(exact ? list->GetAutoFace(singer, &face, slot) : list->GetLastAutoFace(singer, &face, slot), 1);
      EXPECT_EQ(exact ? list->GetEyePreset(singer, &eye, &span, slot)
                      : list->GetLastEyePreset(singer, &eye, &span, slot, nullptr),
                1);
      EXPECT_EQ(exact ? list->GetHandItem(singer, &item, slot) : list->GetLastHandItem(singer, &item, slot), 1);
      EXPECT_EQ(exact ? list->GetStageEffect(&effect, &effectSpeed, slot)
                      : list->GetLastStageEffect(&effect, &effectSpeed, slot),
                1);
      EXPECT_EQ(
          exact ? list->GetModelAttach(singer, &attached, slot) : list->GetLastModelAttach(singer, &attached, slot), 1);
      EXPECT_EQ(stage, 4);
      EXPECT_EQ(on, 1);  // the low byte
      EXPECT_EQ(motion, 7);
      EXPECT_FLOAT_EQ(speed, 1.25f);
      EXPECT_EQ(blend, 1);
      EXPECT_FLOAT_EQ(start, 0.5f);
      EXPECT_EQ(preset, 13);
      EXPECT_EQ(shape, 6);
      EXPECT_EQ(duration, 12);
      EXPECT_EQ(movePreset, 19);
      // A move keeps x and z only.
      EXPECT_FLOAT_EQ(a.x, 1.5f);
      EXPECT_EQ(a.y, 0.0f);
      EXPECT_FLOAT_EQ(a.z, -2.0f);
      EXPECT_FLOAT_EQ(b.x, -0.25f);
      EXPECT_FLOAT_EQ(b.z, 4.0f);
      EXPECT_FLOAT_EQ(startAngle, 45.0f);
      EXPECT_FLOAT_EQ(endAngle, -90.0f);
      EXPECT_EQ(shown, 0);
      EXPECT_EQ(face, 2);
      EXPECT_EQ(eye, 33);
      EXPECT_EQ(span, 6);
      EXPECT_EQ(item, 9);
      EXPECT_EQ(effect, 3);
      EXPECT_FLOAT_EQ(effectSpeed, 0.5f);
      EXPECT_EQ(attached, 1);
      // The latest form also reports the slot of the record it used, 50, not the slot 60 that was
      // asked for.
      if (!exact) { EXPECT_EQ(found, 50); }
    }
    int32_t untouched = 77;
    // Slot 49 lies before the record and slot 51 after it. The latest form finds nothing at 49,
    // the exact form nothing at 51, and both leave the output as it was.
    EXPECT_EQ(list->GetLastHandItem(singer, &untouched, 49), 0);
    EXPECT_EQ(list->GetHandItem(singer, &untouched, 51), 0);
    EXPECT_EQ(untouched, 77);
  }
}

// Random puts and removes of every kind keep the list whole: sorted,
// free words and planes matching the records; the end of the records at a
// slot stays what the kinds' look-ups give.
TEST_F(EventListTest, RandomPutsAndRemovesKeepTheInvariants) {
  // A fixed seed makes a failing step repeat on the next run.
  std::mt19937 random(20261217);
  list->ResetWithDefaults(false);
  for (int32_t step = 0; step < 1500; ++step) {
    const int32_t kind = static_cast<int32_t>(random() % kEditEventKinds);
    // Just 200 slots for 1500 steps makes puts often land on an existing record and removes often
    // hit one.
    const int32_t slot = static_cast<int32_t>(random() % 200);
    if (random() % 3 == 0) {
      // Results of puts and removes are ignored, because a refused put or a remove that finds
      // nothing must keep the list whole too.
      list->Remove(kind, slot);
    } else {
      const int32_t singer = random() % 2;
      switch (kind) {
        case 5:
          list->PutNote(static_cast<int32_t>(random() % 12), random() % 4, slot, 0.1f, 0.2f, 0.3f);
          break;
        case 3: {
          const CKruEditEventList::CameraKey key{};
          list->PutCamera(static_cast<int32_t>(random() % 16), key, key, 65535, slot, 0, 1);
          break;
        }
        case 6:
          list->PutTextEvent(static_cast<int32_t>(random() % 600), 4, slot);
          break;
        case 23:
          list->PutBonusMarker(1, slot);
          break;
        case 22:
          list->PutStageEffect(1, slot, 1.0f);
          break;
        case 0:
          list->PutStageSet(1, slot);
          break;
        default:
          // Kinds without a case of their own put an eye preset for either singer.
          list->PutEyePreset(singer, 2, 3, slot);
          break;
      }
    }
    if (step % 100 == 0) edit_test::ExpectListInvariants(*list);
    if (step % 50 == 0) {
      // The end of the records at or before a slot is the largest end of
      // each kind's last record there, as the kinds' own look-ups give it.
      for (int32_t at = -10; at < 220; at += 7) {
        int32_t expectedEnd = 0;
        // The same -99 is given to the call below: when no record counts, the end must be 0 and
        // the time must stay untouched.
        int32_t expectedTime = -99;
        for (int32_t k = 0; k < kEditEventKinds; ++k) {
          int32_t kindTime = 0;
          const int32_t found = list->FindLastRecordAtOrBefore(at, k, &kindTime);
          // The offset plus the kind's length is where that record ends. The furthest end wins and
          // its time goes with it. Taking the latest time instead would need care with notes,
          // whose time is 8 before the slot they count by.
          if (found >= 0 && found + CKruEditEventList::KindLength(k) > expectedEnd) {
            expectedEnd = found + CKruEditEventList::KindLength(k);
            expectedTime = kindTime;
          }
        }
        int32_t time = -99;
        ASSERT_EQ(list->EndOfRecordsAtOrBefore(at, &time), expectedEnd) << step << " " << at;
        ASSERT_EQ(time, expectedTime) << step << " " << at;
      }
    }
  }
  // The loop last checked the invariants at step 1400; this covers the 99 steps after it.
  edit_test::ExpectListInvariants(*list);
}

}  // namespace
