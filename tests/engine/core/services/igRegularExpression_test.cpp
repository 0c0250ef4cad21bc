/*
 * Drives the regular-expression compiler, matcher and object through tables of patterns and texts,
 * and checks the recorded spans, the text copied out, replacements, failure messages and pool
 * memory. The fixture sends every message of the compiler and matcher to one shared list, so a
 * test can ask for the last one after a call that failed. Most tests get a compiled object from
 * the fixture, run it on a text that they keep alive themselves, then read the match lists the
 * object filled. Because the list is shared, a test that checks a message empties it first.
 */
#include "engine/core/services/igRegularExpression.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igRegex.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

// The messages of the compiler and matcher during one test.
std::vector<std::string>& regexErrors() {
  // The error handler is a plain function pointer with no argument for context, so the list has to
  // be reachable from a free function.
  static std::vector<std::string> errors;
  return errors;
}
void recordRegexError(const char* message) { regexErrors().push_back(message); }

class RegularExpressionTest : public ObjectListTestBase {
 protected:
  void SetUp() override {
    // Registration makes objects that live on: before the count starts.
    igStartObjectListModel();
    igRegularExpression::registerClass();
    ObjectListTestBase::SetUp();
    // The list outlives a single test, so messages of an earlier one are dropped before the
    // recorder is installed.
    regexErrors().clear();
    igRegexSetErrorHandler(&recordRegexError);
  }
  void TearDown() override {
    // The recorder is taken out before the base teardown, so nothing reported from here on lands
    // in the list.
    igRegexInstallIgnoreHandler();
    ObjectListTestBase::TearDown();
  }

  // Does not check that the pattern compiled: a bad one leaves _internalRegularExpression null,
  // and a test that depends on the program has to look.
  igRegularExpression* regex(const char* pattern, bool global = false) {
    auto* made = make<igRegularExpression>();
    made->_global = global;
    made->setRegularExpression(pattern);
    return made;
  }
  // (start, length) of every recorded match.
  static std::vector<std::pair<int, int>> matches(igRegularExpression* re) {
    std::vector<std::pair<int, int>> result;
    for (int m = 0; m < re->getMatchCount(); ++m) {
      // The two lists run in parallel, one int per match: entry m of each belongs to match m, and
      // getMatchCount() bounds both.
      const int* starts = static_cast<const int*>(re->_matchStartIndexList->getData());
      const int* lengths = static_cast<const int*>(re->_matchLengthList->getData());
      result.emplace_back(starts[m], lengths[m]);
    }
    return result;
  }
  static std::string lastError() { return regexErrors().empty() ? "" : regexErrors().back(); }
};

using Spans = std::vector<std::pair<int, int>>;

// Calls igRegexCompile directly, without an object around it, so each message can be tied to one
// pattern.
TEST_F(RegularExpressionTest, PatternsCompileOrNameTheirFault) {
  // Nine groups are the most that compile; the tenth is refused with "too many ()".
  const std::string nine = "(((((((((a)))))))))";
  const std::string ten = "((((((((((a))))))))))";
  struct Case {
    std::string pattern;
    const char* error;  // "" when it compiles
  };
  // A ] right after the opening bracket and a - at either end of a set are ordinary characters. An
  // operand that can match nothing is refused under * and +, where a repetition might never
  // advance, but allowed under ?, which takes it at most once: (a*)? compiles and (a*)* does not.
  const Case cases[] = {
      {"a|b|c", ""},
      {"", ""},
      {"|", ""},
      {"()", ""},
      {nine, ""},
      {"[]a]", ""},
      {"[a-]", ""},
      {"[^-a]", ""},
      {"(a)?", ""},
      {"(a*)?", ""},
      {"(a", "unmatched ()"},
      {"a)", "unmatched ()"},
      {"a**", "nested *?+"},
      {"a?+", "nested *?+"},
      {"(a*)*", "*+ operand could be empty"},
      {"(a|)+", "*+ operand could be empty"},
      {"(^)*", "*+ operand could be empty"},
      {ten, "too many ()"},
      {"[z-a]", "invalid [] range"},
      {"[abc", "unmatched []"},
      {"[a-", "unmatched []"},
      {"*a", "?+* follows nothing"},
      {"a|+", "?+* follows nothing"},
      {"a\\", "trailing \\"},
      {std::string(11000, '.'), "regexp too big"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.pattern.substr(0, 40));
    // Emptied for each case, so that a pattern that compiles must also have reported nothing.
    regexErrors().clear();
    igRegexProgram* program = igRegexCompile(test.pattern.c_str(), pool_->get());
    EXPECT_EQ(program != nullptr, std::string(test.error).empty());
    EXPECT_EQ(lastError(), test.error);
    // The caller owns the program that igRegexCompile returns, and one igFree gives it back to the
    // pool.
    if (program) igFree(program);
  }
  regexErrors().clear();
  // Null input is reported and answered with null or 0, like any other failure.
  EXPECT_EQ(igRegexCompile(nullptr, pool_->get()), nullptr);
  EXPECT_EQ(lastError(), "NULL argument");
  EXPECT_EQ(igRegexExecute(nullptr, "a"), 0);
  EXPECT_EQ(lastError(), "NULL parameter");
}

TEST_F(RegularExpressionTest, MatchesAreRecordedAsIndexAndLength) {
  struct Case {
    const char* pattern;
    const char* text;
    bool global;
    Spans expected;
    int end;  // offset of the answer in the text; -1 for null
  };
  // An empty match is recorded as (-1, -1), yet the answer still points at its place: $ on "abc"
  // gives 3. A global search answers for its last try. "a" on "banana" ends with the text, so the
  // answer is 6, while "an" finds two matches, fails on the remaining "a" and gives null. After an
  // empty match the search moves on one character: a* on "baaac" is empty at 0, takes 1 to 3, and
  // is empty again at 4. ^ holds at the start of each try, so ^a matches twice in "aab".
  const Case cases[] = {
      {"ab*", "abbbc", false, {{0, 4}}, 4},
      {"ab+", "ac", false, {}, -1},
      {"x*", "abc", false, {{-1, -1}}, 0},
      {"x*", "", false, {{-1, -1}}, 0},
      {"$", "abc", false, {{-1, -1}}, 3},
      {"^b", "ab", false, {}, -1},
      {"b$", "ab", false, {{1, 1}}, 2},
      {"[]a]", "x]", false, {{1, 1}}, 2},
      {"[]a]", "xa", false, {{1, 1}}, 2},
      {"[a-]", "x-", false, {{1, 1}}, 2},
      {"[^abc]+", "abcdeab", false, {{3, 2}}, 5},
      {"[a-c]+", "xxcabz", false, {{2, 3}}, 5},
      {"a.c", "xabcx", false, {{1, 3}}, 4},
      {"\\.", "a.b", false, {{1, 1}}, 2},
      {"colou?r", "my color", false, {{3, 5}}, 8},
      {"colou?r", "my colour", false, {{3, 6}}, 9},
      {"abc|bcd", "xbcde", false, {{1, 3}}, 4},
      {"(ab|cd)+e", "xabcde", false, {{1, 5}}, 6},
      {"x*abc", "zzabc", false, {{2, 3}}, 5},
      {"x*abc", "zzab", false, {}, -1},
      {"a", "banana", true, {{1, 1}, {3, 1}, {5, 1}}, 6},
      {"an", "banana", true, {{1, 2}, {3, 2}}, -1},
      {"a", "bab", true, {{1, 1}}, -1},
      {"x*", "ab", true, {{-1, -1}, {-1, -1}}, 1},
      {"a*", "baaac", true, {{-1, -1}, {1, 3}, {-1, -1}}, 4},
      {"^a", "aab", true, {{0, 1}, {1, 1}}, -1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.pattern) + " on " + test.text);
    igRegularExpression* re = regex(test.pattern, test.global);
    ASSERT_NE(re->_internalRegularExpression, nullptr);
    const char* end = re->match(test.text);
    EXPECT_EQ(end ? static_cast<int>(end - test.text) : -1, test.end);
    EXPECT_EQ(matches(re), test.expected);
    // Compared with the recorded matches and not with the returned pointer, which can be null
    // after a global search that did find something.
    EXPECT_EQ(re->isMatch(test.text), !test.expected.empty());
  }
}

TEST_F(RegularExpressionTest, SubexpressionsRecordTheirLastRepetition) {
  struct Case {
    const char* pattern;
    const char* text;
    Spans submatches;  // subexpressions 1 to 3
  };
  // Alternatives are taken in written order, not by length. In (a|ab)(c|bcd)(d*) on "abcd" the
  // first group takes "a", the second then needs "bcd" at 1, and d* is left with nothing. That
  // empty group reads (-1, -1), just like a group that took no part, as (a) in (a)|b, so the two
  // cannot be told apart.
  const Case cases[] = {
      {"(a)*", "aaa", {{2, 1}, {-1, -1}, {-1, -1}}},
      {"(ab|cd)+e", "xabcde", {{3, 2}, {-1, -1}, {-1, -1}}},
      {"(a|ab)(c|bcd)(d*)", "abcd", {{0, 1}, {1, 3}, {-1, -1}}},
      {"(a)|b", "b", {{-1, -1}, {-1, -1}, {-1, -1}}},
      {"([a-z]+)@([a-z]+)", "mail joe@host", {{5, 3}, {9, 4}, {-1, -1}}},
      {"((a)(b))", "ab", {{0, 2}, {0, 1}, {1, 1}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.pattern) + " on " + test.text);
    igRegularExpression* re = regex(test.pattern);
    ASSERT_NE(re->match(test.text), nullptr);
    Spans found;
    // The submatch index counts from 0, so k = 0 is the first parenthesis and not the whole match.
    for (int k = 0; k < 3; ++k) found.emplace_back(re->getSubmatchStartIndex(0, k), re->getSubmatchLength(0, k));
    EXPECT_EQ(found, test.submatches);
    // One match fills a full row of kSubmatches entries, however few groups the pattern has.
    EXPECT_EQ(re->_submatchStartIndexList->getCount(), igRegularExpression::kSubmatches);
    // An index with no group behind it and a match that was not found both answer -1.
    EXPECT_EQ(re->getSubmatchStartIndex(0, 9), -1);
    EXPECT_EQ(re->getSubmatchStartIndex(1, 0), -1);
  }
}

TEST_F(RegularExpressionTest, MatchesAreCopiedOutWithinTheBuffer) {
  igRegularExpression* re = regex("([a-z]+)=([0-9]*)", true);
  // The matches are "ab=12" at 0, "cde=" at 6 and "f=3" at 11. Only their positions are recorded,
  // which is why each copy below is handed the text again.
  const char* text = "ab=12 cde= f=3";
  re->match(text);
  ASSERT_EQ(re->getMatchCount(), 3);
  char buffer[8] = "garbage";
  EXPECT_STREQ(re->getMatch(buffer, text, sizeof buffer, 0), "ab=12");
  // The size counts the terminator: 4 leaves room for three characters, and 1 below for none.
  EXPECT_STREQ(re->getMatch(buffer, text, 4, 0), "ab=");
  EXPECT_STREQ(re->getSubmatch(buffer, text, sizeof buffer, 0, 1), "12");
  EXPECT_STREQ(re->getSubmatch(buffer, text, sizeof buffer, 1, 0), "cde");
  EXPECT_STREQ(re->getSubmatch(buffer, text, sizeof buffer, 1, 1), "") << "an empty submatch is -1";
  EXPECT_STREQ(re->getSubmatch(buffer, text, sizeof buffer, 2, 1), "3");
  EXPECT_STREQ(re->getMatch(buffer, text, sizeof buffer, 3), "") << "no such match";
  EXPECT_STREQ(re->getMatch(buffer, text, 1, 0), "");
  // A shorter text than the one matched gives no more than it has.
  EXPECT_STREQ(re->getMatch(buffer, "ab", sizeof buffer, 0), "ab");
}

TEST_F(RegularExpressionTest, ReplacingPutsTheTemplateInPlaceOfEachMatch) {
  struct Case {
    const char* pattern;
    bool global;
    const char* text;
    const char* replacement;
    int size;
    const char* expected;
  };
  const Case cases[] = {
      {"a", true, "banana", "[\\0]", 64, "b[a]n[a]n[a]"},
      {"a", false, "banana", "[\\0]", 64, "b[a]nana"},
      {"([a-z]+)@([a-z]+)", false, "mail joe@host now", "\\2 at \\1", 64, "mail host at joe now"},
      {"(x)?y", false, "ay", "<\\1>", 64, "a<>"},
      {"o", true, "foo", "\\x\\\\", 64, "fx\\x\\"},
      {"o", false, "foo", "q\\", 64, "fqo"},
      {"z", false, "abc", "Q", 64, "abc"},
      {"z", false, "abc", "Q", 3, "ab"},
      {"a", true, "banana", "XYZ", 6, "bXYZn"},
      {"a", true, "banana", "XYZ", 1, ""},
      {"x*", true, "ab", "-", 64, "ab"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.pattern) + " on " + test.text + " with " + test.replacement);
    igRegularExpression* re = regex(test.pattern, test.global);
    // Filled with # and longer than the size passed on, so that a missing terminator or a write
    // beyond the size shows up.
    std::vector<char> out(static_cast<std::size_t>(test.size) + 4, '#');
    const int written = re->replace(out.data(), test.text, test.size, test.replacement);
    EXPECT_STREQ(out.data(), test.expected);
    // The count returned is that of the characters really written, after any cut and without the
    // terminator.
    EXPECT_EQ(written, static_cast<int>(std::string(test.expected).size()));
    EXPECT_EQ(out[static_cast<std::size_t>(test.size)], '#') << "nothing written past the size";
  }
}

// The matcher recurses once or more per repetition of a group: a text long
// enough to nest it past its bound fails instead of overflowing the stack,
// and a pattern that would backtrack without end stops after its steps.
TEST_F(RegularExpressionTest, MatchesThatNestTooDeepOrTakeTooLongFail) {
  igRegularExpression* group = regex("(a)*b");
  const std::string shortText = std::string(100, 'a') + "b";
  ASSERT_NE(group->match(shortText.c_str()), nullptr);
  // A hundred repetitions stay within the bound, and the group keeps the last of them, the "a" at
  // 99.
  EXPECT_EQ(group->getSubmatchStartIndex(0, 0), 99);

  const std::string longText = std::string(100000, 'a') + "b";
  regexErrors().clear();
  EXPECT_EQ(group->match(longText.c_str()), nullptr);
  EXPECT_EQ(group->getMatchCount(), 0);
  EXPECT_FALSE(group->isMatch(longText.c_str()));
  EXPECT_EQ(lastError(), "match nests too deep");

  // Single-character repetitions are counted loops: no nesting.
  igRegularExpression* star = regex("a*b");
  ASSERT_NE(star->match(longText.c_str()), nullptr);
  EXPECT_EQ(matches(star), (Spans{{0, 100001}}));

  // Each "a" can be matched by either alternative, so 40 of them give up to 2^40 paths, all of
  // which fail at the "b". The nesting stays shallow here, so it is the step limit that ends the
  // match.
  igRegularExpression* exponential = regex("(a|a)*(c|d)");
  const std::string many = std::string(40, 'a') + "b";
  regexErrors().clear();
  EXPECT_EQ(exponential->match(many.c_str()), nullptr);
  EXPECT_EQ(lastError(), "match takes too many steps");

  // The tries of a global search share one budget: each of these runs stays
  // within it alone, all of them together do not.
  std::string runs;
  // From the first "a" of a run there are about 2^14 = 16384 paths, and half as many from each
  // following one. The empty alternative at the end of the pattern lets every try succeed, so the
  // global search goes on through all ten runs and adds their costs up, whereas the single search
  // stops after its first try.
  for (int i = 0; i < 10; ++i) runs += std::string(14, 'a') + "b";
  igRegularExpression* once = regex("(a|a)*(c|d)|");
  EXPECT_NE(once->match(runs.c_str()), nullptr);
  EXPECT_TRUE(once->isMatch(runs.c_str()));
  igRegularExpression* global = regex("(a|a)*(c|d)|", true);
  regexErrors().clear();
  EXPECT_EQ(global->match(runs.c_str()), nullptr);
  EXPECT_EQ(lastError(), "match takes too many steps");
}

TEST_F(RegularExpressionTest, TheProgramLivesInTheObjectsPoolAndGoesWithIt) {
  const unsigned int before = pool_->get()->getNetAllocated();
  auto* re = make<igRegularExpression>(false);
  // The cost of the object with no program, which the pool has to come back to whenever a program
  // is dropped.
  const unsigned int empty = pool_->get()->getNetAllocated();
  EXPECT_TRUE(re->setRegularExpression("a(b|c)*d"));
  EXPECT_TRUE(pool_->owns(re->_internalRegularExpression));
  EXPECT_GT(pool_->get()->getNetAllocated(), empty);
  EXPECT_EQ(re->_regularExpression.getString(), nullptr) << "compiling leaves the setting alone";
  // A pattern that fails to compile does not leave the earlier one in force: the object has no
  // program afterwards, and matching with it finds nothing.
  EXPECT_FALSE(re->setRegularExpression("a("));
  EXPECT_EQ(re->_internalRegularExpression, nullptr);
  EXPECT_EQ(pool_->get()->getNetAllocated(), empty) << "the old program was freed";
  EXPECT_EQ(re->match("abcd"), nullptr);
  EXPECT_FALSE(re->isMatch("abcd"));
  EXPECT_TRUE(re->setRegularExpression("a(b|c)*d"));
  re->match("abcd");
  EXPECT_EQ(re->getMatchCount(), 1);
  EXPECT_TRUE(re->setRegularExpression("x"));
  EXPECT_EQ(re->getMatchCount(), 0) << "setting a pattern clears the matches";
  // Released with a program still set, so the final count covers the program and the match lists
  // as well as the object.
  re->release();
  EXPECT_EQ(pool_->get()->getNetAllocated(), before);
}

// The program belongs to one object: copies do not share it.
TEST_F(RegularExpressionTest, CopiesDoNotShareTheProgram) {
  igRegularExpression* re = regex("ab");
  for (int mode : {0, 1}) {
    igObject* copy = re->createCopyInPool(pool_->get(), mode);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<igRegularExpression*>(copy)->_internalRegularExpression, nullptr);
    copy->release();
  }
  // Had a copy held the same program, its release would have freed it under the original, which
  // still has to match here.
  EXPECT_NE(re->match("xab"), nullptr);
}

}  // namespace
}  // namespace Gap::Core::testing
