// Device archives over the console's devices: the set-up, the file index
// and its shared handles, the cutting of requests into work items, and
// chunked reads of "disc0:" and "host0:" files, synchronous and
// asynchronous, through the file context.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igPSPDeviceArchive.h"
#include "engine/core/io/igRefCountedFileHandle.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "platform/io/faults.h"
#include "platform/io/io.h"
#include "platform/kernel/errors.h"
#include "tests/engine/core/io/igArchiveTestSupport.h"

namespace Gap::Core::testing {
namespace {

using platform::io::IoCall;

// Fixture for the tests of the device archives. The archives carry the names "sync" and "async",
// and the tests later open files by these names, so an archive has to be added before a file is
// opened on it.
class DeviceArchiveTest : public ArchiveTestBase {
 protected:
  igPSPSynchronousDeviceArchive* synchronous(const char* preName = nullptr) {
    // The archive is asked for by its generic class and then cast to the console class. The cast
    // holds because creation by the generic class meta yields the console class, which the first
    // test checks; without that the tests would work through a wrong type.
    auto* archive = addArchive<igSynchronousDeviceArchive>("sync");
    // The pre-name has to be in place before the activation, because mounting the device reads it
    // and writes the completed form back, for example "data" becomes "host0:data".
    if (preName) archive->_preName.adopt(igInternShared(preName));
    return static_cast<igPSPSynchronousDeviceArchive*>(archive);
  }
  igPSPAsynchronousDeviceArchive* asynchronous(const char* preName = nullptr) {
    auto* archive = addArchive<igAsynchronousDeviceArchive>("async");
    if (preName) archive->_preName.adopt(igInternShared(preName));
    return static_cast<igPSPAsynchronousDeviceArchive*>(archive);
  }
  // The synchronous archive ("sync"), or the asynchronous one ("async")
  // with a 4096-byte transfer buffer, activated; null when the activation
  // fails.
  igDeviceArchive* activated(bool async) {
    igDeviceArchive* archive = async ? static_cast<igDeviceArchive*>(asynchronous()) : synchronous();
    // Set before the activation. Changing the size of an active archive takes a deactivate and a
    // new activate, as the test of the work items does.
    if (async) archive->_bufferSize = 4096;
    return archive->activate() ? archive : nullptr;
  }
  // Takes over the list: the names are copied into strings and the list is released, so a listing
  // can be passed straight in and must not be used afterwards. A null list gives an empty vector.
  std::vector<std::string> names(igStringRefList* list) {
    std::vector<std::string> result;
    for (int i = 0; list && i < list->getCount(); ++i) result.push_back(list->get(i).getString());
    if (list) list->release();
    return result;
  }
  // Finds out the working directory by opening a name without a device. The tests put a "here.txt"
  // with a different text into each candidate folder, so the text read tells which folder is
  // current; an empty string means that none was found there.
  static std::string currentDirectoryFile() {
    const SceUID fd = sceIoOpen("here.txt", PSP_O_RDONLY, 0);
    if (fd < 0) return "";
    // The array starts zeroed and at most 15 of its 16 bytes are read, so the text is terminated
    // whatever the file holds.
    char text[16] = {};
    sceIoRead(fd, text, sizeof text - 1);
    sceIoClose(fd);
    return text;
  }
};

TEST_F(DeviceArchiveTest, MetaObjectsMakeTheConsoleClasses) {
  // Both objects were requested through the generic class metas, so a pass means that the meta
  // objects put the console classes in their place.
  EXPECT_TRUE(synchronous()->isOfType(igPSPSynchronousDeviceArchive::getClassMeta()));
  EXPECT_TRUE(asynchronous()->isOfType(igPSPAsynchronousDeviceArchive::getClassMeta()));
}

TEST_F(DeviceArchiveTest, TheSetUpGivesTheConsoleDefaults) {
  igPSPSynchronousDeviceArchive* archive = synchronous();
  ASSERT_TRUE(archive->activate());
  EXPECT_EQ(archive->_alignment, 2048);
  EXPECT_EQ(archive->_bufferAlignment, 64);
  EXPECT_EQ(archive->_readDataRate, 1408000u);
  EXPECT_EQ(archive->_seekTime, 125u);
  EXPECT_EQ(archive->_updateTime, 4000000);
  // The default transfer buffer is 3 * 2048 bytes, a multiple of the alignment above. The chunk
  // sizes in the synchronous tests further down follow from this 6144.
  EXPECT_EQ(archive->_bufferSize, 6144u);
  EXPECT_TRUE(archive->_canWrite);

  struct Case {
    int given;
    int alignment;
  };
  // The alignment is rounded up to a multiple of 2048: 100 becomes 2048, 3000 lies between 2048
  // and 4096 and becomes 4096, and 4096 stays as it is.
  for (const Case& c : {Case{100, 2048}, Case{3000, 4096}, Case{4096, 4096}}) {
    // Created directly and not added under a name, so the test holds the reference and releases it
    // at the end of the pass.
    igPSPAsynchronousDeviceArchive* other = static_cast<igPSPAsynchronousDeviceArchive*>(
        igMetaObject::createInstance(igAsynchronousDeviceArchive::getClassMeta(), pool_->get()));
    other->_alignment = c.given;
    // Mounting alone adjusts the alignment; no activation is needed for it.
    EXPECT_TRUE(igPSPDeviceArchive::mountDevice(*other));
    EXPECT_EQ(other->_alignment, c.alignment) << c.given;
    other->release();
  }
}

// Mounting completes the pre-name and changes the working directory. A bare "data" gets the device
// put in front, while "host0:data" is not prefixed a second time. On the disc the pre-name becomes
// the root, but the working directory becomes PSP_GAME/USRDIR.
TEST_F(DeviceArchiveTest, PreNamesAndWorkingDirectoriesOfTheTwoDevices) {
  sandbox.put("host0/here.txt", "host root");
  sandbox.put("host0/data/here.txt", "host data");
  sandbox.put("disc0/PSP_GAME/USRDIR/here.txt", "usrdir");
  struct Case {
    int kind;
    const char* preName;
    const char* mounted;
    const char* directoryFile;
  };
  const Case cases[] = {
      {igPSPFolder::kDeviceHost, nullptr, "host0:", "host root"},
      {igPSPFolder::kDeviceHost, "data", "host0:data", "host data"},
      {igPSPFolder::kDeviceHost, "host0:data", "host0:data", "host data"},
      {igPSPFolder::kDeviceDisc, nullptr, "disc0:/", "usrdir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mounted);
    // The device kind is a static setting and not a member of the archive, so it has to be chosen
    // before the mount that depends on it.
    igPSPFolder::setDeviceKind(c.kind);
    auto* archive = static_cast<igDeviceArchive*>(
        igMetaObject::createInstance(igSynchronousDeviceArchive::getClassMeta(), pool_->get()));
    if (c.preName) archive->_preName.adopt(igInternShared(c.preName));
    EXPECT_TRUE(igPSPDeviceArchive::mountDevice(*archive));
    EXPECT_STREQ(archive->_preName.getString(), c.mounted);
    // The working directory is shared by the whole process and moved by the mount, so it is
    // checked before the next case mounts again.
    EXPECT_EQ(currentDirectoryFile(), c.directoryFile);
    // Writing is allowed on the host and refused on the disc.
    EXPECT_EQ(archive->_canWrite, c.kind == igPSPFolder::kDeviceHost);
    archive->release();
  }
}

// Goes through activate() and not mountDevice(), so that a failed mount is shown to stop the whole
// activation and to leave the archive inactive.
TEST_F(DeviceArchiveTest, TheSetUpFails) {
  struct Case {
    const char* what;
    int kind;
    const char* preName;
    bool neverReady;
  };
  // The long folder name has 29 characters, 30 bytes with its terminator, and the "host0:" that a
  // mount puts in front of a bare name adds six more.
  const Case cases[] = {
      {"a disc that never gets ready", igPSPFolder::kDeviceDisc, nullptr, true},
      {"a missing host folder", igPSPFolder::kDeviceHost, "nowhere", false},
      {"a pre-name too long for the device text", igPSPFolder::kDeviceHost, "a-folder-name-of-thirty-bytes", false},
      {"a disc folder too long for the working directory", igPSPFolder::kDeviceDisc, "disc0:/abcdefghij", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set in each pass, also to false, so the drive that never gets ready affects the first case
    // alone and the checks after the loop run with a working drive.
    platform::io::setDriveNeverReady(c.neverReady);
    igPSPFolder::setDeviceKind(c.kind);
    auto* archive = static_cast<igDeviceArchive*>(
        igMetaObject::createInstance(igSynchronousDeviceArchive::getClassMeta(), pool_->get()));
    if (c.preName) archive->_preName.adopt(igInternShared(c.preName));
    EXPECT_FALSE(archive->activate());
    EXPECT_FALSE(archive->_activated);
    archive->release();
  }
  // The last case left the disc selected. The host is chosen again to look at the error texts,
  // which the loop does not check.
  igPSPFolder::setDeviceKind(igPSPFolder::kDeviceHost);
  igPSPSynchronousDeviceArchive* archive = synchronous("a-folder-name-of-thirty-bytes");
  EXPECT_FALSE(archive->activate());
  // activate() is given no request, so the text of its failure is found on the archive's own
  // _fileSizeFileDescriptor.
  EXPECT_STREQ(archive->_fileSizeFileDescriptor->_errorStatus.getString(), "mountDevice(): name too long!");
  // A post-name too long for the 256-byte text fails the device activation.
  archive->_preName = igStringRef();
  // The pre-name was cleared first; with the long one still in place the mount would fail again
  // and leave its own text before the post-name mattered.
  archive->_postName.adopt(igInternShared(std::string(300, 'p').c_str()));
  EXPECT_FALSE(archive->activate());
  EXPECT_STREQ(archive->_fileSizeFileDescriptor->_errorStatus.getString(), "activate(): name too long!");
}

TEST_F(DeviceArchiveTest, ConsolePathsUseSlashesAndALowerCaseDevice) {
  char path[64];
  // Backslashes become slashes over the whole path, but lower case is applied to the part before
  // the colon alone: "Data" and "File.BIN" keep their capitals.
  igPSPDeviceArchive::convertPath(path, "HOST0:\\Data\\File.BIN");
  EXPECT_STREQ(path, "host0:/Data/File.BIN");
  std::strcpy(path, "No\\Device");
  // Source and destination may be the same buffer. Without a colon there is no device part, so the
  // capitals of "No" and "Device" stay.
  igPSPDeviceArchive::convertPath(path, path);
  EXPECT_STREQ(path, "No/Device");
  // The generic archives turn the other way.
  igArchive* generic = synchronous();
  // The qualified call reaches the generic conversion, which a plain call on this console object
  // would not have to do.
  generic->igArchive::convertPath(path, "a/b/c");
  EXPECT_STREQ(path, "a\\b\\c");
}

TEST_F(DeviceArchiveTest, ListingsOfTheHostAndOfTheDisc) {
  sandbox.put("host0/a.bin", "1");
  sandbox.put("host0/sub/b.bin", "22");
  sandbox.put("host0/sub/deeper/c.bin", "333");
  igPSPSynchronousDeviceArchive* host = synchronous();
  // The files are put before the activation because the index is built during it; a file added
  // later would not be counted below.
  ASSERT_TRUE(host->activate());
  EXPECT_EQ(names(host->listFiles()), (std::vector<std::string>{"a.bin"}));
  // Names are relative to the mounted folder and use slashes. The vectors compare element by
  // element, so the order of the listing is checked as well.
  EXPECT_EQ(names(host->listFilesRecursive()), (std::vector<std::string>{"a.bin", "sub/b.bin", "sub/deeper/c.bin"}));
  // The index holds every file, with its size, in as many buckets.
  EXPECT_EQ(host->_fileIndices->getCount(), 3);
  EXPECT_EQ(host->_fileSizes->getCount(), 3);
  igStringRef deeper;
  deeper.adopt(igInternShared("host0:sub/deeper/c.bin"));
  // The index maps a qualified name to a number, and that number is the file's position in
  // _fileSizes. The key is the pre-name "host0:" joined directly with the relative name, with no
  // slash between them.
  int number = -1;
  ASSERT_TRUE(host->_fileIndices->find(deeper, igHashStringRef(deeper), number));
  // The sizes are 64-bit values in the list's raw data, so the pointer is cast before indexing.
  // "c.bin" holds "333", hence 3.
  EXPECT_EQ(static_cast<const uint64_t*>(host->_fileSizes->getData())[number], 3u);

  // Two files lie inside PSP_GAME/USRDIR and two outside it. The listing starts at USRDIR, so
  // "root.bin" and "other.bin" must not appear, and the names come out relative to USRDIR.
  sandbox.put("disc0/root.bin", "r");
  sandbox.put("disc0/PSP_GAME/USRDIR/top.bin", "t");
  sandbox.put("disc0/PSP_GAME/USRDIR/sub/inner.bin", "i");
  sandbox.put("disc0/PSP_GAME/other.bin", "o");
  // Switching the kind after the host archive was activated affects the next mount, which is the
  // disc archive's.
  igPSPFolder::setDeviceKind(igPSPFolder::kDeviceDisc);
  igPSPAsynchronousDeviceArchive* disc = asynchronous();
  ASSERT_TRUE(disc->activate());
  EXPECT_FALSE(disc->_canWrite);
  EXPECT_EQ(names(disc->listFilesRecursive()), (std::vector<std::string>{"sub/inner.bin", "top.bin"}));
}

TEST_F(DeviceArchiveTest, WithoutBuildingTheIndexFilesAreIndexedOnFirstOpen) {
  sandbox.put("host0/late.bin", "12345");
  igPSPSynchronousDeviceArchive* archive = synchronous();
  archive->_buildFileIndices = false;
  archive->_caseSensitive = false;
  ASSERT_TRUE(archive->activate());
  // getCount() of the index is its number of buckets, not of files: 32 are made although no file
  // has been entered, as the empty size list shows.
  EXPECT_EQ(archive->_fileIndices->getCount(), 32);
  EXPECT_EQ(archive->_fileSizes->getCount(), 0);
  // Upper-cased qualified names: the host's file system does not fold case.
  EXPECT_EQ(open("sync", "late.bin"), nullptr);
  // The flag is looked at when a file is opened, so the change works without a new activation.
  archive->_caseSensitive = true;
  igFileDescriptor* descriptor = open("sync", "late.bin");
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(descriptor->_fileSize, 5u);
  EXPECT_STREQ(descriptor->_qualifiedFilename.getString(), "host0:late.bin");
  // One entry after two opens: the successful one entered the file, and the failed one before it
  // left nothing behind.
  EXPECT_EQ(archive->_fileSizes->getCount(), 1);
  // A read open holds no handle until its work items run.
  EXPECT_EQ(igPSPDeviceArchive::toFd(descriptor->_fileHandle), -1);
}

TEST_F(DeviceArchiveTest, OpensOfOneFileShareItsHandle) {
  sandbox.put("host0/shared.bin", "abc");
  igPSPSynchronousDeviceArchive* archive = synchronous();
  ASSERT_TRUE(archive->activate());
  igFileDescriptor* first = open("sync", "shared.bin");
  igFileDescriptor* second = open("sync", "shared.bin");
  ASSERT_TRUE(first && second);
  // Opening for reading takes no handle, so the test asks for it explicitly. The first call opens
  // the file, the second finds the shared handle and raises its count to 2.
  ASSERT_TRUE(archive->openHandle(first));
  ASSERT_TRUE(archive->openHandle(second));
  EXPECT_EQ(first->_fileHandle, second->_fileHandle);
  auto* handle = static_cast<igRefCountedFileHandle*>(archive->_fileHandles->get(0));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->_fileHandleRefCount, 2u);
  // The number is kept aside because the tests below probe the file after the descriptors have let
  // go of it.
  const int fd = igPSPDeviceArchive::toFd(first->_fileHandle);
  EXPECT_TRUE(archive->close(first));
  EXPECT_EQ(handle->_fileHandleRefCount, 1u);
  char byte;
  // Reading a byte through the saved number tells whether the device file is still open,
  // independently of what the archive records. The file's three bytes leave enough for this read.
  EXPECT_EQ(sceIoRead(fd, &byte, 1), 1) << "still open";
  EXPECT_TRUE(archive->close(second));
  // The slot is emptied with the last close. A stale entry here would be handed to the next open
  // of the same file.
  EXPECT_EQ(archive->_fileHandles->get(0), nullptr);
  EXPECT_LT(sceIoRead(fd, &byte, 1), 0) << "closed with the last";
  EXPECT_EQ(first->_state, igFileDescriptor::kClosed);

  // A handle still shared when the archive goes is closed with it.
  ASSERT_TRUE(archive->openHandle(first));
  // Saved before the deactivation for the same kind of probe; a failing read afterwards shows that
  // the device file was closed although no close() was called for the request.
  const int left = igPSPDeviceArchive::toFd(first->_fileHandle);
  archive->deactivate();
  EXPECT_LT(sceIoRead(left, &byte, 1), 0);
  ASSERT_TRUE(archive->activate());

  // Only ready or failed requests close; an unknown name fails.
  second->_state = igFileDescriptor::kReading;
  EXPECT_FALSE(archive->close(second));
  EXPECT_EQ(second->_state, igFileDescriptor::kReading);
  second->_state = igFileDescriptor::kReady;
  // close() finds the shared handle through the qualified name, so replacing that name with one
  // the index does not hold makes the lookup fail.
  second->_qualifiedFilename.adopt(igInternShared("host0:unknown"));
  EXPECT_FALSE(archive->close(second));
  EXPECT_EQ(second->_state, igFileDescriptor::kError);
  EXPECT_STREQ(second->_errorStatus.getString(), "close(): could not find file!");
}

TEST_F(DeviceArchiveTest, NamesTooLongForTheQualifiedTextFailTheOpen) {
  igPSPSynchronousDeviceArchive* archive = synchronous();
  ASSERT_TRUE(archive->activate());
  const std::string longName(300, 'n');
  igStringRef target;
  target.adopt(igInternShared("sync"));
  // The descriptor is made here and passed in because a failed open returns null; the state and
  // the text can then still be read from the test's own reference.
  auto* descriptor = igFileDescriptor::instantiateFromPool(pool_->get());
  EXPECT_EQ(archive->open(descriptor, longName.c_str(), igFileDescriptor::kRead), nullptr);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kError);
  EXPECT_STREQ(descriptor->_errorStatus.getString(), "setDescriptorName(): name too long!");
  descriptor->release();
}

// --- Work items ---------------------------------------------------------------

struct ItemShape {
  unsigned int size;
  uint64_t readOffset;
  // True when the item reads into the archive's own buffer, false when it reads straight into the
  // request's.
  bool intoTransferBuffer;
};

// Gives the items in the order in which they run, which is the reverse of their order in the work
// list.
std::vector<ItemShape> shapes(igArchive* archive) {
  std::vector<ItemShape> result;
  // The last item runs first.
  for (int i = archive->_workList->getCount() - 1; i >= 0; --i) {
    igWorkItem* item = archive->_workList->getItem(i);
    result.push_back({item->_size, item->_readOffset, item->_buffer == archive->_buffer});
  }
  return result;
}

// Comparing two vectors of shapes needs this operator for their elements.
bool operator==(const ItemShape& a, const ItemShape& b) {
  return a.size == b.size && a.readOffset == b.readOffset && a.intoTransferBuffer == b.intoTransferBuffer;
}

// Checks the cutting alone: the requests are filled in by hand, turned into items and the items
// are thrown away without a read.
TEST_F(DeviceArchiveTest, RequestsAreCutIntoChunksOfTheTransferBuffer) {
  sandbox.put("host0/big.bin", pattern(20000));
  igPSPSynchronousDeviceArchive* archive = synchronous();
  ASSERT_TRUE(archive->activate());
  igFileDescriptor* a = open("sync", "big.bin");
  igFileDescriptor* b = open("sync", "big.bin");
  igFileDescriptor* empty = open("sync", "big.bin");
  // 12388 bytes are cut by the 6144-byte buffer into 6144, 6144 and 100. The position 300 goes to
  // the first item, and the following ones hold 0.
  a->_size = 6144 * 2 + 100;
  a->_readOffset = 300;
  b->_size = 6144;
  b->_readOffset = 0;
  empty->_size = 0;
  auto* batch = igFileDescriptorList::instantiateFromPool(pool_->get());
  // The empty request stands between the two others to show that it adds no item and does not
  // disturb the order of its neighbours.
  for (igFileDescriptor* d : {a, empty, b}) batch->append(d);
  archive->makeWorkList(batch);
  batch->release();
  // Only a request's first chunk carries its position; nothing for 0 bytes.
  EXPECT_EQ(shapes(archive),
            (std::vector<ItemShape>{{6144, 300, true}, {6144, 0, true}, {100, 0, true}, {6144, 0, true}}));
  // Drops the items before anything services the archive, as these requests were never meant to be
  // read.
  archive->_workList->clear();

  igPSPAsynchronousDeviceArchive* async = asynchronous();
  async->_bufferSize = 4096;
  ASSERT_TRUE(async->activate());
  // Both requests are cut alike into 4096 + 904 = 5000 bytes. A start at 100, which is no multiple
  // of 2048, changes neither the sizes nor the buffer used.
  igFileDescriptor* aligned = open("async", "big.bin");
  igFileDescriptor* unaligned = open("async", "big.bin");
  aligned->_size = 5000;
  aligned->_readOffset = 2048;
  unaligned->_size = 5000;
  unaligned->_readOffset = 100;
  batch = igFileDescriptorList::instantiateFromPool(pool_->get());
  batch->append(aligned);
  batch->append(unaligned);
  async->makeWorkList(batch);
  batch->release();
  // Only a request's first chunk carries its position.
  EXPECT_EQ(shapes(async),
            (std::vector<ItemShape>{{4096, 2048, true}, {904, 0, true}, {4096, 100, true}, {904, 0, true}}));
  async->_workList->clear();

  // Without a transfer buffer: one item straight into the request's buffer.
  async->deactivate();
  // Changed between deactivate() and activate(), so the archive comes up again without a transfer
  // buffer.
  async->_bufferSize = 0;
  ASSERT_TRUE(async->activate());
  // 64 bytes are enough for a request of 5000, because the address is merely compared and the item
  // is cleared before it could run.
  char destination[64];
  aligned->_buffer = destination;
  batch = igFileDescriptorList::instantiateFromPool(pool_->get());
  batch->append(aligned);
  async->makeWorkList(batch);
  batch->release();
  ASSERT_EQ(async->_workList->getCount(), 1);
  EXPECT_EQ(async->_workList->getItem(0)->_buffer, destination);
  EXPECT_EQ(async->_workList->getItem(0)->_size, 5000u);
  async->_workList->clear();
}

// --- Reads -----------------------------------------------------------------------

struct ReadCase {
  // Names the folder in the sandbox and has to agree with kind, which selects the device the
  // archive mounts.
  const char* device;
  int kind;
  bool asynchronous;
  unsigned int transferBuffer;  // asynchronous only; 0: none
  int pollsInFlight;
};

class DeviceArchiveReads : public DeviceArchiveTest, public ::testing::WithParamInterface<ReadCase> {};

// Reads spans of one file through the file context and compares them byte by byte, which catches
// lost, repeated or misplaced chunks.
TEST_P(DeviceArchiveReads, ChunkedFilesArriveWhole) {
  const ReadCase& c = GetParam();
  const std::string bytes = pattern(20000);
  igPSPFolder::setDeviceKind(c.kind);
  // An opened name is joined to the pre-name. For the disc that is "disc0:/", the root, so the
  // file lies in disc0/data and not under the working directory PSP_GAME/USRDIR.
  sandbox.put(std::string(c.device) + "/data/file.bin", bytes);
  platform::io::setAsyncPollsInFlight(c.pollsInFlight);
  igDeviceArchive* archive;
  if (c.asynchronous) {
    igPSPAsynchronousDeviceArchive* async = asynchronous();
    async->_bufferSize = c.transferBuffer;
    archive = async;
  } else {
    archive = synchronous();
  }
  ASSERT_TRUE(archive->activate());
  const char* target = c.asynchronous ? "async" : "sync";
  struct Span {
    uint64_t size;
    uint64_t offset;
  };
  // The whole file takes 6144 * 3 + 1568 bytes with the synchronous buffer and 4096 * 4 + 3616
  // with the asynchronous one. The other spans start at an aligned offset, at an unaligned one and
  // at the last byte. None goes past byte 20000, so all must end as kComplete.
  for (const Span& span : {Span{20000, 0}, Span{15000, 2048}, Span{9000, 777}, Span{1, 19999}}) {
    SCOPED_TRACE(::testing::Message() << span.size << " at " << span.offset);
    igFileDescriptor* descriptor = open(target, "data/file.bin");
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->_fileSize, 20000u);
    EXPECT_TRUE(sameBytes(readBytes(descriptor, span.size, span.offset), bytes.substr(span.offset, span.size)));
    EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
    EXPECT_EQ(descriptor->_status, igFileDescriptor::kComplete);
    // Checked after each span, so a work item left over from one read cannot hide in the next.
    EXPECT_TRUE(archive->isIdle());
  }
  // Every shared handle went back with its last item.
  for (int i = 0; i < archive->_fileHandles->getCount(); ++i) EXPECT_EQ(archive->_fileHandles->get(i), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DiscAndHost, DeviceArchiveReads,
                         ::testing::Values(ReadCase{"host0", igPSPFolder::kDeviceHost, false, 0, 0},
                                           ReadCase{"disc0", igPSPFolder::kDeviceDisc, false, 0, 0},
                                           ReadCase{"host0", igPSPFolder::kDeviceHost, true, 4096, 0},
                                           ReadCase{"disc0", igPSPFolder::kDeviceDisc, true, 4096, 3},
                                           ReadCase{"host0", igPSPFolder::kDeviceHost, true, 0, 2}));

// Two requests for the same file can share one handle, and with it one file position. A later
// chunk carries the offset 0, and so does a read from the start of the file. If the second
// request's first chunk were taken for a continuation, it would go on at 8000 instead of returning
// to 0.
TEST_F(DeviceArchiveTest, TwoReadsOfOneFileFromItsStartBothStartThere) {
  const std::string bytes = pattern(10000);
  sandbox.put("host0/twice.bin", bytes);
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "asynchronous" : "synchronous");
    igDeviceArchive* archive = activated(async);
    ASSERT_NE(archive, nullptr);
    const char* target = async ? "async" : "sync";
    igFileDescriptor* first = open(target, "twice.bin");
    igFileDescriptor* second = open(target, "twice.bin");
    std::vector<char> one(8000), two(8000);
    // The destinations are set before the reads; a read without one would lock the archive after
    // its first chunk.
    context_->setBufferWithSize(first, one.data(), 8000);
    context_->setBufferWithSize(second, two.data(), 8000);
    context_->read(first, 8000, 0);
    context_->read(second, 8000, 0);
    // Serves until the second request is done. The first one, queued before it, is compared as
    // well and so has to be finished by then.
    serve(second);
    EXPECT_TRUE(sameBytes(std::string(one.data(), 8000), bytes.substr(0, 8000)));
    EXPECT_TRUE(sameBytes(std::string(two.data(), 8000), bytes.substr(0, 8000)));
  }
}

// A file that ends early gives a ready request with the status kPartial, not an error. The request
// wants bytes 1000 to 10000 of 9500, so 8500 arrive. Synchronously the chunks are 6144 and 2856,
// and the second gets 2356; asynchronously they are 4096, 4096 and 808, and the last gets 308.
TEST_F(DeviceArchiveTest, AReadPastTheEndEndsWithWhatTheFileHeld) {
  // Only the request's last chunk, synchronous or not, crosses the end.
  const std::string bytes = pattern(9500);
  sandbox.put("host0/short.bin", bytes);
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "asynchronous" : "synchronous");
    igDeviceArchive* archive = activated(async);
    ASSERT_NE(archive, nullptr);
    igFileDescriptor* descriptor = open(async ? "async" : "sync", "short.bin");
    EXPECT_TRUE(sameBytes(readBytes(descriptor, 9000, 1000), bytes.substr(1000)));
    EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
    EXPECT_EQ(descriptor->_status, igFileDescriptor::kPartial);
    EXPECT_TRUE(archive->isIdle());
    // The short chunk still counts as the request's last one, so the shared handle has to be given
    // back here too.
    EXPECT_EQ(archive->_fileHandles->get(0), nullptr);
  }
}

TEST_F(DeviceArchiveTest, AReadWithoutADestinationLocksTheArchiveUntilACancel) {
  sandbox.put("host0/locked.bin", pattern(20000));
  igPSPSynchronousDeviceArchive* archive = synchronous();
  ASSERT_TRUE(archive->activate());
  igFileDescriptor* descriptor = open("sync", "locked.bin");
  // No destination was set, so the first chunk has nowhere to go beyond the transfer buffer. The
  // archive locks to keep those bytes there.
  context_->read(descriptor, 20000, 0);
  context_->service(archive->_scheduler);
  EXPECT_TRUE(archive->_lock);
  EXPECT_EQ(descriptor->_bytesProcessed, 6144u);
  EXPECT_TRUE(sameBytes(std::string(static_cast<char*>(archive->_buffer), 6144), pattern(6144)));
  const int items = archive->_workList->getCount();
  // A second pass must take no item while the lock holds; another chunk would overwrite the 6144
  // bytes waiting in the buffer.
  context_->service(archive->_scheduler);
  EXPECT_EQ(archive->_workList->getCount(), items) << "locked";
  // A cancelled request in an item stops; the next service drops it.
  EXPECT_TRUE(archive->cancel(descriptor));
  EXPECT_FALSE(archive->_lock);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kStopping);
  archive->service();
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
  EXPECT_TRUE(archive->isIdle());
  // One still only queued becomes ready at once.
  descriptor->_state = igFileDescriptor::kReading;
  EXPECT_TRUE(archive->cancel(descriptor));
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
}

TEST_F(DeviceArchiveTest, WritesGoToTheHostAndAShortOneFails) {
  igPSPSynchronousDeviceArchive* archive = synchronous();
  ASSERT_TRUE(archive->activate());
  igFileDescriptor* descriptor = open("sync", "out.bin", igFileDescriptor::kWrite);
  ASSERT_NE(descriptor, nullptr);
  char text[] = "0123456789";
  EXPECT_TRUE(archive->write(descriptor, text, 10, 0));
  EXPECT_EQ(descriptor->_status, igFileDescriptor::kComplete);
  // Starts 10 bytes past the end of what was written. The bytes from 10 to 19 come out as zeros,
  // which makes the file 23 bytes long.
  EXPECT_TRUE(archive->write(descriptor, text, 3, 20));
  EXPECT_EQ(sandbox.read("host0/out.bin"), std::string("0123456789") + std::string(10, '\0') + "012");
  // Lets through 4 of the 10 bytes. Unlike a read that reaches the end of the file, a short write
  // is an error.
  platform::io::limitTransfers(4);
  EXPECT_FALSE(archive->write(descriptor, text, 10, 0));
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kError);
  EXPECT_STREQ(descriptor->_errorStatus.getString(), "write(): unexpected number of bytes written!");
  // 0 lifts the limit again; the error state is then reset by hand so that the close starts from a
  // ready request.
  platform::io::limitTransfers(0);
  descriptor->_state = igFileDescriptor::kReady;
  EXPECT_TRUE(context_->close(descriptor));
  // The close measured the file.
  EXPECT_EQ(static_cast<const uint64_t*>(archive->_fileSizes->getData())[0], 23u);
}

// --- Faults -----------------------------------------------------------------------

struct FaultCase {
  bool asynchronous;
  IoCall call;
  int error;
  SceSize transferLimit;
  const char* text;
};

class DeviceArchiveFaults : public DeviceArchiveTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DeviceArchiveFaults, EachReadFaultLeavesItsText) {
  const FaultCase& c = GetParam();
  sandbox.put("host0/faulty.bin", pattern(20000));
  igDeviceArchive* archive;
  if (c.asynchronous) {
    archive = asynchronous();
    archive->_bufferSize = 4096;
  } else {
    archive = synchronous();
  }
  ASSERT_TRUE(archive->activate());
  igFileDescriptor* descriptor = open(c.asynchronous ? "async" : "sync", "faulty.bin");
  ASSERT_NE(descriptor, nullptr);
  // The faults are set after the open. An open for reading does not touch the device file, so even
  // the kOpen fault strikes later, when the first work item asks for its handle.
  if (c.transferLimit) platform::io::limitTransfers(c.transferLimit);
  // The last argument is the number of calls that fail; with 1 the fault is used up by the first
  // matching call.
  if (c.error) platform::io::injectError(c.call, c.error, 1);
  readBytes(descriptor, 20000, 0);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kError);
  EXPECT_STREQ(descriptor->_errorStatus.getString(), c.text);
  // The failed request went, and with it its handle.
  EXPECT_TRUE(archive->isIdle());
  EXPECT_EQ(archive->_fileHandles->get(0), nullptr);
  // The transfer limit stays in force until it is cleared, so the repeated read below would fail
  // without this.
  platform::io::clearFaults();
  // The archive serves the next request as before.
  descriptor->_state = igFileDescriptor::kReady;
  EXPECT_TRUE(sameBytes(readBytes(descriptor, 20000, 0), pattern(20000)));
}

// In the two cases with a limit of 1000 the named call has no effect, as nothing is injected: the
// first chunk, of 6144 or 4096 bytes, comes back with 1000 although the file goes on.
INSTANTIATE_TEST_SUITE_P(
    EveryText, DeviceArchiveFaults,
    ::testing::Values(
        FaultCase{false, IoCall::kSeek, SCE_ERROR_ERRNO_EIO, 0, "read(): sceIoLseek() failed!"},
        FaultCase{false, IoCall::kRead, SCE_KERNEL_ERROR_ASYNC_BUSY, 0, "read(): sceIoRead() - Async System Busy!"},
        FaultCase{false, IoCall::kRead, SCE_KERNEL_ERROR_BADF, 0, "read(): sceIoRead() - BadF!"},
        FaultCase{false, IoCall::kRead, SCE_ERROR_ERRNO_EIO, 0, "read(): sceIoRead() - unknown or device error!"},
        FaultCase{false, IoCall::kRead, 0, 1000, "read(): unexpected number of bytes read!"},
        FaultCase{false, IoCall::kOpen, SCE_ERROR_ERRNO_ENOENT, 0, "openHandle(): could not open file handle!"},
        FaultCase{true, IoCall::kSeekAsync, SCE_ERROR_ERRNO_EIO, 0, "read(): sceIoLSeekAsync() failed!"},
        FaultCase{true, IoCall::kReadAsync, SCE_KERNEL_ERROR_ASYNC_BUSY, 0, "read(): sceIoReadAsync() failed!"},
        FaultCase{true, IoCall::kPollAsync, SCE_ERROR_ERRNO_EIO, 0, "read(): sceIoPollAsync() failed!"},
        FaultCase{true, IoCall::kRead, 0, 1000, "read(): unexpected number of bytes read!"},
        FaultCase{true, IoCall::kOpen, SCE_ERROR_ERRNO_ENOENT, 0, "openHandle(): could not open file handle!"}));

TEST_F(DeviceArchiveTest, DeviceCallsOnBadHandlesAndFailedQueriesLeaveTheirTexts) {
  sandbox.put("host0/there.bin", "x");
  igPSPSynchronousDeviceArchive* sync = synchronous();
  igPSPAsynchronousDeviceArchive* async = asynchronous();
  ASSERT_TRUE(sync->activate());
  ASSERT_TRUE(async->activate());
  // Made by hand and not opened through an archive, so the test can put handles of its choice into
  // it.
  auto* descriptor = igFileDescriptor::instantiateFromPool(pool_->get());
  descriptor->_qualifiedFilename.adopt(igInternShared("host0:there.bin"));
  // Checks a failure and then sets the state back to ready, so that the next check cannot pass on
  // the error of the one before.
  auto expectText = [&](bool result, const char* text) {
    EXPECT_FALSE(result) << text;
    EXPECT_EQ(descriptor->_state, igFileDescriptor::kError) << text;
    EXPECT_STREQ(descriptor->_errorStatus.getString(), text);
    descriptor->_state = igFileDescriptor::kReady;
  };
  // Starts at 1 so that the 0 expected below proves that getFileSize() resets the value when it
  // fails.
  uint64_t size = 1;
  descriptor->_fileHandle = igPSPDeviceArchive::toHandle(-1);
  expectText(sync->closeDevice(descriptor), "closeDevice(): invalid handle!");
  expectText(sync->getFileSize(descriptor, size), "getFileSize(): invalid handle!");
  EXPECT_EQ(size, 0u);
  char data[4] = {};
  expectText(sync->write(descriptor, data, 4, 0), "write(): invalid handle!");
  // A work item built by hand, which calls the device read directly without cutting or scheduling.
  auto* item = igWorkItem::instantiateFromPool(pool_->get());
  item->_schedulerFileDescriptors->append(descriptor);
  item->_buffer = data;
  item->_size = 1;
  sync->read(item);
  // The outcome of read() is looked for in the request and not in a return value, so a plain false
  // stands in for the result.
  expectText(false, "read(): invalid handle!");
  async->read(item);
  expectText(false, "read(): invalid handle!");
  item->release();

  // Handle 0 is a valid one.
  EXPECT_TRUE(sync->isValidHandle(igPSPDeviceArchive::toHandle(0)));
  EXPECT_FALSE(sync->isValidHandle(igPSPDeviceArchive::toHandle(-1)));

  // From here on the handle is a real one, so the failures come from the device calls and not from
  // the check of the handle.
  const SceUID fd = sceIoOpen("host0:there.bin", PSP_O_RDWR, 0);
  descriptor->_fileHandle = igPSPDeviceArchive::toHandle(fd);
  // Two failures, one for each of the queries below; the two archives leave differently worded
  // texts.
  platform::io::injectError(IoCall::kGetstat, SCE_ERROR_ERRNO_EIO, 2);
  expectText(sync->getFileSize(descriptor, size), "getFileSize(): sceIoGetstat failed!");
  expectText(async->getFileSize(descriptor, size), "getFileSize(): sceGetstat failed!");
  struct WriteFault {
    IoCall call;
    int error;
    const char* text;
  };
  for (const WriteFault& f :
       {WriteFault{IoCall::kSeek, SCE_ERROR_ERRNO_EIO, "write(): sceIoLseek() failed!"},
        WriteFault{IoCall::kWrite, SCE_ERROR_ERRNO_EIO, "write(): sceIoWrite() - unknown error!"},
        WriteFault{IoCall::kWrite, SCE_KERNEL_ERROR_ASYNC_BUSY, "write(): sceIoWrite() - Async System Busy!"},
        WriteFault{IoCall::kWrite, SCE_KERNEL_ERROR_BADF, "write(): sceIoWrite() - BadF!"}}) {
    // Injected for one call at a time. The asynchronous archive's write() goes through the same
    // blocking seek and write calls that are made to fail here.
    platform::io::injectError(f.call, f.error, 1);
    expectText(async->write(descriptor, data, 4, 0), f.text);
  }
  // A failed device close keeps the handle.
  platform::io::injectError(IoCall::kClose, SCE_ERROR_ERRNO_EIO, 1);
  // The injected error is used up by this close. The handle survives the failure, so the second
  // close can try again; after the success the descriptor holds -1.
  EXPECT_FALSE(sync->closeDevice(descriptor));
  EXPECT_EQ(igPSPDeviceArchive::toFd(descriptor->_fileHandle), fd);
  EXPECT_TRUE(sync->closeDevice(descriptor));
  EXPECT_EQ(igPSPDeviceArchive::toFd(descriptor->_fileHandle), -1);
  descriptor->release();
}

TEST_F(DeviceArchiveTest, TheAsynchronousArchiveWaitsForItsTransferBeforeACancel) {
  sandbox.put("host0/slow.bin", pattern(20000));
  // Keeps the transfer in flight for far more polls than the one pass below makes, so the cancel
  // meets a transfer that has not ended.
  platform::io::setAsyncPollsInFlight(1000);
  igPSPAsynchronousDeviceArchive* archive = asynchronous();
  archive->_bufferSize = 4096;
  ASSERT_TRUE(archive->activate());
  igFileDescriptor* descriptor = open("async", "slow.bin");
  std::vector<char> buffer(20000);
  context_->setBufferWithSize(descriptor, buffer.data(), 20000);
  context_->read(descriptor, 20000, 0);
  // The first pass starts the positioning; a dependent scheduler would wait.
  EXPECT_TRUE(context_->service(archive->_scheduler));
  EXPECT_TRUE(archive->_readStarted);
  EXPECT_TRUE(archive->_seekStarted);
  // The cancel must not return while the device is still busy, since the handle and the buffer are
  // in use until then. _readStarted being false afterwards shows that the transfer was waited for.
  EXPECT_TRUE(archive->cancel(descriptor));
  EXPECT_FALSE(archive->_readStarted);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kStopping);
  // The cancelled request still has its items; serving it removes them and takes it from kStopping
  // to kReady.
  serve(descriptor);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
  EXPECT_TRUE(archive->isIdle());
}

}  // namespace
}  // namespace Gap::Core::testing
