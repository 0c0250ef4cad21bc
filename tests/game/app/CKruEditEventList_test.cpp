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

class EventListTest : public ::testing::Test {
 protected:
  void SetUp() override { list->Reset(); }
  std::unique_ptr<CKruEditEventList> list = std::make_unique<CKruEditEventList>();
};

TEST_F(EventListTest, ANoteIsStoredAtItsEntrySlotAndFoundByItsHitSlot) {
  ASSERT_EQ(list->PutNote(9, 4, 20, 0.5f, -0.25f, 90.0f), 1);
  EXPECT_EQ(list->stream[0], 1);
  EXPECT_EQ(list->stream[1], 12);  // TIME: hit slot - 8
  EXPECT_EQ(list->stream[2], 35);
  EXPECT_EQ(list->stream[4], 500);
  EXPECT_EQ(list->stream[5], -250);
  EXPECT_EQ(list->HasEvent(20, kEventNote), 1);
  EXPECT_EQ(list->HasEvent(12, kEventNote), 0);
  EXPECT_EQ(list->Find(20, kEventNote), 0);
  int32_t type = -1, hold = -1;
  float x = 0, y = 0, angle = 0;
  EXPECT_EQ(list->GetNote(&type, &x, &y, &angle, &hold, 20), 1);
  EXPECT_EQ(type, 9);
  EXPECT_EQ(hold, 4);
  EXPECT_FLOAT_EQ(angle, 90.0f);
  EXPECT_EQ(list->Remove(kEventNote, 20), 1);
  EXPECT_EQ(list->freeWords, kEditStreamWords);
  EXPECT_EQ(list->stream[0], -1);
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
  const int32_t free = list->freeWords;
  list->PutExpression(0, 7, 40);
  EXPECT_EQ(list->freeWords, free);
  EXPECT_EQ(list->stream[5], 7);
  EXPECT_EQ(list->stream[6], -1);
}

TEST_F(EventListTest, TheLastFiftyWordsAreKeptForBonusMarkers) {
  // Notes (8 words) fill the stream down to 65 free words, an eye preset
  // (7 words) to exactly 50 + a note's length.
  int32_t hit = 8;
  while (list->freeWords > kEditReserveWords + 16) ASSERT_EQ(list->PutNote(0, 0, hit++, 0, 0, 0), 1);
  ASSERT_EQ(list->freeWords, 65);
  ASSERT_EQ(list->PutEyePreset(0, 1, 1, 0), 1);
  ASSERT_EQ(list->freeWords, kEditReserveWords + 8);
  EXPECT_EQ(list->PutNote(0, 0, hit++, 0, 0, 0), 1);  // exactly 50 + length: accepted
  const int32_t free = list->freeWords;
  EXPECT_EQ(list->PutNote(0, 0, hit, 0, 0, 0), 0);  // one word short: refused
  EXPECT_EQ(list->freeWords, free);
  EXPECT_EQ(list->HasEvent(hit, kEventNote), 0);
  EXPECT_EQ(list->PutBonusMarker(3, 4000), 1);  // markers may use the reserve
  // Replacing never fails.
  EXPECT_EQ(list->PutNote(4, 0, 8, 0, 0, 0), 1);
}

TEST_F(EventListTest, RemovingWhatIsNotThereChangesNothing) {
  list->PutShown(0, 1, 4);
  const auto before = std::make_unique<CKruEditEventList>(*list);
  EXPECT_EQ(list->Remove(14, 5), 0);
  EXPECT_EQ(list->Remove(15, 4), 0);
  EXPECT_EQ(list->Remove(14, -1), 0);
  EXPECT_EQ(list->Remove(99, 4), 0);
  EXPECT_EQ(std::memcmp(before.get(), list.get(), sizeof(CKruEditEventList)), 0);
}

TEST_F(EventListTest, CameraDurationAndPresetPackBase65535) {
  const CKruEditEventList::CameraKey key{{1, 2, 3}, {4, 5, 6}, {0, 1, 0}};
  const struct {
    int32_t duration, preset;
    uint32_t packed;
  } cases[] = {{24, 3, 196629u}, {0, 65535, 4294836225u}, {65534, 0, 65534u}};
  for (const auto& c : cases) {
    ASSERT_EQ(list->PutCamera(c.duration, key, key, c.preset, 16, 0.5f, 1.0f), 1);
    EXPECT_EQ(static_cast<uint32_t>(list->stream[3]), c.packed);
    int32_t duration = -1, preset = -1;
    CKruEditEventList::CameraKey start{};
    float ease = 0;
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
    const bool none = kind == 5 || kind == 6 || kind == 23;
    EXPECT_EQ(list->HasEvent(0, kind), none ? 0 : 1) << kind;
    EXPECT_EQ(list->FindLastAtOrBefore(0, kind), none ? -1 : 0) << kind;
  }
  // Two singers stand apart: singer 1's move starts at x = +3.
  const int32_t move = list->Find(0, 13);
  ASSERT_GE(move, 0);
  EXPECT_EQ(list->stream[move + 6], 3000);
  EXPECT_EQ(static_cast<uint32_t>(list->stream[list->Find(0, kEventCamera) + 3]), 4294836225u);
  edit_test::ExpectListInvariants(*list);
}

TEST_F(EventListTest, LatestLookupsUseTheRecordsAtOrBeforeTheSlot) {
  list->PutHandItem(0, 2, 10);
  list->PutHandItem(0, 5, 30);
  list->PutNote(0, 0, 20, 0, 0, 0);
  EXPECT_EQ(list->FindLastAtOrBefore(29, 20), 10);
  EXPECT_EQ(list->FindLastAtOrBefore(30, 20), 30);
  EXPECT_EQ(list->FindLastAtOrBefore(9, 20), -1);
  EXPECT_EQ(list->LastTimeAtOrBefore(29, 20), 10);
  int32_t time = -5;
  EXPECT_EQ(list->FindLastRecordAtOrBefore(19, kEventNote, &time), -1);  // entry 12 > 19 - 8
  EXPECT_EQ(time, -5);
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

// Random puts and removes of every kind keep the list whole: sorted,
// free words and planes matching the records.
TEST_F(EventListTest, RandomPutsAndRemovesKeepTheInvariants) {
  std::mt19937 random(20261217);
  list->ResetWithDefaults(false);
  for (int32_t step = 0; step < 1500; ++step) {
    const int32_t kind = static_cast<int32_t>(random() % kEditEventKinds);
    const int32_t slot = static_cast<int32_t>(random() % 200);
    if (random() % 3 == 0) {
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
          list->PutEyePreset(singer, 2, 3, slot);
          break;
      }
    }
    if (step % 100 == 0) edit_test::ExpectListInvariants(*list);
  }
  edit_test::ExpectListInvariants(*list);
}

}  // namespace
