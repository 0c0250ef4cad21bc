// A memory stick of extra-content packages for one test, with the file
// loader started over tiny disc archives, and the polled catalogue
// operations run to their end with the loader pumped each frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/CDlcCatalogue.h"
#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/platform/kit/tiny_archive.h"
#include "tools/discgen/KruDlcPackage.h"

namespace dlc_test {

class DlcPackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    files_test::putDiscArchives(devices, kit_test::kTinyArchive);
    ASSERT_EQ(GetKruFile().Init(), 1);
  }

  // The check text of item `number` of `category`.
  static std::string checkText(int32_t category, int32_t number) {
    return std::string(1, CDlcCatalogue::GetLetter(category)) + "\n" + std::to_string(number);
  }
  // A package: check entry, name, the values (entries 2 on), then more entries.
  static std::vector<discgen::DlcEntry> item(const std::string& check, const std::string& name,
                                             const std::vector<std::string>& values,
                                             const std::vector<std::string>& rest = {}) {
    std::vector<discgen::DlcEntry> entries{{"check", check}, {"name", name}};
    for (const std::string& value : values) entries.push_back({"value" + std::to_string(entries.size()), value});
    for (const std::string& bytes : rest) entries.push_back({"file" + std::to_string(entries.size()), bytes});
    return entries;
  }
  // A well-formed item of the category: values "2.5", "3", ... up to the
  // entry count, then `rest`.
  static std::vector<discgen::DlcEntry> goodItem(int32_t category, int32_t number, const std::string& name,
                                                 const std::vector<std::string>& rest = {}) {
    std::vector<std::string> values;
    for (int32_t entry = 2; entry < CDlcCatalogue::GetEntryCount(category); ++entry)
      values.push_back(std::to_string(entry) + ".5");
    return item(checkText(category, number), name, values, rest);
  }
  void put(int32_t category, int32_t number, const std::vector<discgen::DlcEntry>& entries) const {
    std::string message;
    ASSERT_TRUE(discgen::writeDlcPackage(devices.host("ms0"), category, number, entries, message)) << message;
  }

  // Runs a polled operation to its end; the frames it took, or -1 when it
  // did not end within `limit`.
  template <typename Operation>
  static int32_t framesToEnd(Operation operation, int32_t limit = 20000) {
    for (int32_t frame = 1; frame <= limit; ++frame) {
      if (operation()) return frame;
      GetKruFile().Update();
    }
    return -1;
  }
  // A discovery of `category` from a fresh catalogue.
  static void scan(int32_t category) {
    ASSERT_TRUE(GetDlcCatalogue().SetCategory(category));
    ASSERT_GT(framesToEnd([] { return ScanDlc(); }), 0);
  }
  static std::vector<int32_t> found() {
    const CDlcCatalogue& catalogue = GetDlcCatalogue();
    return std::vector<int32_t>(catalogue.foundList, catalogue.foundList + catalogue.GetCount());
  }
  static bool loadHeader() {
    EXPECT_GT(framesToEnd([] { return GetDlcCatalogue().LoadItemHeader(); }), 0);
    return GetDlcCatalogue().IsHeaderLoaded();
  }

  io_test::DeviceSandbox devices;
};

}  // namespace dlc_test
