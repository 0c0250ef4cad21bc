// A save record kept as a host file: written and read back whole, also as
// the system save's data file; files of another size or none, and save
// files of another key, are refused and leave the record as it was; values
// out of range are repaired as a load from the memory stick repairs them.
#include "game/app/save/SaveRecordFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"

namespace {

TEST(SaveRecordFileTest, ARecordComesBackWholeAndOtherSizesAreRefused) {
  char pattern[] = "/tmp/koru2-save-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/save.bin";
  auto record = std::make_unique<CKruSaveData>();
  record->GetDifficulty(3, 1)->countersA[4] = 7;
  ASSERT_TRUE(WriteSaveRecordFile(path, *record));
  auto read = std::make_unique<CKruSaveData>();
  std::string error;
  bool repaired = true;
  ASSERT_TRUE(ReadSaveRecordFile(path, *read, repaired, error)) << error;
  EXPECT_EQ(std::memcmp(read.get(), record.get(), sizeof(CKruSaveData)), 0);
  EXPECT_FALSE(repaired);

  for (const std::string& bytes :
       {std::string(), std::string(sizeof(CKruSaveData) - 1, 'x'), std::string(sizeof(CKruSaveData) + 1, 'x')}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    auto target = std::make_unique<CKruSaveData>();
    // The record's own bytes before the read: a fresh record's unset bytes
    // need not match another's.
    const auto untouched = std::make_unique<CKruSaveData>();
    std::memcpy(static_cast<void*>(untouched.get()), target.get(), sizeof(CKruSaveData));
    error.clear();
    EXPECT_FALSE(ReadSaveRecordFile(path, *target, repaired, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::memcmp(target.get(), untouched.get(), sizeof(CKruSaveData)), 0) << bytes.size();
  }
  error.clear();
  EXPECT_FALSE(ReadSaveRecordFile(std::string(pattern) + "/missing.bin", *read, repaired, error));
  EXPECT_FALSE(error.empty());
  std::remove(path.c_str());
  rmdir(pattern);
}

class SaveRecordFileFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/koru2-save-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::remove(path().c_str());
    rmdir(folder_.c_str());
  }
  std::string path() const { return folder_ + "/SECURE.BIN"; }
  void put(const std::vector<uint8_t>& bytes) const {
    std::ofstream(path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> bytesOf(const CKruSaveData& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
  }
  static std::vector<uint8_t> saveFile(const std::vector<uint8_t>& data, const uint8_t (&key)[16] = kSaveKeyK) {
    return platform::utility::EncodeSecureFile(key, data.data(), data.size());
  }

  std::string folder_;
};

// The data file the game writes under the memory stick reads as the record
// it holds; one of another key, of another size or with a damaged header is
// refused.
TEST_F(SaveRecordFileFormsTest, TheSystemSavesDataFileIsTakenAsItsRecord) {
  auto record = std::make_unique<CKruSaveData>();
  record->SetPoints(1234);
  const std::vector<uint8_t> data = bytesOf(*record);
  put(saveFile(data));
  auto read = std::make_unique<CKruSaveData>();
  bool repaired = true;
  std::string error;
  ASSERT_TRUE(ReadSaveRecordFile(path(), *read, repaired, error)) << error;
  EXPECT_EQ(bytesOf(*read), data);
  EXPECT_FALSE(repaired);

  std::vector<uint8_t> damaged = saveFile(data);
  damaged[20] ^= 1;
  std::vector<uint8_t> longer = saveFile(data);
  longer.push_back(0);
  const std::vector<uint8_t> refused[] = {
      saveFile(data, kSaveKeyP),                                                     // the predecessor's key
      damaged,                                                                       // data that does not match its tag
      longer,                                                                        // a byte past the file's data
      saveFile(std::vector<uint8_t>(data.begin(), data.end() - 1)),                  // a shorter record, tagged
      std::vector<uint8_t>(data.size() + platform::utility::kSecureHeaderBytes, 0),  // no header
  };
  for (const std::vector<uint8_t>& bytes : refused) {
    put(bytes);
    auto target = std::make_unique<CKruSaveData>();
    const std::vector<uint8_t> before = bytesOf(*target);
    error.clear();
    EXPECT_FALSE(ReadSaveRecordFile(path(), *target, repaired, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bytesOf(*target), before);
  }
}

// A record of the right size whose values lie outside their ranges (random
// bytes, every byte 0xFF) is repaired as a load from the memory stick
// repairs it, in either form, and the reader says so.
TEST_F(SaveRecordFileFormsTest, ValuesOutOfRangeAreRepairedAsALoadRepairsThem) {
  std::mt19937 random(60);
  std::vector<uint8_t> noise(sizeof(CKruSaveData));
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  const std::vector<uint8_t> records[] = {noise, std::vector<uint8_t>(sizeof(CKruSaveData), 0xFF)};
  for (const std::vector<uint8_t>& data : records) {
    // What a load from the memory stick leaves of these bytes.
    auto expected = std::make_unique<CKruSaveData>();
    std::memcpy(static_cast<void*>(expected.get()), data.data(), data.size());
    expected->ClampLoaded();
    for (bool asSaveFile : {false, true}) {
      SCOPED_TRACE(testing::Message() << "first byte " << int{data[0]} << " save file " << asSaveFile);
      put(asSaveFile ? saveFile(data) : data);
      auto read = std::make_unique<CKruSaveData>();
      bool repaired = false;
      std::string error;
      ASSERT_TRUE(ReadSaveRecordFile(path(), *read, repaired, error)) << error;
      EXPECT_TRUE(repaired);
      EXPECT_EQ(bytesOf(*read), bytesOf(*expected));
      EXPECT_LE(read->GetBgmVolume(), 100);
      EXPECT_LE(read->GetPoints(), 9999999u);
    }
  }
}

}  // namespace
