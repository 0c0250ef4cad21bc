// A save record kept as a host file: written and read back whole; files of
// another size or none are refused and leave the record as it was.
#include "game/app/save/SaveRecordFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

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
  ASSERT_TRUE(ReadSaveRecordFile(path, *read, error)) << error;
  EXPECT_EQ(std::memcmp(read.get(), record.get(), sizeof(CKruSaveData)), 0);

  for (const std::string& bytes :
       {std::string(), std::string(sizeof(CKruSaveData) - 1, 'x'), std::string(sizeof(CKruSaveData) + 1, 'x')}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    auto target = std::make_unique<CKruSaveData>();
    // The record's own bytes before the read: a fresh record's unset bytes
    // need not match another's.
    const auto untouched = std::make_unique<CKruSaveData>();
    std::memcpy(static_cast<void*>(untouched.get()), target.get(), sizeof(CKruSaveData));
    error.clear();
    EXPECT_FALSE(ReadSaveRecordFile(path, *target, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::memcmp(target.get(), untouched.get(), sizeof(CKruSaveData)), 0) << bytes.size();
  }
  error.clear();
  EXPECT_FALSE(ReadSaveRecordFile(std::string(pattern) + "/missing.bin", *read, error));
  EXPECT_FALSE(error.empty());
  std::remove(path.c_str());
  rmdir(pattern);
}

}  // namespace
