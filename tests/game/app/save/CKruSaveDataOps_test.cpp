/*
 * Checks what the save record's operations leave in its bytes, and what its readers make of them.
 * A table runs single operations on a new game's record and reads the result at a fixed offset; a
 * second table gives indices outside their ranges and expects an unchanged record. The remaining
 * tests follow longer sequences: marks for new entries, play time and room visits on a clock moved
 * by hand, song results with their counters and rates, and the limit on protected cards. Expected
 * values build on the new game's defaults, so a changed default can break them too.
 */
#include <bit>
#include <functional>
#include <vector>

#include "game/app/save/SaveUnlocks.h"
#include "tests/game/app/save/SaveTestSupport.h"

namespace {

using save_test::SaveTest;

// Offsets of the own card's fields in the record.
constexpr int32_t kCard = 175344;

// The place of a difficulty record's field.
constexpr int32_t DifficultyAt(int32_t slot, int32_t difficulty) { return 190144 + 648 * slot + 40 + 152 * difficulty; }

// One operation and what it leaves at an offset (a 32-bit or 8-bit read).
struct Write {
  // Goes into the trace of a failed case, the only sign of which operation it was.
  const char* name;
  std::function<void(CKruSaveData&)> operation;
  int32_t offset;
  // Wide enough for the 64-bit times. A float is given as its bit pattern through bit_cast, so it
  // is compared exactly as a 32-bit read.
  int64_t expected;
  int32_t size;  // 1, 2, 4 or 8 bytes
};

class SaveOperations : public SaveTest {
 protected:
  // One and two bytes are read unsigned, so 0xFF would give 255 and not -1, while the four-byte
  // read keeps its sign. A size other than 1, 2 or 8 falls to the four-byte read.
  int64_t ReadSized(int32_t offset, int32_t size) const {
    switch (size) {
      case 1:
        return Read<uint8_t>(offset);
      case 2:
        return Read<uint16_t>(offset);
      case 8:
        return static_cast<int64_t>(Read<uint64_t>(offset));
      default:
        return Read<int32_t>(offset);
    }
  }
};

TEST_F(SaveOperations, EachWritesAndClampsAtItsOffset) {
  SaveEntry entry{};
  entry.contentId = 301;
  entry.catalogueIndex = 4;
  std::memset(entry.name, 'x', sizeof entry.name);  // no terminator: the copy ends it
  // Seen again as the 6 expected 40 bytes into the first selection's entry, where the singer is
  // stored.
  entry.values[1] = 6;
  // Expected values start from a new game: affection 50 + 10 gives 60 for an owned singer, while
  // singer 4, not owned, stays at 50. Entry n of a set is bit n % 8 of byte n / 8, so module 100
  // is 0x10 in byte 12 and room item 50 is 0x04 in byte 6. Rates count one entry more than by
  // default: module 100 takes 4 of 106 to 5 of 106. Title 95 and layout type 13 are left out, so
  // their rates stay.
  const std::vector<Write> writes = {
      {"SetPoints caps", [](CKruSaveData& s) { s.SetPoints(10000000); }, 128, 9999999, 4},
      {"AddPoints below 0", [](CKruSaveData& s) { s.AddPoints(-5); }, 128, 0, 4},
      {"AddPoints above cap",
       [](CKruSaveData& s) {
         // Nine below the cap: the plain sum would be 10000090, and 9999999 is stored.
         s.SetPoints(9999990);
         s.AddPoints(100);
       },
       128, 9999999, 4},
      {"AddPoints huge",
       [](CKruSaveData& s) {
         // The amount does not fit the 32-bit field, so the sum has to be capped before it is
         // narrowed; cut to 32 bits first, 1 << 40 would add nothing.
         s.SetPoints(3);
         s.AddPoints(int64_t{1} << 40);
       },
       128, 9999999, 4},
      {"SetTotalPoints", [](CKruSaveData& s) { s.SetTotalPoints(100000000); }, 132, 99999999, 4},
      {"card total follows", [](CKruSaveData& s) { s.AddTotalPoints(1234); }, kCard + 240, 1234, 4},
      {"AddTotalPoints below 0", [](CKruSaveData& s) { s.AddTotalPoints(-1); }, 132, 0, 4},
      {"SetAffection caps", [](CKruSaveData& s) { s.SetAffection(3, 150); }, 239, 100, 1},
      {"AddAffection owned singer", [](CKruSaveData& s) { s.AddAffection(1, 10); }, 237, 60, 1},
      {"AddAffection floor", [](CKruSaveData& s) { s.AddAffection(0, -80); }, 236, 0, 1},
      {"AddAffection unowned", [](CKruSaveData& s) { s.AddAffection(4, 10); }, 240, 50, 1},
      {"SetSingerCounter caps", [](CKruSaveData& s) { s.SetSingerCounter(2, 5000); }, 250, 1111, 2},
      {"card counter sum",
       [](CKruSaveData& s) {
         // Stored as 1111, the cap of one singer. With singer 8's 7 the card's sum is 1118, so the
         // card adds up the capped values.
         s.SetSingerCounter(2, 5000);
         s.AddSingerCounter(8, 7);
       },
       kCard + 280, 1118, 2},
      {"card counter sum caps",
       [](CKruSaveData& s) {
         // Nine singers at 1111 give 9999, the largest sum that the card can reach.
         for (int i = 0; i < 9; ++i) s.SetSingerCounter(i, 1111);
       },
       kCard + 280, 9999, 2},
      {"AddSingerCounter floor", [](CKruSaveData& s) { s.AddSingerCounter(8, -3); }, 262, 0, 2},
      {"SetPlayCounter caps", [](CKruSaveData& s) { s.SetPlayCounter(5000); }, 190140, 999, 4},
      {"AddPlayCounter caps",
       [](CKruSaveData& s) {
         // 998 + 5 would be 1003; the counter stops at 999.
         s.AddPlayCounter(998);
         s.AddPlayCounter(5);
       },
       190140, 999, 4},
      {"SetPlayTime", [](CKruSaveData& s) { s.SetPlayTime(123456789); }, 120, 123456789, 8},
      {"card play time", [](CKruSaveData& s) { s.SetPlayTime(123456789); }, kCard + 232, 123456789, 8},
      {"SetEditTime caps", [](CKruSaveData& s) { s.SetEditTime(kTimeCap + 1); }, 175336, 3599999999999, 8},
      {"AddEditTime caps",
       [](CKruSaveData& s) {
         // One below the cap plus the largest 64-bit number wraps round to two below the cap. The
         // expected cap shows that the addition is guarded against overflow and not just compared
         // afterwards.
         s.SetEditTime(kTimeCap - 1);
         s.AddEditTime(~uint64_t{0});
       },
       175336, 3599999999999, 8},
      {"SetRoomModule by singer", [](CKruSaveData& s) { s.SetRoomModule(64); }, 1180, 64, 4},
      {"SetRoomModuleAt", [](CKruSaveData& s) { s.SetRoomModuleAt(8, 150); }, 1208, 150, 4},
      {"SetRoomWord", [](CKruSaveData& s) { s.SetRoomWord(8, 7); }, 1676, 7, 4},
      {"SetRoomEntry", [&](CKruSaveData& s) { s.SetRoomEntry(2, entry); }, 1212 + 96, 301, 4},
      {"SetFirstSelection id", [&](CKruSaveData& s) { s.SetFirstSelection(12, entry); }, 8, 12, 4},
      {"first selection name", [&](CKruSaveData& s) { s.SetFirstSelection(12, entry); }, 12 + 8 + 23, 'x', 1},
      {"name ends in the field", [&](CKruSaveData& s) { s.SetFirstSelection(12, entry); }, 12 + 8 + 24, 0, 1},
      {"first selection singer", [&](CKruSaveData& s) { s.SetFirstSelection(12, entry); }, 12 + 40, 6, 4},
      {"SetSecondSelection", [&](CKruSaveData& s) { s.SetSecondSelection(3, entry); }, 64 + 4, 4, 4},
      {"SetTheaterFirst", [&](CKruSaveData& s) { s.SetTheaterFirst(9, entry); }, 3768, 9, 4},
      {"SetTheaterSecond", [&](CKruSaveData& s) { s.SetTheaterSecond(9, entry); }, 3824, 301, 4},
      {"SetFlagByte", [](CKruSaveData& s) { s.SetFlagByte(3, 1); }, 3, 1, 1},
      {"SetBgmVolume", [](CKruSaveData& s) { s.SetBgmVolume(30); }, 112, 30, 4},
      {"SetSeVolume", [](CKruSaveData& s) { s.SetSeVolume(100); }, 116, 100, 4},
      // Sets: bit 5 of modules B, its mark and the news flag.
      {"modules B", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kModules, 5, 1); }, 285528, 0x21, 1},
      {"modules B mark", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kModules, 5, 1); }, 285542, 0x20, 1},
      {"news flag", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kModules, 5, 1); }, 5, 1, 1},
      {"set B already set: no news", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kModules, 0, 1); }, 5, 0, 1},
      {"modules A mark", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kModules, 100, 1); }, 285514 + 12, 0x10, 1},
      {"set C keeps no mark", [](CKruSaveData& s) { s.SetUnlockC(UnlockKind::kRoomItems, 50, 1); }, 285651 + 6, 0x04,
       1},
      {"room items A", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kRoomItems, 50, 1); }, 285623 + 6, 0x04, 1},
      {"room items A mark", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kRoomItems, 50, 1); }, 285630 + 6, 0x04, 1},
      {"second room items B", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kSecondRoomItems, 48, 1); }, 285723 + 6,
       0x01, 1},
      {"six-entry C", [](CKruSaveData& s) { s.SetUnlockC(UnlockKind::kSixKind, 0, 0); }, 285813, 0x3E, 1},
      {"67-entry A", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kSixtySevenKind, 66, 1); }, 285793 + 8, 0x04, 1},
      {"67-entry mark", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kSixtySevenKind, 66, 1); }, 285802 + 8, 0x04, 1},
      {"nine-entry B", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kNineKind, 8, 1); }, 285578 + 1, 0x01, 1},
      {"layout type count caps", [](CKruSaveData& s) { s.SetLayoutTypeCount(2, 12); }, 285611, 9, 1},
      {"owned count adds up to 9", [](CKruSaveData& s) { s.AddOwnedCount(UnlockKind::kSecondRoomItems, 48, 12); },
       285744 + 48, 9, 1},
      {"owned count stops at 0", [](CKruSaveData& s) { s.AddOwnedCount(UnlockKind::kRoomItems, 3, -4); }, 285658 + 3, 0,
       1},
      {"song per difficulty", [](CKruSaveData& s) { s.SetSongDifficulty(3, 10, 1); }, 285851, 0x04, 1},
      {"song new mark", [](CKruSaveData& s) { s.SetSongNewMark(46, 1); }, 285831, 0x40, 1},
      // Card percentages follow set A.
      {"module rate", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kModules, 100, 1); }, kCard + 268,
       std::bit_cast<int32_t>(5.0f / 106.0f * 100.0f), 4},
      {"collection rate", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kCollection, 206, 1); }, kCard + 272,
       std::bit_cast<int32_t>(12.0f / 207.0f * 100.0f), 4},
      {"title rate leaves out 95", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kTitles, 95, 1); }, kCard + 276,
       std::bit_cast<int32_t>(1.0f / 102.0f * 100.0f), 4},
      {"title rate", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kTitles, 102, 1); }, kCard + 276,
       std::bit_cast<int32_t>(2.0f / 102.0f * 100.0f), 4},
      {"room rate leaves out type 13", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kLayoutTypes, 13, 1); },
       kCard + 264, std::bit_cast<int32_t>(9.0f / 129.0f * 100.0f), 4},
      {"room rate", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kSecondRoomItems, 48, 1); }, kCard + 264,
       std::bit_cast<int32_t>(10.0f / 129.0f * 100.0f), 4},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.name);
    // Each case starts from the defaults again, so the cases do not depend on their order.
    save->SetDefaults();
    write.operation(*save);
    EXPECT_EQ(ReadSized(write.offset, write.size), write.expected);
  }
}

TEST_F(SaveOperations, ReadersClampAndRank) {
  // The field keeps up to 1111, but the reader gives at most 999, so the number read can be lower
  // than the one stored.
  save->SetSingerCounter(4, 1111);
  EXPECT_EQ(save->GetSingerCounter(4), 999);
  // The pairs lie on both sides of each border: rank 1 begins at 29 and rank 2 at 79.
  const std::pair<uint32_t, int32_t> ranks[] = {{28, 0}, {29, 1}, {78, 1}, {79, 2}, {100, 2}};
  for (const auto& [affection, rank] : ranks) {
    save->SetAffection(0, affection);
    EXPECT_EQ(save->AffectionRank(0), rank) << affection;
  }
  EXPECT_TRUE(save->IsSingerAvailable(9));  // outside 0..8 always
  EXPECT_TRUE(save->IsSongOwned(46));
  EXPECT_TRUE(save->IsSongOwned(55));   // extra songs 47..55 default owned
  EXPECT_FALSE(save->IsSongOwned(56));  // past the extra songs
  EXPECT_FALSE(save->IsSongOwned(-1));
}

TEST_F(SaveOperations, AlreadySetBitKeepsMarksAndClearingKeepsTheMark) {
  // The result is 1 only when the bit goes from clear to set; that is also when the mark is made.
  EXPECT_EQ(save->SetUnlockA(UnlockKind::kCollection, 1, 1), 1);
  EXPECT_EQ(save->IsNewA(UnlockKind::kCollection, 1), 1);
  // The mark is taken away while the entry stays owned. Setting the entry once more then returns 0
  // and must not bring the mark back.
  save->SetNewMarkA(UnlockKind::kCollection, 1, 0);
  EXPECT_EQ(save->SetUnlockA(UnlockKind::kCollection, 1, 1), 0);
  EXPECT_EQ(save->IsNewA(UnlockKind::kCollection, 1), 0);
  // Put back by hand, to show that clearing the entry itself leaves its mark alone.
  save->SetNewMarkA(UnlockKind::kCollection, 1, 1);
  EXPECT_EQ(save->SetUnlockA(UnlockKind::kCollection, 1, 0), 0);
  EXPECT_EQ(save->IsCollectionOwned(1), false);
  EXPECT_EQ(save->IsNewA(UnlockKind::kCollection, 1), 1);
}

TEST_F(SaveOperations, TimesFollowTheClocks) {
  save->SetPlayTime(1000);
  // The argument of BookPlayTime is the moment from which time is booked: 2500 - 500 = 2000
  // microseconds are added to the 1000 already there, which gives 3000.
  platform::kernel::advanceManualClock(2500);
  save->BookPlayTime(500);  // accumulated time now 2500
  EXPECT_EQ(save->GetPlayTime(), 3000u);
  EXPECT_EQ(save->GetOwnCard().playTime, 3000u);
  save->SetPlayTime(kTimeCap - 10);
  // Books the full 2500 microseconds with only 10 left below the cap, so the total stops at the
  // cap.
  save->BookPlayTime(0);
  EXPECT_EQ(save->GetPlayTime(), kTimeCap);

  EXPECT_FALSE(save->RoomVisitExpired());
  // A visit expires after six hours, 21600 seconds. This step stops one second short of that,
  // apart from the 2500 microseconds already passed, and the next one crosses it.
  platform::kernel::advanceManualClock(21599 * int64_t{1000000});
  EXPECT_FALSE(save->RoomVisitExpired());
  platform::kernel::advanceManualClock(1000000);
  EXPECT_TRUE(save->RoomVisitExpired());
  save->StampRoomVisit();
  EXPECT_FALSE(save->RoomVisitExpired());
  ScePspDateTime date{};
  // Stamped in whole seconds: the 2500 microseconds from above are dropped. The start is midnight
  // of 15 December 2026, so six hours later the date shows hour 6.
  EXPECT_EQ(save->GetRoomVisit(&date), save_test::kStartSeconds + 21600);
  EXPECT_EQ(date.year, 2026);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 15);
  EXPECT_EQ(date.hour, 6);
}

TEST(SaveTimes, SplitTime) {
  struct Case {
    uint64_t t;
    // Hours, minutes, seconds, milliseconds and microseconds of t, which is in microseconds:
    // 3723004005 is 3723 seconds, or 1:02:03, with 4 ms and 5 us left over.
    uint32_t h, m, s, ms, us;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {3599999999999ull, 999, 59, 59, 999, 999},
      {3600000000000ull, 0, 0, 0, 0, 0},  // hours wrap at 1000
      {3723004005ull, 1, 2, 3, 4, 5},
  };
  for (const Case& c : cases) {
    // Starting at 1 makes an output that is not written fail in the cases that expect 0.
    uint32_t h = 1, m = 1, s = 1, ms = 1, us = 1;
    CKruSaveData::SplitTime(c.t, h, m, s, ms, us);
    EXPECT_EQ(h, c.h) << c.t;
    EXPECT_EQ(m, c.m) << c.t;
    EXPECT_EQ(s, c.s) << c.t;
    EXPECT_EQ(ms, c.ms) << c.t;
    EXPECT_EQ(us, c.us) << c.t;
  }
}

TEST_F(SaveOperations, RoomVisitInTheFutureIsNotExpired) {
  // The record's stamp now lies 100000 seconds ahead of the clock. Taken as an unsigned
  // difference, the time passed would be huge and the visit would count as long expired.
  platform::rtc::fixStartTime(save_test::kStartSeconds - 100000);  // clock set back
  EXPECT_FALSE(save->RoomVisitExpired());
}

// Indices read from the record or given by a caller outside their tables,
// and negative bit numbers: nothing is written and readers give 0.
TEST_F(SaveOperations, OutOfRangeIndicesWriteNothingAndReadZero) {
  SaveEntry entry{};
  // Not empty, so an entry stored in a wrong place would change the record's bytes.
  entry.contentId = 7;
  // Most cases sit just past a table's end or just before its start. Bit -8 is there because it
  // would fall on bit 0 of the byte in front of the set, so a check of the bit within its byte
  // alone would let it through.
  const std::vector<std::pair<const char*, std::function<void(CKruSaveData&)>>> writes = {
      {"room module of an extra module", [](CKruSaveData& s) { s.SetRoomModule(106); }},
      {"room module -1", [](CKruSaveData& s) { s.SetRoomModule(-1); }},
      {"room module at 9", [](CKruSaveData& s) { s.SetRoomModuleAt(9, 1); }},
      {"room entry -1", [&](CKruSaveData& s) { s.SetRoomEntry(-1, entry); }},
      {"room word 9", [](CKruSaveData& s) { s.SetRoomWord(9, 1); }},
      {"affection 9", [](CKruSaveData& s) { s.SetAffection(9, 1); }},
      {"add affection -1", [](CKruSaveData& s) { s.AddAffection(-1, 1); }},
      {"singer counter 9", [](CKruSaveData& s) { s.SetSingerCounter(9, 1); }},
      {"add singer counter -1", [](CKruSaveData& s) { s.AddSingerCounter(-1, 1); }},
      {"set A bit -1", [](CKruSaveData& s) { s.SetUnlockA(UnlockKind::kModules, -1, 1); }},
      {"set B bit -8", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kCollection, -8, 1); }},
      {"set C bit past width", [](CKruSaveData& s) { s.SetUnlockC(UnlockKind::kModules, 112, 1); }},
      {"kind without set B", [](CKruSaveData& s) { s.SetUnlockB(UnlockKind::kSongs, 1, 1); }},
      {"new mark -1", [](CKruSaveData& s) { s.SetSongNewMark(-1, 1); }},
      {"song difficulty 4", [](CKruSaveData& s) { s.SetSongDifficulty(4, 0, 1); }},
      {"song difficulty bit -1", [](CKruSaveData& s) { s.SetSongDifficulty(0, -1, 0); }},
      {"layout count 14", [](CKruSaveData& s) { s.SetLayoutTypeCount(14, 1); }},
      {"owned count 51", [](CKruSaveData& s) { s.AddOwnedCount(UnlockKind::kRoomItems, 51, 1); }},
      {"owned count of a kind without", [](CKruSaveData& s) { s.AddOwnedCount(UnlockKind::kSongs, 0, 1); }},
      {"flag byte 6", [](CKruSaveData& s) { s.SetFlagByte(6, 1); }},
      {"song slot 147",
       [](CKruSaveData& s) {
         // Slot 147 is the first one past the song records; the other arguments are valid, so the
         // slot alone must stop the result.
         SaveNotes notes;
         RecordResult(s, notes, 0, 147, 0, 5, 0, 1);
       }},
      {"difficulty 4",
       [](CKruSaveData& s) {
         // Difficulties run from 0 to 3, so 4 would land behind the song's last difficulty record.
         SaveNotes notes;
         RecordResult(s, notes, 0, 0, 4, 5, 0, 1);
       }},
  };
  CKruSaveData fresh;
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    write(*save);
    // The record is not reset between the cases, but it is compared after each one, so the first
    // write that gets through is reported under its own name.
    EXPECT_EQ(0, std::memcmp(Bytes(), &fresh, sizeof fresh));
  }
  // Readers give 0 for numbers, null for records and false for questions. Callers that take a
  // pointer from an index they have not checked must test it.
  EXPECT_EQ(save->GetRoomModule(9), 0);
  EXPECT_EQ(save->GetRoomModule(-1), 0);
  EXPECT_EQ(save->GetRoomEntry(9), nullptr);
  EXPECT_EQ(save->GetRoomWord(-1), 0);
  EXPECT_EQ(save->GetAffection(9), 0);
  EXPECT_EQ(save->GetSingerCounter(-1), 0);
  EXPECT_EQ(save->TestUnlockA(UnlockKind::kModules, -8), 0);
  EXPECT_EQ(save->IsNewB(UnlockKind::kSongs, 0), 0);
  EXPECT_EQ(save->GetOwnedCount(UnlockKind::kRoomItems, 51), 0);
  EXPECT_EQ(save->GetSongRecord(147), nullptr);
  EXPECT_EQ(save->GetDifficulty(0, -1), nullptr);
  EXPECT_EQ(save->SingerClears(0, 9), 0);
  EXPECT_EQ(save->GetReceivedCard(50), nullptr);
  EXPECT_EQ(save->GetRoomSlot(0, 11), nullptr);
  EXPECT_FALSE(save->AnyModuleNewForSinger(9));
  EXPECT_FALSE(save->AnyModuleNewForSinger(-1));
}

TEST_F(SaveOperations, ResultWithSingerOutOfRangeOnlyCounts) {
  // An extra module takes its singer from the first selection entry; a
  // singer there outside 0..8 books the result without singer counters.
  SaveEntry entry{};
  entry.values[1] = 9;
  save->SetFirstSelection(0, entry);
  SaveNotes notes;
  // Module 200 is an extra one, so its singer is read from the first selection, here the invalid
  // 9. The result is still booked and counts as a first clear.
  EXPECT_EQ(RecordResult(*save, notes, 200, 3, 1, 2, 0, 1), 1);
  const SaveDifficultyRecord* record = save->GetDifficulty(3, 1);
  EXPECT_EQ(record->countersA[2], 1);
  // Goes through the counters of all singers, as a write past the table's end could land anywhere
  // in it.
  for (const auto& singer : record->singerCounters) {
    for (uint16_t count : singer) EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(notes.firstClear, 1);

  entry.values[1] = 4;
  save->SetFirstSelection(0, entry);
  // Module 106 is the first extra one, and the selection now names a valid singer.
  RecordResult(*save, notes, 106, 3, 1, 2, 0, 1);
  // Each singer has six 16-bit counters, one a rank, in 12 bytes: singer 4 begins at 24 + 48, and
  // rank 2 lies 4 bytes further.
  EXPECT_EQ(Read<uint16_t>(DifficultyAt(3, 1) + 24 + 12 * 4 + 4), 1);
}

TEST_F(SaveOperations, RecordResultBooksCountersAndCardRates) {
  SaveNotes notes;
  // Module 70 belongs to singer 2.
  EXPECT_EQ(RecordResult(*save, notes, 70, 10, 2, 5, 0, 1), 1);
  EXPECT_EQ(notes.firstClear, 1);
  EXPECT_EQ(Read<uint16_t>(DifficultyAt(10, 2) + 10), 1);                // A, rank 5
  EXPECT_EQ(Read<uint16_t>(DifficultyAt(10, 2) + 24 + 12 * 2 + 10), 1);  // singer 2, rank 5
  // The overall rate counts 46 songs on four difficulties, 184 in all. The rate of difficulty 2, 8
  // bytes into the next four floats, counts its 46 alone.
  EXPECT_FLOAT_EQ(Read<float>(kCard + 244), 1.0f / 184.0f * 100.0f);
  EXPECT_FLOAT_EQ(Read<float>(kCard + 248 + 8), 1.0f / 46.0f * 100.0f);
  // The mean of the four difficulties' rates: one of them is 1 of 46 and the other three are 0.
  EXPECT_FLOAT_EQ(save->AverageTopRankPercent(), 1.0f / 46.0f * 100.0f / 4.0f);

  // With the alternative flag the first clear is that of counters B.
  notes = {};
  // Slot 10 already has a clear in counters A, yet this is a first clear, because counters B were
  // still empty.
  EXPECT_EQ(RecordResult(*save, notes, 70, 10, 2, 4, 1, 1), 1);
  EXPECT_EQ(notes.firstClear, 1);
  EXPECT_EQ(Read<uint16_t>(DifficultyAt(10, 2) + 8), 1);  // A is still added
  notes = {};
  EXPECT_EQ(RecordResult(*save, notes, 70, 11, 2, 4, 1, 1), 1);  // both clear: B reports
  // Rank 1 is no clear, so nothing is first even in an untouched slot; rank 2 was enough in the
  // test above.
  EXPECT_EQ(RecordResult(*save, notes, 70, 12, 2, 1, 1, 1), 0);
  // A record cleared before: the alternative play reports B alone.
  EXPECT_EQ(RecordResult(*save, notes, 70, 10, 2, 3, 0, 1), 0);
  // Slot 10 was given ranks 5, 4 and 3, all three counted in A whatever the flag was. From rank 4
  // up that leaves two, and all three belong to singer 2.
  EXPECT_EQ(save->TotalClears(10), 3);
  EXPECT_EQ(save->SumRanksFrom(10, 4), 2);
  EXPECT_EQ(save->SingerClears(10, 2), 3);
  // The second argument is the lowest difficulty to look at: the clears are on difficulty 2, so a
  // search from 3 finds none.
  EXPECT_TRUE(save->IsClearedFrom(10, 2));
  EXPECT_FALSE(save->IsClearedFrom(10, 3));
  EXPECT_TRUE(save->AnyDifficultyCleared(10));
  EXPECT_FALSE(save->AllClearedFrom(0));
}

TEST_F(SaveOperations, ReceivedCardsProtectLimit) {
  for (int32_t n = 0; n < 9; ++n) save->GetReceivedCard(n)->SetProtected(1);
  EXPECT_FALSE(save->IsProtectLimitReached());
  // The tenth protected card reaches the limit. It is the last of the fifty places, so the count
  // has to go through the whole list and not stop at the first card without protection.
  save->GetReceivedCard(49)->SetProtected(1);
  EXPECT_TRUE(save->IsProtectLimitReached());
}

}  // namespace
