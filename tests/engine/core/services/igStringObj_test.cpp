/*
 * Checks a string object that owns its buffer: setting, editing, formatting, parsing, splitting,
 * copying, sorted search and reading back from a file. One rule runs through the tests: an empty
 * text has length 0 and no buffer, while getText still returns an empty string. Operations that
 * can end empty are therefore checked for a null buffer too. Parsers report success separately and
 * leave their output alone on failure. Most tests run a table of cases, each on a fresh object.
 */
#include "engine/core/services/igStringObj.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igStringObjList.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/engine/core/services/igRegistryTestSupport.h"

namespace Gap::Core::testing {
namespace {

using StringObjTest = RegistryTestBase;

TEST_F(StringObjTest, EmptyTextHasNoBuffer) {
  igStringObj* text = string("abc");
  ASSERT_NE(text->_buffer, nullptr);
  EXPECT_TRUE(pool_->owns(text->_buffer)) << "the buffer comes from the object's own pool";
  text->set("");
  EXPECT_EQ(text->_buffer, nullptr);
  EXPECT_EQ(text->_length, 0u);
  EXPECT_STREQ(text->getText(), "");
  // Each way of emptying starts from a text that has a buffer, so a null pointer afterwards proves
  // that this call let go of it. A length of 0 empties the text whatever the source holds.
  text->set("abc");
  text->setText("xyz", 0);
  EXPECT_EQ(text->_buffer, nullptr);
  text->set("abc");
  text->set(nullptr);
  EXPECT_EQ(text->_buffer, nullptr);
  text->set("abc");
  text->clear();
  EXPECT_EQ(text->_buffer, nullptr);
  EXPECT_EQ(text->_length, 0u);
}

// Six characters are replaced by three in the same buffer. Four characters then exceed the current
// length of 3, so a new buffer is taken, although the first had room for six.
TEST_F(StringObjTest, ShorterTextsReuseTheBufferLongerOnesReplaceIt) {
  igStringObj* text = string("abcdef");
  char* first = text->_buffer;
  text->set("xyz");
  EXPECT_EQ(text->_buffer, first);
  EXPECT_EQ(text->_length, 3u);
  EXPECT_STREQ(text->getText(), "xyz");
  // The length, not the buffer's size, decides.
  text->set("four");
  EXPECT_NE(text->_buffer, first);
  // Four characters and the closing zero byte.
  EXPECT_GE(igGetSize(text->_buffer), 5u);
  EXPECT_STREQ(text->getText(), "four");
}

TEST_F(StringObjTest, SettingFromItsOwnTextIsSafe) {
  igStringObj* text = string("hello world");
  // The source lies inside the buffer that the call is about to change, so it must not be freed or
  // overwritten before it has been read.
  text->set(text->getText() + 6);
  EXPECT_STREQ(text->getText(), "world");
  // Source and destination overlap here: characters 1 to 3 move to places 0 to 2 of the same
  // buffer, which memcpy does not permit.
  text->setText(text->getText() + 1, 3);
  EXPECT_STREQ(text->getText(), "orl");
}

TEST_F(StringObjTest, Insert) {
  struct Case {
    const char* start;
    unsigned int position;
    const char* expected;
  };
  // A position past the end counts as the end, so 10 in "abc" appends just as 3 does, and 5 in an
  // empty text does the same.
  const Case cases[] = {
      {"abc", 10, "abcXY"}, {"abc", 3, "abcXY"}, {"abc", 0, "XYabc"}, {"abc", 1, "aXYbc"}, {"", 5, "XY"},
  };
  for (const Case& c : cases) {
    igStringObj* text = string(c.start);
    text->insert("XY", c.position, 2);
    EXPECT_STREQ(text->getText(), c.expected) << c.start << " at " << c.position;
    EXPECT_EQ(text->getLength(), std::strlen(c.expected));
  }
  igStringObj* text = string("abc");
  // A null source or a count of 0 leaves the text as it is, even when the other argument is
  // usable.
  text->insert(nullptr, 0, 2);
  text->insert("XY", 0, 0);
  EXPECT_STREQ(text->getText(), "abc");
}

TEST_F(StringObjTest, Erase) {
  struct Case {
    const char* start;
    unsigned int from;
    unsigned int count;
    bool done;
    const char* expected;
  };
  // The range has to lie inside the text, and a start equal to the length is refused unless the
  // text is empty. In 32 bits 2 + 0xFFFFFFFF wraps to 1 and 5 + 0xFFFFFFFB wraps to 0, so a check
  // on the plain sum would let both through.
  const Case cases[] = {
      {"abcd", 1, 2, true, "ad"},
      {"abcd", 0, 4, true, ""},
      {"abcd", 3, 1, true, "abc"},
      {"abcd", 2, 0, true, "abcd"},
      {"abcd", 4, 0, false, "abcd"},
      {"abcd", 2, 3, false, "abcd"},
      // A count that wraps start + count around must not pass.
      {"abcd", 2, 0xFFFFFFFFu, false, "abcd"},
      {"", 0, 0, true, ""},
      {"", 1, 0, false, ""},
      {"", 5, 0xFFFFFFFBu, false, ""},
  };
  for (const Case& c : cases) {
    igStringObj* text = string(c.start);
    EXPECT_EQ(text->erase(c.from, c.count), c.done) << c.start << " " << c.from << "+" << c.count;
    EXPECT_STREQ(text->getText(), c.expected) << c.start << " " << c.from << "+" << c.count;
    EXPECT_EQ(text->getLength(), std::strlen(c.expected));
    if (!*c.expected) { EXPECT_EQ(text->_buffer, nullptr); }
  }
}

TEST_F(StringObjTest, TrimCaseAndFileNames) {
  struct Case {
    // A pointer to a member function lets one table drive three different edits.
    void (igStringObj::*operation)();
    const char* start;
    const char* expected;
  };
  // Trimming touches only the ends, so the space in "a b" stays. removeFileName cuts at the last
  // separator of either kind and drops that separator as well: "a/b/c" becomes "a/b", and a text
  // without a separator becomes empty.
  const Case cases[] = {
      {&igStringObj::trim, " \t a b \r\n\v\f", "a b"},
      {&igStringObj::trim, "   ", ""},
      {&igStringObj::trim, "", ""},
      {&igStringObj::makeLowerCase, "MiXeD 1.INI", "mixed 1.ini"},
      {&igStringObj::removeFileName, "a/b/c", "a/b"},
      {&igStringObj::removeFileName, "a\\b/c", "a\\b"},
      {&igStringObj::removeFileName, "dir/", "dir"},
      {&igStringObj::removeFileName, "/file", ""},
      {&igStringObj::removeFileName, "file", ""},
      {&igStringObj::removeFileName, "", ""},
  };
  for (const Case& c : cases) {
    igStringObj* text = string(c.start);
    (text->*c.operation)();
    EXPECT_STREQ(text->getText(), c.expected) << c.start;
    EXPECT_EQ(text->getLength(), std::strlen(c.expected));
    if (!*c.expected) { EXPECT_EQ(text->_buffer, nullptr) << c.start; }
  }
}

TEST_F(StringObjTest, Formatting) {
  igStringObj* text = string(nullptr);
  text->format("%s-%d", "x", 42);
  EXPECT_STREQ(text->getText(), "x-42");
  text->setInt(-17, "%d");
  EXPECT_STREQ(text->getText(), "-17");
  // The format comes first here, whereas setInt takes the value first.
  text->setFloat("%f", 1.5f);
  EXPECT_STREQ(text->getText(), "1.500000");
  // The second argument selects upper case.
  text->setBool(true, true);
  EXPECT_STREQ(text->getText(), "TRUE");
  text->setBool(false, false);
  EXPECT_STREQ(text->getText(), "false");

  const std::string longText(3000, 'q');
  text->format("%s", longText.c_str());
  // Longer output is cut at the limit and not refused.
  EXPECT_EQ(text->getLength(), igStringObj::kFormatLimit);
  EXPECT_EQ(std::string(text->getText()), longText.substr(0, igStringObj::kFormatLimit));
  // A text of exactly the limit stays whole, so the limit counts characters without the closing
  // zero byte.
  text->format("%s", longText.substr(0, igStringObj::kFormatLimit).c_str());
  EXPECT_EQ(text->getLength(), igStringObj::kFormatLimit);
}

TEST_F(StringObjTest, ParsingNumbers) {
  struct Case {
    const char* text;
    bool isInt;
    int intValue;
    bool isFloat;
    float floatValue;
  };
  // Parsing skips leading blanks and stops at the first character that does not fit. As an int,
  // "010" is octal and gives 8, and " 1e3" stops at the e and gives 1. As floats the same texts
  // give 10 and 1000.
  const Case cases[] = {
      {"42", true, 42, true, 42.0f},    {"  0x1F  ", true, 31, true, 31.0f}, {"010", true, 8, true, 10.0f},
      {"-7", true, -7, true, -7.0f},    {"12abc", true, 12, true, 12.0f},    {"2.5", true, 2, true, 2.5f},
      {" 1e3", true, 1, true, 1000.0f}, {"abc", false, 0, false, 0.0f},      {"", false, 0, false, 0.0f},
      {"  ", false, 0, false, 0.0f},
  };
  for (const Case& c : cases) {
    igStringObj* text = string(c.text);
    // None of the cases parses to -99, so an output that was written to by mistake would be
    // noticed.
    int i = -99;
    float f = -99.0f;
    EXPECT_EQ(text->getInt(i), c.isInt) << c.text;
    EXPECT_EQ(i, c.isInt ? c.intValue : -99) << c.text << ": a failed parse leaves the output";
    EXPECT_EQ(text->getFloat(f), c.isFloat) << c.text;
    EXPECT_EQ(f, c.isFloat ? c.floatValue : -99.0f) << c.text;
  }
}

TEST_F(StringObjTest, ParsingTruthValuesByTheFirstCharacter) {
  struct Case {
    const char* text;
    bool parses;
    bool value;
  };
  // t, T and 1 mean true; f, F and 0 mean false; anything else fails. So "10" is true and "0x10"
  // is false, and " true" fails because a leading blank is not skipped.
  const Case cases[] = {
      {"true", true, true},  {"T", true, true},      {"tx", true, true},     {"1", true, true},
      {"10", true, true},    {"false", true, false}, {"FALSE", true, false}, {"f", true, false},
      {"0x10", true, false}, {"Yes", false, false},  {"", false, false},     {" true", false, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a successful parse has to write its output
    // to pass.
    bool value = !c.value;
    const bool before = value;
    EXPECT_EQ(string(c.text)->getBool(value), c.parses) << c.text;
    EXPECT_EQ(value, c.parses ? c.value : before) << c.text;
    // The free function gets the same starting value and has to agree with the method in every
    // case, including those where nothing is written.
    bool plain = before;
    EXPECT_EQ(igReadBoolText(c.text, plain), c.parses) << c.text << ", as a plain text";
    EXPECT_EQ(plain, value) << c.text << ", as a plain text";
  }
  bool untouched = true;
  EXPECT_FALSE(igReadBoolText(nullptr, untouched));
  EXPECT_TRUE(untouched);
}

TEST_F(StringObjTest, Extensions) {
  struct Case {
    const char* text;
    const char* extension;
    bool expected;
  };
  // Case is ignored and the dot in the argument is optional, but the text itself needs one: "igb"
  // and "aigb" both fail. The match must reach the end, so ".igbx" does not count.
  const Case cases[] = {
      {"MODEL.IGB", "igb", true}, {"MODEL.IGB", ".igb", true}, {"a.b.igb", "igb", true},
      {".igb", "igb", true},      {"igb", "igb", false},       {"a.igbx", "igb", false},
      {"aigb", "igb", false},     {"", "igb", false},          {"x.igb", nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(string(c.text)->hasExtension(c.extension), c.expected)
        << c.text << " / " << (c.extension ? c.extension : "null");
}

TEST_F(StringObjTest, SplitKeepsEmptyPiecesButNoneAfterATrailingSeparator) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // Each separator closes a piece, even an empty one, and what follows the last separator counts
  // only if it is not empty. So "," gives one empty piece and an empty text gives none. Blanks
  // around a piece are kept.
  const Case cases[] = {
      {",a,,b,", {"", "a", "", "b"}},
      {"a,b", {"a", "b"}},
      {"a", {"a"}},
      {",", {""}},
      {"a, b ,,c", {"a", " b ", "", "c"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // The list starts with other entries to show that a split replaces its contents and does not
    // append to them.
    igStringRefList* list = stringList({"old", "entries"});
    igStringObj* text = string(c.text);
    text->split(',', list);
    EXPECT_EQ(items(list), c.expected) << c.text;
    EXPECT_STREQ(text->getText(), c.text) << "the text is left as it was";
  }
  igStringRefList* list = stringList();
  string("a,a")->split(',', list);
  const auto* strings = static_cast<const igStringRef*>(list->getData());
  // Compares addresses, not characters: equal pieces share one pooled text.
  EXPECT_EQ(strings[0].getString(), strings[1].getString()) << "pieces are pooled";
}

TEST_F(StringObjTest, SplitReleasesWhatTheListHeld) {
  igStringRefList* list = stringList({"split-held-entry"});
  const char* held = static_cast<const igStringRef*>(list->getData())[0].getString();
  // The reference count sits in a header directly in front of the characters, so the pointer is
  // moved back by the size of that header.
  const int32_t count = reinterpret_cast<const igStringRefHeader*>(held - sizeof(igStringRefHeader))->refCount;
  igStringRef keep;
  // Adds one reference after the count was read, and the split then drops the list's, which brings
  // it back to the same number. It also keeps the text alive, so the header can still be read
  // after the split.
  keep.adopt(igGetSharedStringTable()->intern("split-held-entry"));
  string("x")->split(',', list);
  EXPECT_EQ(reinterpret_cast<const igStringRefHeader*>(held - sizeof(igStringRefHeader))->refCount, count)
      << "one reference taken by us, one given back by the list";
}

TEST_F(StringObjTest, TextOperationsWithoutAnObject) {
  const char* mixed = "a/b\\c/d\\name.ext";
  // Both kinds of slash separate names, and the last one of either kind decides.
  EXPECT_STREQ(igStringObj::findFileName(mixed, static_cast<unsigned int>(std::strlen(mixed))), "name.ext");
  EXPECT_STREQ(igStringObj::findFileName("a/b\\c", 5), "c");
  EXPECT_STREQ(igStringObj::findFileName("/abc", 4), "/abc") << "a separator in first place is not taken";
  // The separator is at index 2, outside the first two characters, so it is not seen.
  EXPECT_STREQ(igStringObj::findFileName("ab/cd", 2), "ab/cd") << "only the first n characters count";
  EXPECT_STREQ(igStringObj::findFileName("plain", 5), "plain");

  const char* dotted = "a.b.c";
  // The result points just behind the last dot, here at index 4.
  EXPECT_EQ(igStringObj::findExtension(dotted), dotted + 4);
  const char* plain = "abc";
  // Without a dot the result points at the closing zero byte, so callers get an empty extension
  // and not null. Null comes back only for null.
  EXPECT_EQ(igStringObj::findExtension(plain), plain + 3);
  EXPECT_EQ(igStringObj::findExtension(nullptr), nullptr);

  char* joined = igStringObj::concatenate("left", "right", pool_->get());
  ASSERT_NE(joined, nullptr);
  EXPECT_STREQ(joined, "leftright");
  EXPECT_TRUE(pool_->owns(joined));
  // The joined text belongs to the caller, who has to free it.
  igFree(joined);

  EXPECT_EQ(igStringObj::compareNoCase("ABC", "abc"), 0);
  // A comparison that minds case would give the opposite sign, since 'a' comes after 'A' in ASCII.
  EXPECT_LT(igStringObj::compareNoCase("abc", "ABD"), 0);
  char text[] = "MiXed-1";
  igStringObj::toUpper(text);
  EXPECT_STREQ(text, "MIXED-1");
  igStringObj::toLower(text);
  EXPECT_STREQ(text, "mixed-1");
  // Null has to be accepted and ignored.
  igStringObj::toUpper(nullptr);
  igStringObj::toLower(nullptr);
}

TEST_F(StringObjTest, CopiesOwnTheirBuffersAndResetsFreeThem) {
  igStringObj* original = string("shared text");
  for (int mode : {0, 1}) {
    auto* copy = static_cast<igStringObj*>(original->createCopy(mode));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getText(), "shared text");
    EXPECT_EQ(copy->getLength(), original->getLength());
    // Both copy modes need a buffer of their own, because each object frees its buffer and a
    // shared one would be freed twice.
    EXPECT_NE(copy->_buffer, original->_buffer) << "mode " << mode;
    copy->release();
  }
  EXPECT_STREQ(original->getText(), "shared text");
  original->resetFields();
  EXPECT_EQ(original->_buffer, nullptr);
  EXPECT_EQ(original->getLength(), 0u);
}

TEST_F(StringObjTest, ARecordWhoseLengthDoesNotFitItsBufferIsReadEmpty) {
  struct Case {
    const char* name;
    // The cases use lambdas without captures, which convert to a plain function pointer.
    void (*damage)(igStringObj* text);
    bool repaired;
  };
  const Case cases[] = {
      {"sound", [](igStringObj*) {}, false},
      {"length past the buffer", [](igStringObj* text) { text->_length = 100000; }, true},
      {"length without a buffer",
       [](igStringObj* text) {
         // Clearing comes first because it sets the length to 0, which would undo the damage.
         text->clear();
         text->_length = 5;
       },
       true},
  };
  for (const Case& c : cases) {
    igCapturedReports reports;
    igStringObj* text = string("abc");
    c.damage(text);
    // Saved before the call, because a repair drops the pointer without freeing the memory and the
    // test could not reach it afterwards. In the last case it is null already.
    char* buffer = text->_buffer;
    text->userPostRead();
    // A repaired text lets go of its buffer, which the reader of a file frees.
    if (c.repaired) igFree(buffer);
    EXPECT_EQ(reports.errorCount(), c.repaired ? 1 : 0) << c.name;
    EXPECT_STREQ(text->getText(), c.repaired ? "" : "abc") << c.name;
    EXPECT_EQ(text->getLength(), c.repaired ? 0u : 3u) << c.name;
  }
}

// The text's bytes arrive after its record: the zero byte is checked once
// the whole file is in, and a file whose text lacks it is refused.
TEST(StringObjFile, ATextWithoutItsZeroByteFailsTheRead) {
  igStartIGBReadModel();
  igSmartPointer<igIGBFile> file;
  file.adopt(igIGBFile::instantiateFromPool(nullptr));
  igStringObj* text = igStringObj::instantiateFromPool(nullptr);
  text->set("zeroless");
  file->addObject(text, "text");
  // The file holds its own reference by now, so the object lives on until it is written.
  text->release();
  int written = 0;
  const std::string bytes = igWriteIGBBytes(file.get(), &written);
  ASSERT_GT(written, 0);
  // The length of 9 takes in the literal's closing zero byte, so the search finds the eight
  // letters together with their terminator.
  const std::string stored("zeroless", 9);
  const std::size_t at = bytes.find(stored);
  ASSERT_NE(at, std::string::npos);
  // The text must occur only once, or the patch below might hit the wrong bytes.
  ASSERT_EQ(bytes.find(stored, at + 1), std::string::npos);
  for (const bool patched : {false, true}) {
    SCOPED_TRACE(patched ? "zero byte patched" : "as written");
    std::string damaged = bytes;
    // Offset 9 - 1 = 8 from the start of the match is the zero byte. Only that byte changes, so
    // the record and its length stay as written.
    if (patched) damaged[at + stored.size() - 1] = '!';
    igCapturedReports reports;
    int result = 0;
    igSmartPointer<igIGBFile> directory;
    directory.adopt(igReadIGBBytes(damaged, &result));
    if (patched) {
      EXPECT_EQ(result, -1);
      // A failed read still returns a directory object, but one without entries.
      EXPECT_EQ(directory->getEntryCount(), 0);
      EXPECT_GE(reports.errorCount(), 1);
    } else {
      ASSERT_GT(result, 0);
      auto* read = static_cast<igStringObj*>(directory->getRefByName("text"));
      ASSERT_NE(read, nullptr);
      EXPECT_STREQ(read->getText(), "zeroless");
      EXPECT_EQ(reports.errorCount(), 0);
    }
  }
}

TEST_F(StringObjTest, SortedListSearch) {
  auto* list = make<igStringObjList>();
  for (const char* name : {"alpha", "Beta", "gamma", "Delta"}) list->append(string(name));
  // "Delta" is out of order: the search may miss it, but must stay inside the list.
  auto* sorted = make<igStringObjList>();
  // In order only when case is ignored, which is why the search is given strcasecmp.
  for (const char* name : {"Alpha", "beta", "DELTA", "gamma", "omega"}) sorted->append(string(name));
  struct Case {
    const char* key;
    int expected;
  };
  // The missing keys cover both ends: "zeta" sorts behind the last entry, "aaa" and the empty text
  // before the first.
  const Case cases[] = {{"alpha", 0}, {"BETA", 1},  {"delta", 2}, {"Gamma", 3},
                        {"omega", 4}, {"zeta", -1}, {"aaa", -1},  {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(sorted->findSorted(c.key, &strcasecmp), c.expected) << c.key;
  EXPECT_EQ(make<igStringObjList>()->findSorted("x", &strcasecmp), -1);
  const int found = list->findSorted("Delta", &strcasecmp);
  // Either a miss or the true position will do. Another index would mean a match with the wrong
  // entry or a step outside the list.
  EXPECT_TRUE(found == -1 || found == 3);
}

}  // namespace
}  // namespace Gap::Core::testing
