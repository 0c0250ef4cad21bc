/*
 * Checks how igFile classifies paths, splits its search path into prefixes, loads that path from
 * the core registry, and describes its fields. The search path and the core state's registry are
 * shared by the whole process, so each change must be undone: the fixture puts the path back after
 * every test, and the registry test restores its own swap. The walk is tested through a helper
 * that collects every prefix until igFile reports the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igPSPFile.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "tests/engine/core/io/igFileTestSupport.h"

namespace Gap::Core::testing {
namespace {

class FileTest : public FileTestBase {
 protected:
  void SetUp() override {
    // The registrations below need the object model running, so it is started here although the
    // base SetUp starts it again.
    igStartObjectListModel();
    // A registry's file object comes from the console's file class, whose
    // registration makes objects that live on.
    igRegistry::registerClass();
    igPSPFile::registerClass();
    // Counting of live objects starts in here, so the lasting objects made by the registrations
    // above must already exist.
    FileTestBase::SetUp();
    const char* path = igFile::getSearchPath();
    // Copied as text, so later setSearchPath calls cannot affect it. A null path is saved, and
    // later restored, as an empty one.
    savedSearchPath_ = path ? path : "";
  }
  void TearDown() override {
    igFile::setSearchPath(savedSearchPath_.c_str());
    FileTestBase::TearDown();
  }

  // The prefixes the walk yields for a search path, in order.
  static std::vector<std::string> walk(const char* path, int bufferSize = igFile::kPathBufferSize) {
    std::vector<std::string> prefixes;
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    // The loop has no step of its own: the call moves the cursor past the entry it has just
    // written to the buffer.
    for (const char* cursor = path; igFile::nextSearchPathEntry(cursor, buffer.data(), bufferSize);)
      prefixes.emplace_back(buffer.data());
    return prefixes;
  }

  std::string savedSearchPath_;
};

TEST_F(FileTest, AbsoluteNamesAndSeparators) {
  struct PathCase {
    const char* path;
    bool absolute;
    bool separator;
  };
  // A device prefix ending in a colon makes a name absolute even without a slash, as "disc0:x.ini"
  // shows.
  const PathCase cases[] = {
      {"ms0:/x.ini", true, true}, {"/x.ini", true, true},  {"\\x.ini", true, true},  {"disc0:x.ini", true, false},
      {"a/b.ini", false, true},   {"a\\b.ini", false, true}, {"b.ini", false, false}, {"", false, false},
      {nullptr, false, false},
  };
  for (const PathCase& c : cases) {
    const char* shown = c.path ? c.path : "<null>";
    EXPECT_EQ(igFile::isAbsolutePath(c.path), c.absolute) << shown;
    EXPECT_EQ(igFile::hasPathSeparator(c.path), c.separator) << shown;
  }
}

TEST_F(FileTest, TheSearchPathWalk) {
  using Prefixes = std::vector<std::string>;
  struct WalkCase {
    const char* path;
    Prefixes prefixes;
  };
  // A "." or an empty entry between commas gives the empty prefix, leaving a name as it is. Other
  // entries gain "/" unless they already end in a slash of either kind. A trailing comma adds no
  // entry.
  const WalkCase cases[] = {
      {".", {""}},
      {"data,.,tools/", {"data/", "", "tools/"}},
      {"data,../shared/", {"data/", "../shared/"}},
      {"win\\dir\\,x", {"win\\dir\\", "x/"}},
      {"a,", {"a/"}},
      {"a,,b", {"a/", "", "b/"}},
      {"", {}},
      {nullptr, {}},
  };
  for (const WalkCase& c : cases) EXPECT_EQ(walk(c.path), c.prefixes) << (c.path ? c.path : "<null>");

  // An entry that leaves no room for the separator and the zero ends the walk.
  const std::string fits(509, 'd');
  const std::string tooLong(510, 'd');
  EXPECT_EQ(walk((fits + ",x").c_str()), (Prefixes{fits + "/", "x/"}));
  EXPECT_EQ(walk(("a," + tooLong + ",x").c_str()), (Prefixes{"a/"}));
  // With 5 bytes, "abc" plus separator and zero would need all 5 and is refused, while "ab" needs
  // 4 and passes. Refusal also drops the entries after it, so "x" is not reached. The lengths 509
  // and 510 above test the same edge at the default size and depend on kPathBufferSize.
  EXPECT_EQ(walk("abc,x", 5), (Prefixes{}));
  EXPECT_EQ(walk("ab,x", 5), (Prefixes{"ab/", "x/"}));
}

TEST_F(FileTest, TheSearchPathIsSetOrReadFromTheCoreRegistry) {
  igFile::setSearchPath("data,tools");
  EXPECT_STREQ(igFile::getSearchPath(), "data,tools");

  igCoreState* state = igCoreState::getInstance();
  igRegistry* previous = state->_registry;
  auto* core = make<igRegistry>();
  state->_registry = core;
  core->setStringValue(2, "searchFilePath", "cfg,.");
  igFile::loadSearchPath();
  EXPECT_STREQ(igFile::getSearchPath(), "cfg,.");

  // With the value gone, loading must replace "cfg,." by the default rather than keep the old
  // path.
  core->clear();
  igFile::loadSearchPath();
  EXPECT_STREQ(igFile::getSearchPath(), ".") << "the default";
  EXPECT_EQ(core->getValueCount(2), 0u) << "the default is not added";

  // An empty value that is present counts as set, so it does not fall back to ".".
  core->setStringValue(2, "searchFilePath", "");
  igFile::loadSearchPath();
  EXPECT_STREQ(igFile::getSearchPath(), "");
  EXPECT_EQ(walk(igFile::getSearchPath()), std::vector<std::string>{}) << "no entry: bare names open nowhere";
  // The checks above are EXPECTs, which do not return on failure, so this line is still reached.
  state->_registry = previous;
}

TEST_F(FileTest, FieldsAndTheirDefaults) {
  auto* file = make<igMemoryFile>();
  EXPECT_STREQ(file->getFileName(), "DefaultFileName");
  EXPECT_EQ(file->_readMode, igFile::kDefaultReadMode);
  EXPECT_EQ(file->_openMode, igFile::kRead);
  EXPECT_EQ(file->_fileHandle, nullptr);
  EXPECT_EQ(file->_optimalReadChunkSize, 1048576);
  EXPECT_EQ(file->_optimalWriteChunkSize, 1048576);
  EXPECT_EQ(file->_pageSize, 4096);
  EXPECT_EQ(file->getCompleteFilename(), nullptr);
  EXPECT_FALSE(file->_bIsOpen);

  std::string name = "data/b.ini";
  file->setFileName(name.c_str());
  name[0] = 'X';
  EXPECT_STREQ(file->getFileName(), "data/b.ini") << "a pooled copy";
  const char* stored = file->setCompleteFilename("host0:/data/b.ini");
  EXPECT_STREQ(stored, "host0:/data/b.ini");
  // Compares the pointers, not the text: the setter must return the stored string itself.
  EXPECT_EQ(stored, file->getCompleteFilename());

  igMetaObject* meta = igFile::getClassMeta();
  const std::vector<std::string> expected = {"_fileName",           "_readMode",
                                             "_openMode",           "_fileHandle",
                                             "_optimalReadChunkSize", "_optimalWriteChunkSize",
                                             "_pageSize",           "_completeFilename"};
  // Counting back from the end skips inherited fields, so the test does not depend on their
  // number. It does need igFile's own eight to come last, in this order.
  const int first = meta->getMetaFieldCount() - static_cast<int>(expected.size());
  for (int i = 0; i < static_cast<int>(expected.size()); ++i)
    EXPECT_STREQ(meta->getMetaField(first + i)->getFieldName(), expected[static_cast<size_t>(i)].c_str());
  // Offsets 3 and 7 are _fileHandle and _completeFilename.
  EXPECT_FALSE(meta->getMetaField(first + 3)->_persistent);
  EXPECT_FALSE(meta->getMetaField(first + 7)->_persistent);
  int value = -1;
  EXPECT_EQ(igFile::getOpenModeMetaEnum()->getValue("kReadWriteBinary", &value), 0);
  EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace Gap::Core::testing
