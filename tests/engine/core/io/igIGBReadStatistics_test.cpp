// The reader's Core statistics: every read is counted, and a successful one
// adds the sizes and counts of its header and sections.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igInitializeCore.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tools/igbgen/igbgen.h"

namespace Gap::Core::testing {
namespace {

using Counters = std::array<int64_t, igIGBFile::kReadStatisticCount>;

// Copies the counters, which are static and run on from read to read, so a test can judge only by
// the difference between two moments.
Counters snapshot() {
  Counters counters;
  for (int i = 0; i < igIGBFile::kReadStatisticCount; ++i) counters[i] = igIGBFile::_readStatistics[i];
  return counters;
}

// How much each counter grew since `before`, by statistic number.
int64_t grown(const Counters& before, int number) {
  // Statistics are numbered from kFirstReadStatistic but stored from index 0, hence the shift. The
  // number is not range-checked, so callers must pass one the array holds.
  const int i = number - igIGBFile::kFirstReadStatistic;
  return igIGBFile::_readStatistics[i] - before[i];
}

// Generates a file in memory. A failed write gives an empty string, which callers must rule out
// before they read it.
std::string writtenFile(const igbgen::Options& options) {
  std::string bytes;
  auto* sink = igIGBSinkFile::instantiateFromPool(nullptr);
  sink->_bytes = &bytes;
  sink->_limit = -1;
  const int written = igbgen::writeNamedObjects(sink, options);
  // The sink holds a bare pointer to the local string, so the pointer is cleared before the sink
  // is let go and the string returned.
  sink->_bytes = nullptr;
  sink->release();
  return written > 0 ? bytes : std::string();
}

class IGBReadStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { igStartIGBReadModel(); }

  // Only the result leaves: the smart pointer lets the directory go on return, and the statistics
  // outlive it.
  static int read(const std::string& bytes) {
    int result = 0;
    igSmartPointer<igIGBFile> directory;
    directory.adopt(igReadIGBBytes(bytes, &result));
    return result;
  }
  // Holds only when exactly one read was begun since the snapshot, as statistic 7 must have grown
  // by exactly 1.
  static void expectOnlyCounted(const Counters& before) {
    EXPECT_EQ(grown(before, 7), 1);
    for (int number = 8; number <= 21; ++number) EXPECT_EQ(grown(before, number), 0) << "statistic " << number;
  }
};

// The expected numbers come from parsing the same bytes with igParseIGB, not from the directory
// the reader builds.
TEST_F(IGBReadStatisticsTest, ASuccessfulReadAddsItsHeaderAndSections) {
  struct Case {
    const char* what;
    igbgen::Options options;
  };
  const Case cases[] = {
      {"unshared, own byte order", {3, false, false}},
      {"shared, other byte order", {4, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = writtenFile(c.options);
    ASSERT_FALSE(bytes.empty());
    const igParsedIGB parsed = igParseIGB(bytes);
    ASSERT_EQ(parsed.error, "");
    auto header = [&parsed](int word) { return static_cast<int64_t>(parsed.header[word]); };
    // The string table and the entry index give their sizes in their first word.
    const int64_t strings = igIGBFile::loadWord(bytes.data() + igIGBFile::kHeaderBytes, parsed.swapped);
    // An index of 10 entries counts 8 + 2 * 10 = 28 bytes; without the shared-entries flag it
    // counts 0.
    const int64_t entryIndex = parsed.flag(igIGBFile::kSharedEntries) ? 8 + 2 * int64_t(parsed.entryIndex.size()) : 0;
    EXPECT_EQ(entryIndex > 0, c.options.shared);

    // Taken after the file is written and parsed, so that only the read under test lies between
    // the two moments.
    const Counters before = snapshot();
    // The result is two above the count asked for: 5 for 3, 6 for 4.
    EXPECT_EQ(read(bytes), c.options.count + 2);
    EXPECT_EQ(grown(before, 7), 1);
    if (!igGetCoreTimer()) {
      EXPECT_EQ(grown(before, 8), 0) << "no time without the Core timer";
    }
    // The total is 48 bytes plus the sizes that statistics 11, 13, 15, 17, 19, 20 and 21 check
    // singly below, so a section left out of the sum shows here even when its own counter is
    // right.
    EXPECT_EQ(grown(before, 9), 48 + header(igIGBFile::kEntryBufferSizeWord) +
                                    header(igIGBFile::kMemoryRefBufferSizeWord) +
                                    header(igIGBFile::kMetaFieldBufferSizeWord) +
                                    header(igIGBFile::kObjectBufferSizeWord) + entryIndex + strings +
                                    header(igIGBFile::kMetaObjectBufferSizeWord));
    const struct {
      int number;
      int64_t expected;
    } added[] = {
        {10, header(igIGBFile::kObjectCountWord)},     {11, header(igIGBFile::kObjectBufferSizeWord)},
        {12, header(igIGBFile::kEntryCountWord)},      {13, header(igIGBFile::kEntryBufferSizeWord)},
        {14, header(igIGBFile::kMetaObjectCountWord)}, {15, header(igIGBFile::kMetaObjectBufferSizeWord)},
        {16, header(igIGBFile::kMetaFieldCountWord)},  {17, header(igIGBFile::kMetaFieldBufferSizeWord)},
        {18, header(igIGBFile::kMemoryRefCountWord)},  {19, header(igIGBFile::kMemoryRefBufferSizeWord)},
        {20, strings},                                 {21, entryIndex},
    };
    for (const auto& statistic : added) EXPECT_EQ(grown(before, statistic.number), statistic.expected)
        << "statistic " << statistic.number;
    // Keeps the comparison of object counts from passing as 0 against 0.
    EXPECT_GT(grown(before, 10), 0);
  }
}

TEST_F(IGBReadStatisticsTest, AFailedReadIsCountedAndAddsNothingElse) {
  const std::string good = writtenFile({3, false, false});
  ASSERT_FALSE(good.empty());
  std::string badMagic = good;
  // The word index times 4 gives the byte offset, and XOR with a nonzero value changes the byte
  // whatever it held.
  badMagic[4 * igIGBFile::kMagicCookieWord] ^= 0x55;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"bad magic", badMagic},
      {"cut short", good.substr(0, good.size() - 12)},
      {"header only", good.substr(0, igIGBFile::kHeaderBytes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Statistic 7 grows with each failed read too, so every case needs its own starting point.
    const Counters before = snapshot();
    EXPECT_EQ(read(c.bytes), -1);
    expectOnlyCounted(before);
  }
  // No name and no file: refused at once, but still a read begun.
  const Counters before = snapshot();
  igSmartPointer<igIGBFile> directory;
  directory.adopt(igIGBFile::instantiateFromPool(nullptr));
  EXPECT_EQ(directory->readFile(nullptr), -1);
  expectOnlyCounted(before);
}

}  // namespace
}  // namespace Gap::Core::testing
