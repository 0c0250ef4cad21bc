/*
 * Checks how settings text becomes sections and keys of an igRegistry, from single lines up to
 * nested include files. parse() adds a text to the test's registry, while load() searches for a
 * file through the registry's file object and replaces the whole content when it finds one. The
 * files that load and include directives can find are put in files_, and the names tried are
 * recorded in order. Values are read back with valueOf, which answers "<missing>" for an absent
 * key, and igCapturedReports counts the error messages made while it exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igRegistrySectionList.h"
#include "tests/engine/core/services/igRegistryDefaultText.h"
#include "tests/engine/core/services/igRegistryTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Handles of two sections that have fixed numbers, whatever order a text names its sections in: a
// [core] header always leads to handle 2.
constexpr int kCore = 2;
constexpr int kGfx = 4;

igMetaEnum* reportLevelEnum() {
  // Made on the first call and shared by all later ones, so the enumeration is created once
  // however many tests run.
  static igMetaEnum* made = [] {
    const igMetaEnumRow rows[] = {
        {"kInternalError", 0}, {"kError", 1},  {"kWarning", 2}, {"kExperimental", 3},
        {"kDeprecation", 4},   {"kNotice", 5}, {"kInfo", 6},    {"kDetail", 7},
    };
    return igMetaEnum::create("RegistryTestReportLevel", rows);
  }();
  return made;
}

class RegistryLoaderTest : public RegistryTestBase {
 protected:
  // The Core keeps every meta enum: made before the count of live objects starts.
  void SetUp() override {
    igStartRegistryModel();
    reportLevelEnum();
    RegistryTestBase::SetUp();
  }
};

TEST_F(RegistryLoaderTest, TheDefaultSettingsTextReadsBackThroughTheTypedGetters) {
  // As the core start-up hands it over: the text without its terminating
  // zero, registered as "corvane.ini", read through a memory file that
  // becomes the registry's file object.
  igMemoryFile::registerMemoryFile("corvane.ini", const_cast<char*>(kDefaultSettingsText),
                                   sizeof kDefaultSettingsText - 1);
  auto* file = make<igMemoryFile>(false);
  // The old file object is let go of before its pointer is overwritten. The new one's reference
  // passes to the registry, as none is added here.
  igObject::releaseIfSet(registry()->_registryFile);
  registry()->_registryFile = file;
  igCapturedReports reports;
  // The result is kept and checked only after the name is unregistered: a failed ASSERT leaves the
  // test at once, and the name would stay registered for the tests that follow.
  const bool loaded = registry()->load(nullptr, nullptr);
  igMemoryFile::unregisterMemoryFile("corvane.ini");
  ASSERT_TRUE(loaded) << "no name loads corvane.ini";
  EXPECT_FALSE(file->_bIsOpen) << "the loader closes the file";
  EXPECT_EQ(reports.errorCount(), 0);
  // These are the sections behind kCore and kGfx, MEMORYPOOLS, and the twelve pool sections listed
  // further down.
  EXPECT_EQ(registry()->_sectionList->getCount(), 15);

  const int pools = registry()->getSectionHandle("MEMORYPOOLS", false);
  // Sections without a fixed number are numbered from 10 in the order of the text, and MEMORYPOOLS
  // is the first of them. The pool sections therefore have handles of 10 or more too.
  EXPECT_EQ(pools, 10);
  const std::vector<std::pair<std::string, std::string>> slots = {
      {"Default", "POOL_DEFAULT"},     {"Statistics", "POOL_STATICS"},
      {"Attribute", "POOL_ATTRIBUTE"}, {"Vertex", "POOL_VERTEX"},
      {"Node", "POOL_NODE"},           {"Texture", "POOL_TEXTURE"},
      {"Clut", "POOL_CLUT"},           {"DriverData", "POOL_DRIVERDATA"},
      {"User0", "POOL_USER0"},         {"User1", "POOL_USER1"},
      {"User2", "POOL_USER2"},         {"User3", "POOL_USER3"},
      {"User4", "POOL_USER4"}};
  ASSERT_EQ(registry()->getValueCount(pools), slots.size());
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    igSmartPointer<igStringObj> key;
    // The index leads to the key's name, not to its value; the value is then read by that name.
    ASSERT_TRUE(registry()->getValueByIndex(pools, i, key));
    EXPECT_EQ(std::string(key->getText()), slots[i].first) << "in the order of the text";
    igStringRef poolName;
    EXPECT_TRUE(registry()->getStringRefValue(pools, key->getText(), poolName, "", false));
    EXPECT_EQ(std::string(poolName.getString()), slots[i].second);
  }

  const std::vector<std::pair<const char*, int>> sizes = {
      {"POOL_DEFAULT", 1073152}, {"POOL_STATICS", 4096},  {"POOL_ATTRIBUTE", 16384},   {"POOL_NODE", 4096},
      {"POOL_TEXTURE", 8192},    {"POOL_CLUT", 4096},     {"POOL_DRIVERDATA", 241664}, {"POOL_USER0", 12976128},
      {"POOL_USER1", 679936},    {"POOL_USER2", 1318912}, {"POOL_USER3", 266240},      {"POOL_USER4", 1060864}};
  for (const auto& [section, size] : sizes) {
    const int handle = registry()->getSectionHandle(section, false);
    ASSERT_GE(handle, 10) << section;
    EXPECT_EQ(registry()->getValueCount(handle), 1u) << section;
    int value = 0;
    // The default of -1 is no size in the table, so a getter that fell back to it would be
    // noticed.
    EXPECT_TRUE(registry()->getIntValue(handle, "Size", value, -1, false)) << section;
    EXPECT_EQ(value, size) << section;
  }
  // The Vertex slot names this pool all the same: a slot may name a pool that has no section of
  // its own.
  EXPECT_EQ(registry()->getSectionHandle("POOL_VERTEX", false), -1) << "the text defines no such section";

  int arraySize = 0;
  EXPECT_TRUE(registry()->getIntValue(kGfx, "IG_GFX_VC_TEXTURE_ARRAY_SIZE", arraySize, 0, false));
  EXPECT_EQ(arraySize, 400);
  EXPECT_TRUE(registry()->getIntValue(kGfx, "IG_GFX_VC_RENDERLIST_ARRAY_SIZE", arraySize, 0, false));
  EXPECT_EQ(arraySize, 1600);
  EXPECT_EQ(registry()->getValueCount(kGfx), 2u);

  EXPECT_EQ(registry()->getValueCount(kCore), 2u) << "comments add nothing";
  int level = -1;
  // Both the starting value -1 and the default 6 differ from the expected 5, so only finding
  // kNotice among the names passes.
  EXPECT_TRUE(registry()->getEnumValue(kCore, "defaultReportLevel", level, reportLevelEnum(), 6, false));
  EXPECT_EQ(level, 5);
  EXPECT_EQ(valueOf(kCore, "defaultReportLevel"), "kNotice") << "the remark after ';' is gone";
  bool leaks = false;
  EXPECT_TRUE(registry()->getBoolValue(kCore, "showLeaksOnExit", leaks, false, false));
  EXPECT_TRUE(leaks);
  EXPECT_EQ(registry()->_sectionList->getCount(), 15) << "reading added nothing";
}

// One line or a few, parsed under [S]; the expected texts of keys of S.
struct LineCase {
  std::string text;
  // Holds only the keys worth checking; "<missing>" as the value means that the key must not
  // exist.
  std::vector<std::pair<std::string, std::string>> expected;
};

TEST_F(RegistryLoaderTest, LinesCommentsAndContinuations) {
  // The four characters of "k = " and 4,091 of value make 4,095, the most that is kept of one
  // line, so this one must pass whole and without a report.
  const std::string longest = "k = " + std::string(4091, 'x');
  // A backslash continues a line only directly before the line end. The next line loses its
  // indentation, but a blank before the backslash stays: "one \" and "two" give "one two", "one\"
  // and "two" give "onetwo". Lines are joined before remarks are cut, so a remark that ends in a
  // backslash swallows the next line. In Shift JIS the byte after a lead byte belongs to its
  // character, so there a backslash, ';', '/' or blank has no effect of its own, while a lead byte
  // without a partner is dropped.
  const LineCase cases[] = {
      {"a = b ;remark\n", {{"a", "b"}}},
      {"a = b;c\n", {{"a", "b"}}},
      {"path = data//x\n", {{"path", "data"}}},
      {"url = http://host/x\n", {{"url", "http:"}}},
      {"a =\nb\nc: value\nd = \n", {{"a", ""}, {"b", "<missing>"}, {"c:", "<missing>"}, {"c", "<missing>"}, {"d", ""}}},
      {"a=b\n", {{"a", "b"}}},
      {"a = b = c\n", {{"a", "b = c"}}},
      {"\t  a\t=\tx  y \t\n", {{"a", "x  y"}}},
      {"my key = 1\n= 3\n", {{"my", "<missing>"}, {"key", "<missing>"}, {"my key", "<missing>"}}},
      {"x.y/z\\w-v_u:t = 1\n", {{"x.y/z\\w-v_u:t", "1"}}},
      {"a = 1\na = 2\n", {{"a", "2"}}},
      {"a = last", {{"a", "last"}}},
      {"a = one \\\n     two\n", {{"a", "one two"}}},
      {"a = one\\\n\ttwo\\\n  three\n", {{"a", "onetwothree"}}},
      {"a = x \\\r\n y\r\n", {{"a", "x y"}}},
      {"a = \\\n\nb = 2\n", {{"a", ""}, {"b", "2"}}},
      {"a = x\\y\n", {{"a", "x\\y"}}},
      {"a = x \\ \nb = 2\n", {{"a", "x \\"}, {"b", "2"}}},
      {"; note \\\nb = 2\nc = 3\n", {{"b", "<missing>"}, {"c", "3"}}},
      {"// note \\\nb = 2\nc = 3\n", {{"b", "<missing>"}, {"c", "3"}}},
      {"a = 1 ; x \\\n b = 2\nc = 3\n", {{"a", "1"}, {"b", "<missing>"}, {"c", "3"}}},
      {"a = 1\r\nb = 2\r\n", {{"a", "1"}, {"b", "2"}}},
      {"  # a comment\n#pragma once\na = 1\n", {{"a", "1"}}},
      {std::string("a = 1\0b = 2\n", 12), {{"a", "1"}, {"b", "<missing>"}}},
      // Shift JIS: a second byte that is a backslash is part of its character.
      {"a = v\x95\x5C\nb = 2\n", {{"a", "v\x95\x5C"}, {"b", "2"}}},
      {"; \x95\x5C\nb = 2\n", {{"b", "2"}}},
      {"a = \x95/\x95/\n", {{"a", "\x95/\x95/"}}},
      {"a = \x95;\n", {{"a", "\x95;"}}},
      {"a = x\x81 \n", {{"a", "x\x81 "}}},
      {"a = x\x81", {{"a", "x"}}},
      // A lead byte just before a line end is cut; the next line is its own.
      {"a = x\x81\n[T]\nb = 2\n", {{"a", "x"}, {"b", "<missing>"}}},
      {"a = x\x95\r\nb = 2\n", {{"a", "x"}, {"b", "2"}}},
      {"a = \xE0\nb = 2\n", {{"a", ""}, {"b", "2"}}},
      {"; \x95\nb = 2\n", {{"b", "2"}}},
      {"a = x\\\x81\nb = 2\n", {{"a", "x\\"}, {"b", "2"}}},
      {longest + "\nnext = 1\n", {{"k", std::string(4091, 'x')}, {"next", "1"}}},
  };
  for (const LineCase& c : cases) {
    // A new capture for each case, so that the count holds only the errors of this text.
    igCapturedReports reports;
    registry()->clear();
    // The header in front lets the keys land in S. The case that opens [T] itself leaves S, which
    // is why its b is missing there.
    parse("[S]\n" + c.text);
    for (const auto& [key, value] : c.expected) EXPECT_EQ(valueOf("S", key.c_str()), value) << c.text;
    EXPECT_EQ(reports.errorCount(), 0) << c.text;
  }
}

TEST_F(RegistryLoaderTest, OverlongLinesAreCutWithAReport) {
  igCapturedReports reports;
  // The second line is 4 + 4,996 = 5,000 characters long. What goes beyond 4,095 is thrown away up
  // to the line end; otherwise the rest would be read as a line of its own.
  parse("[S]\nk = " + std::string(4996, 'x') + "\nnext = 1\n", true, "long.ini");
  EXPECT_EQ(valueOf("S", "k"), std::string(4091, 'x')) << "the first 4,095 characters of the line";
  EXPECT_EQ(valueOf("S", "next"), "1");
  ASSERT_EQ(reports.errorCount(), 1);
  EXPECT_NE(igCapturedReports::texts()[0].find("long.ini(2)"), std::string::npos) << igCapturedReports::texts()[0];

  // A double-byte character that does not fit whole is not split.
  registry()->clear();
  // "k = " and 4,090 characters leave one byte of the 4,095, but the last character needs two. It
  // is dropped whole, because a lone lead byte would no longer be a character.
  parse("[S]\nk = " + std::string(4090, 'x') + "\x95\x5C\n");
  EXPECT_EQ(valueOf("S", "k"), std::string(4090, 'x'));
}

TEST_F(RegistryLoaderTest, LineCounting) {
  igMemoryFile* file = openText("lines.ini", "a\n\n  \nb \\\nc\n; x\nlast");
  ASSERT_NE(file, nullptr);
  char line[igRegistry::kLineBufferSize];
  int counter = 0;
  std::vector<std::pair<std::string, int>> read;
  while (registry()->readLine(*file, line, counter)) read.emplace_back(line, counter);
  const std::vector<std::pair<std::string, int>> expected = {{"a", 1},   {"", 2}, {"", 3},
                                                             {"b c", 5}, {"", 6}, {"last", 7}};
  EXPECT_EQ(read, expected);
  EXPECT_STREQ(line, "") << "the buffer ends with a zero byte also at the end";
}

TEST_F(RegistryLoaderTest, SectionHeaders) {
  // The name is the first word after the bracket: blanks before it, further words, text after the
  // bracket and even a missing closing bracket do no harm. A header without a usable name is
  // ignored and the section before it goes on, so e, f and g join d in S5.
  parse(
      "x = dropped\n"
      "[ S2 ]\na = 1\n"
      "[S3\nb = 2\n"
      "[S4] trailing text\nc = 3\n"
      "[S5 x]\nd = 4\n"
      "[]\ne = 5\n"
      "[ ]\nf = 6\n"
      "[\x95\x5C]\ng = 7\n"
      "[core]\nh = 8\n"
      "  [a.b/c\\d-e_f] \ni = 9\n");
  EXPECT_EQ(valueOf("S2", "a"), "1");
  EXPECT_EQ(valueOf("S3", "b"), "2");
  EXPECT_EQ(valueOf("S4", "c"), "3");
  EXPECT_EQ(valueOf("S5", "d"), "4");
  EXPECT_EQ(valueOf("S5", "e"), "5") << "no name, no header: the section goes on";
  EXPECT_EQ(valueOf("S5", "f"), "6");
  EXPECT_EQ(valueOf("S5", "g"), "7");
  EXPECT_EQ(valueOf(kCore, "h"), "8") << "[core] is the CORE section";
  // Section names are matched without regard to case, and the name read back is the spelling used
  // in the text.
  EXPECT_STREQ(registry()->getSectionName(kCore), "core");
  EXPECT_EQ(valueOf("a.b/c\\d-e_f", "i"), "9");
  // The six are S2, S3, S4, S5, core and the one with punctuation in its name. The x on the first
  // line has made no section for itself.
  EXPECT_EQ(registry()->_sectionList->getCount(), 6) << "keys before any header are dropped";
}

TEST_F(RegistryLoaderTest, ParsingWithoutOverwriteKeepsPresentKeys) {
  parse("[S]\na = 1\n");
  // With false as the second argument a key that is present keeps its value and absent keys are
  // still added, so a stays 1 and b becomes 2.
  parse("[S]\na = 2\nb = 2\n", false);
  EXPECT_EQ(valueOf("S", "a"), "1");
  EXPECT_EQ(valueOf("S", "b"), "2");
}

TEST_F(RegistryLoaderTest, IncludeForms) {
  files_.add("angle.ini", "[S]\nangle = 1\n");
  files_.add("quote.ini", "[S]\nquote = 1\n");
  files_.add("tight.ini", "[S]\ntight = 1\n");
  files_.add("mixed.ini", "[S]\nmixed = 1\n");
  files_.add("word.ini", "[S]\nword = 1\n");
  igCapturedReports reports;
  // The name must stand between angle brackets or between quotes, with both ends of the same kind;
  // blanks around '#' and before the name are optional. A bare word, mixed ends or another
  // directive is passed over without a message.
  parse(
      "[S]\n"
      "#include <angle.ini>\n"
      "  # include  \"quote.ini\"  \n"
      "#include\"tight.ini\"\n"
      "#include <mixed.ini\"\n"
      "#include word.ini\n"
      "#define x\n"
      "#include \"missing.ini\"\n");
  EXPECT_EQ(valueOf("S", "angle"), "1");
  EXPECT_EQ(valueOf("S", "quote"), "1");
  EXPECT_EQ(valueOf("S", "tight"), "1");
  EXPECT_EQ(valueOf("S", "mixed"), "<missing>");
  EXPECT_EQ(valueOf("S", "word"), "<missing>");
  // A missing value alone would not show that the malformed directives were ignored: the files
  // must not even have been asked for.
  for (const std::string& tried : igRecordingMemoryFile::tries())
    EXPECT_TRUE(tried.find("mixed") == std::string::npos && tried.find("word") == std::string::npos) << tried;
  EXPECT_EQ(reports.errorCount(), 0) << "a missing file is skipped without a message";
}

TEST_F(RegistryLoaderTest, IncludedValuesTakeEffectWhereTheDirectiveStands) {
  files_.add("dir/main.ini", "[S]\na = 1\n#include \"part.ini\"\nb = 3\n");
  files_.add("dir/part.ini", "[S]\na = 2\nb = 2\nc = 2\n[U]\nd = 4\n");
  // The included text is read on the spot: a goes from 1 to 2, and b is 2 until the line after the
  // directive makes it 3. part.ini ends inside [U], yet that line still belongs to S, because the
  // section of the including file is taken up again.
  ASSERT_TRUE(registry()->load("dir/main.ini", nullptr));
  EXPECT_EQ(valueOf("S", "a"), "2");
  EXPECT_EQ(valueOf("S", "b"), "3") << "a later line overrides the included value, in its own section";
  EXPECT_EQ(valueOf("S", "c"), "2");
  EXPECT_EQ(valueOf("U", "d"), "4");
  const auto& tries = igRecordingMemoryFile::tries();
  // The first try is dir/main.ini itself, so the include's own tries begin at index 1. ASSERT,
  // because the lines below would otherwise index past the end.
  ASSERT_GE(tries.size(), 3u);
  EXPECT_EQ(tries[1], "part.ini");
  EXPECT_EQ(tries[2], "dir/part.ini") << "then the including file's directory";

  // Without overwrite, the including registry's keys stay.
  registry()->clear();
  files_.add("keep.ini", "[S]\na = included\nnew = 1\n");
  // The choice not to overwrite passes on to the included text: its a is refused and its new key
  // is added.
  parse("[S]\na = own\n#include \"keep.ini\"\n", false);
  EXPECT_EQ(valueOf("S", "a"), "own");
  EXPECT_EQ(valueOf("S", "new"), "1");
}

TEST_F(RegistryLoaderTest, IncludesNestTwelveLevelsDeep) {
  for (int i = 0; i <= 13; ++i)
    files_.add("f" + std::to_string(i) + ".ini", "[S]\nk" + std::to_string(i) + " = " + std::to_string(i) +
                                                     "\n#include \"f" + std::to_string(i + 1) + ".ini\"\n");
  {
    igCapturedReports reports;
    ASSERT_TRUE(registry()->load("f0.ini", nullptr));
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(valueOf("S", ("k" + std::to_string(i)).c_str()), std::to_string(i));
    EXPECT_EQ(valueOf("S", "k13"), "<missing>") << "the 13th directive is refused";
    ASSERT_EQ(reports.errorCount(), 1);
    const std::string& text = igCapturedReports::texts()[0];
    EXPECT_NE(text.find("f12.ini(3)"), std::string::npos) << text;
    EXPECT_NE(text.find("\"f13.ini\""), std::string::npos) << text;
    EXPECT_NE(text.find("12 levels"), std::string::npos) << text;
  }
  // The depth comes back down: a chain started further on nests as deep.
  igCapturedReports reports;
  // From f1 the twelfth level reaches f13, so k13 is set this time, and the directive for f14 is
  // the one refused and reported. A depth left over from the first load would stop the chain
  // earlier.
  ASSERT_TRUE(registry()->load("f1.ini", nullptr));
  EXPECT_EQ(valueOf("S", "k13"), "13");
  EXPECT_EQ(valueOf("S", "k0"), "<missing>") << "a load replaces the whole content";
  EXPECT_EQ(reports.errorCount(), 1);
}

TEST_F(RegistryLoaderTest, AFileIncludingItselfStopsAtTheIncludeLimit) {
  std::string text = "[S]\nx = 1\n";
  // Ten directives in a file that includes itself branch tenfold at each of twelve levels, which
  // is more than a million million reads. The depth limit alone would not end that in useful time,
  // so the number of includes is limited as well.
  for (int i = 0; i < 10; ++i) text += "#include \"self.ini\"\n";
  files_.add("self.ini", text);
  igCapturedReports reports;
  ASSERT_TRUE(registry()->load("self.ini", nullptr));
  EXPECT_EQ(valueOf("S", "x"), "1");
  EXPECT_EQ(reports.errorCount(), 2) << "the depth limit and the count limit, each reported once";
  int opened = 0;
  for (const std::string& tried : igRecordingMemoryFile::tries()) opened += tried == "self.ini";
  // The 1 is the load itself, which is not an include and does not count towards the limit.
  EXPECT_EQ(opened, 1 + igRegistry::kMaxIncludesPerText);
}

TEST_F(RegistryLoaderTest, LoadTriesTheNameThenTheDirectoriesThenTheParent) {
  // Set beforehand to show whether a load that finds no file leaves the content alone.
  registry()->setIntValue(kCore, "kept", 1);
  EXPECT_FALSE(registry()->load(nullptr, nullptr));
  // A null name stands for corvane.ini, and a null directory adds no try. A directory such as cfg
  // comes second, right after the plain name.
  EXPECT_EQ(igRecordingMemoryFile::tries(),
            (std::vector<std::string>{"corvane.ini", "/corvane.ini", "../corvane.ini"}));
  // The list grows with each load, so it is emptied to hold only the tries of the next one.
  igRecordingMemoryFile::tries().clear();
  EXPECT_FALSE(registry()->load("x.ini", "cfg"));
  EXPECT_EQ(igRecordingMemoryFile::tries(), (std::vector<std::string>{"x.ini", "cfg/x.ini", "/x.ini", "../x.ini"}));
  EXPECT_EQ(valueOf(kCore, "kept"), "1") << "a failed load changes nothing";

  files_.add("../up.ini", "[S]\nup = 1\n");
  EXPECT_TRUE(registry()->load("up.ini", ""));
  EXPECT_EQ(valueOf("S", "up"), "1");
  EXPECT_EQ(valueOf(kCore, "kept"), "<missing>");

  igObject::releaseIfSet(registry()->_registryFile);
  // Cleared together with the release, as load would otherwise go on with an object it no longer
  // holds.
  registry()->_registryFile = nullptr;
  EXPECT_FALSE(registry()->load("up.ini", nullptr)) << "no file object, no file";
  EXPECT_EQ(valueOf("S", "up"), "1");
}

TEST_F(RegistryLoaderTest, TheNameMayBeTheFileObjectsOwn) {
  // Every try renames the file object; the name given stays valid.
  files_.add("../own.ini", "[S]\nown = 1\n");
  registry()->_registryFile->setFileName(std::string("own.ini").c_str());
  EXPECT_TRUE(registry()->load(registry()->_registryFile->getFileName(), nullptr));
  EXPECT_EQ(valueOf("S", "own"), "1");
  // Each try is built from the name as first given. The third is "../own.ini", although the second
  // try had left "/own.ini" in the file object.
  EXPECT_EQ(igRecordingMemoryFile::tries(), (std::vector<std::string>{"own.ini", "/own.ini", "../own.ini"}));
}

TEST_F(RegistryLoaderTest, TheCoreRegistryDecidesWhetherQueriesAreShown) {
  igCoreState* state = igCoreState::getInstance();
  // The core state is shared by the whole process, so its registry is remembered here and put back
  // at the end.
  igRegistry* previous = state->_registry;
  igRegistry* core = make<igRegistry>();
  state->_registry = core;
  parse("[S]\na = 1\n");
  EXPECT_FALSE(registry()->_showQueries) << "the default: its own setting";
  core->setBoolValue(kCore, "showRegistryQueries", true);
  parse("[S]\na = 1\n");
  EXPECT_TRUE(registry()->_showQueries);
  EXPECT_EQ(core->getValueCount(kCore), 1u) << "nothing added to the core registry";
  state->_registry = registry();
  parse("[CORE]\nshowRegistryQueries = 0\n");
  // The flag was true after the step before, so false can only come from this text: the setting is
  // looked up after the text has been read, not before.
  EXPECT_FALSE(registry()->_showQueries) << "the core registry may be the one just read";
  state->_registry = previous;
}

}  // namespace
}  // namespace Gap::Core::testing
