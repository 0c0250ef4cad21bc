/*
 * Puts recording archives behind a file context's schedulers and follows requests through them: an
 * open picks the scheduler by target name, a read queues the request there, and servicing the
 * scheduler hands the queue to the archive as one batch. No device finishes anything here, so a
 * test plays that part by setting a request's state to ready itself. The archive's batches are
 * kept in a static list, emptied before each test, while its call counters belong to the instance.
 * Requests opened through the fixture are released by it at the end, so a test that releases one
 * early must also take it off the fixture's list.
 */
#include "engine/core/io/igFileContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igPSPAsynchronousDeviceArchive.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/io/igFileContextTestSupport.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core {

// An archive that records what reaches it: every request handed over makes
// one work item, which stays until the test finishes the request.
class igTestArchive : public testing::igTestArchiveBase {
  IG_DECLARE_META(igTestArchive)

 public:
  igTestArchive() = default;

  // Counted before the base marks the request closed, so a test can tell a close that reached the
  // archive from one the context refused.
  bool close(igFileDescriptor* descriptor) override {
    ++closes;
    return igTestArchiveBase::close(descriptor);
  }
  // Called with the requests a scheduler hands over together; one call makes one batch in the log,
  // with the names in the order received.
  void makeWorkList(igFileDescriptorList* requests) override {
    std::vector<std::string> batch;
    for (int i = 0; i < requests->getCount(); ++i) {
      igFileDescriptor* descriptor = requests->getDescriptor(i);
      batch.push_back(descriptor->_filename.getString());
      igWorkItem* item = igWorkItem::instantiateFromPool(getMemoryPool());
      item->_schedulerFileDescriptors->append(descriptor);
      _workList->append(item);
      // The work list holds its own count on the item, so the one from creation is given back here
      // and the item lives as long as the list keeps it.
      item->release();
    }
    batches.push_back(batch);
  }
  // Counts the call, then lets the real archive do its work, which includes dropping items whose
  // request has finished.
  void service() override {
    ++services;
    igArchive::service();
  }
  bool write(igFileDescriptor*, void*, uint64_t, uint64_t) override { return true; }

  // The object model frees objects without their C++ destructors: the log
  // lives outside the archive.
  static std::vector<std::vector<std::string>> batches;
  // Times the context serviced this archive; the dependency tests use it to see whether a
  // scheduler was held back or run twice.
  int services = 0;
  int closes = 0;
};

IG_DEFINE_META(igTestArchive, igArchive)

std::vector<std::vector<std::string>> igTestArchive::batches;

namespace {

// Adds the recording archive to the shared fixture, whose context is the Core state's for the
// length of a test.
class FileContextTest : public testing::FileContextTestOf<> {
 protected:
  void SetUp() override {
    testing::igStartObjectListModel();
    // Registration makes objects that live on: before the count starts.
    igTestArchive::registerClass();
    igFileContext::registerClass();
    igWorkItem::registerClass();
    igPSPAsynchronousDeviceArchive::registerClass();
    // The pooled string disc lives on after a test, so it is made before the base starts counting
    // objects; otherwise it would look like one left behind.
    warmUp({"disc"});
    FileContextTestOf::SetUp();
    // The list is static and would still hold the batches of the test before.
    igTestArchive::batches.clear();
  }
  // Gives the position, in order of entry, of the scheduler that the one at `index` waits for, or
  // -1 if it waits for none.
  int dependencyOf(int index) const {
    return static_cast<const int*>(context_->_schedulerDependencies->getData())[index];
  }
};

TEST_F(FileContextTest, OpenNeedsARegisteredTarget) {
  auto* archive = make<igTestArchive>();
  addScheduler("disc", archive);
  // An unknown target gives null instead of a request, and the fixture's open then adds nothing to
  // its list.
  EXPECT_EQ(open("nowhere", "a.igb"), nullptr);
  igFileDescriptor* descriptor = open("disc", "a.igb");
  ASSERT_NE(descriptor, nullptr);
  EXPECT_STREQ(descriptor->_target.getString(), "disc");
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
  EXPECT_EQ(descriptor->_status, igFileDescriptor::kEmpty);
  EXPECT_TRUE(context_->isOpen(descriptor));
  // The descriptor's memory is the context's own pool's.
  EXPECT_EQ(descriptor->getMemoryPool(), reinterpret_cast<igMemoryPool*>(context_->_fileDescriptorPool));
}

TEST_F(FileContextTest, AReadOfZeroBytesCompletesAtOnce) {
  auto* archive = make<igTestArchive>();
  igFileScheduler* scheduler = addScheduler("disc", archive);
  igFileDescriptor* descriptor = open("disc", "a.igb");
  // The size comes first and is zero, so there is nothing to transfer: the request is complete
  // without ever being queued or serviced.
  context_->read(descriptor, 0, 16);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
  EXPECT_EQ(descriptor->_status, igFileDescriptor::kComplete);
  EXPECT_EQ(scheduler->_requests->getCount(), 0);
}

TEST_F(FileContextTest, ReadsWaitWhileTheArchiveIsBusyAndGoTogetherInOrder) {
  auto* archive = make<igTestArchive>();
  igFileScheduler* scheduler = addScheduler("disc", archive);
  igFileDescriptor* first = open("disc", "first");
  igFileDescriptor* busy = open("disc", "busy");
  context_->read(busy, 8, 0);
  // Hands over the busy request alone. Its work item stays in the archive, which keeps the archive
  // occupied for the steps below.
  context_->service(scheduler);
  ASSERT_EQ(igTestArchive::batches.size(), 1u);
  context_->read(first, 8, 0);
  igFileDescriptor* second = open("disc", "second");
  context_->read(second, 8, 0);
  context_->service(scheduler);
  EXPECT_EQ(igTestArchive::batches.size(), 1u) << "the archive was busy";
  // Both later reads are still queued: servicing with an occupied archive must not lose them or
  // send them one at a time.
  EXPECT_EQ(scheduler->_requests->getCount(), 2);
  // Stands for the device finishing the transfer.
  busy->_state = igFileDescriptor::kReady;
  context_->service(scheduler);  // the archive drops the finished request
  // The first call clears out the finished item; by the end of this one the archive must have
  // taken both waiting requests as a single batch.
  context_->service(scheduler);
  ASSERT_EQ(igTestArchive::batches.size(), 2u);
  EXPECT_EQ(igTestArchive::batches[1], (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(scheduler->_requests->getCount(), 0);
  EXPECT_EQ(scheduler->_copyRequests->getCount(), 0);
}

TEST_F(FileContextTest, ADependentSchedulerWaitsForATransferInFlight) {
  auto* archiveA = static_cast<igAsynchronousDeviceArchive*>(
      igMetaObject::createInstance(igAsynchronousDeviceArchive::getClassMeta(), pool_->get()));
  // Created through the class descriptor instead of `make`, so it is entered by hand in the
  // fixture's list of made objects.
  made_.push_back(archiveA);
  auto* archiveB = make<igTestArchive>();
  igFileScheduler* a = addScheduler("a", archiveA);
  igFileScheduler* b = addScheduler("b", archiveB);
  // The first argument waits for the second: b may not run while a has a transfer going.
  context_->setSchedulerDependency(b, a);
  archiveA->_readStarted = true;
  // True means there is still something to wait for. b's archive must not have been touched, and
  // once the flag is cleared the same call services it and answers false.
  EXPECT_TRUE(context_->service(b));
  EXPECT_EQ(archiveB->services, 0);
  archiveA->_readStarted = false;
  EXPECT_FALSE(context_->service(b));
  EXPECT_EQ(archiveB->services, 1);
}

TEST_F(FileContextTest, ADependencySetTwiceKeepsTheFirst) {
  igFileScheduler* a = addScheduler("a", make<igTestArchive>());
  igFileScheduler* b = addScheduler("b", make<igTestArchive>());
  igFileScheduler* c = addScheduler("c", make<igTestArchive>());
  context_->setSchedulerDependency(c, a);
  context_->setSchedulerDependency(c, b);
  // c was entered third, so its slot is 2, and it still names slot 0, which is a; the later call
  // with b changed nothing.
  EXPECT_EQ(dependencyOf(2), 0);
}

TEST_F(FileContextTest, SchedulersDependingOnEachOtherAreEachServicedOnce) {
  auto* archiveA = make<igTestArchive>();
  auto* archiveB = make<igTestArchive>();
  igFileScheduler* a = addScheduler("a", archiveA);
  igFileScheduler* b = addScheduler("b", archiveB);
  // The two form a ring, so following dependencies blindly would never end. One call for a has to
  // service both archives, each a single time.
  context_->setSchedulerDependency(a, b);
  context_->setSchedulerDependency(b, a);
  EXPECT_FALSE(context_->service(a));
  EXPECT_EQ(archiveA->services, 1);
  EXPECT_EQ(archiveB->services, 1);
  igFileScheduler* self = addScheduler("self", make<igTestArchive>());
  // The shortest ring, a scheduler that waits for itself, must also come to an end.
  context_->setSchedulerDependency(self, self);
  EXPECT_FALSE(context_->service(self));
}

TEST_F(FileContextTest, CancellingRemovesEveryQueuedCopy) {
  auto* archive = make<igTestArchive>();
  igFileScheduler* scheduler = addScheduler("disc", archive);
  igFileDescriptor* descriptor = open("disc", "a.igb");
  context_->read(descriptor, 8, 0);
  // Queues the same request a second time. Cancelling has to take out both entries; one left
  // behind would still go to the archive at the next service.
  scheduler->resume(descriptor);
  ASSERT_EQ(scheduler->_requests->getCount(), 2);
  context_->cancel(descriptor);
  EXPECT_EQ(scheduler->_requests->getCount(), 0);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kReady);
}

TEST_F(FileContextTest, CloseOnlyAReadyRequest) {
  auto* archive = make<igTestArchive>();
  addScheduler("disc", archive);
  igFileDescriptor* descriptor = open("disc", "a.igb");
  context_->read(descriptor, 8, 0);
  // The read has left the request busy, so the close is refused before it gets to the archive.
  // Once the state is set back to ready, the same call goes through.
  EXPECT_FALSE(context_->close(descriptor));
  EXPECT_EQ(archive->closes, 0);
  descriptor->_state = igFileDescriptor::kReady;
  EXPECT_TRUE(context_->close(descriptor));
  EXPECT_EQ(archive->closes, 1);
}

TEST_F(FileContextTest, ResumeContinuesAPartialReadAfterItsBytes) {
  auto* archive = make<igTestArchive>();
  igFileScheduler* scheduler = addScheduler("disc", archive);
  igFileDescriptor* descriptor = open("disc", "a.igb");
  char buffer[16];
  context_->setBufferWithSize(descriptor, buffer, sizeof buffer);
  // Sets up by hand a read that stopped after 6 of its 16 bytes, having begun at offset 100.
  // Resuming must go on at 100 + 6 = 106 and queue the request once.
  descriptor->_status = igFileDescriptor::kPartial;
  descriptor->_readOffset = 100;
  descriptor->_bytesProcessed = 6;
  scheduler->resume(descriptor);
  EXPECT_EQ(descriptor->_readOffset, 106u);
  EXPECT_EQ(descriptor->_state, igFileDescriptor::kReading);
  EXPECT_EQ(scheduler->_requests->getCount(), 1);
}

TEST_F(FileContextTest, TheLastReferenceClosesAnOpenRequest) {
  auto* archive = make<igTestArchive>();
  addScheduler("disc", archive);
  igFileDescriptor* descriptor = open("disc", "a.igb");
  // Taken off the fixture's list first, because the test gives back this count itself and TearDown
  // would otherwise release it again.
  descriptors_.pop_back();
  descriptor->release();
  EXPECT_EQ(archive->closes, 1);
}

// Without a registry the context takes the default of 128 descriptors.
TEST_F(FileContextTest, AFullDescriptorPoolRefusesFurtherOpens) {
  auto* archive = make<igTestArchive>();
  addScheduler("disc", archive);
  // Takes every slot of the context's descriptor pool; the open after the loop is the 129th and
  // gets null.
  for (int i = 0; i < 128; ++i) {
    igFileDescriptor* descriptor = open("disc", "a.igb");
    ASSERT_NE(descriptor, nullptr) << i;
  }
  EXPECT_EQ(open("disc", "a.igb"), nullptr);
  // Giving back one request frees its slot at once, so the next open succeeds. The entry is also
  // removed from the list to avoid a second release at the end.
  descriptors_.back()->release();
  descriptors_.pop_back();
  EXPECT_NE(open("disc", "a.igb"), nullptr);
}

}  // namespace
}  // namespace Gap::Core
