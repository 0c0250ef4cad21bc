/*
 * Tests the driver database, which turns rule text into registry settings depending on the
 * properties of the machine. Properties are set by hand or by fillProperties(), the rule text
 * comes from a string or a file, the tokenizer turns it into a tree of conditions and settings
 * blocks, and apply() writes the blocks whose conditions hold into registry sections. The base
 * fixture registers the classes and makes one database on demand. Two derived fixtures add
 * table-driven runs, one for finding the rule file and one for applying rules. Most tables reuse
 * the fixture across their cases, so each run has to clean up after itself.
 */
#include "engine/core/services/igDriverDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/io/igFolder.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/object/igContext.h"
#include "engine/core/object/igContextList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefListList.h"
#include "engine/core/services/Assignment.h"
#include "engine/core/services/AssignmentList.h"
#include "engine/core/services/PropertyToken.h"
#include "engine/core/services/SettingsToken.h"
#include "engine/core/services/TokenList.h"
#include "engine/core/services/igDriverVersion.h"
#include "tests/engine/core/services/igRegistryTestSupport.h"

namespace Gap::Core::testing {

// The console's rendering context as the driver database sees it.
class igTestConsoleContext : public igContext {
  IG_DECLARE_META(igTestConsoleContext)

 public:
  // Supplies the graphics properties, such as the vendor and the chipset, which fillProperties()
  // does not set without a context.
  void fillDriverProperties(igDriverDatabase* database) override { igSetConsoleDriverProperties(database); }
};

IG_DEFINE_META(igTestConsoleContext, igContext)

namespace {

// Handle of the registry's GFX section, the default target of the apply cases. Handle 2, also used
// below, is CORE.
constexpr int kGfx = 4;

using DB = igDriverDatabase;

class DriverDatabaseTest : public RegistryTestBase {
 protected:
  void SetUp() override {
    // Classes and meta enums live on: made before the count of live objects starts.
    igStartRegistryModel();
    // SetUp runs before each test, but the classes need registering only once per process, hence
    // the static flag.
    static bool registered = false;
    if (!registered) {
      registered = true;
      igDriverDatabase::registerClass();
      igDriverVersion::registerClass();
      SettingsToken::registerClass();
      PropertyToken::registerClass();
      igTestConsoleContext::registerClass();
      // Makes the memory-file list, which lives on.
      igMemoryFile::registerClass();
      igPSPFolder::registerClass();
      // The three getters are called only for their effect: the first request makes the
      // enumeration. Made later, inside a test, it would look like an object left behind.
      DB::getDriverPropertyTypeMetaEnum();
      DB::getOperatorMetaEnum();
      DB::getSectionOverrideModeMetaEnum();
    }
    RegistryTestBase::SetUp();
  }

  // Makes the database on first use and then returns the same one. Setting db_ to null makes the
  // next call start with a fresh database, which the apply runs below rely on.
  igDriverDatabase* db() {
    if (!db_) db_ = make<igDriverDatabase>();
    return db_;
  }
  std::string raw() { return db()->_rawDatabase->getText(); }

  igDriverDatabase* db_ = nullptr;
};

// --- Properties ------------------------------------------------------------------------------

TEST_F(DriverDatabaseTest, AFreshDatabaseHasThirteenEmptyPropertiesAndSlots) {
  ASSERT_EQ(db()->_currentProperties->getCount(), DB::NUM_PROPERTY_TYPES);
  EXPECT_EQ(db()->_subPropertyNames->getCount(), DB::NUM_PROPERTY_TYPES);
  EXPECT_EQ(db()->_subPropertyValues->getCount(), DB::NUM_PROPERTY_TYPES);
  for (int type = 0; type < DB::NUM_PROPERTY_TYPES; ++type) {
    EXPECT_STREQ(db()->getProperty(type), "") << type;
    EXPECT_EQ(db()->_subPropertyNames->get(type), nullptr) << "sub-property lists are made on first use";
  }
  EXPECT_EQ(db()->_overrideSourceSection, -1);
  EXPECT_EQ(db()->_overrideMode, DB::USE_DEFAULT_SECTION);
  EXPECT_FALSE(db()->_verbose);
}

TEST_F(DriverDatabaseTest, PropertiesAreSetReadAndEmptied) {
  db()->setProperty(DB::VENDOR, "sony");
  EXPECT_STREQ(db()->getProperty(DB::VENDOR), "sony");
  EXPECT_STREQ(db()->getProperty(DB::CHIPSET), "");
  db()->setProperty(DB::VENDOR, nullptr);
  EXPECT_STREQ(db()->getProperty(DB::VENDOR), "");
  // Types outside the properties are ignored; reads are never null.
  db()->setProperty(DB::NUM_PROPERTY_TYPES, "x");
  db()->setProperty(-1, "x");
  EXPECT_STREQ(db()->getProperty(DB::NUM_PROPERTY_TYPES), "");
  EXPECT_STREQ(db()->getProperty(-1), "");
}

TEST_F(DriverDatabaseTest, SubPropertiesAreAddedReplacedAndLookedUpByName) {
  EXPECT_EQ(db()->getSubProperty(DB::GFX_CAPABILITY, "maxTextureSize"), nullptr);
  db()->setSubProperty(DB::GFX_CAPABILITY, "maxTextureSize", "512");
  db()->setSubProperty(DB::GFX_CAPABILITY, "maxLights", "8");
  // Setting a known name again replaces its value in place. Names and values are two lists matched
  // by index, so "1024" must stay at index 0 beside "maxTextureSize" and no third entry may
  // appear.
  db()->setSubProperty(DB::GFX_CAPABILITY, "maxTextureSize", "1024");
  EXPECT_STREQ(db()->getSubProperty(DB::GFX_CAPABILITY, "maxTextureSize"), "1024");
  EXPECT_STREQ(db()->getSubProperty(DB::GFX_CAPABILITY, "maxLights"), "8");
  EXPECT_EQ(db()->getSubProperty(DB::GFX_CAPABILITY, "other"), nullptr);
  EXPECT_EQ(db()->getSubProperty(DB::USER_INT, "maxLights"), nullptr) << "slots are separate";
  auto* names = static_cast<igStringRefList*>(db()->_subPropertyNames->get(DB::GFX_CAPABILITY));
  auto* values = static_cast<igStringRefList*>(db()->_subPropertyValues->get(DB::GFX_CAPABILITY));
  EXPECT_EQ(items(names), (std::vector<std::string>{"maxTextureSize", "maxLights"}));
  EXPECT_EQ(items(values), (std::vector<std::string>{"1024", "8"}));
  // Out-of-range types and null names do nothing.
  db()->setSubProperty(DB::NUM_PROPERTY_TYPES, "a", "b");
  db()->setSubProperty(DB::USER_INT, nullptr, "b");
  EXPECT_EQ(db()->getSubProperty(DB::NUM_PROPERTY_TYPES, "a"), nullptr);
  // The refused null name must not even have made the list, and neither must the failed lookup in
  // this slot further up.
  EXPECT_EQ(db()->_subPropertyNames->get(DB::USER_INT), nullptr);
}

TEST_F(DriverDatabaseTest, FillPropertiesSetsTheConsoleAndAsksEachContext) {
  db()->fillProperties(nullptr);
  EXPECT_STREQ(db()->getProperty(DB::OS), "psp");
  EXPECT_STREQ(db()->getProperty(DB::CPU_VENDOR), "mips");
  EXPECT_STREQ(db()->getProperty(DB::CPU_TYPE), "psp");
  EXPECT_STREQ(db()->getProperty(DB::VENDOR), "") << "the graphics properties come from the contexts";

  auto* contexts = make<igContextList>();
  auto* console = make<igTestConsoleContext>();
  // The pointers are written straight into the list's data, without taking references. The null
  // second entry checks that fillProperties() skips empty places.
  contexts->setCount(2, 4);
  static_cast<igObject**>(contexts->getData())[0] = console;
  static_cast<igObject**>(contexts->getData())[1] = nullptr;
  db()->fillProperties(contexts);
  const std::vector<std::pair<int, const char*>> expected = {
      {DB::OS, "psp"},      {DB::PLATFORM, "psp"}, {DB::PLATFORM_VERSION, "1.0"}, {DB::VENDOR, "sony"},
      {DB::CHIPSET, "psp"}, {DB::DRIVER, "MW1.0"}, {DB::CPU_VENDOR, "mips"},      {DB::CPU_TYPE, "psp"}};
  for (const auto& [type, text] : expected) EXPECT_STREQ(db()->getProperty(type), text) << type;
  // Empties the list before the fixture releases it, as it holds a pointer it took no reference
  // for.
  contexts->setCount(0, 4);
}

TEST_F(DriverDatabaseTest, VerboseComesFromTheCoreRegistryWhichGetsTheKey) {
  igCoreState* state = igCoreState::getInstance();
  // The Core state is shared by the whole process, so its registry is replaced only for this test
  // and put back at the end.
  igRegistry* previous = state->_registry;
  state->_registry = registry();
  auto* first = make<igDriverDatabase>();
  EXPECT_FALSE(first->_verbose);
  EXPECT_EQ(valueOf("CORE", "driverDatabaseVerbose"), "false") << "a missing key is added";
  registry()->setStringValue(2, "driverDatabaseVerbose", "true");
  // The flag is read while a database is being made, so a new one is needed to see the changed
  // key.
  EXPECT_TRUE(make<igDriverDatabase>()->_verbose);
  state->_registry = previous;
}

// --- Reading the rule text -----------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::string text;
  // The text the database should keep after cutting, with each line ended by a line feed.
  std::string raw;
};

// Each CR, LF and ';' ends a line by itself. "a\r\nb\r\n" therefore gives a, an empty line, b and
// an empty line. In "a = 1 ; b = 2; c\nd" the ';' ends "a = 1 ", the rest is dropped, and the line
// feed then ends one more, empty line before d. Of a line of 5000 characters 4094 are kept and the
// rest is dropped, not carried into the next line.
TEST_F(DriverDatabaseTest, ReadingCutsLinesAndComments) {
  const ReadCase cases[] = {
      {"line feeds", "a\nb", "a\nb\n"},
      {"final line end adds no line", "a\n", "a\n"},
      {"empty lines are kept", "\n\n", "\n\n"},
      {"carriage return ends a line", "x\ry", "x\ny\n"},
      {"CR LF gives an extra empty line", "a\r\nb\r\n", "a\n\nb\n\n"},
      {"';' ends the statement, the rest is dropped", "a = 1 ; b = 2; c\nd", "a = 1 \n\nd\n"},
      {"';' first", ";x", "\n\n"},
      {"empty text", "", ""},
      {"long lines keep 4094 characters", std::string(5000, 'x') + "\ny",
       std::string(4094, 'x') + "\ny\n"},
  };
  // The cases share one database, so each load also has to replace the text of the case before.
  for (const ReadCase& c : cases) {
    EXPECT_TRUE(db()->loadFromText(c.text.c_str(), "rules.ini")) << c.name;
    EXPECT_EQ(raw(), c.raw) << c.name;
  }
  EXPECT_STREQ(db()->_databaseFileName->getText(), "rules.ini");
}

// A refused load must leave both the earlier text and the earlier file name in place.
TEST_F(DriverDatabaseTest, ANullTextIsRefused) {
  db()->loadFromText("kept", "first");
  EXPECT_FALSE(db()->loadFromText(nullptr, "second"));
  EXPECT_EQ(raw(), "kept\n");
  EXPECT_STREQ(db()->_databaseFileName->getText(), "first");
}

// --- Loading the rule file ------------------------------------------------------------------

struct LoadCase {
  const char* name;
  // Name and bytes of each file that exists during the case.
  std::vector<std::pair<std::string, std::string>> files;
  const char* fileName;
  const char* directory;
  const char* primary;
  const char* secondary;
  bool loaded;
  std::string raw;
  // The path under which the file should be found. It is not looked at when the load is expected
  // to fail.
  const char* openedAs = "";
};

class DriverDatabaseLoadTest : public DriverDatabaseTest {
 protected:
  void SetUp() override {
    DriverDatabaseTest::SetUp();
    // Every file the database makes is a memory file.
    igMetaObject* meta = igFile::getClassMeta();
    // The proxy belongs to the class and outlives the test, so it is saved here and put back in
    // TearDown; otherwise later tests would get memory files wherever they make an igFile.
    previousProxy_ = meta->_abstractProxy;
    meta->_abstractProxy = &igProxyTo<igMemoryFile>;
  }
  void TearDown() override {
    igFile::getClassMeta()->_abstractProxy = previousProxy_;
    // Clears the search directories set by the last case while the fixture is still up, before the
    // base class takes it down.
    setSearchDirectories(nullptr, nullptr);
    DriverDatabaseTest::TearDown();
  }

  // Registers the case's files, tries the load and compares the text, the file name and the return
  // value. The database first gets a known text, so that a failed load can be seen to have changed
  // nothing.
  void run(const LoadCase& c) {
    SCOPED_TRACE(c.name);
    // The memory files are given pointers to these bytes. Holding each string through a unique_ptr
    // keeps it at its address while the vector grows; short strings keep their characters inside
    // the object and would otherwise move with it.
    std::vector<std::unique_ptr<std::string>> buffers;
    for (const auto& [fileName, bytes] : c.files) {
      buffers.push_back(std::make_unique<std::string>(bytes));
      igMemoryFile::registerMemoryFile(fileName.c_str(), buffers.back()->data(),
                                       static_cast<unsigned int>(buffers.back()->size()));
    }
    setSearchDirectories(c.primary, c.secondary);
    db()->loadFromText("before", "before.ini");
    EXPECT_EQ(db()->load(c.fileName, c.directory), c.loaded);
    EXPECT_EQ(raw(), c.loaded ? c.raw : "before\n");
    EXPECT_STREQ(db()->_databaseFileName->getText(), c.loaded ? c.openedAs : "before.ini");
    EXPECT_EQ(db()->_databaseFile, nullptr) << "the file is closed and dropped";
    // Unregistered before the buffers go away, and so that the next case cannot find a file of
    // this one.
    for (const auto& file : c.files) igMemoryFile::unregisterMemoryFile(file.first.c_str());
  }
  static void setSearchDirectories(const char* primary, const char* secondary) {
    igCoreState* state = igCoreState::getInstance();
    state->_primarySearchDirectory.adopt(primary ? igInternShared(primary) : nullptr);
    state->_secondarySearchDirectory.adopt(secondary ? igInternShared(secondary) : nullptr);
  }

  igAbstractProxy previousProxy_ = nullptr;
};

// The name is tried as it stands, then in one directory, then in the secondary search directory.
// That one directory is the given one, or the primary search directory if none or an empty one is
// given. In the "secondary" case "cfg" is given, so prim/drivers.ini is passed over although it
// exists, and sec/drivers.ini is loaded. The text with a zero byte is built with its length of 8,
// since it would otherwise end after "a".
TEST_F(DriverDatabaseLoadTest, TheRuleFileIsFoundAlongTheSearchDirectories) {
  const LoadCase cases[] = {
      {"default name", {{"drivers.ini", "a\nb"}}, nullptr, nullptr, nullptr, nullptr, true, "a\nb\n",
       "drivers.ini"},
      {"empty name is the default", {{"drivers.ini", "a"}}, "", nullptr, nullptr, nullptr, true, "a\n",
       "drivers.ini"},
      {"the name itself comes first", {{"rules.ini", "direct"}, {"cfg/rules.ini", "dir"}}, "rules.ini", "cfg",
       nullptr, nullptr, true, "direct\n", "rules.ini"},
      {"then the given directory", {{"cfg/rules.ini", "dir"}, {"prim/rules.ini", "prim"}}, "rules.ini", "cfg",
       "prim", nullptr, true, "dir\n", "cfg/rules.ini"},
      {"the primary search directory without one", {{"prim/drivers.ini", "prim"}}, nullptr, "", "prim",
       nullptr, true, "prim\n", "prim/drivers.ini"},
      {"then the secondary one", {{"prim/drivers.ini", "prim"}, {"sec/drivers.ini", "sec"}}, nullptr, "cfg",
       "prim", "sec", true, "sec\n", "sec/drivers.ini"},
      {"no parent-directory try", {{"../drivers.ini", "up"}}, nullptr, nullptr, nullptr, nullptr, false, ""},
      {"nothing found", {}, "missing.ini", "cfg", "prim", "sec", false, ""},
      {"zero bytes end lines, high bytes are data", {{"drivers.ini", std::string("a\0b\xff\x81;x\n", 8)}},
       nullptr, nullptr, nullptr, nullptr, true, "a\nb\xff\x81\n\n", "drivers.ini"},
  };
  for (const LoadCase& c : cases) run(c);
}

// --- Tokenizer -------------------------------------------------------------------------------

TEST_F(DriverDatabaseTest, TheTokenizerBuildsTheRuleTree) {
  // The text has seven line feeds, one of them between the two assignments of the DISPLAY block,
  // which is why the line counter ends at 8. That line feed also ends the value "480".
  const char* text =
      "OS = psp {\n"
      "  CHIPSET (rev) != gpu 2  {\n"
      "    SETTINGS (DISPLAY) { width = 480\n height >= 272 }\n"
      "  }\n"
      "  SETTINGS { a = b c }\n"
      "}\n";
  TokenList* tokens = db()->tokenize(text);
  // The counts and token types are asserted, not just expected, because the casts and element
  // reads that follow depend on them.
  ASSERT_EQ(tokens->getCount(), 1);
  EXPECT_EQ(db()->_currentLine, 8) << "one more than the line feeds passed";
  ASSERT_TRUE(tokens->get(0)->isOfType(PropertyToken::_Meta));
  auto* os = static_cast<PropertyToken*>(tokens->get(0));
  EXPECT_EQ(os->_propertyType, DB::OS);
  EXPECT_EQ(os->_operator, DB::OP_EQUAL);
  EXPECT_STREQ(os->_property->getText(), "psp");
  // A condition without parentheses has a null sub-type, whereas a settings block without a
  // section name, further down, has an empty text.
  EXPECT_EQ(os->_subType, nullptr);
  ASSERT_EQ(os->_children->getCount(), 2);

  ASSERT_TRUE(os->_children->get(0)->isOfType(PropertyToken::_Meta));
  auto* chipset = static_cast<PropertyToken*>(os->_children->get(0));
  EXPECT_EQ(chipset->_propertyType, DB::CHIPSET);
  EXPECT_EQ(chipset->_operator, DB::OP_NOT_EQUAL);
  EXPECT_STREQ(chipset->_property->getText(), "gpu 2") << "values end before the brace, trailing blanks cut";
  ASSERT_NE(chipset->_subType, nullptr);
  EXPECT_STREQ(chipset->_subType->getText(), "rev");
  ASSERT_EQ(chipset->_children->getCount(), 1);
  auto* display = static_cast<SettingsToken*>(chipset->_children->get(0));
  ASSERT_TRUE(display->isOfType(SettingsToken::_Meta));
  EXPECT_STREQ(display->_sectionName->getText(), "DISPLAY");
  ASSERT_EQ(display->_assignments->getCount(), 2);
  EXPECT_STREQ(display->_assignments->getAssignment(1)->_id->getText(), "height");
  EXPECT_STREQ(display->_assignments->getAssignment(1)->_value->getText(), "272");

  auto* plain = static_cast<SettingsToken*>(os->_children->get(1));
  ASSERT_TRUE(plain->isOfType(SettingsToken::_Meta));
  EXPECT_STREQ(plain->_sectionName->getText(), "");
  EXPECT_STREQ(plain->_assignments->getAssignment(0)->_value->getText(), "b c");
  // The caller owns the returned list and has to release it.
  tokens->release();
}

TEST_F(DriverDatabaseTest, TheTokenizerStopsAtTheFirstTokenItCannotRead) {
  TokenList* tokens = db()->tokenize("SETTINGS { a = 1 }\nSETTINGS { b }\nSETTINGS { c = 3 }\n");
  EXPECT_EQ(tokens->getCount(), 1);
  EXPECT_EQ(db()->_currentLine, 2);
  tokens->release();
}

// --- Applying the rules ----------------------------------------------------------------------

// (section, key, value); the value "-" for a key that is absent.
using Setting = std::vector<std::string>;

// One run of the rules: what the database and the registry hold beforehand, and what the registry
// should hold afterwards.
struct ApplyCase {
  const char* name;
  const char* text;
  // Called on the fresh database before the rules are loaded, to set the properties they are
  // matched against.
  std::function<void(igDriverDatabase*)> properties;
  std::vector<Setting> expected;
  // The expected result of apply(): false when the text could not be read to its end, even if
  // earlier blocks took effect.
  bool complete = true;
  int section = kGfx;
  bool overwrite = true;
  // Settings put into the registry before the rules are applied, for the overwrite cases.
  std::vector<Setting> before = {};
};

void vendorSony(igDriverDatabase* db) { db->setProperty(DB::VENDOR, "sony"); }
void none(igDriverDatabase*) {}

class DriverDatabaseApplyTest : public DriverDatabaseTest {
 protected:
  // Uses the current database, so a test may set its override fields through db() beforehand. The
  // database is dropped at the end, so such changes last for a single run.
  void run(const ApplyCase& c) {
    SCOPED_TRACE(c.name);
    for (const Setting& s : c.before) registry()->setStringValue(registry()->getSectionHandle(s[0].c_str(), true),
                                                                 s[1].c_str(), s[2].c_str());
    c.properties(db());
    ASSERT_TRUE(db()->loadFromText(c.text, "rules"));
    EXPECT_EQ(db()->apply(registry(), c.section, c.overwrite), c.complete);
    EXPECT_EQ(raw(), "") << "apply drops the rule text";
    for (const Setting& s : c.expected) EXPECT_EQ(setting(s[0], s[1]), s[2]) << s[0] << " " << s[1];
    // Removes the settings of this case. The next case goes on using the fixed section handles.
    registry()->clear();
    // The fixture releases the objects listed in made_ when the test ends. The database is taken
    // off that list before it is released here, or it would be released twice. The next case then
    // starts without properties or overrides.
    std::erase(made_, db_);
    db_->release();
    db_ = nullptr;
  }
  std::string setting(const std::string& section, const std::string& key) {
    const std::string value = valueOf(section.c_str(), key.c_str());
    // A missing key and a missing section count as the same: the setting is absent.
    return value == "<missing>" || value == "<no section>" ? "-" : value;
  }
};

// A syntax error stops the reading, but blocks completed before it are still applied: with the
// misspelt "VENDR", a is set, b and c are not, and apply() returns false. A block cut off by the
// end of the text sets nothing. Named sub-properties compare as numbers, so 512 passes ">= 256"
// but fails ">= 0x201", which is 513. A condition on an unset property is false whatever its
// operator, so "!=" does not mean "absent or different".
TEST_F(DriverDatabaseApplyTest, PlatformPropertiesSelectTheSettingsBlocks) {
  const ApplyCase cases[] = {
      {"a block without section goes to the default section",
       "SETTINGS {\n a = 1\n b = 2\n}\n", none, {{"GFX", "a", "1"}, {"GFX", "b", "2"}}},
      {"the default section may be a named one", "SETTINGS { a = 1 }", none, {{"CORE", "a", "1"}}, true, 2},
      {"without overwrite the registry's keys keep their values", "SETTINGS {\n a = 1\n b = 2\n}\n", none,
       {{"GFX", "a", "5"}, {"GFX", "b", "2"}}, true, kGfx, false, {{"GFX", "a", "5"}}},
      {"with overwrite they take the rule's", "SETTINGS { a = 1 }", none, {{"GFX", "a", "1"}}, true, kGfx, true,
       {{"GFX", "a", "5"}}},
      {"a named block goes to its section", "SETTINGS (DISPLAY) { w = 480 }", none,
       {{"DISPLAY", "w", "480"}, {"GFX", "w", "-"}}},
      {"text '=' ignores case", "VENDOR = SONY { SETTINGS { x = 1 } }", vendorSony, {{"GFX", "x", "1"}}},
      {"text '>=' is a prefix without case", "VENDOR >= SO { SETTINGS { x = 1 } }", vendorSony,
       {{"GFX", "x", "1"}}},
      {"text '>=' of a longer value fails", "VENDOR >= sonyx { SETTINGS { x = 1 } }", vendorSony,
       {{"GFX", "x", "-"}}},
      {"text '!=' of an equal value fails", "VENDOR != sony { SETTINGS { x = 1 } }", vendorSony,
       {{"GFX", "x", "-"}}},
      {"text '!=' of another value holds", "VENDOR != nec { SETTINGS { x = 1 } }", vendorSony,
       {{"GFX", "x", "1"}}},
      {"an unset property is false, even for '!='", "CHIPSET != psp { SETTINGS { x = 1 } }", vendorSony,
       {{"GFX", "x", "-"}}},
      {"a named sub-property is compared as a number",
       "GFX_CAPABILITY (maxTextureSize) >= 256 { SETTINGS { big = 1 } }\n"
       "GFX_CAPABILITY (maxTextureSize) >= 0x201 { SETTINGS { huge = 1 } }\n"
       "GFX_CAPABILITY (absent) >= 256 { SETTINGS { absent = 1 } }\n",
       [](igDriverDatabase* db) { db->setSubProperty(DB::GFX_CAPABILITY, "maxTextureSize", "512"); },
       {{"GFX", "big", "1"}, {"GFX", "huge", "-"}, {"GFX", "absent", "-"}}},
      {"an int that does not read fails",
       "USER_INT (n) != 3 { SETTINGS { a = 1 } }\nUSER_INT (m) != x { SETTINGS { b = 1 } }\n",
       [](igDriverDatabase* db) {
         // "many" is no number, so the comparison with 3 fails although the operator is "!=".
         db->setSubProperty(DB::USER_INT, "n", "many");
         // Here the property reads as 4 but the rule's own value "x" does not, which fails the
         // condition as well.
         db->setSubProperty(DB::USER_INT, "m", "4");
       },
       {{"GFX", "a", "-"}, {"GFX", "b", "-"}}},
      {"floats compare as numbers",
       "USER_FLOAT (f) >= 1.5 { SETTINGS { a = 1 } }\nUSER_FLOAT (f) = 2.5 { SETTINGS { b = 1 } }\n",
       [](igDriverDatabase* db) { db->setSubProperty(DB::USER_FLOAT, "f", "2.25"); },
       {{"GFX", "a", "1"}, {"GFX", "b", "-"}}},
      {"bools read their first character; '>=' never holds",
       "USER_BOOL (b) = True { SETTINGS { eq = 1 } }\nUSER_BOOL (b) != 0 { SETTINGS { ne = 1 } }\n"
       "USER_BOOL (b) >= 0 { SETTINGS { ge = 1 } }\nUSER_BOOL (b) = yes { SETTINGS { bad = 1 } }\n",
       [](igDriverDatabase* db) { db->setSubProperty(DB::USER_BOOL, "b", "1"); },
       {{"GFX", "eq", "1"}, {"GFX", "ne", "1"}, {"GFX", "ge", "-"}, {"GFX", "bad", "-"}}},
      {"nested conditions must all hold",
       "VENDOR = sony {\n CHIPSET = psp { SETTINGS { both = 1 } }\n"
       " CHIPSET = other { SETTINGS { other = 1 } }\n SETTINGS { outer = 1 }\n}\n",
       [](igDriverDatabase* db) {
         // Both conditions need a property: the vendor opens the outer block, and the chipset
         // picks one of the two inner ones.
         vendorSony(db);
         db->setProperty(DB::CHIPSET, "psp");
       },
       {{"GFX", "both", "1"}, {"GFX", "other", "-"}, {"GFX", "outer", "1"}}},
      {"a ';' in the middle of a line ends it", "SETTINGS {\n a = 1 ; b = 2\n c = 3\n}\n", none,
       {{"GFX", "a", "1"}, {"GFX", "b", "-"}, {"GFX", "c", "3"}}},
      {"a misspelt property keyword stops the rules there",
       "SETTINGS { a = 1 }\nVENDR = sony { SETTINGS { b = 2 } }\nSETTINGS { c = 3 }\n", vendorSony,
       {{"GFX", "a", "1"}, {"GFX", "b", "-"}, {"GFX", "c", "-"}}, false},
      {"keywords are case-sensitive", "Settings { a = 1 }", none, {{"GFX", "a", "-"}}, false},
      {"'>=' and '!=' in an assignment set the key as '=' does", "SETTINGS { a >= 1\n b != 2 }", none,
       {{"GFX", "a", "1"}, {"GFX", "b", "2"}}},
      {"other operators are errors", "SETTINGS { a = 1 }\nSETTINGS { b <= 2 }", none,
       {{"GFX", "a", "1"}, {"GFX", "b", "-"}}, false},
      {"a block cut off by the end fails", "SETTINGS { a = 1 }\nSETTINGS { b = 2", none,
       {{"GFX", "a", "1"}, {"GFX", "b", "-"}}, false},
      {"a condition without its brace fails", "VENDOR = sony SETTINGS { a = 1 }", vendorSony,
       {{"GFX", "a", "-"}}, false},
      {"a section name cut off by the end fails", "SETTINGS { a = 1 }\nSETTINGS (GFX", none,
       {{"GFX", "a", "1"}}, false},
      {"so does a sub-property name", "SETTINGS { a = 1 }\nVENDOR (", vendorSony, {{"GFX", "a", "1"}}, false},
      {"values keep inner blanks", "SETTINGS { name = hello  world   }", none, {{"GFX", "name", "hello  world"}}},
      {"CR LF texts read as well", "VENDOR = sony {\r\n SETTINGS {\r\n a = 1\r\n }\r\n}\r\n", vendorSony,
       {{"GFX", "a", "1"}}},
      {"an empty text is understood", "", none, {}},
      {"a comment-only text is understood", "; nothing here\n;\n", none, {}},
  };
  for (const ApplyCase& c : cases) run(c);
}

TEST_F(DriverDatabaseApplyTest, IgnoreSettingSkipsBlocksWithoutSection) {
  // Set before run(), which uses this same database. The block with a section name must still be
  // applied, as the mode concerns only blocks the database would have to place itself.
  db()->_overrideMode = DB::IGNORE_SETTING;
  run({"ignore", "SETTINGS { a = 1 }\nSETTINGS (CORE) { b = 2 }", none,
       {{"GFX", "a", "-"}, {"CORE", "b", "2"}}});
}

// The override source is a registry section whose keys are section names in the rules and whose
// values are the sections to write to. LOOK is mapped to SG, so its setting lands there and not in
// LOOK. LOOK2 has no entry: it keeps its own name in the default mode and is skipped in the ignore
// mode, as is the block without a name.
TEST_F(DriverDatabaseApplyTest, AnOverrideSourceMapsSectionNames) {
  auto* map = make<igRegistry>();
  map->setStringValue(map->getSectionHandle("MAP", true), "LOOK", "SG");
  const char* text = "SETTINGS (LOOK) { a = 1 }\nSETTINGS (LOOK2) { b = 2 }\nSETTINGS { c = 3 }";
  struct Case {
    DB::SECTION_OVERRIDE_MODE mode;
    std::vector<Setting> expected;
  };
  const Case cases[] = {
      {DB::USE_DEFAULT_SECTION, {{"SG", "a", "1"}, {"LOOK", "a", "-"}, {"LOOK2", "b", "2"},
                                 {"GFX", "c", "3"}}},
      {DB::IGNORE_SETTING, {{"SG", "a", "1"}, {"LOOK2", "b", "-"}, {"GFX", "c", "-"}}},
  };
  for (const Case& c : cases) {
    // Set anew for each case, because run() releases the database it used.
    db()->_overrideSource = map;
    // The database gets a reference of its own; the one from make() stays with the fixture, so the
    // map survives the first run and serves the second.
    map->addRef();
    db()->_overrideSourceSection = map->getSectionHandle("MAP", false);
    db()->_overrideMode = c.mode;
    run({c.mode == DB::IGNORE_SETTING ? "ignore unmapped" : "unmapped names stay", text, none, c.expected});
  }
}

TEST_F(DriverDatabaseApplyTest, DeepNestingIsASyntaxErrorNotACrash) {
  // Builds a plain block followed by `depth` conditions nested in each other around a second
  // block. The first block shows whether rules ahead of the nesting still take effect.
  auto nested = [](int depth) {
    std::string text = "SETTINGS { before = 1 }\n";
    for (int i = 0; i < depth; ++i) text += "OS = psp {\n";
    text += "SETTINGS { inner = 1 }\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
  };
  auto os = [](igDriverDatabase* db) { db->setProperty(DB::OS, "psp"); };
  // Kept in variables because the case stores only a pointer to the text, which has to stay valid
  // during run().
  const std::string ok = nested(64);
  const std::string deep = nested(100000);
  run({"64 levels", ok.c_str(), os, {{"GFX", "inner", "1"}}});
  // At 100000 levels reading has to stop at a depth limit instead of using up the stack. The
  // result is that of any syntax error: the block before it is applied, the inner one is not, and
  // apply() returns false. The exact limit is left open; the test asks only that 64 levels work.
  run({"too deep", deep.c_str(), os, {{"GFX", "before", "1"}, {"GFX", "inner", "-"}}, false});
}

TEST_F(DriverDatabaseApplyTest, ApplyWithoutATargetDoesNothing) {
  db()->loadFromText("SETTINGS { a = 1 }", "rules");
  // Without a registry apply() fails, yet it still drops the rule text, so the same text cannot be
  // applied by a later call without loading it again.
  EXPECT_FALSE(db()->apply(nullptr, kGfx, true));
  EXPECT_EQ(raw(), "");
  EXPECT_EQ(db()->finishApply(registry()), 1);
}

}  // namespace
}  // namespace Gap::Core::testing
