/*
 * Checks how the reader fills objects when the classes in a file differ from the program's in
 * field count, version or name. Each row of kMatchCases is turned into bytes by igIGBBuilder, with
 * two child records, and read back. A row either gives two objects with the listed values or is
 * refused as a whole, with -1 and an empty directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {

namespace {

// A file whose two-int parent and two-int child were written by a program
// with other versions of those classes: the stored counts and versions of
// the file's classes, the values of two child records, and what the
// program's objects hold after reading.
struct MatchCase {
  const char* what;
  int baseStored;
  // Counts the parent's fields too. The same layout is 2 and 4; with 0 and 2 the values 3 and 4
  // belong to the child alone, so they land in _c and _d while _a and _b keep their defaults 11
  // and 12.
  int childStored;
  int childMajor;
  int childMinor;
  const char* childName;
  std::vector<int32_t> values;
  bool reads;
  // _a, _b, _c, _d of the first object and of the second (whose values are
  // 100 more).
  std::vector<int32_t> expected;
  // A field missing from the file has the same value in both lists, such as 14 for _d, because it
  // comes from the class's default and not from the record.
  std::vector<int32_t> expectedSecond;
};

const MatchCase kMatchCases[] = {
    {"the same layout", 2, 4, 1, 0, "igIGBMatchChild", {1, 2, 3, 4}, true, {1, 2, 3, 4}, {101, 102, 103, 104}},
    {"the child had one field less at the end: it keeps its default", 2, 3, 1, 0, "igIGBMatchChild", {1, 2, 3},
     true, {1, 2, 3, 14}, {101, 102, 103, 14}},
    {"the child had one field more at the end: the value is skipped", 2, 5, 1, 0, "igIGBMatchChild",
     {1, 2, 3, 4, 5}, true, {1, 2, 3, 4}, {101, 102, 103, 104}},
    {"the parent grew by two fields: the child's values move two places", 0, 2, 1, 0, "igIGBMatchChild", {3, 4},
     true, {11, 12, 3, 4}, {11, 12, 103, 104}},
    {"major version 0 counts as 1", 2, 4, 0, 0, "igIGBMatchChild", {1, 2, 3, 4}, true, {1, 2, 3, 4},
     {101, 102, 103, 104}},
    {"another major version is refused", 2, 4, 2, 0, "igIGBMatchChild", {1, 2, 3, 4}, false, {}, {}},
    {"another minor version is refused", 2, 4, 1, 1, "igIGBMatchChild", {1, 2, 3, 4}, false, {}, {}},
    {"a class the program does not know is refused", 2, 4, 1, 0, "igIGBNoSuchClass", {1, 2, 3, 4}, false, {}, {}},
};

class IGBMatchTest : public ::testing::TestWithParam<MatchCase> {
 protected:
  void SetUp() override { igStartIGBReadModel(); }
};

TEST_P(IGBMatchTest, FieldsLandByPositionAndVersionsMustBeEqual) {
  const MatchCase& c = GetParam();
  igIGBBuilder file;
  const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
  const int child = file.addProgramClass("igIGBMatchChild", base);
  file.classes[base].stored = c.baseStored;
  // Replaces the whole class entry, its name included, so a row can name a class the program
  // lacks.
  file.classes[child] = {c.childName, c.childMajor, c.childMinor, c.childStored, base, 0};
  std::vector<int32_t> second = c.values;
  for (int32_t& value : second) value += 100;
  for (const auto& values : {c.values, second}) {
    file.addObjectEntry(child);
    file.objects.push_back({child, values});
  }

  igCapturedReports reports;
  int result = 0;
  igSmartPointer<igIGBFile> directory;
  directory.adopt(igReadIGBBytes(file.bytes(), &result));
  if (!c.reads) {
    EXPECT_EQ(result, -1) << c.what;
    EXPECT_EQ(directory->getEntryCount(), 0) << "nothing of the file stays";
    EXPECT_EQ(reports.errorCount(), 0) << "a file for another program is refused silently";
    return;
  }
  ASSERT_EQ(result, 2) << c.what;
  for (int n = 0; n < 2; ++n) {
    auto* object = static_cast<igIGBMatchChild*>(directory->getRef(n));
    ASSERT_NE(object, nullptr);
    // The object must be of the child class itself, not merely of its parent.
    ASSERT_EQ(object->getMeta(), igIGBMatchChild::getClassMeta());
    const std::vector<int32_t> got = {object->_a, object->_b, object->_c, object->_d};
    EXPECT_EQ(got, n == 0 ? c.expected : c.expectedSecond) << c.what << ", record " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IGBMatchTest, ::testing::ValuesIn(kMatchCases));

}  // namespace

}  // namespace Gap::Core::testing
