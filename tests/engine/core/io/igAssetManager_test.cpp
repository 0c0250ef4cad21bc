/*
 * Drives igAssetManager through requests, cancelled reads, unloading, paging and shutdown, with
 * test doubles in place of real file reads and asset data. A request enters the manager, the
 * loader opens a read, and the test marks the file descriptor as ended. Repeated update() calls
 * then move the request on until the asset is listed under its file name and its logical names
 * point at it. Loaders and manager record what they did in one global log, which also maps assets
 * to their data blocks. The fixture lends out a data pool of four blocks, so a fifth asset needs
 * paging, and the log and pool must outlive the managers.
 */
#include "engine/core/io/igAssetManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/igArchive.h"
#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetList.h"
#include "engine/core/io/igAssetLoader.h"
#include "engine/core/io/igAssetPagerFifo.h"
#include "engine/core/io/igAssetPool.h"
#include "engine/core/io/igAssetRequest.h"
#include "engine/core/io/igAssetRequestList.h"
#include "engine/core/io/igAssetRequestPool.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"
#include "engine/core/memory/igFixedSizeMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igStringAssetHashTable.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igTimer.h"
#include "platform/kernel/time.h"
#include "tests/engine/core/io/igFileContextTestSupport.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"
#include "tests/engine/core/services/igFreshCore.h"

namespace Gap::Core {

// The assets of the streaming test manager: a class of their own, so that
// a test sees which class the asset pool grows with.
class igStreamedTestAsset : public igAsset {
  IG_DECLARE_META(igStreamedTestAsset)
};

IG_DEFINE_META(igStreamedTestAsset, igAsset)

// What the test loader and manager did, and the data they made; the object
// model frees objects without their C++ destructors, so it lives outside.
struct igAssetTestLog {
  // Entries appear in call order as a verb and its details. Some tests compare the whole vector,
  // so logging one more step in a loader changes their expected lists.
  std::vector<std::string> calls;
  // The native data of each asset, from its memory pool.
  std::map<igAsset*, void*> data;
  // Per file name: the bytes its asset needs (64 when absent).
  std::map<std::string, unsigned int> sizes;
  // Read buffers the loader holds.
  int buffersHeld = 0;
  // File names in the order asked, with " purge" appended when that flag was set. Kept apart from
  // calls, so that unloading does not disturb the compared call lists.
  std::vector<std::string> unloadsAsked;

  // Assigning a fresh log resets the size overrides and the buffer count too, so nothing of one
  // test reaches the next.
  void clear() { *this = igAssetTestLog(); }
};

igAssetTestLog gAssetLog;

// A loader whose reads the test completes: it begins a read by making a
// descriptor (state kReading) and a read buffer; "fail" in a file name
// fails at once. Post-processing attaches the asset (kWaitingForMemory),
// takes its memory (kPostProcessing) and finishes.
class igTestAssetLoader : public igAssetLoader {
  IG_DECLARE_META(igTestAssetLoader)

 public:
  State beginRequest(igAssetRequest* request) override {
    const std::string name = request->_filename.getString();
    gAssetLog.calls.push_back("begin " + name);
    // The failure is decided before anything is allocated, so this path leaves no descriptor or
    // buffer to give back.
    if (name.find("fail") != std::string::npos) return igAssetRequest::kError;
    auto* descriptor = igFileDescriptor::instantiateFromPool(getMemoryPool());
    descriptor->_filename = request->_filename;
    descriptor->_target = request->_target;
    descriptor->_state = igFileDescriptor::kReading;
    request->_fileDescriptor = descriptor;
    // The buffer is never filled. It exists so that buffersHeld can show whether each begun read
    // gave its memory back.
    request->_fileReadBuffer = getMemoryPool()->malloc(16);
    ++gAssetLog.buffersHeld;
    return igAssetRequest::kReading;
  }
  // A request passes here more than once: with an intermediate state while its buffer is still in
  // use, and twice with the final one. Hence nothing is released below kFinished, and the buffer
  // pointer is nulled after the free, so that a second final call neither frees again nor lowers
  // the count to -1.
  State closeRequest(State state, igAssetRequest* request) override {
    gAssetLog.calls.push_back("close " + std::to_string(state) + " " + request->_filename.getString());
    if (state >= igAssetRequest::kFinished) {
      if (request->_fileReadBuffer) {
        getMemoryPool()->free(request->_fileReadBuffer);
        request->_fileReadBuffer = nullptr;
        --gAssetLog.buffersHeld;
      }
      if (request->_fileDescriptor) request->_fileDescriptor->_state = igFileDescriptor::kClosed;
    }
    return state;
  }
  // Takes the asset's block from the request's own pool, not the loader's. It answers only kError
  // or kPostProcessing, so the kWaitingForPaging seen in the pager test is set outside this
  // loader. The request must already have its asset, which is the key under which releaseAssetData
  // later finds the block.
  State acquireMemory(igAssetRequest* request) override {
    gAssetLog.calls.push_back(std::string("acquire ") + request->_filename.getString());
    void* block = request->_assetMemoryPool->malloc(request->_requiredNativeMemorySize);
    if (!block) return igAssetRequest::kError;
    gAssetLog.data[request->_asset] = block;
    // Records the size asked for, not the size of the pool's element; the two agree for the
    // default of 64 bytes.
    request->_asset->_assetSize = static_cast<int>(request->_requiredNativeMemorySize);
    return igAssetRequest::kPostProcessing;
  }
  // Runs twice for a request that loads. The first time _asset is still null, so it only states
  // the memory needed and returns kWaitingForMemory. By the second time the asset is attached and
  // has its block, and the request finishes.
  State postProcess(igAsset* asset, igAssetRequest* request) override {
    const std::string name = request->_filename.getString();
    gAssetLog.calls.push_back("post " + name);
    if (request->_asset) return igAssetRequest::kFinished;
    // A test overrides the size before the first update after the read: "big.tga" is given 5 * 64
    // = 320 bytes, while a file without an entry needs 64, exactly one block.
    const auto size = gAssetLog.sizes.find(name);
    request->_requiredNativeMemorySize = size == gAssetLog.sizes.end() ? 64 : size->second;
    (void)asset;
    return igAssetRequest::kWaitingForMemory;
  }
  // Logging both hooks shows the order when one loader replaces another: the old one's
  // "unregister" comes before the new one's "register".
  void onRegister() override { gAssetLog.calls.push_back("register"); }
  void onUnregister() override { gAssetLog.calls.push_back("unregister"); }
};

IG_DEFINE_META(igTestAssetLoader, igAssetLoader)

// An archive whose reads complete as soon as its scheduler hands them over.
class igInstantAssetArchive : public testing::igTestArchiveBase {
  IG_DECLARE_META(igInstantAssetArchive)

 public:
  igInstantAssetArchive() = default;

  // Marks the whole size as processed without copying a byte. kReady with kComplete is the same
  // pair that endRead sets by hand for the other tests.
  void makeWorkList(igFileDescriptorList* requests) override {
    for (int i = 0; i < requests->getCount(); ++i) {
      igFileDescriptor* descriptor = requests->getDescriptor(i);
      descriptor->_bytesProcessed = descriptor->_size;
      descriptor->_state = igFileDescriptor::kReady;
      descriptor->_status = igFileDescriptor::kComplete;
    }
  }
  bool write(igFileDescriptor*, void*, uint64_t, uint64_t) override { return false; }
};

IG_DEFINE_META(igInstantAssetArchive, igArchive)

// The test loader reading through the core's file context: a request opens
// the file on its target and queues a read of 16 bytes into its buffer.
class igContextAssetLoader : public igTestAssetLoader {
  IG_DECLARE_META(igContextAssetLoader)

 public:
  // A missing file context or a failed open ends in kError before the buffer is taken, so
  // buffersHeld stays balanced.
  State beginRequest(igAssetRequest* request) override {
    gAssetLog.calls.push_back(std::string("begin ") + request->_filename.getString());
    igFileContext* context = igFileContext::getFileContext();
    igFileDescriptor* descriptor =
        context ? context->open(request->_target, request->_filename.getString(), igFileDescriptor::kRead) : nullptr;
    if (!descriptor) return igAssetRequest::kError;
    request->_fileDescriptor = descriptor;
    request->_fileReadBuffer = getMemoryPool()->malloc(16);
    ++gAssetLog.buffersHeld;
    // The descriptor gets its buffer before the read is queued, so that the read has somewhere to
    // go. Queuing does not perform it: the request stays in kReading until the scheduler is
    // serviced.
    context->setBufferWithSize(descriptor, request->_fileReadBuffer, 16);
    context->read(descriptor, 16, 0);
    return igAssetRequest::kReading;
  }
  // Follows the base loader's rules for repeated calls, but hands the descriptor back to the file
  // context instead of setting its state directly. The context that opened the file must therefore
  // still be installed when a request closes.
  State closeRequest(State state, igAssetRequest* request) override {
    gAssetLog.calls.push_back("close " + std::to_string(state) + " " + request->_filename.getString());
    if (state < igAssetRequest::kFinished) return state;
    if (request->_fileReadBuffer) {
      getMemoryPool()->free(request->_fileReadBuffer);
      request->_fileReadBuffer = nullptr;
      --gAssetLog.buffersHeld;
    }
    igFileDescriptor* descriptor = request->_fileDescriptor;
    if (descriptor && descriptor->_state == igFileDescriptor::kReady)
      igFileContext::getFileContext()->close(descriptor);
    return state;
  }
};

IG_DEFINE_META(igContextAssetLoader, igTestAssetLoader)

// A manager whose assets' native data is the block their loader took; it
// records the unloads its pager asks for.
class igStreamingTestAssetManager : public igAssetManager {
  IG_DECLARE_META(igStreamingTestAssetManager)

 public:
  // Noted in the call log, so preparing a placeholder in the middle of a request would show up in
  // the compared lists, which contain no such entry.
  void preparePlaceholder(igAsset* asset) override {
    gAssetLog.calls.push_back(std::string("prepare ") + asset->getMeta()->getName());
  }
  // Only assets that passed through acquireMemory have an entry; a placeholder or an asset whose
  // memory was never granted returns early. Erasing the entry after the free keeps a second
  // release harmless and lets tests read a missing entry as freed data.
  void releaseAssetData(igAsset* asset) override {
    const auto found = gAssetLog.data.find(asset);
    if (found == gAssetLog.data.end()) return;
    asset->_assetMemoryPool->free(found->second);
    gAssetLog.data.erase(found);
  }
  igMetaObject* getAssetMeta() override { return igStreamedTestAsset::getClassMeta(); }
  // Records the request before forwarding it, so calls made directly by a test are logged along
  // with the pager's.
  int unloadAsset(const igStringRef& filename, bool purge) override {
    gAssetLog.unloadsAsked.push_back(std::string(filename.getString()) + (purge ? " purge" : ""));
    return igAssetManager::unloadAsset(filename, purge);
  }
};

IG_DEFINE_META(igStreamingTestAssetManager, igAssetManager)

namespace {

using State = igAssetRequest::State;

igStringRef pooled(const char* text) { return igPooledString(text); }

class AssetManagerTest : public testing::ObjectListTestBase {
 protected:
  // With four elements the pool holds 4 * 64 = 256 bytes: four assets of the default size fill it,
  // and a fifth has to wait for paging.
  static constexpr unsigned int kElementSize = 64;
  static constexpr unsigned int kElements = 4;

  // Order matters here. Classes, lasting strings and the data pool are set up first, and the base
  // SetUp, which starts the object count, runs after them so that they are not counted against the
  // test.
  void SetUp() override {
    testing::igStartObjectListModel();
    // Registration makes objects that live on: before the count starts.
    for (igMetaObject* meta :
         {igStreamingTestAssetManager::getClassMeta(), igTestAssetLoader::getClassMeta(),
          igStreamedTestAsset::getClassMeta(), igAssetPagerFifo::getClassMeta(), igFileDescriptor::getClassMeta(),
          igContextAssetLoader::getClassMeta(), igInstantAssetArchive::getClassMeta(), igFileContext::getClassMeta(),
          // A service pass asks whether an archive is asynchronous.
          igPSPAsynchronousDeviceArchive::getClassMeta()})
      ASSERT_NE(meta, nullptr);
    // Static, because what the warm-up makes lives on for the whole process: only the first test
    // run has to create it outside the count.
    static bool warmedUp = false;
    if (!warmedUp) {
      warmedUp = true;
      for (const char* text : {"defaultCatchallPlaceholder", "tga", "disc"}) pooled(text);
      // The first file context makes objects that live on.
      igFileContext::instantiateFromPool(nullptr)->release();
    }
    {
      testing::igBeforeCoreRuns scope;
      // The asset data: four blocks of 64 bytes, reused once freed. The
      // test's own count keeps the assets' releases from destroying it.
      raw_.assign(kElementSize * kElements / 8, 0);
      // Created through the pool class's own operator new, which is why TearDown releases the
      // storage with the matching operator delete rather than a delete expression.
      data_ = new (std::size_t{0}) igFixedSizeMemoryPool();
      data_->resetToDefaults();
      data_->setName("AssetData");
      igMemoryPool::registerPool(data_);
      // Alignment, element size and backing memory are all given before activate(), so the pool
      // starts with its final layout.
      data_->setAlignment(8);
      data_->setElementSize(kElementSize);
      data_->setRawMemoryForPool(raw_.data(), kElementSize * kElements, false);
      data_->activate();
      data_->addRef();
    }
    ObjectListTestBase::SetUp();
    gAssetLog.clear();
  }
  // The base goes first because it releases the managers, and a manager that is still active shuts
  // down then: releaseAssetData needs both the log's block map and a live data_ at that point.
  // Clearing the log or destroying the pool earlier would break that.
  void TearDown() override {
    ObjectListTestBase::TearDown();
    gAssetLog.clear();
    // The storage goes last, since both userDestruct and unregisterPool still work on the object.
    data_->userDestruct();
    igMemoryPool::unregisterPool(data_);
    igMemoryPool::operator delete(data_);
  }

  // A manager set up as its owner sets it up: FIFO pager, 16 logical-name
  // buckets, capacity 4, a loader for "TGA".
  igStreamingTestAssetManager* makeManager(int unloadPerUpdate = 1) {
    // Pager, bucket count and capacity are in place before initialize(), which returns 0 and makes
    // no catch-all placeholder when the pager is missing. Manager and pager need links in both
    // directions, as the pager asks the manager for unloads.
    auto* manager = make<igStreamingTestAssetManager>();
    auto* pager = make<igAssetPagerFifo>(false);
    manager->_assetPager = pager;
    pager->_assetManager = manager;
    manager->setLogicalNameBucketCount(16);
    manager->setCapacity(4);
    manager->_unloadPerUpdateCount = unloadPerUpdate;
    EXPECT_EQ(manager->initialize(), 1);
    loader_ = make<igTestAssetLoader>(false);
    manager->registerLoader(loader_, pooled("TGA"));
    // Drops the fixture's reference once the manager holds the loader. From here loader_ is only
    // borrowed: a test that replaces the loader and still wants to look at it must call addRef
    // first.
    loader_->release();
    // Removes the "register" entry, so that compared call lists begin with the test's first
    // request. The rest of the log is kept, also when one test makes a second manager.
    gAssetLog.calls.clear();
    return manager;
  }
  // False means that no read was begun, for want of a loader or because the loader failed. A name
  // refused for want of a loader still ends up on its placeholder. Without a placeholder name the
  // manager falls back to its catch-all.
  bool request(igAssetManager* manager, const char* file, const char* name, const char* placeholder = nullptr) {
    return manager->requestAsset(pooled("disc"), pooled(file), pooled(name), data_,
                                 placeholder ? pooled(placeholder) : igStringRef());
  }
  // A non-null result does not mean that the file is loaded: a waiting name gives its placeholder.
  // Null means that the name is not in the table, as after a purge.
  static igAsset* assetOf(igAssetManager* manager, const char* name) {
    const igStringRef key = pooled(name);
    igObject* value = nullptr;
    return manager->_logicalNameHashTable->find(key, igHashStringRef(key), value) ? static_cast<igAsset*>(value)
                                                                                  : nullptr;
  }
  // Looks in the file-name table, which a file enters only once its request has finished. A file
  // still being read gives null, and so does the catch-all placeholder.
  static igAsset* loaded(igAssetManager* manager, const char* file) {
    const igStringRef key = pooled(file);
    igObject* value = nullptr;
    return manager->_filenameHashTable->find(key, igHashStringRef(key), value) ? static_cast<igAsset*>(value) : nullptr;
  }
  // Returns the first match in list order. A cancelled request and its successor can be listed for
  // the same file, so a test with both has to walk the list itself.
  static igAssetRequest* pending(igAssetManager* manager, const char* file) {
    for (int i = 0; i < manager->_assetRequestList->getCount(); ++i) {
      auto* request = static_cast<igAssetRequest*>(manager->_assetRequestList->get(i));
      if (std::string(request->_filename.getString()) == file) return request;
    }
    return nullptr;
  }
  // The test's device ends the file's read.
  static void endRead(igAssetManager* manager, const char* file, int status = igFileDescriptor::kComplete) {
    igAssetRequest* request = pending(manager, file);
    // A fatal assertion leaves only this helper, not the test that called it. The helper changes
    // just the descriptor; the request itself moves at the next update.
    ASSERT_NE(request, nullptr) << file;
    request->_fileDescriptor->_state = igFileDescriptor::kReady;
    request->_fileDescriptor->_status = status;
  }
  // Requests, reads and loads the file under the name (four updates).
  void load(igAssetManager* manager, const char* file, const char* name, const char* placeholder = nullptr) {
    ASSERT_TRUE(request(manager, file, name, placeholder));
    endRead(manager, file);
    // The first update brings the request to kWaitingForMemory, the second to kPostProcessing, and
    // the third finishes it. That holds only while data_ has a free block: a full pool adds a pass
    // through kWaitingForPaging, so a fifth asset cannot be loaded with this helper.
    for (int i = 0; i < 3; ++i) manager->update();
    ASSERT_NE(loaded(manager, file), nullptr) << file;
  }

  igFixedSizeMemoryPool* data_ = nullptr;
  // Backing memory of data_: 64 * 4 / 8 = 32 words of eight bytes, whose type also gives the
  // 8-byte alignment the pool is set to.
  std::vector<uint64_t> raw_;
  // Belongs to the manager made last; each makeManager call overwrites it.
  igTestAssetLoader* loader_ = nullptr;
};

TEST_F(AssetManagerTest, InitialisationMakesThePermanentCatchallPlaceholder) {
  auto* manager = make<igStreamingTestAssetManager>();
  // Without a pager nothing is made, and the manager is active all the same.
  EXPECT_EQ(manager->initialize(), 0);
  EXPECT_TRUE(manager->_activated);
  EXPECT_EQ(manager->_defaultCatchallPlaceholder, nullptr);
  manager->shutdown();

  manager = makeManager();
  igAsset* placeholder = manager->_defaultCatchallPlaceholder;
  ASSERT_NE(placeholder, nullptr);
  // The pool grows with the manager's asset class.
  EXPECT_STREQ(placeholder->getMeta()->getName(), "igStreamedTestAsset");
  EXPECT_STREQ(manager->_catchallPlaceholderLogicalName.getString(), "defaultCatchallPlaceholder");
  EXPECT_EQ(manager->_catchallPlaceholderHashValue, igHashStringRef(pooled("defaultCatchallPlaceholder")));
  EXPECT_STREQ(placeholder->_filename.getString(), "defaultCatchallPlaceholder");
  // The permanent flag shares this field with the touch counter, so equality with the bare flag
  // also says that nothing has touched the placeholder yet.
  EXPECT_EQ(placeholder->_accessCount, igAsset::kPermanentPlaceholder);
  EXPECT_TRUE(manager->_assetPool->_resetMode);
  EXPECT_TRUE(manager->_assetRequestPool->_resetMode);
  // In neither table; the pools were filled to the capacity.
  EXPECT_EQ(manager->_logicalNameHashTable->getHashItemCount(), 0);
  EXPECT_TRUE(manager->isIdle());
  EXPECT_EQ(manager->_assetPool->getCount(), 4);
  EXPECT_EQ(manager->_assetRequestPool->getCount(), 4);
}

TEST_F(AssetManagerTest, ARequestMovesThroughTheLoaderStatesToAFinishedAsset) {
  igAssetManager* manager = makeManager();
  ASSERT_TRUE(request(manager, "a.tga", "A"));
  // The name waits on the catch-all placeholder, which was touched.
  EXPECT_EQ(assetOf(manager, "A"), manager->_defaultCatchallPlaceholder);
  EXPECT_EQ(manager->_defaultCatchallPlaceholder->_accessCount, igAsset::kPermanentPlaceholder | 1);
  igAssetRequest* pendingRequest = pending(manager, "a.tga");
  ASSERT_NE(pendingRequest, nullptr);
  EXPECT_EQ(pendingRequest->_state, igAssetRequest::kReading);
  manager->update();
  EXPECT_EQ(pendingRequest->_state, igAssetRequest::kReading) << "an empty read waits";

  const std::vector<int> expected = {igAssetRequest::kWaitingForMemory, igAssetRequest::kPostProcessing};
  endRead(manager, "a.tga");
  for (int state : expected) {
    manager->update();
    EXPECT_EQ(pendingRequest->_state, state);
  }
  ASSERT_NE(pendingRequest->_asset, nullptr);
  manager->update();
  igAsset* asset = loaded(manager, "a.tga");
  ASSERT_NE(asset, nullptr);
  EXPECT_STREQ(asset->getMeta()->getName(), "igStreamedTestAsset");
  EXPECT_EQ(assetOf(manager, "A"), asset);
  EXPECT_EQ(asset->_assetSize, 64);
  EXPECT_EQ(asset->_assetMemoryPool, data_);
  EXPECT_EQ(asset->_logicalNameUsageList->find(pooled("A")), 0);
  EXPECT_EQ(manager->_defaultCatchallPlaceholder->_logicalNameUsageList->getCount(), 0);
  EXPECT_EQ(static_cast<igAssetPagerFifo*>(manager->_assetPager)->_assetList->indexOf(asset), 0);
  // The request went back to its pool, reset.
  EXPECT_EQ(manager->_assetRequestList->getCount(), 0);
  EXPECT_EQ(pendingRequest->_asset, nullptr);
  EXPECT_EQ(pendingRequest->_fileDescriptor, nullptr);
  EXPECT_EQ(pendingRequest->_state, igAssetRequest::kIdle);
  EXPECT_EQ(gAssetLog.buffersHeld, 0);
  // The call with state 1 comes while the buffer must be kept; those with 5 are final. The first
  // of the two frees the buffer and the second finds a null pointer, which is why buffersHeld is 0
  // above and not -1.
  const std::vector<std::string> calls = {"begin a.tga", "post a.tga",    "close 1 a.tga", "acquire a.tga",
                                          "post a.tga",  "close 5 a.tga", "close 5 a.tga"};
  EXPECT_EQ(gAssetLog.calls, calls);

  // A loaded file answers at once, without touching the placeholder.
  const uint32_t touches = manager->_defaultCatchallPlaceholder->_accessCount;
  EXPECT_TRUE(request(manager, "a.tga", "B"));
  EXPECT_EQ(assetOf(manager, "B"), asset);
  EXPECT_EQ(manager->_defaultCatchallPlaceholder->_accessCount, touches);
  EXPECT_EQ(manager->_assetRequestList->getCount(), 0);
  EXPECT_EQ(asset->_logicalNameUsageList->getCount(), 2);
}

TEST_F(AssetManagerTest, NamesOfOneFileShareARequestAndANameFollowItsLatestFile) {
  igAssetManager* manager = makeManager();
  ASSERT_TRUE(request(manager, "x.tga", "A"));
  ASSERT_TRUE(request(manager, "x.tga", "B"));
  // Two names wait on one read; the later one joined the request instead of opening the file
  // again.
  EXPECT_EQ(manager->_assetRequestList->getCount(), 1);
  ASSERT_TRUE(request(manager, "y.tga", "C"));
  // C moves to z.tga: y's request has no name left and is cancelled.
  ASSERT_TRUE(request(manager, "z.tga", "C"));
  EXPECT_EQ(pending(manager, "y.tga")->_state, igAssetRequest::kCancelled);
  EXPECT_EQ(assetOf(manager, "C"), manager->_defaultCatchallPlaceholder);
  // The cancelled request for y.tga is still listed and still holds its buffer, so its read is
  // ended along with the others; the list could not be expected to empty otherwise.
  for (const char* file : {"x.tga", "y.tga", "z.tga"}) endRead(manager, file);
  for (int i = 0; i < 3; ++i) manager->update();
  igAsset* x = loaded(manager, "x.tga");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(assetOf(manager, "A"), x);
  EXPECT_EQ(assetOf(manager, "B"), x);
  EXPECT_EQ(loaded(manager, "y.tga"), nullptr) << "a cancelled read makes no asset";
  EXPECT_EQ(assetOf(manager, "C"), loaded(manager, "z.tga"));
  EXPECT_EQ(manager->_assetRequestList->getCount(), 0);
  EXPECT_EQ(gAssetLog.buffersHeld, 0);
}

TEST_F(AssetManagerTest, AFileRequestedAgainAfterItsReadWasCancelledIsReadAgain) {
  igAssetManager* manager = makeManager();
  ASSERT_TRUE(request(manager, "x.tga", "A"));
  // For a file that is still being read, unloading means cancelling the request, and that counts
  // as success.
  EXPECT_EQ(manager->unloadAsset(pooled("x.tga"), false), 1);
  igAssetRequest* cancelled = pending(manager, "x.tga");
  EXPECT_EQ(cancelled->_state, igAssetRequest::kCancelled);
  // The cancelled request is not joined: a new one reads the file.
  ASSERT_TRUE(request(manager, "x.tga", "B"));
  EXPECT_EQ(manager->_assetRequestList->getCount(), 2);
  // Both requests carry the same file name and pending() would find only the first, so the reads
  // are ended by position in the list.
  for (int i = 0; i < manager->_assetRequestList->getCount(); ++i) {
    auto* each = static_cast<igAssetRequest*>(manager->_assetRequestList->get(i));
    each->_fileDescriptor->_state = igFileDescriptor::kReady;
    each->_fileDescriptor->_status = igFileDescriptor::kComplete;
  }
  for (int i = 0; i < 3; ++i) manager->update();
  EXPECT_EQ(manager->_assetRequestList->getCount(), 0);
  // Equality alone would also hold if both sides were null; the next check rules that out.
  EXPECT_EQ(assetOf(manager, "B"), loaded(manager, "x.tga"));
  EXPECT_NE(loaded(manager, "x.tga"), nullptr);
  EXPECT_EQ(gAssetLog.buffersHeld, 0);
}

TEST_F(AssetManagerTest, ReleasingANameOfAPendingRequestKeepsTheReadForTheOthers) {
  igAssetManager* manager = makeManager();
  ASSERT_TRUE(request(manager, "x.tga", "A"));
  ASSERT_TRUE(request(manager, "x.tga", "B"));
  const igStringRef a = pooled("A");
  manager->releaseLogicalName(a, igHashStringRef(a), true);
  igAssetRequest* shared = pending(manager, "x.tga");
  EXPECT_EQ(shared->_state, igAssetRequest::kReading);
  // -1 is the answer for a name that is not in the list: A no longer waits, while B keeps the
  // request alive.
  EXPECT_EQ(shared->_logicalNameList->find(a), -1);
  endRead(manager, "x.tga");
  for (int i = 0; i < 3; ++i) manager->update();
  EXPECT_EQ(assetOf(manager, "B"), loaded(manager, "x.tga"));
  // The last name waiting lets go: the read is cancelled and ends.
  ASSERT_TRUE(request(manager, "w.tga", "W"));
  const igStringRef w = pooled("W");
  manager->releaseLogicalName(w, igHashStringRef(w), true);
  EXPECT_EQ(pending(manager, "w.tga")->_state, igAssetRequest::kCancelled);
  // The read ends without data, which is enough here: a cancelled request only needs its read to
  // settle, and one update then removes it instead of the three a load takes.
  endRead(manager, "w.tga", igFileDescriptor::kEmpty);
  manager->update();
  EXPECT_EQ(manager->_assetRequestList->getCount(), 0);
  EXPECT_EQ(gAssetLog.buffersHeld, 0);
}

TEST_F(AssetManagerTest, ReadsThroughTheFileContextLoadAndACancelledOneEnds) {
  igAssetManager* manager = makeManager();
  igCoreState* state = igCoreState::getInstance();
  // igContextAssetLoader reaches its context through the core, so the test installs its own there
  // and puts the former one back at the end.
  igFileContext* previous = state->_fileContext;
  auto* context = make<igFileContext>();
  state->_fileContext = context;
  auto* archive = make<igInstantAssetArchive>();
  auto* disc = make<igFileScheduler>();
  testing::igEnterScheduler(context, "disc", disc, archive);

  // Takes over from the loader that makeManager registered as "TGA", since extensions match in any
  // case.
  manager->registerLoader(make<igContextAssetLoader>(), pooled("tga"));
  ASSERT_TRUE(request(manager, "a.tga", "A"));
  ASSERT_TRUE(request(manager, "b.tga", "B"));
  manager->update();
  EXPECT_EQ(pending(manager, "a.tga")->_state, igAssetRequest::kReading) << "not serviced yet";
  // B moves to c.tga: b's read leaves the scheduler's queue unread.
  ASSERT_TRUE(request(manager, "c.tga", "B"));
  // Only this pass hands the queued reads to the archive, which completes them on the spot;
  // update() alone left a.tga in kReading above.
  context->service(disc);
  for (int i = 0; i < 3; ++i) manager->update();
  EXPECT_EQ(manager->_assetRequestList->getCount(), 0) << "the cancelled read ended too";
  EXPECT_EQ(assetOf(manager, "A"), loaded(manager, "a.tga"));
  EXPECT_EQ(assetOf(manager, "B"), loaded(manager, "c.tga"));
  EXPECT_NE(loaded(manager, "c.tga"), nullptr);
  EXPECT_EQ(loaded(manager, "b.tga"), nullptr);
  EXPECT_EQ(gAssetLog.buffersHeld, 0);
  // Shut down inside the test, while its context is still installed. Left to the fixture, the
  // shutdown would run after the former context is back, and closing files would go through the
  // wrong one.
  EXPECT_EQ(manager->shutdown(), 1);
  EXPECT_TRUE(manager->isIdle());
  state->_fileContext = previous;
}

TEST_F(AssetManagerTest, LoadersAreFoundByExtensionInAnyCase) {
  igAssetManager* manager = makeManager();
  // Kept beyond its unregistration, to be looked at.
  loader_->addRef();
  EXPECT_EQ(manager->findLoader(pooled("tga")), loader_);
  EXPECT_EQ(manager->findLoader(pooled("Tga")), loader_);
  EXPECT_EQ(manager->findLoader(pooled("png")), nullptr);
  // No loader: false, and the name stays on its placeholder.
  EXPECT_FALSE(request(manager, "b.png", "B"));
  EXPECT_FALSE(request(manager, "noextension", "N"));
  EXPECT_EQ(assetOf(manager, "B"), manager->_defaultCatchallPlaceholder);
  EXPECT_EQ(manager->_assetRequestList->getCount(), 0);
  EXPECT_TRUE(request(manager, "c.TGA", "C"));
  // A loader failing at once: false, and the request is back in its pool.
  const int inUse = manager->_assetRequestPool->_freeIndex;
  EXPECT_FALSE(request(manager, "fail.tga", "F"));
  // Requests from _freeIndex on are unused. The request for c.TGA is still pending, so the check
  // compares with the earlier value instead of 0.
  EXPECT_EQ(manager->_assetRequestPool->_freeIndex, inUse);
  EXPECT_EQ(pending(manager, "fail.tga"), nullptr);
  // A second loader for the extension replaces the first.
  auto* second = make<igTestAssetLoader>();
  manager->registerLoader(second, pooled("tga"));
  EXPECT_EQ(manager->findLoader(pooled("TGA")), second);
  EXPECT_FALSE(manager->isLoaderRegistered(loader_));
  EXPECT_EQ(loader_->_assetManager, nullptr);
  EXPECT_EQ(second->_assetManager, manager);
  manager->unregisterLoader(second);
  EXPECT_EQ(manager->findLoader(pooled("tga")), nullptr);
  EXPECT_EQ(manager->_assetLoaderExtensionList->getCount(), 0);
  // The files without a loader leave no entry, and fail.tga has a "begin" but no "close", since
  // its request never got past beginning.
  const std::vector<std::string> calls = {"begin c.TGA", "begin fail.tga", "unregister", "register", "unregister"};
  EXPECT_EQ(gAssetLog.calls, calls);
  // The request for c.TGA is still open; ending its read lets the manager finish it when the
  // fixture releases the manager.
  endRead(manager, "c.TGA");
  loader_->release();
}

TEST_F(AssetManagerTest, UnloadingDetachesNamesAndFreesAssetsNoUserHolds) {
  igAssetManager* manager = makeManager();
  // Loaded first so that its logical name already leads to an asset when a.tga asks for it as
  // placeholder. The four loads use up all four blocks of the data pool.
  load(manager, "p.tga", "Stand-in");
  load(manager, "a.tga", "A", "Stand-in");
  load(manager, "b.tga", "B");
  load(manager, "c.tga", "C");
  igAsset* a = loaded(manager, "a.tga");
  igAsset* standIn = loaded(manager, "p.tga");
  igAsset* held = loaded(manager, "b.tga");
  held->addRef();
  // Unloading without purge: the names fall back to their placeholders.
  for (const char* file : {"a.tga", "b.tga", "c.tga"}) manager->unloadAsset(pooled(file), false);
  manager->unloadAsset(pooled("c.tga"), true);
  EXPECT_EQ(manager->_assetUnloadList->getCount(), 3) << "queued once";
  // One per update, the first queued first.
  manager->update();
  EXPECT_EQ(loaded(manager, "a.tga"), nullptr);
  EXPECT_EQ(assetOf(manager, "A"), standIn);
  EXPECT_EQ(standIn->_logicalNameUsageList->find(pooled("A")), 0);
  EXPECT_EQ(gAssetLog.data.count(a), 0u) << "its data was freed";
  EXPECT_NE(loaded(manager, "b.tga"), nullptr);
  manager->update();
  // A user still holds b: it stays loaded under its file name, but its name
  // points at the catch-all placeholder now.
  EXPECT_EQ(loaded(manager, "b.tga"), held);
  EXPECT_EQ(assetOf(manager, "B"), manager->_defaultCatchallPlaceholder);
  EXPECT_EQ(held->_logicalNameUsageList->getCount(), 0);
  manager->update();
  // c was queued with purge at last: its name left the table.
  EXPECT_EQ(loaded(manager, "c.tga"), nullptr);
  EXPECT_EQ(assetOf(manager, "C"), nullptr);
  EXPECT_EQ(manager->_assetUnloadList->getCount(), 0);
  // Of the four loaded assets only p.tga is left. b.tga has gone from the pager's list as well,
  // although a user still keeps it loaded.
  EXPECT_EQ(static_cast<igAssetPagerFifo*>(manager->_assetPager)->_assetList->getCount(), 1);
  held->release();
}

TEST_F(AssetManagerTest, APermanentPlaceholderKeepsItsNamesWhenDetached) {
  igAssetManager* manager = makeManager();
  // A file without a loader puts B on the catch-all placeholder with no request pending.
  EXPECT_FALSE(request(manager, "b.png", "B"));
  igAsset* placeholder = manager->_defaultCatchallPlaceholder;
  const igStringRef b = pooled("B");
  // The last argument makes the difference: false leaves the name on the permanent placeholder,
  // true takes it out of the table and out of the placeholder's name list. Both calls return the
  // placeholder.
  EXPECT_EQ(manager->detachLogicalName(b, igHashStringRef(b), false), placeholder);
  EXPECT_EQ(assetOf(manager, "B"), placeholder);
  EXPECT_EQ(manager->detachLogicalName(b, igHashStringRef(b), true), placeholder);
  EXPECT_EQ(assetOf(manager, "B"), nullptr);
  EXPECT_EQ(placeholder->_logicalNameUsageList->getCount(), 0);
}

TEST_F(AssetManagerTest, TheFifoPagerMakesRoomByUnloadingTheOldestAssets) {
  igAssetManager* manager = makeManager();
  // Each file name doubles as logical name. Four loads of 64 bytes take the whole 256, which the
  // next check confirms.
  for (const char* file : {"1.tga", "2.tga", "3.tga", "4.tga"}) load(manager, file, file);
  EXPECT_EQ(data_->getAvailable(), 0u);
  ASSERT_TRUE(request(manager, "5.tga", "5.tga"));
  endRead(manager, "5.tga");
  igAssetRequest* fifth = pending(manager, "5.tga");
  const std::vector<int> states = {igAssetRequest::kWaitingForMemory, igAssetRequest::kWaitingForPaging,
                                   igAssetRequest::kPostProcessing};
  for (int state : states) {
    manager->update();
    EXPECT_EQ(fifth->_state, state);
  }
  // The request lacks 64 bytes and the oldest asset frees exactly that, so a single unload is
  // asked for, without purge; its name therefore returns to the catch-all placeholder.
  EXPECT_EQ(gAssetLog.unloadsAsked, std::vector<std::string>{"1.tga"});
  EXPECT_EQ(loaded(manager, "1.tga"), nullptr);
  EXPECT_EQ(assetOf(manager, "1.tga"), manager->_defaultCatchallPlaceholder);
  manager->update();
  EXPECT_NE(loaded(manager, "5.tga"), nullptr);
  // More than the pool holds: the pager cannot help and the request fails.
  gAssetLog.sizes["big.tga"] = 5 * kElementSize;
  ASSERT_TRUE(request(manager, "big.tga", "big"));
  endRead(manager, "big.tga");
  manager->update();
  // Kept now, because the request leaves the list after the failure and the asset could not be
  // reached through it any more.
  igAsset* taken = pending(manager, "big.tga")->_asset;
  ASSERT_NE(taken, nullptr);
  // 320 bytes are wanted from a pool of 256, so the request turns to kError even though every
  // loaded asset may go.
  manager->update();
  EXPECT_EQ(pending(manager, "big.tga")->_state, igAssetRequest::kError);
  // Everything was queued; the failed request ends once its read settles.
  manager->update();
  EXPECT_EQ(pending(manager, "big.tga"), nullptr);
  EXPECT_GE(manager->_assetPool->indexOf(taken), manager->_assetPool->_freeIndex) << "its asset went back to the pool";
  EXPECT_EQ(gAssetLog.buffersHeld, 0);
}

TEST_F(AssetManagerTest, FailedAndShortReadsEndTheRequestAndFreeTheLoadersBuffer) {
  igAssetManager* manager = makeManager();
  // Two ways to fail: a read that ended with only part of its data, and a descriptor that is
  // itself in error.
  struct Case {
    const char* file;
    int state;
    int status;
  } cases[] = {
      {"short.tga", igFileDescriptor::kReady, igFileDescriptor::kPartial},
      {"broken.tga", igFileDescriptor::kError, igFileDescriptor::kEmpty},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(request(manager, c.file, c.file));
    igAssetRequest* failing = pending(manager, c.file);
    // Set by hand, as endRead always sets kReady and could not express the second case.
    failing->_fileDescriptor->_state = c.state;
    failing->_fileDescriptor->_status = c.status;
    manager->update();
    EXPECT_EQ(pending(manager, c.file), nullptr) << c.file;
    EXPECT_EQ(loaded(manager, c.file), nullptr) << c.file;
    EXPECT_EQ(assetOf(manager, c.file), manager->_defaultCatchallPlaceholder) << c.file;
    EXPECT_EQ(gAssetLog.buffersHeld, 0) << c.file;
  }
  EXPECT_TRUE(manager->isIdle());
}

TEST_F(AssetManagerTest, ShutdownUnloadsEverythingAndReturnsEvenWhenAUserHoldsAnAsset) {
  igAssetManager* manager = makeManager();
  load(manager, "a.tga", "A");
  load(manager, "b.tga", "B");
  // The read has ended but no update has seen it, so shutdown() must deal with an unfinished
  // request itself, including the loader's buffer.
  ASSERT_TRUE(request(manager, "c.tga", "C"));
  endRead(manager, "c.tga");
  EXPECT_EQ(manager->shutdown(), 1);
  EXPECT_TRUE(manager->isIdle());
  EXPECT_EQ(manager->_defaultCatchallPlaceholder, nullptr);
  EXPECT_FALSE(manager->_activated);
  EXPECT_TRUE(gAssetLog.data.empty());
  EXPECT_EQ(gAssetLog.buffersHeld, 0);

  manager = makeManager();
  load(manager, "a.tga", "A");
  igAsset* held = loaded(manager, "a.tga");
  held->addRef();
  EXPECT_EQ(manager->shutdown(), 1);
  // The held asset keeps its entry in the file-name table, so the manager is not idle; shutdown()
  // returns 1 all the same instead of waiting for the user to let go.
  EXPECT_FALSE(manager->isIdle()) << "the held asset stays loaded";
  EXPECT_EQ(loaded(manager, "a.tga"), held);
  EXPECT_EQ(manager->_defaultCatchallPlaceholder, nullptr);
  held->release();
}

// A manager set to unload nothing per update still unloads everything when
// it shuts down, and keeps its setting.
TEST_F(AssetManagerTest, ShutdownUnloadsEverythingWhateverTheUnloadCountPerUpdate) {
  for (const int count : {0, -1}) {
    SCOPED_TRACE(count);
    // Loading works with these counts because two assets fit in the four blocks and nothing has to
    // be unloaded for them.
    igAssetManager* manager = makeManager(count);
    load(manager, "a.tga", "A");
    load(manager, "b.tga", "B");
    EXPECT_EQ(manager->shutdown(), 1);
    EXPECT_TRUE(manager->isIdle());
    EXPECT_EQ(loaded(manager, "a.tga"), nullptr);
    EXPECT_EQ(loaded(manager, "b.tga"), nullptr);
    EXPECT_EQ(gAssetLog.buffersHeld, 0);
    EXPECT_EQ(manager->_unloadPerUpdateCount, count);
  }
}

TEST_F(AssetManagerTest, ReleasingAnActiveManagerShutsItDown) {
  auto* manager = makeManager();
  load(manager, "a.tga", "A");
  // Brings the count to two, so the release that follows is not the last one and must leave the
  // manager active.
  manager->addRef();
  manager->release();
  EXPECT_TRUE(manager->_activated);
  // The fixture's release at the end shuts it down: nothing outlives it.
}

// The FIFO pager on its own: what it queues and answers.
TEST_F(AssetManagerTest, TheFifoPagerQueuesOldestAssetsOfTheRequestsPoolOnly) {
  // Never initialised: it only records the pager's requests. The assets are known to the pager
  // alone, so the forwarded unloads find no such files and the pager's list stays as it is.
  auto* manager = make<igStreamingTestAssetManager>();
  auto* pager = make<igAssetPagerFifo>();
  pager->_assetManager = manager;
  std::vector<igAsset*> assets;
  // 60 + 30 = 90 falls short of the 100 bytes requested below; only the third asset brings the
  // total to 140.
  const int sizes[] = {60, 30, 50};
  for (int i = 0; i < 3; ++i) {
    auto* asset = make<igAsset>();
    asset->_filename = pooled(("f" + std::to_string(i)).c_str());
    asset->_assetSize = sizes[i];
    asset->_assetMemoryPool = data_;
    // One reference for each asset that points at the pool, to be given up when the asset is
    // released. The request below is treated the same way.
    data_->addRef();
    pager->addAsset(asset);
    assets.push_back(asset);
  }
  auto* request = make<igAssetRequest>();
  request->_requiredNativeMemorySize = 100;
  // Another pool's request finds nothing to unload.
  request->_assetMemoryPool = pool_->get();
  pool_->get()->addRef();
  EXPECT_FALSE(pager->pageOut(request));
  EXPECT_TRUE(gAssetLog.unloadsAsked.empty());
  request->_assetMemoryPool = data_;
  // The request now refers to data_, so that pool gains a reference and the one taken for the
  // former pool is returned.
  data_->addRef();
  pool_->get()->release();
  // 60 + 30 + 50 covers 100: all three are queued.
  EXPECT_TRUE(pager->pageOut(request));
  const std::vector<std::string> queued = {"f0", "f1", "f2"};
  EXPECT_EQ(gAssetLog.unloadsAsked, queued);
  // A later call skips the flagged assets.
  EXPECT_FALSE(pager->pageOut(request));
  EXPECT_EQ(gAssetLog.unloadsAsked.size(), 3u);
  // Removal keeps the flags parallel to the assets.
  pager->removeAsset(assets[1]);
  EXPECT_EQ(pager->_assetList->getCount(), 2);
  EXPECT_EQ(pager->_pagingOutList->getCount(), 2);
  pager->removeAsset(assets[1]);
  EXPECT_EQ(pager->_assetList->getCount(), 2) << "an asset not listed is ignored";
}

// A touch stamps the asset with the core timer's milliseconds.
TEST(AssetManagerTime, ATouchStampsTheCoreTimersMilliseconds) {
  // The body reports a problem as returned text instead of using gtest's macros.
  testing::igRunInFreshCore([]() -> std::string {
    auto* manager = igStreamingTestAssetManager::instantiateFromPool(nullptr);
    manager->_assetPager = igAssetPagerFifo::instantiateFromPool(nullptr);
    manager->_assetPager->_assetManager = manager;
    manager->setLogicalNameBucketCount(4);
    manager->setCapacity(1);
    manager->initialize();
    // Moves the clock 2,500,000 microseconds on, which is 2,500 milliseconds, and holds it there.
    // The timer reading below and the stamp made during the request then see the same moment, so
    // they can be compared exactly.
    platform::kernel::setManualClock(sceKernelGetSystemTimeWide() + 2500000);
    const int64_t milliseconds = igGetCoreTimer()->getElapsedTime() / 1000000;
    // No loader takes the file: its name waits on the touched placeholder.
    manager->requestAsset(pooled("disc"), pooled("x.png"), pooled("X"), nullptr, igStringRef());
    igAsset* placeholder = manager->_defaultCatchallPlaceholder;
    // Restored before the checks, so that no early return leaves the manual clock running.
    platform::kernel::useRealClock();
    // Guards the comparison that follows: with a clock that stood still, two equal values would
    // prove nothing.
    if (milliseconds < 2500) return "the clock did not move";
    if (placeholder->_lastAccessTimestamp != milliseconds)
      return "stamped " + std::to_string(placeholder->_lastAccessTimestamp) + ", the core timer's milliseconds are " +
             std::to_string(milliseconds);
    // Masking out the permanent flag leaves the number of touches.
    if ((placeholder->_accessCount & ~igAsset::kPermanentPlaceholder) != 1) return "not touched once";
    return "";
  });
}

}  // namespace
}  // namespace Gap::Core
