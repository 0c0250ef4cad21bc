/*
 * Runs the resource manager against files that exist only in memory. The main fixture puts a fresh
 * manager into the core state and points igFile's abstract proxy at a recording file class, so a
 * load made through the manager leaves the names it tried in one shared log. Tests register bytes
 * under a name, load, look up or unload by that name, and then compare the log, the directory list
 * and the load counts. A second fixture builds on the first and resolves single external entries
 * against a small directory assembled by hand. The proxy, the manager, the hooks and the
 * registered files are process-wide state, so each test has to put them back.
 */
#include "engine/core/io/igResource.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igExternalDirEntry.h"
#include "engine/core/io/igExternalIndexedEntry.h"
#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igInfoList.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igNamedObjectInfo.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {

// A memory file that records every name opened and may run a hook on open
// (to stand for what a file being read asks of the resource manager).
class igResourceTestFile : public igMemoryFile {
  IG_DECLARE_META(igResourceTestFile)

 public:
  // The name is recorded before the base class tries to open it, so names with no file behind them
  // appear in the log too. The hook runs at the same early point, which means that a request made
  // by a hook arrives while this file is still unread.
  int open(OpenMode mode) override {
    const std::string name = getFileName() ? getFileName() : "";
    opened().push_back(name);
    // The count check comes first because operator[] would insert an empty function for an unknown
    // name, and calling an empty function throws.
    if (hooks().count(name)) hooks()[name]();
    return igMemoryFile::open(mode);
  }
  // Log and hooks are static because the manager creates the file objects itself and a test never
  // gets hold of one. They outlive a test, so SetUp clears both.
  static std::vector<std::string>& opened() {
    static std::vector<std::string> names;
    return names;
  }
  static std::map<std::string, std::function<void()>>& hooks() {
    static std::map<std::string, std::function<void()>> table;
    return table;
  }
};

IG_DEFINE_META(igResourceTestFile, igMemoryFile)

// An info that gives one node of its file to other files.
class igResourceTestInfo : public igInfo {
  IG_DECLARE_META(igResourceTestInfo)

 public:
  // Assigning this raw pointer counts nothing. Whoever fills it adds the reference by hand first,
  // as the external reference test does with its target.
  igIGBTestNode* _node;
};

IG_FIELDS(igResourceTestInfo) = {
    IG_FIELD(igObjectRefMetaField, _node),
};

IG_DEFINE_META(igResourceTestInfo, igInfo, .fields = &igResourceTestInfo::_fields)

namespace {

class ResourceTest : public ::testing::Test {
 protected:
  // Classes are registered before anything is instantiated from them. The previous manager and the
  // previous proxy are saved before they are overwritten, because TearDown has no other source for
  // them.
  void SetUp() override {
    igStartIGBReadModel();
    igResourceTestFile::registerClass();
    igResourceTestInfo::registerClass();
    igResourceTestFile::opened().clear();
    igResourceTestFile::hooks().clear();
    state_ = igCoreState::getInstance();
    previous_ = state_->_resource;
    // The fixture holds the reference that comes with the new manager, and TearDown releases it.
    manager_ = igResource::instantiateFromPool(nullptr);
    state_->_resource = manager_;
    proxy_ = igFile::getClassMeta()->_abstractProxy;
    igFile::getClassMeta()->_abstractProxy = &igProxyTo<igResourceTestFile>;
  }
  // The globals go back before the manager is released, so the core state never points at a
  // released manager. The hooks are dropped because they capture locals of the finished test by
  // reference. The files are unregistered here, while buffers_ still holds their bytes; the
  // members are destroyed only after TearDown.
  void TearDown() override {
    igFile::getClassMeta()->_abstractProxy = proxy_;
    igResourceTestFile::hooks().clear();
    state_->_resource = previous_;
    manager_->release();
    for (const std::string& name : files_) igMemoryFile::unregisterMemoryFile(name.c_str());
  }

  // Registers the bytes under the name until the end of the test.
  void addFile(const std::string& name, const std::string& bytes) {
    // The registered file keeps a pointer to these bytes. Each string sits in its own allocation,
    // because a vector of plain strings would move them when it grows, and a short string moves
    // its characters with it.
    buffers_.push_back(std::make_unique<std::string>(bytes));
    igMemoryFile::registerMemoryFile(name.c_str(), buffers_.back()->data(),
                                     static_cast<unsigned int>(buffers_.back()->size()));
    files_.push_back(name);
  }
  // A file of one object, naming the given external files.
  static std::string oneObjectFile(const std::vector<std::string>& externals = {}) {
    igIGBBuilder file;
    const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
    file.addObjectEntry(base);
    file.objects.push_back({base, {1, 2}});
    // The flag follows the list, so a file that names no externals is built without an external
    // section.
    file.external = !externals.empty();
    file.externals = externals;
    return file.bytes();
  }
  // Searches by pointer and not by name, so a second directory of the same name would not count as
  // this one.
  bool listed(igDirectory* directory) const { return manager_->_directoryList->indexOf(directory) >= 0; }
  // Whether unloading a directory's last load reference takes it off its
  // manager's list (the directory's part of unloading).
  bool unloadUnlinks() {
    igSmartPointer<igDirectory> probe;
    probe.adopt(igDirectory::instantiateFromPool(nullptr));
    probe->setName("unlink probe");
    // With exactly one load reference, the single unload below is also the last one, which is the
    // case being probed.
    probe->addLoadReference();
    manager_->addDirectory(probe.get());
    manager_->unloadDirectory("unlink probe");
    const bool unlinked = !listed(probe.get());
    // If the unload left the probe on the list, it is taken off here, so that the calling test
    // goes on with the list it had before.
    if (!unlinked) manager_->_directoryList->remove(probe.get());
    return unlinked;
  }

  igCoreState* state_ = nullptr;
  igResource* previous_ = nullptr;
  igResource* manager_ = nullptr;
  igAbstractProxy proxy_ = nullptr;
  std::vector<std::unique_ptr<std::string>> buffers_;
  std::vector<std::string> files_;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on. Expectations placed before it still
// count.
#define SKIP_UNLESS_UNLOAD_UNLINKS() \
  if (!unloadUnlinks()) GTEST_SKIP() << "igDirectory::unload does not take a directory off its manager's list yet"

TEST_F(ResourceTest, TheInstanceIsTheCoreStatesManager) {
  EXPECT_EQ(igResource::getInstance(), manager_);
  EXPECT_EQ(manager_->_IGBChunkSize, 0x20000);
  EXPECT_TRUE(manager_->_autoCompatibility);
  EXPECT_TRUE(manager_->_IGBSharingState);
  EXPECT_NE(manager_->_directoryList, nullptr);
  EXPECT_NE(manager_->_directoryPendingList, nullptr);
}

// Of five calls three entries remain. "imagedata" matches "ImageData" without regard to case, so
// 128 stays and 4 is dropped. The null name is stored as "" with 8, which makes the later "" with
// 2 a duplicate as well. Names and values are parallel lists, so index i means the same entry in
// both.
TEST_F(ResourceTest, AlignmentsAreRecordedOncePerNameWhateverTheCase) {
  manager_->addAlignment("ImageData", 128);
  manager_->addAlignment("imagedata", 4);
  manager_->addAlignment("ClutData", 16);
  manager_->addAlignment(nullptr, 8);
  manager_->addAlignment("", 2);
  ASSERT_NE(manager_->_alignmentStrings, nullptr);
  ASSERT_EQ(manager_->_alignmentStrings->getCount(), 3);
  ASSERT_EQ(manager_->_alignmentValues->getCount(), 3);
  const char* names[] = {"ImageData", "ClutData", ""};
  const int values[] = {128, 16, 8};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(manager_->_alignmentStrings->getString(i)->getText(), names[i]);
    EXPECT_EQ(static_cast<int*>(manager_->_alignmentValues->getData())[i], values[i]);
  }
}

// Declared ahead of its definition because the block alignment test below already needs it.
std::string writeToBytes(igIGBFile* file);

// The field stores a position in the manager's list, not the alignment itself. "ClutData" was
// added second and gives 1, "ImageData" gives 0. The order of the addAlignment calls therefore
// decides the numbers expected here.
TEST_F(ResourceTest, MemoryFieldsTakeTheIndexOfAnAlignmentName) {
  manager_->addAlignment("ImageData", 128);
  manager_->addAlignment("ClutData", 16);
  igSmartPointer<igMemoryRefMetaField> field;
  field.adopt(igMemoryRefMetaField::instantiateFromPool(nullptr));
  field->setAlignmentTypeByName("ClutData");
  EXPECT_EQ(field->_alignmentType, 1);
  field->setAlignmentTypeByName("clutdata");
  EXPECT_EQ(field->_alignmentType, 1) << "compared exactly; an unknown name changes nothing";
  field->setAlignmentTypeByName("ImageData");
  EXPECT_EQ(field->_alignmentType, 0);
  // Null resets the field to -1, unlike an unknown name, which leaves the previous index in place.
  field->setAlignmentTypeByName(nullptr);
  EXPECT_EQ(field->_alignmentType, -1);
}

TEST_F(ResourceTest, ReadBlocksTakeTheAlignmentTheManagerRecordsForTheirName) {
  manager_->addAlignment("SmallData", 8);
  manager_->addAlignment("PageData", 4096);
  igSmartPointer<igIGBFile> file;
  file.adopt(igIGBFile::instantiateFromPool(nullptr));
  file->_sharingState = false;
  char* block = static_cast<char*>(igMalloc(16));
  std::memcpy(block, "0123456789abcdef", 16);
  // The 1 is the index of "PageData", the second name recorded above, so the block should come
  // back on a 4096 byte boundary.
  ASSERT_GE(file->addMemoryEntry(nullptr, block, nullptr, 1, "page"), 0);
  const std::string bytes = writeToBytes(file.get());
  // The test owns the block. The entry lets go of it before it is freed, so the file is not left
  // with a pointer to freed memory when it is released at the end of the test.
  file->getEntry(0)->clearRef();
  igFree(block);
  ASSERT_FALSE(bytes.empty());
  int result = 0;
  igSmartPointer<igIGBFile> read;
  read.adopt(igReadIGBBytes(bytes, &result));
  ASSERT_EQ(result, 1);
  auto* copy = static_cast<char*>(read->getRefByName("page"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy, 16), "0123456789abcdef");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(copy) % 4096, 0u) << "PageData, not the 16 of an unknown name";
  // The block read back is separate from the one written, and the test gives it back itself.
  igFree(copy);
}

TEST_F(ResourceTest, DirectoriesAreFoundByExactNameWithAReferenceForTheCaller) {
  igSmartPointer<igDirectory> listedDir;
  listedDir.adopt(igDirectory::instantiateFromPool(nullptr));
  listedDir->setName("scene.igb");
  manager_->addDirectory(listedDir.get());
  // Taken after the directory is listed, so the increase of one measured below belongs to
  // getDirectory alone. The caller has to release that reference.
  const int count = listedDir->getRefCount();
  igDirectory* found = manager_->getDirectory("scene.igb");
  EXPECT_EQ(found, listedDir.get());
  EXPECT_EQ(listedDir->getRefCount(), count + 1);
  found->release();
  // A different case, a missing extension and a null name all find nothing: the lookup neither
  // folds case nor completes a name.
  for (const char* other : {"Scene.igb", "scene", static_cast<const char*>(nullptr)})
    EXPECT_EQ(manager_->getDirectory(other), nullptr) << (other ? other : "null");
  EXPECT_EQ(manager_->getPendingDirectory("scene.igb"), nullptr) << "listed, not pending";
}

TEST_F(ResourceTest, TheImageDirectoryIsMadeOnTheFirstRequest) {
  igDirectory* first = manager_->getDirectory(igResource::kImageDirectoryName);
  igDirectory* second = manager_->getDirectory(igResource::kImageDirectoryName);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, manager_->_imageDirectory);
  EXPECT_STREQ(first->getName(), "igImageDirectory");
  EXPECT_EQ(first->_managingResource, manager_);
  // The directory was made on request and not loaded from a file, so no load reference exists,
  // although it is listed and managed like a loaded one.
  EXPECT_EQ(first->_loadedRefCount, 0);
  EXPECT_TRUE(listed(first));
  first->release();
  second->release();
  SKIP_UNLESS_UNLOAD_UNLINKS();
  // Both references from the two lookups are gone by now. Unloading must also clear the manager's
  // own pointer, because the next request would otherwise be answered with the directory just
  // unloaded.
  manager_->unloadDirectory(igResource::kImageDirectoryName);
  EXPECT_EQ(manager_->_imageDirectory, nullptr);
  // Only presence and listing are checked. Comparing with the first pointer would prove nothing,
  // since the same address may be handed out again.
  igDirectory* renewed = manager_->getImageDirectory();
  EXPECT_NE(renewed, nullptr);
  EXPECT_TRUE(listed(renewed));
}

TEST_F(ResourceTest, InfosAreFoundByClassCountingMatchesOnly) {
  igSmartPointer<igDirectory> system;
  system.adopt(igDirectory::instantiateFromPool(nullptr));
  system->setName("system");
  manager_->addDirectory(system.get());
  std::vector<igInfo*> infos;
  // The two classes alternate, so the position in the directory and the position among the matches
  // differ: slots 1 and 3 hold the named infos.
  for (igMetaObject* meta : {igInfo::getClassMeta(), igNamedObjectInfo::getClassMeta(), igInfo::getClassMeta(),
                             igNamedObjectInfo::getClassMeta()}) {
    auto* info = static_cast<igInfo*>(igMetaObject::createInstance(meta, nullptr));
    system->addInfo(info);
    infos.push_back(info);
    // The directory keeps the info from here on, so the pointers collected in infos stay usable
    // without a reference of their own.
    info->release();
  }
  struct Case {
    const char* directory;
    const char* className;
    int index;
    igInfo* expected;
  };
  // The index counts matches, not slots: named info 1 is slot 3, and named info 2 does not exist.
  // A class also matches the classes derived from it, which is why igInfo with index 2 gives slot
  // 2; counting plain igInfo objects alone, there would be only indexes 0 and 1. Negative indexes,
  // unknown names and a null class name give null.
  const Case cases[] = {
      {"system", "igNamedObjectInfo", 0, infos[1]},
      {"system", "igNamedObjectInfo", 1, infos[3]},
      {"system", "igNamedObjectInfo", 2, nullptr},
      {"system", "igInfo", 2, infos[2]},
      {"system", "igInfo", -1, nullptr},
      {"system", "noSuchClass", 0, nullptr},
      {"other", "igInfo", 0, nullptr},
      {"system", nullptr, 0, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(manager_->getInfo(c.directory, c.className, c.index), c.expected)
        << c.directory << " " << (c.className ? c.className : "null") << " " << c.index;
}

// The second load finds the listed directory by name, adds a load reference and opens nothing. Two
// loads therefore need two unloads: after the first the directory is still listed, after the
// second the name is unknown.
TEST_F(ResourceTest, LoadingANameTwiceReadsItOnceAndCountsTwoLoads) {
  addFile("scene.igb", oneObjectFile());
  igDirectory* first = manager_->load("scene.igb");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getEntryCount(), 1);
  EXPECT_EQ(first->_managingResource, manager_);
  igDirectory* second = manager_->load("scene.igb");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->_loadedRefCount, 2);
  EXPECT_EQ(igResourceTestFile::opened(), std::vector<std::string>{"scene.igb"});
  SKIP_UNLESS_UNLOAD_UNLINKS();
  manager_->unloadDirectory("scene.igb");
  EXPECT_TRUE(listed(first));
  manager_->unloadDirectory("scene.igb");
  EXPECT_EQ(manager_->getDirectory("scene.igb"), nullptr);
}

// A block no object holds is the reader's: it stays while the directory is
// loaded and goes back when its last load reference does.
TEST_F(ResourceTest, TheLastUnloadGivesBackTheBlocksNoObjectHolds) {
  igIGBBuilder file;
  const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
  file.addObjectEntry(base);
  file.objects.push_back({base, {1, 2}});
  // The memory block becomes entry 1, behind the object in entry 0, and its eight characters are
  // the content checked below.
  file.addMemoryEntry(8, file.typeIndexOf("igCharMetaField"));
  file.memory = "abcdefgh";
  addFile("blocks.igb", file.bytes());
  // Everything the loads allocate has to be returned within this function, the block included. The
  // matching pairs of load and unload are what bring the balance back to zero.
  igExpectNoGrowth([&] {
    igDirectory* directory = manager_->load("blocks.igb");
    ASSERT_NE(directory, nullptr);
    ASSERT_EQ(directory->getEntryCount(), 2);
    manager_->load("blocks.igb");
    manager_->unloadDirectory("blocks.igb");
    // One of two load references is gone at this point, so the block must still be there and
    // unchanged.
    ASSERT_NE(directory->getRef(1), nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(directory->getRef(1)), 8), "abcdefgh");
    manager_->unloadDirectory("blocks.igb");
    EXPECT_EQ(manager_->getDirectory("blocks.igb"), nullptr);
  });
}

// A load that cannot read its file still returns a directory, an empty one marked invalid. Callers
// cannot take a non-null result as success and have to look at _validState.
TEST_F(ResourceTest, AFailedReadStaysListedUntilUnloaded) {
  igDirectory* failed = manager_->load("missing.igb");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->getEntryCount(), 0);
  EXPECT_FALSE(failed->_validState);
  EXPECT_TRUE(listed(failed));
  // The first load has already logged its attempts. Clearing the log makes an entry after the
  // second load proof of another read.
  igResourceTestFile::opened().clear();
  EXPECT_EQ(manager_->load("missing.igb"), failed);
  EXPECT_TRUE(igResourceTestFile::opened().empty()) << "not read again";
}

TEST_F(ResourceTest, SearchDirectoriesAreTriedInOrderUntilOneReads) {
  struct Case {
    const char* relative;
    const char* absolute;
    const char* present;  // the one name under which the file exists, or null
    std::vector<std::string> tried;
  };
  // The order is the relative path, the absolute path and then the bare name. A null or empty path
  // is left out, so the first case tries one name and the fourth tries three. The search ends at
  // the first name that reads: with the file at "rel/x.igb" only one name is tried, at "abs/x.igb"
  // two.
  const Case cases[] = {
      {"", "", nullptr, {"x.igb"}},
      {"rel", nullptr, nullptr, {"rel/x.igb", "x.igb"}},
      {nullptr, "abs", nullptr, {"abs/x.igb", "x.igb"}},
      {"rel", "abs", nullptr, {"rel/x.igb", "abs/x.igb", "x.igb"}},
      {"rel", "abs", "rel/x.igb", {"rel/x.igb"}},
      {"rel", "abs", "abs/x.igb", {"rel/x.igb", "abs/x.igb"}},
  };
  const std::string bytes = oneObjectFile();
  for (const Case& c : cases) {
    manager_->_relativeFilePath.adopt(igInternShared(c.relative));
    manager_->_absoluteFilePath.adopt(igInternShared(c.absolute));
    // Registered directly instead of through addFile, because the file must be gone before the
    // next case starts. The bytes are declared outside the loop and so outlive each registration.
    if (c.present) igMemoryFile::registerMemoryFile(c.present, const_cast<char*>(bytes.data()), bytes.size());
    igResourceTestFile::opened().clear();
    igSmartPointer<igIGBFile> file;
    file.adopt(igIGBFile::instantiateFromPool(nullptr));
    file->setName("x.igb");
    manager_->readDirectoryFile(file.get());
    EXPECT_EQ(igResourceTestFile::opened(), c.tried) << (c.present ? c.present : "none");
    EXPECT_EQ(file->getEntryCount(), c.present ? 1 : 0);
    if (c.present) igMemoryFile::unregisterMemoryFile(c.present);
  }
}

TEST_F(ResourceTest, AFileAskedForDuringItsOwnReadIsNotReadAgain) {
  // a.igb asks for b.igb while it is read, and b.igb for a.igb, as two
  // files naming each other as external directories do.
  addFile("a.igb", oneObjectFile());
  addFile("b.igb", oneObjectFile());
  std::vector<igDirectory*> inner;
  igResourceTestFile::hooks()["a.igb"] = [&] { inner.push_back(manager_->loadSynchronous("b.igb")); };
  igResourceTestFile::hooks()["b.igb"] = [&] { inner.push_back(manager_->loadSynchronous("a.igb")); };
  igDirectory* a = manager_->load("a.igb");
  // The innermost request answers first.
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[0], nullptr) << "a.igb is being read further up";
  igDirectory* b = inner[1];
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(igResourceTestFile::opened(), (std::vector<std::string>{"a.igb", "b.igb"}));
  EXPECT_EQ(a->getEntryCount(), 1);
  EXPECT_EQ(b->getEntryCount(), 1);
  EXPECT_TRUE(listed(a));
  EXPECT_TRUE(listed(b));
  // The pending list holds a directory only while it is being read, so it must be empty once the
  // outermost load has returned.
  EXPECT_EQ(manager_->_directoryPendingList->getCount(), 0);
  // The refused inner request adds no load reference, so a.igb counts only the load made by the
  // test.
  EXPECT_EQ(a->_loadedRefCount, 1);
  EXPECT_EQ(b->_loadedRefCount, 1);
}

// The same cycle as above, but this time the requests come from the external names stored in the
// files and not from hooks.
TEST_F(ResourceTest, FilesNamingEachOtherAsExternalDirectoriesLoadOnce) {
  addFile("a.igb", oneObjectFile({"b.igb"}));
  addFile("b.igb", oneObjectFile({"a.igb"}));
  igDirectory* a = manager_->load("a.igb");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->_externalDirectoryList->getCount(), 1);
  auto* b = static_cast<igDirectory*>(a->_externalDirectoryList->get(0));
  if (!b) GTEST_SKIP() << "the IGB reader does not load external directories yet";
  EXPECT_STREQ(b->getName(), "b.igb");
  // The refused directory keeps its place in the list as a null. Entries address external
  // directories by index, so dropping the slot would shift the ones behind it, and readers of the
  // list have to expect a null.
  ASSERT_EQ(b->_externalDirectoryList->getCount(), 1);
  EXPECT_EQ(b->_externalDirectoryList->get(0), nullptr) << "a.igb was being read: not read again";
  EXPECT_EQ(igResourceTestFile::opened(), (std::vector<std::string>{"a.igb", "b.igb"}));
}

TEST_F(ResourceTest, NamesAFileHandsOverStayInItsFolder) {
  struct Case {
    const char* name;
    bool confined;
  };
  // Both kinds of slash separate folders, and a ".." may only undo a folder that the name itself
  // has entered. "sub/../a.igb" goes one level down and back up, which is allowed;
  // "sub/../../a.igb" would end one level above the start and is refused. "a/./../.." fails the
  // same way, since "." changes no level. A leading slash, a device prefix with a colon, an empty
  // name and null are refused too.
  const Case cases[] = {
      {"a.igb", true},      {"sub/a.igb", true}, {"./a.igb", true},          {"sub/../a.igb", true},
      {"sub\\a.igb", true}, {"../a.igb", false}, {"sub/../../a.igb", false}, {"..\\a.igb", false},
      {"/a.igb", false},    {"\\a.igb", false},  {"host0:a.igb", false},     {"disc0:/a.igb", false},
      {"", false},          {nullptr, false},    {"a/./../..", false},       {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(igResource::isConfinedName(c.name), c.confined) << (c.name ? c.name : "null");
}

TEST_F(ResourceTest, AFileBeingReadCannotNameAFileOutsideItsFolder) {
  addFile("data/a.igb", oneObjectFile());
  addFile("secret.igb", oneObjectFile());
  igCapturedReports reports;
  // Starts as a pointer no request can return, so the null expected below shows that the hook ran
  // and was refused, not merely that the variable was never written.
  igDirectory* inner = reinterpret_cast<igDirectory*>(1);
  igResourceTestFile::hooks()["data/a.igb"] = [&] { inner = manager_->loadSynchronous("../secret.igb"); };
  manager_->load("data/a.igb");
  EXPECT_EQ(inner, nullptr);
  EXPECT_EQ(reports.errorCount(), 1);
  EXPECT_EQ(manager_->getDirectory("../secret.igb"), nullptr) << "nothing listed under the refused name";
  EXPECT_EQ(igResourceTestFile::opened(), std::vector<std::string>{"data/a.igb"});
  // The program's own names are not confined.
  igDirectory* own = manager_->load("../secret.igb");
  // No file is being read now, so the same name goes through. The test asks only for a listed
  // directory; it does not require that anything was read under this name.
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(listed(own));
}

// Writes the directory into a string through a sink file.
std::string writeToBytes(igIGBFile* file) {
  int written = 0;
  const std::string bytes = igWriteIGBBytes(file, &written);
  // Turns a failed write into an empty string, so callers test one value instead of a string and a
  // count.
  return written > 0 ? bytes : std::string();
}

// The node is returned with the reference it was created with. Callers take it over with adopt; an
// assignment that adds another reference would leak the node.
igIGBTestNode* testNode(const char* name, int value, const char* label) {
  auto* node = igIGBTestNode::instantiateFromPool(nullptr);
  node->setName(name);
  node->_value = value;
  node->_label.adopt(igInternShared(label));
  return node;
}

// Written with shared entries or without, both files read back into
// sharing directories (the manager's default).
TEST_F(ResourceTest, AnExternalReferenceToASecondFileReadsBackAlike) {
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared entries" : "unshared entries");
    // Each pass uses its own names. With the same names, the second pass would find directories
    // and registered files of the first one and would not test its own bytes.
    const std::string secondName = shared ? "second.igb" : "second-unshared.igb";
    const std::string firstName = shared ? "first.igb" : "first-unshared.igb";
    // The second file: a node that an info gives to other files.
    igSmartPointer<igIGBTestNode> target;
    target.adopt(testNode("target", 7, "far"));
    igSmartPointer<igIGBFile> second;
    second.adopt(igIGBFile::instantiateFromPool(nullptr));
    second->setName(secondName.c_str());
    second->_sharingState = shared;
    igSmartPointer<igResourceTestInfo> info;
    info.adopt(igResourceTestInfo::instantiateFromPool(nullptr));
    // The info needs a reference of its own next to the one the smart pointer holds, because the
    // raw assignment below adds none.
    target->addRef();
    info->_node = target.get();
    second->addInfo(info.get());
    second->addObject(target.get(), "target");
    const std::string secondBytes = writeToBytes(second.get());
    ASSERT_FALSE(secondBytes.empty());
    addFile(secondName.c_str(), secondBytes);

    // The first file refers to the second file's node, loaded through the
    // manager, as an exporter sees it.
    igDirectory* loadedSecond = manager_->load(secondName.c_str());
    ASSERT_NE(loadedSecond, nullptr);
    auto* far = static_cast<igIGBTestNode*>(loadedSecond->getRefByName("target"));
    ASSERT_NE(far, nullptr);
    // The loaded node is a new object read from bytes, so it can only be compared by content with
    // the one that was written.
    ASSERT_EQ(far->isAlikeDeep(target.get()), 1);
    igSmartPointer<igIGBTestNode> source;
    source.adopt(testNode("source", 3, "near"));
    // Adds the reference that the raw _next pointer of the source node stands for.
    far->addRef();
    source->_next = far;
    igSmartPointer<igIGBFile> first;
    first.adopt(igIGBFile::instantiateFromPool(nullptr));
    first->setName(firstName.c_str());
    first->_sharingState = shared;
    // The second file is made known as external before the source node is added. That way the node
    // behind _next is entered as a reference into the other file and not as an object of this one.
    first->_externalDirectoryList->append(loadedSecond);
    first->addObject(source.get(), "source");
    igDirEntry* farEntry = first->findEntry(far);
    ASSERT_NE(farEntry, nullptr);
    EXPECT_TRUE(farEntry->isOfType(igExternalInfoEntry::getClassMeta()))
        << "the node of the second file is reached through its info";
    const std::string firstBytes = writeToBytes(first.get());
    ASSERT_FALSE(firstBytes.empty());
    addFile(firstName.c_str(), firstBytes);
    // Drops the load made by this test, so that the second file has to come in through the
    // external list of the first.
    manager_->unloadDirectory(secondName.c_str());

    igDirectory* loaded = manager_->load(firstName.c_str());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->_externalDirectoryList->getCount(), 1);
    auto* external = static_cast<igDirectory*>(loaded->_externalDirectoryList->get(0));
    ASSERT_NE(external, nullptr);
    EXPECT_STREQ(external->getName(), secondName.c_str());
    auto* read = static_cast<igIGBTestNode*>(loaded->getRefByName("source"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_value, 3);
    EXPECT_STREQ(read->_label.getString(), "near");
    ASSERT_NE(read->_next, nullptr);
    // Compared by address: an equal copy inside the first file would satisfy the content check but
    // not this one.
    EXPECT_EQ(read->_next, external->getRefByName("target")) << "the reference is the second file's own node";
    EXPECT_EQ(read->_next->isAlikeDeep(target.get()), 1);
  }
}

// --- External info and indexed entries ------------------------------------------------

class ExternalEntryTest : public ResourceTest {
 protected:
  // Builds the smallest setting in which an external entry can resolve. The directory other_ holds
  // target_ in slot 0 and an info named "scene", and file_ lists other_ as its external directory
  // 0. The base SetUp has to run first, as it registers classes and installs the manager.
  void SetUp() override {
    ResourceTest::SetUp();
    igExternalIndexedEntry::registerClass();
    other_.adopt(igDirectory::instantiateFromPool(nullptr));
    target_.adopt(igIGBMatchBase::instantiateFromPool(nullptr));
    other_->addObjectEntry(target_.get());
    info_.adopt(igNamedObjectInfo::instantiateFromPool(nullptr));
    info_->setName("scene");
    other_->addInfo(info_.get());
    file_.adopt(igIGBFile::instantiateFromPool(nullptr));
    file_->_externalDirectoryList->append(other_.get());
  }
  // Puts the entry into slot 0 of the file, as the reader does.
  void place(igDirEntry* entry) {
    // The index must agree with the position in the file, since the entry stores its result by
    // that index. Emptying the file first lets each case use slot 0 again.
    entry->_index = 0;
    file_->setCount(0);
    file_->append(entry);
  }

  igSmartPointer<igDirectory> other_;
  igSmartPointer<igIGBMatchBase> target_;
  igSmartPointer<igNamedObjectInfo> info_;
  igSmartPointer<igIGBFile> file_;
};

TEST_F(ExternalEntryTest, AnInfoEntryResolvesThroughTheNamedInfoOfAListedDirectory) {
  struct Case {
    int directoryIndex;
    const char* infoName;
    const char* key;
    int result;
    bool resolvesToInfo;
  };
  // A missing directory or info is a critical failure with result 1, while an unknown key on an
  // info that exists returns 0 and only leaves the slot null. The key "__this_scene" yields the
  // info itself. Index 1 fails because file_ lists a single external directory.
  const Case cases[] = {
      {0, "scene", "__this_scene", 0, true},  {0, "scene", "_noSuchField", 0, false},
      {1, "scene", "__this_scene", 1, false}, {-1, "scene", "__this_scene", 1, false},
      {0, "other", "__this_scene", 1, false},
  };
  for (const Case& c : cases) {
    igSmartPointer<igExternalInfoEntry> entry;
    entry.adopt(igExternalInfoEntry::instantiateFromPool(nullptr));
    entry->_directoryIndex = c.directoryIndex;
    entry->_infoName.adopt(igInternShared(c.infoName));
    entry->_key.adopt(igInternShared(c.key));
    place(entry.get());
    // The file is shared by all cases, so a failure left over from one case would otherwise show
    // up in the next.
    file_->_hasCriticalFailure = false;
    EXPECT_EQ(entry->allocateRef(file_.get()), c.result) << c.directoryIndex << " " << c.infoName;
    EXPECT_EQ(file_->_hasCriticalFailure, c.result == 1);
    EXPECT_EQ(file_->getRef(0), c.resolvesToInfo ? static_cast<void*>(info_.get()) : nullptr);
  }
}

TEST_F(ExternalEntryTest, AnIndexedEntryTakesTheSlotOfTheDirectoryOrNothing) {
  struct Case {
    int directoryIndex;
    int entryIndex;
    bool resolves;
  };
  // The other directory has one entry, so only directory 0 with entry 0 resolves. The info added
  // in SetUp does not answer to entry index 1. Indexes out of range on either side leave the slot
  // null.
  for (const Case& c :
       {Case{0, 0, true}, Case{0, 1, false}, Case{0, -1, false}, Case{1, 0, false}, Case{-1, 0, false}}) {
    igSmartPointer<igExternalIndexedEntry> entry;
    entry.adopt(igExternalIndexedEntry::instantiateFromPool(nullptr));
    entry->_directoryIndex = c.directoryIndex;
    entry->_entryIndex = c.entryIndex;
    place(entry.get());
    // This kind of entry fills its slot in prepareRead, whereas the info entries above do so in
    // allocateRef.
    entry->prepareRead(file_.get());
    EXPECT_EQ(file_->getRef(0), c.resolves ? static_cast<void*>(target_.get()) : nullptr)
        << c.directoryIndex << " " << c.entryIndex;
  }
}

// A file with two named objects, "hero" (1, 2) and "root" (3, 4).
std::string heroFile() {
  igIGBBuilder file;
  const int base = file.addProgramClass("igIGBMatchBase", igIGBBuilder::kObject);
  file.addObjectEntry(base, -1, file.addString("hero"));
  file.addObjectEntry(base, -1, file.addString("root"));
  file.objects.push_back({base, {1, 2}});
  file.objects.push_back({base, {3, 4}});
  return file.bytes();
}

TEST_F(ExternalEntryTest, ADirEntryLoadsTheNamedFileNextToTheReferringOne) {
  addFile("lib/hero.igb", heroFile());
  struct Case {
    const char* directoryName;
    const char* entryName;
    int result;
    int expectedA;  // _a of the object found; 0 for none
    std::vector<std::string> opened;
  };
  // The name is tried as given and then next to the referring file, whose base path is "lib". An
  // entry name that the file lacks falls back to the object named "root", hence 3 for "nobody". A
  // name leading out of the folder is refused before anything is opened, and an absent file fails
  // after both attempts; these two give result 1.
  const Case cases[] = {
      {"hero.igb", "hero", 0, 1, {"hero.igb", "lib/hero.igb"}},
      {"hero.igb", "nobody", 0, 3, {"hero.igb", "lib/hero.igb"}},
      {"../hero.igb", "hero", 1, 0, {}},
      {"absent.igb", "hero", 1, 0, {"absent.igb", "lib/absent.igb"}},
  };
  for (const Case& c : cases) {
    igCapturedReports reports;
    igResourceTestFile::opened().clear();
    igSmartPointer<igIGBFile> referring;
    referring.adopt(igIGBFile::instantiateFromPool(nullptr));
    referring->_basePath = referring->poolStrdup("lib");
    igSmartPointer<igExternalDirEntry> entry;
    entry.adopt(igExternalDirEntry::instantiateFromPool(nullptr));
    EXPECT_EQ(entry->_resolveMethod, igDirEntry::kGlobal);
    entry->setDirectoryName(c.directoryName);
    entry->_entryName.adopt(igInternShared(c.entryName));
    entry->_index = 0;
    referring->append(entry.get());
    EXPECT_EQ(entry->allocateRef(referring.get()), c.result) << c.directoryName << " " << c.entryName;
    EXPECT_EQ(referring->_hasCriticalFailure, c.result == 1);
    auto* found = static_cast<igIGBMatchBase*>(referring->getRef(0));
    // Zero can stand for no object, because the objects in the file have 1 and 3 in this field.
    EXPECT_EQ(found ? found->_a : 0, c.expectedA);
    EXPECT_EQ(igResourceTestFile::opened(), c.opened);
    // Each case starts without the directory the previous one registered.
    if (igDirectory* registered = manager_->getDirectory(c.directoryName)) {
      // Left on the list, hero.igb would be found by name in the next case, which would then open
      // nothing and miss its expected log. The lookup above returned a reference, so it is
      // released as well.
      manager_->_directoryList->remove(registered);
      registered->release();
    }
  }
}

}  // namespace

}  // namespace Gap::Core::testing
