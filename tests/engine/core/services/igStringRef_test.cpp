// The reference word: static text never counted, pooled text counted per
// holder, odd static addresses reported, and lower-case names.
#include "engine/core/services/igStringRef.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolTable.h"
#include "tests/engine/core/services/igStringRefPoolFixture.h"

namespace Gap::Core {
namespace {

struct Report {
  int level;
  std::string text;
};
// The handler gets no context argument, so what it records is kept in a global that SetUp empties
// for each test.
std::vector<Report> reports;

int recordReport(int level, const char* text) {
  reports.push_back({level, text});
  return 0;
}

class StringRefTest : public igStringRefPoolFixture {
 protected:
  // The recorder goes in after the base fixture is set up, so reports made during that setup do
  // not reach the records. TearDown undoes the two steps in reverse order.
  void SetUp() override {
    igStringRefPoolFixture::SetUp();
    reports.clear();
    previousHandler = igSetReportHandler(recordReport);
  }
  void TearDown() override {
    igSetReportHandler(previousHandler);
    igStringRefPoolFixture::TearDown();
  }

  igReportHandler previousHandler = nullptr;
};

// Bit 0 of the reference word marks static text, so the address must be even. A plain char array
// may start at any address, hence the alignment.
alignas(4) const char kStaticName[] = "staticName";

TEST_F(StringRefTest, WordsReadAsNoTextStaticOrPooled) {
  igStringRef none;
  igStringRef staticNone;
  staticNone.set(nullptr);
  igStringRef staticText;
  staticText.set(kStaticName);
  igStringRef pooled = intern("pooledName");
  struct Case {
    const char* name;
    // Held by reference, since a copy in the case table would add one to the pooled text's count.
    const igStringRef& ref;
    uint32_t value;
    bool isStatic;
    bool isPooled;
    const char* text;
  };
  // The word is the address of the text, with bit 0 set for static text. A null static text is
  // therefore the word 1, which is static yet reads as no text, while the word 0 is neither static
  // nor pooled.
  const Case cases[] = {
      {"none", none, 0, false, false, nullptr},
      {"static none", staticNone, 1, true, false, nullptr},
      {"static", staticText, reinterpret_cast<uint32_t>(kStaticName) | 1u, true, false, kStaticName},
      {"pooled", pooled, reinterpret_cast<uint32_t>(pooled.getString()), false, true, pooled.getString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ref.getValue(), c.value);
    EXPECT_EQ(c.ref.isStatic(), c.isStatic);
    EXPECT_EQ(c.ref.isPooled(), c.isPooled);
    // This compares addresses, not characters: a static reference must hand back the caller's own
    // array.
    EXPECT_EQ(c.ref.getString(), c.text);
  }
  EXPECT_STREQ(pooled.getString(), "pooledName");
  EXPECT_TRUE(reports.empty());
}

TEST_F(StringRefTest, StaticAndEmptyReferencesAreNeverCounted) {
  // The pooled text has the same characters as kStaticName, so a static reference that was counted
  // by mistake would show in this count.
  igStringRef pooled = intern("staticName");
  const int32_t before = pooled.getHeader()->refCount;
  {
    // The references in this block die at its end, so their destructors have run too before the
    // counts are checked.
    igStringRef staticText;
    staticText.set(kStaticName);
    igStringRef copy(staticText);
    igStringRef assigned;
    assigned = copy;
    igStringRef moved(std::move(copy));
    EXPECT_EQ(assigned.getString(), kStaticName);
    EXPECT_EQ(moved.getString(), kStaticName);
    // The word 0 is a default reference and 1 is a null static text; release leaves 0 in both
    // cases.
    for (uint32_t word : {0u, 1u}) {
      igStringRef none;
      if (word) none.set(nullptr);
      igStringRef noneCopy(none);
      noneCopy.release();
      EXPECT_EQ(noneCopy.getValue(), 0u);
    }
    staticText.release();
  }
  EXPECT_EQ(pooled.getHeader()->refCount, before);
  EXPECT_EQ(pool->table->count, 1u);
}

TEST_F(StringRefTest, EveryHolderOfPooledTextCountsOnce) {
  igStringRef a = intern("shared");
  // The count is read through the header while the references change hands. The pointer holds good
  // as long as a keeps the text, which is until the release after the loop.
  igStringRefHeader* header = a.getHeader();
  struct Step {
    const char* name;
    void (*apply)(igStringRef& a, igStringRef& b, igStringRef& c);
    int32_t count;
  };
  igStringRef b;
  igStringRef c;
  const Step steps[] = {
      {"copy into b", [](igStringRef& a, igStringRef& b, igStringRef&) { b = a; }, 2},
      {"self-assign b", [](igStringRef&, igStringRef& b, igStringRef&) { b = *&b; }, 2},
      {"move b into c", [](igStringRef&, igStringRef& b, igStringRef& c) { c = std::move(b); }, 2},
      {"copy c over c's equal", [](igStringRef& a, igStringRef&, igStringRef& c) { c = a; }, 2},
      {"copy-construct", [](igStringRef& a, igStringRef& b, igStringRef&) { b = igStringRef(a); }, 3},
      {"retain and release",
       [](igStringRef& a, igStringRef&, igStringRef&) {
         a.retain();
         igStringRef::releaseHeader(a.getHeader());
       },
       3},
      {"release b", [](igStringRef&, igStringRef& b, igStringRef&) { b.release(); }, 2},
      {"static over c", [](igStringRef&, igStringRef&, igStringRef& c) { c.set(kStaticName); }, 1},
  };
  // Each step starts from what the one before left. After the move, b is empty and the holders are
  // a and c, so the count stays at 2; copy-construct then fills b again and makes it 3.
  for (const Step& step : steps) {
    step.apply(a, b, c);
    EXPECT_EQ(header->refCount, step.count) << step.name;
  }
  a.release();
  EXPECT_EQ(pool->table->count, 0u);
}

TEST_F(StringRefTest, AdoptTakesTheInternersCountWithoutAddingOne) {
  igStringRef ref;
  // intern returns a header already counted for its caller, and adopt takes that count over;
  // adding another would leave 2 and the text could not be released by this one holder.
  ref.adopt(pool->intern("adopted"));
  EXPECT_EQ(ref.getHeader()->refCount, 1);
  // Adopting over a held text releases it, so "adopted" loses its last holder and "other" is left
  // alone in the table.
  ref.adopt(pool->intern("other"));
  EXPECT_EQ(pool->table->count, 1u);
  EXPECT_STREQ(ref.getString(), "other");
}

TEST_F(StringRefTest, EqualityComparesTheWordWithoutItsStaticBit) {
  igStringRef pooled = intern(kStaticName);
  igStringRef pooledAgain = intern("staticName");
  igStringRef staticText;
  staticText.set(kStaticName);
  igStringRef staticAgain;
  staticAgain.set(kStaticName);
  igStringRef none;
  igStringRef staticNone;
  staticNone.set(nullptr);
  EXPECT_TRUE(pooled == pooledAgain);
  EXPECT_TRUE(staticText == staticAgain);
  // The characters are equal, but the pooled copy has its own address. The words 0 and 1 below are
  // equal because both leave address 0 once bit 0 is dropped.
  EXPECT_FALSE(pooled == staticText);
  EXPECT_TRUE(none == staticNone);
  EXPECT_FALSE(none == pooled);
}

TEST_F(StringRefTest, OddStaticTextIsReportedAndKeptIntact) {
  // One past an aligned start is an odd address, whose bit 0 is already set. The leading "x" is a
  // witness: clearing bit 0 to read the text would step back onto it and give "xoddName".
  alignas(4) static const char buffer[] = "xoddName";
  const char* odd = buffer + 1;
  igStringRef ref;
  ref.set(odd);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].level, kInternalError);
  EXPECT_EQ(reports[0].text,
            "Static strings may start on odd addresses for this platform; you must turn off this optimization");
  // Bit 0 cannot mark it, so the name is held as a pooled copy.
  EXPECT_TRUE(ref.isPooled());
  EXPECT_STREQ(ref.getString(), "oddName");
}

TEST_F(StringRefTest, LowerCaseNameIsAPooledCopyOfAnyLength) {
  struct Case {
    std::string name;
    bool present;
    std::string lower;
  };
  // A to Z are changed and nothing else: '@' and '[' lie just outside that range, '`' and '{' just
  // outside a to z, and the bytes from 0x80 up stay as they are. A null name gives the pooled
  // empty text.
  const Case cases[] = {
      {"", false, ""},
      {"", true, ""},
      {"PNG", true, "png"},
      {"MiXeD-Case_09@[`{", true, "mixed-case_09@[`{"},
      {"\xC3\x89T\xC3\x89", true, "\xC3\x89t\xC3\x89"},
      {std::string(300, 'A') + "Z", true, std::string(300, 'a') + "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower.substr(0, 20));
    igStringRef name;
    // This static reference points into the string held by the case table, which outlives it.
    name.set(c.present ? c.name.c_str() : nullptr);
    igStringRef lower;
    EXPECT_EQ(igMakeLowerCaseName(lower, name), 0);
    ASSERT_TRUE(lower.isPooled());
    EXPECT_EQ(std::string(lower.getString()), c.lower);
    // The same pooled copy as interning the lower-case text directly.
    igStringRef direct;
    direct.adopt(igGetSharedStringTable()->intern(c.lower.c_str()));
    EXPECT_EQ(direct.getString(), lower.getString());
  }
}

TEST_F(StringRefTest, LowerCaseNameMayReplaceItsOwnName) {
  igStringRef name;
  name.adopt(igGetSharedStringTable()->intern("Texture.PNG"));
  // Input and output are the same reference. Storing the result may release the old text, so the
  // lower-case copy has to be complete before that.
  igMakeLowerCaseName(name, name);
  EXPECT_STREQ(name.getString(), "texture.png");
}

}  // namespace
}  // namespace Gap::Core
