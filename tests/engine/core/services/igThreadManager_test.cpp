/*
 * Checks how a thread manager keeps its threads: the order and growth of its list, the references
 * it takes, the lookup of the calling thread, and stopping and restarting threading. Registration
 * tests use a manager of their own, while the last two use the process's current one.
 * `_threadCount` is shared by the managers, so the tests compare it with a value read beforehand.
 */
#include "engine/core/services/igThreadManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/io/igPSPThreadManager.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igNonRefCountedThreadList.h"
#include "engine/core/services/igSemaphore.h"
#include "platform/kernel/thread.h"
#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {
namespace {

class ThreadManagerTest : public ThreadTestBase {
 protected:
  // A manager of the test's own, not the current one.
  igThreadManager* makeManager() {
    // Asking the igThreadManager meta object yields an igPSPThreadManager, as the first test
    // confirms.
    return static_cast<igThreadManager*>(
        igMetaObject::createInstance(igThreadManager::getClassMeta(), pool_->get()));
  }
  static std::vector<igThread*> threadsOf(igThreadManager* manager) {
    std::vector<igThread*> threads;
    for (int i = 0; i < manager->_threadList->getCount(); ++i) threads.push_back(manager->_threadList->getThread(i));
    return threads;
  }
};

TEST_F(ThreadManagerTest, IsTheConsoleClassWithItsListAndLock) {
  igThreadManager* manager = makeManager();
  EXPECT_EQ(manager->getMeta(), igPSPThreadManager::getClassMeta());
  EXPECT_EQ(igPSPThreadManager::getClassMeta()->_writeProxy(), igThreadManager::getClassMeta());
  ASSERT_NE(manager->_threadList, nullptr);
  ASSERT_NE(manager->_sema, nullptr);
  EXPECT_TRUE(manager->_sema->isActive()) << "created when the manager is";
  // With a maximum of one, a single holder at a time can have the semaphore, which makes it a
  // lock.
  EXPECT_EQ(manager->_sema->getMaxCount(), 1u);
  EXPECT_EQ(manager->getThreadCount(), 0);
  EXPECT_EQ(manager->getCurrentThread(), nullptr);
  manager->release();
}

TEST_F(ThreadManagerTest, AFifthThreadMovesTheListToALargerOneWithTheNewThreadFirst) {
  igThreadManager* manager = makeManager();
  std::vector<igThread*> threads;
  for (int i = 0; i < 5; ++i) threads.push_back(makeThread());
  // The count already includes the master thread of the current manager, so it need not start at
  // 0.
  const int64_t processWide = igThreadManager::_threadCount;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->addThread(threads[i]), 0);
  EXPECT_EQ(manager->_threadList->getCapacity(), 4);
  // Kept for comparing addresses; it is not read through after the list has been replaced.
  igNonRefCountedThreadList* first = manager->_threadList;

  EXPECT_EQ(manager->addThread(threads[4]), 0);
  EXPECT_NE(manager->_threadList, first);
  EXPECT_EQ(manager->_threadList->getCapacity(), 8);
  // Growing puts the newcomer in front and keeps the older four in order: 4, 0, 1, 2, 3.
  EXPECT_EQ(threadsOf(manager),
            (std::vector<igThread*>{threads[4], threads[0], threads[1], threads[2], threads[3]}));
  EXPECT_EQ(igThreadManager::_threadCount, processWide + 5);
  // One reference is the test's and one the manager's, so the list itself adds none.
  for (igThread* thread : threads) EXPECT_EQ(thread->getRefCount(), 2);

  // Forgetting one that is not registered changes nothing.
  igThread* stranger = makeThread();
  manager->removeThread(stranger);
  EXPECT_EQ(manager->getThreadCount(), 5);
  EXPECT_EQ(igThreadManager::_threadCount, processWide + 5);

  // Removal closes the gap without reordering: 4, 0, 1, 2, 3 becomes 4, 0, 2, 3.
  manager->removeThread(threads[1]);
  EXPECT_EQ(threadsOf(manager), (std::vector<igThread*>{threads[4], threads[0], threads[2], threads[3]}));
  EXPECT_EQ(igThreadManager::_threadCount, processWide + 4);
  EXPECT_EQ(threads[1]->getRefCount(), 2) << "the caller releases the manager's reference";
  threads[1]->release();
  for (igThread* thread : {threads[4], threads[0], threads[2], threads[3]}) {
    manager->removeThread(thread);
    thread->release();
  }
  EXPECT_EQ(igThreadManager::_threadCount, processWide);
  manager->release();
}

TEST_F(ThreadManagerTest, KnowsTheMasterThreadOnlyOnItsOwnThread) {
  igThreadManager* manager = igThreadManager::getThreadManager();
  ASSERT_NE(manager, nullptr);
  auto* master = static_cast<igPSPThread*>(manager->getCurrentThread());
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->_isMaster);
  EXPECT_EQ(master->loadThreadID(), sceKernelGetThreadId());
  // Starts non-null, so a null afterwards proves that the lambda stored its answer; join() makes
  // the read below wait for it.
  igThread* elsewhere = master;
  std::thread([&] { elsewhere = manager->getCurrentThread(); }).join();
  EXPECT_EQ(elsewhere, nullptr);
}

TEST_F(ThreadManagerTest, StopsAndStartsThreadingAgain) {
  igThreadManager* before = igThreadManager::getThreadManager();
  ASSERT_NE(before, nullptr);
  const int64_t processWide = igThreadManager::_threadCount;
  igThreadManager::stopThreading();
  EXPECT_EQ(igThreadManager::getThreadManager(), nullptr);
  // Stopping takes the master thread off the count, and starting puts it back.
  EXPECT_EQ(igThreadManager::_threadCount, processWide - 1);
  EXPECT_EQ(igThread::sleepCurrentThread(0), 1) << "no manager knows the thread";

  // Later tests in this process need a current manager, so threading must be running again when
  // this test ends.
  igThreadManager::startThreading();
  igThreadManager* after = igThreadManager::getThreadManager();
  ASSERT_NE(after, nullptr);
  igThread* master = after->getCurrentThread();
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->_isMaster);
  EXPECT_EQ(igThreadManager::_threadCount, processWide);
}

}  // namespace
}  // namespace Gap::Core::testing
