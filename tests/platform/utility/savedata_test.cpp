/*
 * Runs the save data utility against a sandboxed memory stick and checks its result codes, the
 * files it writes and the bytes it gives back. Params builds a request for a mode, Run drives it
 * through the statuses to 0, and RunMode does both when the result alone matters. Saves take their
 * bytes from data and the other modes get loaded as their buffer, so a round trip is a comparison
 * of the two. Preset answers and stick conditions are process-wide, which is why the utility is
 * reset around each test and the stick is restored between steps. The last test checks the file
 * encodings directly, without the utility.
 */
#include "platform/utility/savedata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/io/faults.h"
#include "platform/io/memory_stick.h"
#include "platform/utility/savedata_store.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

using platform::utility::injectSavedataResult;
using platform::utility::setSavedataAnswer;

constexpr uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Differs from kKey from the first byte on, so what was written under one must not open under the
// other.
constexpr uint8_t kOtherKey[16] = {9};

SceUtilitySavedataSaveName kNames[] = {"MAIN00", "MAIN01", "MAIN02", ""};

class SavedataTest : public ::testing::Test {
 protected:
  // The bytes go 3, 10, 17 and wrap at 256 (index 37 gives 262, stored as 6). loaded starts as
  // zeros, so a load that wrote nothing can be told from one that did.
  SavedataTest() : data(1000), loaded(1000) {
    platform::utility::resetSavedata();
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  ~SavedataTest() override { platform::utility::resetSavedata(); }

  // The request points into the fixture's vectors and at kNames, so it is good only while the
  // fixture lives and the vectors keep their size.
  SceUtilitySavedataParam Params(int mode, const char* saveName = "MAIN00", const uint8_t* key = kKey) {
    SceUtilitySavedataParam p{};
    p.base.size = sizeof p;
    p.mode = mode;
    std::strcpy(p.gameName, "KRUA00012");
    std::strcpy(p.saveName, saveName);
    p.saveNameList = kNames;
    std::strcpy(p.fileName, "SECURE.BIN");
    std::memcpy(p.key, key, sizeof p.key);
    const bool saving = mode == PSP_UTILITY_SAVEDATA_AUTOSAVE || mode == PSP_UTILITY_SAVEDATA_LISTSAVE;
    p.dataBuf = saving ? data.data() : loaded.data();
    p.dataBufSize = static_cast<SceSize>(saving ? data.size() : loaded.size());
    // A load starts with dataSize 0, so the size found afterwards was reported by the utility.
    p.dataSize = saving ? static_cast<SceSize>(data.size()) : 0;
    std::strcpy(p.sfoParam.title, "Title");
    std::strcpy(p.sfoParam.detail, "Detail");
    return p;
  }

  // Runs the utility through its statuses; the statuses seen.
  std::vector<int> Run(SceUtilitySavedataParam& p) {
    std::vector<int> seen;
    EXPECT_EQ(sceUtilitySavedataInitStart(&p), 0);
    for (int frame = 0; frame < 20; ++frame) {
      const int status = sceUtilitySavedataGetStatus();
      seen.push_back(status);
      if (status == PSP_UTILITY_DIALOG_VISIBLE) { EXPECT_EQ(sceUtilitySavedataUpdate(1), 0); }
      if (status == PSP_UTILITY_DIALOG_QUIT) { EXPECT_EQ(sceUtilitySavedataShutdownStart(), 0); }
      if (status == PSP_UTILITY_DIALOG_NONE) break;
    }
    return seen;
  }

  // The request is local, so a name or size written back into it is lost; tests that check those
  // call Params and Run themselves.
  int RunMode(int mode, const char* saveName = "MAIN00", const uint8_t* key = kKey) {
    SceUtilitySavedataParam p = Params(mode, saveName, key);
    Run(p);
    return p.base.result;
  }

  // Declared first, so it exists before the constructor body resets the utility and is still there
  // when the destructor resets it again.
  io_test::DeviceSandbox sandbox;
  std::vector<uint8_t> data;
  std::vector<uint8_t> loaded;
};

TEST_F(SavedataTest, SaveThenLoadRoundTripsTheBytesAndTextsThroughStatuses) {
  SceUtilitySavedataParam save = Params(PSP_UTILITY_SAVEDATA_AUTOSAVE);
  // The 2 is the number of updates before the answer, hence the two polls of 2 in the sequence
  // below.
  setSavedataAnswer(-1, false, 2);
  EXPECT_EQ(Run(save), (std::vector<int>{1, 2, 2, 3, 4, 0}));
  EXPECT_EQ(save.base.result, 0);
  const std::string folder = "ms0/PSP/SAVEDATA/KRUA00012MAIN00/";
  EXPECT_FALSE(sandbox.read(folder + "SECURE.BIN").empty());
  EXPECT_FALSE(sandbox.read(folder + "PARAM.KRU").empty());

  SceUtilitySavedataParam load = Params(PSP_UTILITY_SAVEDATA_AUTOLOAD);
  Run(load);
  EXPECT_EQ(load.base.result, 0);
  EXPECT_EQ(load.dataSize, data.size());
  EXPECT_EQ(loaded, data);
  EXPECT_STREQ(load.sfoParam.title, "Title");
  EXPECT_STREQ(load.sfoParam.detail, "Detail");
}

TEST_F(SavedataTest, ListLoadPicksTheChosenNameAndReportsIt) {
  for (const char* name : {"MAIN00", "MAIN01"}) {
    // Marks each save with the last character of its name: '0' for MAIN00 and '1' for MAIN01. The
    // first loaded byte then tells which save was read.
    data[0] = static_cast<uint8_t>(name[5]);
    ASSERT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE, name), 0);
  }
  setSavedataAnswer(1);
  SceUtilitySavedataParam load = Params(PSP_UTILITY_SAVEDATA_LISTLOAD, "");
  Run(load);
  EXPECT_EQ(load.base.result, 0);
  EXPECT_STREQ(load.saveName, "MAIN01");
  EXPECT_EQ(loaded[0], '1');

  setSavedataAnswer(-1, true);
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_LISTLOAD, ""), 1) << "cancelled";
}

TEST_F(SavedataTest, ListSaveTakesTheFirstFreeNameAndListDeleteRemoves) {
  ASSERT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE, "MAIN00"), 0);
  // MAIN00 is taken by the save above, so the first free name is MAIN01, and it is written back
  // into the request.
  SceUtilitySavedataParam save = Params(PSP_UTILITY_SAVEDATA_LISTSAVE, "");
  Run(save);
  EXPECT_EQ(save.base.result, 0);
  EXPECT_STREQ(save.saveName, "MAIN01");

  setSavedataAnswer(1);
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_LISTDELETE, ""), 0);
  // The hexadecimal codes do not fit an int and are unsigned as written; the cast gives the
  // negative value that the signed result holds.
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD, "MAIN01"), static_cast<int>(0x80110307));
  // Deleting MAIN01 must leave its neighbour loadable.
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD, "MAIN00"), 0);
  setSavedataAnswer(0);
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_LISTALLDELETE, ""), 0);
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD, "MAIN00"), static_cast<int>(0x80110307));
}

// Each host condition and each kind of bad data answers its own code.
TEST_F(SavedataTest, HostConditionsAndBadDataAnswerTheirCodes) {
  ASSERT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE, "MAIN00"), 0);
  const std::string folder = "ms0/PSP/SAVEDATA/KRUA00012MAIN00/";
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD, "MAIN02"), static_cast<int>(0x80110307)) << "no save";
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD, "MAIN00", kOtherKey), static_cast<int>(0x80110306)) << "key";
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD, "MAIN../x"), static_cast<int>(0x80110308)) << "name";

  platform::io::setMemoryStickReadOnly(true);
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE), static_cast<int>(0x80110324));
  // Each condition is lifted before the next is set, so that a code can have one cause.
  platform::io::setMemoryStickReadOnly(false);
  platform::io::setMemoryStickFreeBytes(0);
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE, "MAIN01"), static_cast<int>(0x80110323));
  platform::io::setMemoryStickFreeBytes(-1);

  platform::io::pullMemoryStick();
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD), static_cast<int>(0x80110301));
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE), static_cast<int>(0x80110321));
  platform::io::insertMemoryStick();

  // A data file changed after it was written, cut short or missing.
  std::string secure = sandbox.read(folder + "SECURE.BIN");
  // One flipped bit is enough for a refusal. The file is 16 bytes longer than its 1,000 bytes of
  // data, so the 10 bytes kept further down are fewer than that surplus alone.
  secure[100] ^= 1;
  sandbox.put(folder + "SECURE.BIN", secure);
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD), static_cast<int>(0x80110306));
  sandbox.put(folder + "SECURE.BIN", secure.substr(0, 10));
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD), static_cast<int>(0x80110306));
  // The metadata file stays in the folder, so this is a save lacking its data file and answers
  // 0x80110309, not the 0x80110307 of a name with no save.
  std::filesystem::remove(sandbox.host(folder + "SECURE.BIN"));
  EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD), static_cast<int>(0x80110309));

  // The data file is still missing, so a real load would answer 0x80110309; getting 2 shows that
  // the injected result takes its place.
  injectSavedataResult(2, 1);
  SceUtilitySavedataParam p = Params(PSP_UTILITY_SAVEDATA_AUTOLOAD);
  Run(p);
  EXPECT_EQ(p.base.result, 2);
  EXPECT_EQ(p.abortStatus, 1);
}

TEST_F(SavedataTest, LoadLargerThanTheBufferIsRefusedWhole) {
  ASSERT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE), 0);
  SceUtilitySavedataParam load = Params(PSP_UTILITY_SAVEDATA_AUTOLOAD);
  // One byte less than the save holds. The vector really has 1,000 bytes, so comparing all of it
  // with zeros also catches a partial copy.
  load.dataBufSize = 999;
  Run(load);
  EXPECT_EQ(load.base.result, static_cast<int>(0x80110306));
  EXPECT_EQ(loaded, std::vector<uint8_t>(1000, 0));
}

TEST_F(SavedataTest, StickPulledMidWriteKeepsThePreviousSave) {
  ASSERT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE), 0);
  const std::vector<uint8_t> first = data;
  // Inverting changes each byte, so no byte of the new save could pass for one of the old.
  for (uint8_t& byte : data) byte ^= 0xFF;
  // The metadata file takes 1,300 bytes, the data file 1,016 after it.
  for (const SceInt64 after : {0, 100, 1500, 2300}) {
    SCOPED_TRACE(after);
    // The four points fall before the first byte, inside the metadata, 200 bytes into the data
    // file and 16 bytes before the end at 2,316. Even 0 answers 0x80110322, the code for a stick
    // lost during the save, not the 0x80110321 of one that was out beforehand.
    platform::io::pullMemoryStickAfterWriting(after);
    EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOSAVE), static_cast<int>(0x80110322));
    EXPECT_FALSE(platform::io::isMemoryStickInserted());
    platform::io::insertMemoryStick();
    EXPECT_EQ(RunMode(PSP_UTILITY_SAVEDATA_AUTOLOAD), 0);
    EXPECT_EQ(loaded, first);
  }
}

TEST_F(SavedataTest, SizeQueriesReportFreeNeededAndMissingKilobytes) {
  platform::io::setMemoryStickFreeBytes(100 * 1024);
  SceUtilitySavedataSizeInfo info{};
  // 286,040 bytes fill 8 clusters of 32,768 and leave 23,896 over, which takes a ninth.
  SceUtilitySavedataFileListEntry secure{286040, 0, "SECURE.BIN", {}};
  info.numSecureFiles = 1;
  info.secureFiles = &secure;
  SceUtilitySavedataParam p = Params(PSP_UTILITY_SAVEDATA_GETSIZE);
  p.sizeInfo = &info;
  Run(p);
  EXPECT_EQ(p.base.result, 0);
  // The data file takes 9 clusters of 32 KB and the metadata one: 320 KB.
  EXPECT_EQ(info.neededKB, 320);
  // 320 KB needed less the 100 KB free. The raw read after it pins the field to byte 48 of the
  // record.
  EXPECT_EQ(info.missingKB, 220);
  EXPECT_EQ(*reinterpret_cast<const int*>(reinterpret_cast<const uint8_t*>(&info) + 48), 220);

  SceUtilitySavedataMsFreeInfo free{};
  SceUtilitySavedataMsDataInfo used{};
  SceUtilitySavedataUsedDataInfo needed{};
  SceUtilitySavedataParam sizes = Params(PSP_UTILITY_SAVEDATA_SIZES);
  sizes.dataBuf = data.data();
  sizes.dataSize = 1000;
  sizes.msFree = &free;
  sizes.msData = &used;
  sizes.utilityData = &needed;
  Run(sizes);
  EXPECT_EQ(sizes.base.result, 0);
  EXPECT_EQ(free.freeSpaceKB, 100);
  EXPECT_STREQ(free.freeSpaceStr, "100 KB");
  // 1,000 bytes still take a whole cluster, and the metadata takes another: 2 x 32 KB.
  EXPECT_EQ(needed.usedSpaceKB, 64);
}

TEST(SavedataStoreTest, DataAndMetadataFilesRefuseAnythingButWholeFiles) {
  using namespace platform::utility;
  const uint8_t payload[5] = {1, 2, 3, 4, 5};
  std::vector<uint8_t> file = EncodeSecureFile(kKey, payload, sizeof payload);
  const uint8_t* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(DecodeSecureFile(kKey, file.data(), file.size(), &data, &size));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(std::memcmp(data, payload, 5), 0);
  EXPECT_FALSE(DecodeSecureFile(kOtherKey, file.data(), file.size(), &data, &size));
  EXPECT_FALSE(DecodeSecureFile(kKey, file.data(), file.size() - 1, &data, &size));
  // One byte too many is refused just like one too few: the length has to match exactly.
  file.push_back(0);
  EXPECT_FALSE(DecodeSecureFile(kKey, file.data(), file.size(), &data, &size));

  SavedataMetadata metadata;
  // Leaves no terminator in the title, so the round trip has to supply one; the last x gives way
  // to it.
  std::memset(metadata.title, 'x', sizeof metadata.title);
  std::vector<uint8_t> bytes = EncodeMetadata(metadata);
  SavedataMetadata back;
  ASSERT_TRUE(DecodeMetadata(bytes.data(), bytes.size(), back));
  EXPECT_EQ(std::strlen(back.title), 127u) << "a text ends within its field";
  EXPECT_FALSE(DecodeMetadata(bytes.data(), bytes.size() - 1, back));
}

}  // namespace
