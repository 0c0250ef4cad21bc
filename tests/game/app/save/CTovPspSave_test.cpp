/*
 * Drives four save classes through their common base CTovPspSave on a sandboxed memory stick, and
 * checks the result class, the bytes that come back and the files left behind. A run needs a slot
 * from SetSlot and a buffer with its byte count from SetData; a save reads that buffer and a load
 * writes into it, so it must outlive the run. The current slot, the global game data and the
 * simulated stick conditions are shared beyond one save object, so the order of steps inside a
 * test matters.
 */
#include "game/app/save/CTovPspSave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/app/save/CKr1EditSave.h"
#include "game/app/save/CKr1SystemRecord.h"
#include "game/app/save/CKr1SystemSave.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/save/SaveKeys.h"
#include "game/app/save/UnlockKinds.h"
#include "platform/io/faults.h"
#include "platform/io/memory_stick.h"
#include "platform/utility/savedata_store.h"
#include "tests/game/app/save/SaveUtilityFixture.h"

namespace {

using save_test::SaveUtilityTest;

// The codes are kept unsigned because values such as 0x80110301 do not fit an int32_t without
// narrowing, and are cast only for the call. Class 11 is the fallback: 0x12345678 lands there just
// as 0x80110300 does.
TEST(CTovPspSaveClassTest, ErrorCodesMapToTheirClasses) {
  struct Case {
    uint32_t code;
    int32_t resultClass;
  };
  const Case cases[] = {{0x80110301, 3},  {0x801103C1, 3},  {0x80110322, 4}, {0x80110345, 5},  {0x80110347, 6},
                        {0x80110329, 7},  {0x80110386, 8},  {0x80110384, 9}, {0x801103C8, 10}, {0x80110323, 11},
                        {0x80110387, 11}, {0x12345678, 11}, {0x80110300, 11}};
  for (const Case& c : cases)
    EXPECT_EQ(CTovPspSave::ClassOfError(static_cast<int32_t>(c.code)), c.resultClass) << std::hex << c.code;
}

// Operations 1 to 8 exist, so 0 and 9 are refused as the neighbours of that range. Of these, 1, 3
// and 4 need data, while 2, 5, 6, 7 and 8 start without any.
TEST_F(SaveUtilityTest, StartChecksTheOperationAndItsData) {
  CKruSystemSave save;
  EXPECT_FALSE(save.Start(0));
  EXPECT_FALSE(save.Start(9));
  for (int32_t operation : {1, 3, 4}) EXPECT_FALSE(save.Start(operation)) << operation;
  std::vector<uint8_t> buffer(16);
  // The pointer is valid here and only the size is zero, which is enough to refuse a list load.
  save.SetData(buffer.data(), 0);
  EXPECT_FALSE(save.Start(CTovPspSave::kListLoad));
  for (int32_t operation : {2, 5, 6, 7, 8}) EXPECT_TRUE(save.Start(operation)) << operation;
}

// Every class writes and reads back its data byte for byte.
TEST_F(SaveUtilityTest, EachSaveClassRoundTripsItsDataThroughTheStick) {
  struct Case {
    std::unique_ptr<CTovPspSave> save;
    int32_t bytes;
    const char* folder;
  };
  // The folder name is the game name, the kind and the two-digit slot: KRUA00012 with MAIN and
  // slot 2 gives KRUA00012MAIN02. The two games differ in the ninth character, so their saves do
  // not share folders.
  Case cases[4];
  cases[0] = {std::make_unique<CKruSystemSave>(), static_cast<int32_t>(sizeof(CKruSaveData)), "KRUA00012MAIN02"};
  cases[1] = {std::make_unique<CKruEditSave>(), kEditChartBytes, "KRUA00012EDIT89"};
  cases[2] = {std::make_unique<CKr1SystemSave>(), kKr1SystemRecordBytes, "KRUA00011MAIN02"};
  cases[3] = {std::make_unique<CKr1EditSave>(), kKr1EditBytes, "KRUA00011EDIT89"};
  for (Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::vector<uint8_t> written(static_cast<size_t>(c.bytes));
    // The case is recognised by its byte count, not by its type, so this works only while no other
    // save has the size of CKruSaveData.
    if (c.bytes == static_cast<int32_t>(sizeof(CKruSaveData))) {
      // The system record is clamped when loaded: write one that is in range.
      CKruSaveData record;
      std::memcpy(written.data(), &record, written.size());
    } else {
      // The pattern gives 5, 18, 31 and so on, wrapping at 256 (byte 20 is 265, stored as 9).
      // Neighbouring bytes differ, so data shifted by a byte would not compare equal.
      for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(i * 13 + 5);
    }
    // Edit saves use 89, the highest slot they accept; system saves use 2.
    c.save->SetSlot(c.bytes == kEditChartBytes || c.bytes == kKr1EditBytes ? 89 : 2);
    c.save->SetData(written.data(), c.bytes);
    EXPECT_EQ(RunOperation(*c.save, CTovPspSave::kAutoSave), CTovPspSave::kClassOk);
    EXPECT_TRUE(c.save->IsSucceeded());
    EXPECT_TRUE(std::filesystem::exists(sandbox.host(std::string("ms0/PSP/SAVEDATA/") + c.folder + "/SECURE.BIN")));

    // The buffer starts as 0xEE, so bytes the load failed to write would show up as a mismatch
    // with the pattern.
    std::vector<uint8_t> read(written.size(), 0xEE);
    c.save->SetData(read.data(), c.bytes);
    EXPECT_EQ(RunOperation(*c.save, CTovPspSave::kAutoLoad), CTovPspSave::kClassOk);
    EXPECT_EQ(read, written);
  }
}

TEST_F(SaveUtilityTest, AListLoadPickingMain01LeavesSlot1AndTheCurrentSlot) {
  std::vector<uint8_t> record(sizeof(CKruSaveData));
  CKruSystemSave save;
  // Slot 0 is saved with 100 points and slot 1 with 101, so the points alone tell later which
  // record was loaded.
  for (int32_t slot : {0, 1}) {
    GetGameData().GetSaveData().SetPoints(static_cast<uint32_t>(100 + slot));
    save.SetSlot(slot);
    save.SetData(&GetGameData().GetSaveData(), static_cast<int32_t>(sizeof(CKruSaveData)));
    ASSERT_EQ(RunOperation(save, CTovPspSave::kAutoSave), CTovPspSave::kClassOk);
  }
  // The answer has to be set before the run, since the list load takes it while running.
  platform::utility::setSavedataAnswer(1);
  // A new object that is given no slot: the 1 it reports afterwards can only come from the pick in
  // the list.
  CKruSystemSave listLoad;
  CKruSaveData loaded;
  listLoad.SetData(&loaded, static_cast<int32_t>(sizeof loaded));
  EXPECT_EQ(RunOperation(listLoad, CTovPspSave::kListLoad), CTovPspSave::kClassOk);
  EXPECT_EQ(listLoad.GetSlot(), 1);
  EXPECT_EQ(CKruSystemSave::GetCurrentSlot(), 1);
  EXPECT_EQ(loaded.GetPoints(), 101u);
}

// Host conditions and bad data each give their class; the edit slot is
// clamped to 0 outside 0..89.
TEST_F(SaveUtilityTest, HostConditionsGiveTheirClasses) {
  CKruEditSave save;
  std::vector<uint8_t> chart(kEditChartBytes, 7);
  save.SetData(chart.data(), kEditChartBytes);
  // 90 is one past the last edit slot, so the save lands in EDIT00. The later steps rely on that
  // save being there.
  save.SetSlot(90);
  ASSERT_EQ(RunOperation(save, CTovPspSave::kAutoSave), CTovPspSave::kClassOk);
  EXPECT_TRUE(std::filesystem::exists(sandbox.host("ms0/PSP/SAVEDATA/KRUA00012EDIT00")));
  // Slot 3 was not saved, so the load finds no data even though the stick holds EDIT00.
  save.SetSlot(3);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoLoad), CTovPspSave::kClassNoData);
  save.SetSlot(0);
  platform::io::setMemoryStickReadOnly(true);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoSave), CTovPspSave::kClassProtected);
  platform::io::setMemoryStickReadOnly(false);
  // Slot 1 has no save yet, so it needs room for a new one. Lack of space has no class of its own
  // and comes back as kClassOther.
  platform::io::setMemoryStickFreeBytes(0);
  save.SetSlot(1);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoSave), CTovPspSave::kClassOther) << "no space";
  // Lifts the limit of zero free bytes; with it in place the next save would stop for lack of
  // space before the stick is pulled.
  platform::io::setMemoryStickFreeBytes(-1);
  // The stick goes away once 5000 bytes are written, in the middle of the save. That run reports
  // kClassStickRemoved, while the next one, which starts with the stick already out, reports
  // kClassNoStick.
  platform::io::pullMemoryStickAfterWriting(5000);
  save.SetSlot(0);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoSave), CTovPspSave::kClassStickRemoved);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoLoad), CTovPspSave::kClassNoStick);
  platform::io::insertMemoryStick();
  // The save killed mid-write is still the old one.
  std::vector<uint8_t> read(kEditChartBytes);
  // The buffer holds zeros and the chart holds sevens, so the comparison passes only if the load
  // really delivers the data.
  save.SetData(read.data(), kEditChartBytes);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoLoad), CTovPspSave::kClassOk);
  EXPECT_EQ(read, chart);

  // Saved by another class's key, or of another size: broken, nothing copied.
  CKr1EditSave other;
  std::vector<uint8_t> small(kKr1EditBytes, 0x55);
  other.SetData(small.data(), kKr1EditBytes);
  other.SetSlot(0);
  EXPECT_EQ(RunOperation(other, CTovPspSave::kAutoLoad), CTovPspSave::kClassNoData) << "other game name";
  // Same class and slot as the saved chart, so the file is found; only the requested byte count
  // differs, and that makes it broken data.
  CKruEditSave shortSave;
  shortSave.SetData(small.data(), kKr1EditBytes);
  shortSave.SetSlot(0);
  EXPECT_EQ(RunOperation(shortSave, CTovPspSave::kAutoLoad), CTovPspSave::kClassBroken);
  // Both failed loads pointed at this buffer, so its untouched 0x55 bytes cover the two of them.
  EXPECT_EQ(small, std::vector<uint8_t>(kKr1EditBytes, 0x55));
}

TEST_F(SaveUtilityTest, AbortedRunIsRunAgainAndAnyOtherResultIsClassOther) {
  CKruSystemSave save;
  std::vector<uint8_t> record(sizeof(CKruSaveData));
  save.SetSlot(0);
  save.SetData(record.data(), static_cast<int32_t>(record.size()));
  // Result 2 is injected for one run only. Slot 0 has no save, so kClassNoData can only come from
  // a second, real run.
  platform::utility::injectSavedataResult(2, 1);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoLoad), CTovPspSave::kClassNoData) << "run again, then no save";
  // A real run would again give kClassNoData, so kClassOther shows that this result is taken as
  // final and not run again.
  platform::utility::injectSavedataResult(0x70000000);
  EXPECT_EQ(RunOperation(save, CTovPspSave::kAutoLoad), CTovPspSave::kClassOther);
  EXPECT_EQ(save.GetRetryFlag(), 1);
  EXPECT_FALSE(save.IsSucceeded());
}

// Out-of-range values are written straight into the record's bytes, saved, and loaded into a
// second record. The offsets follow the layout of CKruSaveData, so moving a member means updating
// them here.
TEST_F(SaveUtilityTest, ALoadedSystemRecordIsClamped) {
  CKruSaveData record;
  auto* bytes = reinterpret_cast<uint8_t*>(&record);
  // The type of the value sets how many bytes are written, hence the explicit types at the calls;
  // memcpy also allows unaligned offsets.
  const auto put = [&](int32_t offset, auto value) { std::memcpy(bytes + offset, &value, sizeof value); };
  put(112, int32_t{250});
  put(116, int32_t{-5});
  put(120, uint64_t{~0ull});
  put(128, uint32_t{~0u});
  put(132, uint32_t{~0u});
  bytes[236] = 200;
  put(246, uint16_t{60000});
  // A negative module falls back to singer 0's first module, 0. The next room belongs to singer 1,
  // whose modules start at 61, so the 0 stored there becomes 61.
  put(1176, int32_t{-7});
  put(1176 + 4, int32_t{0});  // singer 1's room holds singer 0's module
  // Fills 31 bytes with no ending zero. The load must put one in the last byte, which leaves a
  // name of 30 letters; the title below goes from 37 to 36 in the same way.
  std::memset(bytes + 175344 + 24, 'x', 31);
  // NaN compares false with both limits, so a plain range check would let it through; it has to
  // come back as 0.
  put(175344 + 244, std::numeric_limits<float>::quiet_NaN());
  put(175344 + 248, 1e9f);
  put(190140, uint32_t{5000});
  std::memset(bytes + 190144, 'y', 37);
  put(190144 + 40, uint16_t{65535});
  bytes[285609] = 50;
  // As a signed byte 200 is -56, so it is raised to 0, whereas the 50 before it is lowered to 9.
  bytes[285610] = 200;  // negative as a signed count
  // The other kinds' owned counts too: the catalogue reads every one as 0 to 9.
  const UnlockKind stocked[] = {UnlockKind::kRoomItems, UnlockKind::kSecondRoomItems, UnlockKind::kSixKind};
  for (UnlockKind kind : stocked) {
    const UnlockKindLayout& layout = LayoutOf(kind);
    // The first entry is too high, the last is negative and entry 1 is in range and must keep its
    // 7. The three writes stay apart only if the kind has at least three entries.
    bytes[layout.counts] = 50;
    bytes[layout.counts + layout.entries - 1] = 200;
    bytes[layout.counts + 1] = 7;
  }
  CKruSystemSave save;
  save.SetSlot(0);
  save.SetData(&record, static_cast<int32_t>(sizeof record));
  // The save succeeds with the bad values in place, since clamping belongs to the load.
  ASSERT_EQ(RunOperation(save, CTovPspSave::kAutoSave), CTovPspSave::kClassOk);
  CKruSaveData loaded;
  save.SetData(&loaded, static_cast<int32_t>(sizeof loaded));
  ASSERT_EQ(RunOperation(save, CTovPspSave::kAutoLoad), CTovPspSave::kClassOk);
  EXPECT_EQ(loaded.GetBgmVolume(), 100);
  EXPECT_EQ(loaded.GetSeVolume(), 0);
  EXPECT_EQ(loaded.GetPlayTime(), kTimeCap);
  EXPECT_EQ(loaded.GetPoints(), 9999999u);
  EXPECT_EQ(loaded.GetTotalPoints(), 99999999u);
  EXPECT_EQ(loaded.GetAffection(0), 100);
  // Two limits apply: the load cuts 60000 to 1111, and the getter then reports no more than 999.
  EXPECT_EQ(loaded.GetSingerCounter(0), 999) << "read capped at 999, stored 1,111";
  EXPECT_EQ(loaded.GetRoomModule(0), 0);
  EXPECT_EQ(loaded.GetRoomModule(1), 61);
  EXPECT_EQ(std::strlen(loaded.GetOwnCard().name), 30u);
  EXPECT_EQ(loaded.GetOwnCard().overallRate, 0.0f);
  EXPECT_EQ(loaded.GetOwnCard().difficultyRate[0], 100.0f);
  EXPECT_EQ(loaded.GetPlayCounter(), 999u);
  EXPECT_EQ(std::strlen(loaded.GetSongRecord(0)->title), 36u);
  EXPECT_EQ(loaded.GetSongRecord(0)->difficulties[0].countersA[0], 9999);
  EXPECT_EQ(loaded.GetOwnedCount(UnlockKind::kLayoutTypes, 0), 9);
  EXPECT_EQ(loaded.GetOwnedCount(UnlockKind::kLayoutTypes, 1), 0);
  for (UnlockKind kind : stocked) {
    SCOPED_TRACE(static_cast<int32_t>(kind));
    EXPECT_EQ(loaded.GetOwnedCount(kind, 0), 9);
    EXPECT_EQ(loaded.GetOwnedCount(kind, 1), 7);
    EXPECT_EQ(loaded.GetOwnedCount(kind, LayoutOf(kind).entries - 1), 0);
  }
}

// A data file shorter than the record, tagged with the class's own key,
// is broken data: the load fails, the slot stays unchosen and the file
// stays as it was. The predecessor's import reads through the same path.
TEST_F(SaveUtilityTest, ALoadShorterThanTheRecordIsBrokenData) {
  struct Case {
    bool predecessor;
    int32_t operation;
    size_t bytes;
  };
  // The byte counts are payload lengths before encoding: an empty payload and one of 8 bytes, both
  // far below a full record.
  const Case cases[] = {{false, CTovPspSave::kAutoLoad, 0}, {false, CTovPspSave::kAutoLoad, 8},
                        {false, CTovPspSave::kListLoad, 0}, {false, CTovPspSave::kListLoad, 8},
                        {true, CTovPspSave::kListLoad, 0},  {true, CTovPspSave::kListLoad, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "predecessor " << c.predecessor << " operation " << c.operation << " bytes "
                                    << c.bytes);
    std::unique_ptr<CTovPspSave> save;
    if (c.predecessor) {
      save = std::make_unique<CKr1SystemSave>();
    } else {
      save = std::make_unique<CKruSystemSave>();
    }
    const int32_t recordBytes = c.predecessor ? kKr1SystemRecordBytes : static_cast<int32_t>(sizeof(CKruSaveData));
    std::vector<uint8_t> record(static_cast<size_t>(recordBytes));
    if (!c.predecessor) std::memcpy(record.data(), &GetGameData().GetSaveData(), record.size());
    save->SetSlot(0);
    save->SetData(record.data(), recordBytes);
    // A complete save first creates the folder, so that the load finds an entry and only its data
    // file is at fault.
    ASSERT_EQ(RunOperation(*save, CTovPspSave::kAutoSave), CTovPspSave::kClassOk);
    const std::string file = sandbox.host(std::string("ms0/PSP/SAVEDATA/") +
                                          (c.predecessor ? "KRUA00011" : "KRUA00012") + "MAIN00/SECURE.BIN");
    const std::vector<uint8_t> head(8, 0x5A);
    // Encoded with the key of the class that will read it, so the length is the only thing wrong
    // with the file.
    const std::vector<uint8_t> shortFile =
        platform::utility::EncodeSecureFile(c.predecessor ? kSaveKeyP : kSaveKeyK, head.data(), c.bytes);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(shortFile.data()), static_cast<std::streamsize>(shortFile.size()));

    // Reset after the save and right before the load, because the current slot is shared by all
    // objects; a value other than -1 below would then come from the failed load.
    CKruSystemSave::SetCurrentSlot(-1);
    std::vector<uint8_t> loaded(record.size(), 0xEE);
    save->SetSlot(0);
    save->SetData(loaded.data(), recordBytes);
    EXPECT_EQ(RunOperation(*save, c.operation), CTovPspSave::kClassBroken);
    EXPECT_FALSE(save->IsSucceeded());
    EXPECT_EQ(CKruSystemSave::GetCurrentSlot(), -1);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), shortFile) << "the file is untouched";
    // Clears the stick so that the next case starts with no saves, whichever class it uses.
    std::filesystem::remove_all(sandbox.host("ms0/PSP/SAVEDATA"));
  }
}

}  // namespace
