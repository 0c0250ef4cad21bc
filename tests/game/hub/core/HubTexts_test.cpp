/*
 * Looks up hub texts by id, first in a table handed over directly and then in one read from a data
 * archive. The direct test gives its bytes to File::SetProgramTexts, while the fixture builds an
 * archive and polls File::LoadProgramTexts, pumping the loader between polls. Both ways fill the
 * same program-wide table that GetHubText reads.
 */
#include "game/hub/core/HubTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "game/app/files/ProgramTexts.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace {

using hub::GetHubText;

// Texts "ab" and "c".
const std::string kTable = std::string("\x02\0\0\0\x0c\0\0\0\x0f\0\0\0ab\0c\0", 17);

TEST(ProgramTexts, IdsOutsideTheTableOrAMissingTableGiveEmptyTexts) {
  EXPECT_STREQ(GetHubText(0), "") << "no table yet";
  File::SetProgramTexts(kTable.data(), static_cast<int32_t>(kTable.size()));
  EXPECT_STREQ(GetHubText(0), "ab");
  EXPECT_STREQ(GetHubText(1), "c");
  EXPECT_STREQ(GetHubText(2), "");
  EXPECT_STREQ(GetHubText(hub::kHubBlankText), "");
  const int16_t ids[] = {1, hub::kHubNoText, hub::kHubBlankText};
  const char* texts[3] = {};
  // Callers must tell the two special ids apart: kHubNoText gives a null pointer, which must not
  // be read as a string, and kHubBlankText gives an empty string.
  hub::GetHubTexts(ids, 3, texts);
  EXPECT_STREQ(texts[0], "c");
  EXPECT_EQ(texts[1], nullptr) << "a line left out";
  EXPECT_STREQ(texts[2], "");
  // A corrupt copy: the last text lost its zero byte.
  File::SetProgramTexts(kTable.data(), static_cast<int32_t>(kTable.size()) - 1);
  EXPECT_STREQ(GetHubText(0), "ab");
  EXPECT_STREQ(GetHubText(1), "");
  // Takes the table away again, since it would otherwise outlive this test.
  File::SetProgramTexts(nullptr, 0);
  EXPECT_STREQ(GetHubText(0), "");
}

class HubTextsLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  // Loads the table from a data archive holding `contents` at content
  // kHubTextFile (none when empty): the polls it took, -1 past 32.
  int32_t Load(const std::string& contents) {
    discgen::KruArchiveWriter writer;
    // The archive has this file in either case, so without the table only that one entry is
    // missing.
    EXPECT_TRUE(writer.add(1, "other.bin", "x"));
    if (!contents.empty()) { EXPECT_TRUE(writer.add(File::kProgramTextFile, "hubtext2330.bin", contents)); }
    files_test::putDiscArchives(devices, writer.bytes());
    File::CKruFile* loader = File::CKruFile::GetInstance();
    EXPECT_EQ(loader->Init(), 1);
    // The limit turns a load that never finishes into a failed check instead of a hang.
    for (int32_t poll = 1; poll <= 32; ++poll) {
      if (File::LoadProgramTexts() == 1) return poll;
      loader->Pump();
    }
    return -1;
  }

  io_test::DeviceSandbox devices;
};

TEST_F(HubTextsLoad, TheTableIsReadOnceFromTheDataArchive) {
  ASSERT_GT(Load(kTable), 0);
  EXPECT_STREQ(GetHubText(1), "c");
  EXPECT_TRUE(File::CKruFile::GetInstance()->IsIdle()) << "the loader's buffer is given back";
  EXPECT_EQ(File::LoadProgramTexts(), 1) << "loaded once";
}

TEST_F(HubTextsLoad, AMissingTableLeavesEveryTextEmpty) {
  // A missing table must still end the load, or a caller polling for completion would wait for
  // ever.
  ASSERT_GT(Load(""), 0);
  EXPECT_STREQ(GetHubText(0), "");
}

}  // namespace
