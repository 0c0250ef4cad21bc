/*
 * Checks the engine's semaphore class against the kernel semaphore beneath it: which class gets
 * made, its name, its counts, its end, and whether a waiting thread serves callbacks. Asking for
 * an igSemaphore yields an igPSPSemaphore, and the tests cast to that class to reach the kernel id
 * and query the kernel directly. The engine lock has the same interface but keeps its count
 * elsewhere. The callback test runs a second thread and steps it through a ready signal and a
 * parked state, so its outcome does not hang on timing.
 */
#include "engine/core/services/igSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThreadManager.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/semaphore.h"
#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {
namespace {

class SemaphoreTest : public ThreadTestBase {
 protected:
  // The counts are set before create(), which makes the kernel semaphore from them.
  igSemaphore* makeSemaphore(unsigned int initial, unsigned int maximum) {
    auto* semaphore = make<igSemaphore>();
    semaphore->setInitCount(initial);
    semaphore->setMaxCount(maximum);
    EXPECT_EQ(semaphore->create(), 0);
    return semaphore;
  }
};

TEST_F(SemaphoreTest, IsMadeAsTheConsoleClassBeforeAndAfterTheCoreRuns) {
  igSemaphore* made = igSemaphore::instantiateFromPool(pool_->get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getMeta(), igPSPSemaphore::getClassMeta());
  EXPECT_EQ(igPSPSemaphore::getClassMeta()->_writeProxy(), igSemaphore::getClassMeta());
  auto* console = static_cast<igPSPSemaphore*>(made);
  // The defaults describe a free mutex. Until create() there is no kernel semaphore, which the
  // inactive state and the id of -1 show.
  EXPECT_EQ(console->_initCount, 1u);
  EXPECT_EQ(console->_maxCount, 1u);
  EXPECT_FALSE(console->_isActive);
  EXPECT_EQ(console->_semaID, -1);
  made->release();

  igSemaphore* early = nullptr;
  {
    // The scope covers only the making of the object; it is created, waited on and signalled after
    // the scope has ended, and has to work all the same.
    igBeforeCoreRuns scope;
    early = igSemaphore::instantiateFromPool(pool_->get());
  }
  ASSERT_NE(early, nullptr);
  EXPECT_TRUE(pool_->owns(early));
  EXPECT_EQ(early->create(), 0);
  EXPECT_EQ(early->wait(true), 0);
  EXPECT_EQ(early->signal(), 0);
  // Read before the release, since the object may not be touched after it; the kernel is then
  // asked about the bare id.
  const SceUID id = static_cast<igPSPSemaphore*>(early)->_semaID;
  early->release();
  SceKernelSemaInfo info{};
  EXPECT_LT(sceKernelReferSemaStatus(id, &info), 0) << "the release deleted the kernel semaphore";
}

TEST_F(SemaphoreTest, NamesItsKernelSemaphore) {
  igSemaphore* semaphore = make<igSemaphore>();
  semaphore->setName("StringPoolLock");
  ASSERT_EQ(semaphore->create(), 0);
  SceKernelSemaInfo info{};
  ASSERT_EQ(sceKernelReferSemaStatus(static_cast<igPSPSemaphore*>(semaphore)->_semaID, &info), 0);
  EXPECT_STREQ(info.name, "StringPoolLock");

  igSemaphore* empty = make<igSemaphore>();
  empty->setName("");
  ASSERT_EQ(empty->create(), 0);
  ASSERT_EQ(sceKernelReferSemaStatus(static_cast<igPSPSemaphore*>(empty)->_semaID, &info), 0);
  EXPECT_STREQ(info.name, "igSemaphore");
}

TEST_F(SemaphoreTest, CountsUpToItsMaximum) {
  igSemaphore* semaphore = makeSemaphore(0, 3);
  EXPECT_EQ(semaphore->wait(false), 1) << "none free: answered at once";
  // The count goes from 0 to 3. The fourth signal is refused with 1 and leaves it at 3, and the
  // three kinds of wait below then take one each, back to 0.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(semaphore->signal(), 0);
  EXPECT_EQ(semaphore->signal(), 1) << "above the maximum";
  EXPECT_EQ(semaphore->getCount(), 3);
  EXPECT_EQ(semaphore->wait(true), 0);
  EXPECT_EQ(semaphore->waitWithoutCallbacks(), 0);
  EXPECT_EQ(semaphore->wait(false), 0);
  EXPECT_EQ(semaphore->getCount(), 0);
  EXPECT_EQ(semaphore->destroy(), 0);
  EXPECT_EQ(semaphore->getCount(), 0) << "inactive: the initial count";
}

// The waiting thread's side: makes a callback, then waits on `semaphore`
// with or without serving callbacks; records how many calls had run when the
// wait ended.
struct Waiter {
  igSemaphore* semaphore = nullptr;
  // Signalled by the thread once its callback exists, so the test does not read the id too early.
  igSemaphore* ready = nullptr;
  bool serveCallbacks = false;
  // Atomic, like the call counter, because one thread writes it while the other may be reading.
  std::atomic<SceUID> callback{0};
  std::atomic<int> calls{0};
  // A plain int will do: the thread sets it before it ends, and the test reads it only after
  // waiting for that end.
  int callsWhenWoken = -1;
};

int countCall(int, int, void* common) {
  ++static_cast<Waiter*>(common)->calls;
  return 0;
}

int waitOnSemaphore(void* arg) {
  auto* waiter = static_cast<Waiter*>(arg);
  // A kernel callback belongs to the thread that creates it, so it has to be made here and not in
  // the test's own thread.
  waiter->callback = sceKernelCreateCallback("count", &countCall, waiter);
  waiter->ready->signal();
  if (waiter->serveCallbacks)
    waiter->semaphore->wait(true);
  else
    waiter->semaphore->waitWithoutCallbacks();
  waiter->callsWhenWoken = waiter->calls;
  return 0;
}

// A kernel semaphore at 0 and a taken engine lock alike: a thread waits on
// either, serving its callbacks only in the blocking wait.
TEST_F(SemaphoreTest, OnlyTheBlockingWaitServesTheWaitingThreadsCallbacks) {
  for (bool engineLock : {false, true}) {
    for (bool serve : {true, false}) {
      SCOPED_TRACE(std::string(engineLock ? "engine lock" : "kernel semaphore") + (serve ? ", serving" : ""));
      Waiter waiter;
      waiter.serveCallbacks = serve;
      if (engineLock) {
        waiter.semaphore = igSemaphore::createEngineLock(pool_->get());
        ASSERT_NE(waiter.semaphore, nullptr);
        // The test takes the lock itself, so the other thread has to block on it just as on a
        // semaphore at 0.
        ASSERT_EQ(waiter.semaphore->wait(false), 0);
      } else {
        waiter.semaphore = makeSemaphore(0, 1);
      }
      waiter.ready = makeSemaphore(0, 1);
      igPSPThread* thread = makeThread(&waitOnSemaphore, &waiter);
      ASSERT_EQ(thread->start(), 0);
      waiter.ready->wait(true);
      // The ready signal comes just before the wait, not from within it. Notifying only once the
      // thread is parked makes sure the callback meets a thread that is already waiting.
      igWaitUntilParked(thread);
      ASSERT_EQ(sceKernelNotifyCallback(waiter.callback, 1), 0);
      if (serve) {
        // The call runs on the waiting thread, which then waits on.
        while (waiter.calls.load() == 0) std::this_thread::yield();
        // Parked again means that the call ran without ending the wait; only the signal below does
        // that.
        igWaitUntilParked(thread);
      }
      waiter.semaphore->signal();
      // The thread uses the Waiter on this stack frame, so it has to end before the loop goes on.
      EXPECT_EQ(currentThread()->waitForEnd(thread), 0);
      // Without serving, the notified call is still pending when the wait ends, so the count is 0.
      EXPECT_EQ(waiter.callsWhenWoken, serve ? 1 : 0);
      if (engineLock) {
        // The other thread ended while holding the lock, so it is freed from here before the
        // release; a signal need not come from the thread that waited.
        waiter.semaphore->signal();
        waiter.semaphore->release();
      }
    }
  }
}

// An engine lock is a mutex whose count, waits and signals are its host
// lock's: its kernel semaphore is made and deleted as usual but never taken.
TEST_F(SemaphoreTest, AnEngineLockIsAMutexBesideItsKernelSemaphore) {
  igSemaphore* lock = igSemaphore::createEngineLock(pool_->get());
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->getMeta(), igPSPSemaphore::getClassMeta());
  EXPECT_TRUE(lock->isActive());
  const SceUID id = static_cast<igPSPSemaphore*>(lock)->_semaID;
  EXPECT_EQ(lock->getCount(), 1);
  EXPECT_EQ(lock->signal(), 1) << "free: at its maximum";
  EXPECT_EQ(lock->wait(true), 0);
  EXPECT_EQ(lock->getCount(), 0);
  EXPECT_EQ(lock->wait(false), 1) << "taken: answered at once";
  SceKernelSemaInfo info{};
  info.size = sizeof info;
  ASSERT_EQ(sceKernelReferSemaStatus(id, &info), 0);
  // The engine lock is taken at this point, yet the kernel semaphore still counts 1: the two
  // counts are separate.
  EXPECT_EQ(info.currentCount, 1);
  // Each kind of wait is paired with a signal, so all three are shown to take the lock and it is
  // free again when released.
  EXPECT_EQ(lock->signal(), 0);
  EXPECT_EQ(lock->waitWithoutCallbacks(), 0);
  EXPECT_EQ(lock->signal(), 0);
  EXPECT_EQ(lock->wait(false), 0);
  EXPECT_EQ(lock->signal(), 0);
  lock->release();
  EXPECT_LT(sceKernelReferSemaStatus(id, &info), 0) << "the release deleted the kernel semaphore";
}

}  // namespace
}  // namespace Gap::Core::testing
