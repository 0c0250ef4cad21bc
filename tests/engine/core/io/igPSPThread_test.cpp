/*
 * Runs engine threads on real kernel threads and checks how they start, report their result and
 * end. The test body and the thread function share a Scene: the function signals `started`, blocks
 * on `gate`, and leaves in the atomics what it saw, which the test reads after waiting for the
 * end. A thread ends itself at once, but a request from another thread takes effect only at a
 * stopping point such as a sleep or a yield. However a thread ends, the manager's registration and
 * its reference must be gone afterwards, so the reference count returns to 1.
 */
#include "engine/core/io/igPSPThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igThreadManager.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/time.h"
#include "tests/engine/core/object/igVTableSlot.h"
#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {
namespace {

// What a test's thread function sees and does; shared with the test body.
struct Scene {
  igSemaphore* gate = nullptr;     // the function waits here first, when set
  igSemaphore* started = nullptr;  // signalled when the function begins, when set
  std::atomic<igThread*> self{nullptr};
  std::atomic<bool> pastStoppingPoint{false};
  std::atomic<bool> sawStopRequest{false};
  // The result to return in waitAtGate, the way of ending in endItself. It is not atomic, so the
  // tests write it only while the thread is not running.
  int value = 0;
};

class PSPThreadTest : public ThreadTestBase {
 protected:
  // With the default count of 0 the first wait blocks until someone signals. The maximum of 8 lets
  // signals pile up before they are waited for. Both counts have to be set before create, since an
  // active semaphore refuses changes.
  igSemaphore* makeGate(unsigned int initial = 0) {
    auto* semaphore = static_cast<igSemaphore*>(make<igSemaphore>());
    semaphore->setInitCount(initial);
    semaphore->setMaxCount(8);
    semaphore->create();
    return semaphore;
  }
};

TEST_F(PSPThreadTest, IsTheConsoleClassOfAThread) {
  igPSPThread* thread = makeThread();
  EXPECT_EQ(thread->getMeta(), igPSPThread::getClassMeta());
  EXPECT_EQ(igPSPThread::getClassMeta()->_writeProxy(), igThread::getClassMeta());
  EXPECT_EQ(thread->_threadID, -1);
  EXPECT_TRUE(thread->_useVFPU);
  EXPECT_TRUE(thread->_isDeferred);
  EXPECT_FALSE(thread->_stopRequested);
  EXPECT_FALSE(thread->_atStoppingPoint);
  EXPECT_EQ(thread->_priority, igThread::kNormal);
  EXPECT_EQ(thread->_stackSize, 4096u);
  EXPECT_FALSE(thread->isRunning());
  EXPECT_EQ(thread->getStackAlignment(), 4);
  EXPECT_EQ(thread->platformFlag1(), 1);
  EXPECT_EQ(thread->platformFlag2(), 1);
  EXPECT_FALSE(thread->allocatesStack());

  // Pins the position of these methods in the virtual table: adding or moving a virtual method
  // ahead of them in igThread fails here.
  EXPECT_EQ(vtableSlotOf(&igThread::isSameThread), 19);
  EXPECT_EQ(vtableSlotOf(&igThread::waitForEnd), 20);
  EXPECT_EQ(vtableSlotOf(&igThread::sleep), 21);
  EXPECT_EQ(vtableSlotOf(&igThread::start), 24);
  EXPECT_EQ(vtableSlotOf(&igThread::isRunning), 26);
  EXPECT_EQ(vtableSlotOf(&igThread::setPriority), 31);
  EXPECT_EQ(vtableSlotOf(&igThread::allocatesStack), 34);
}

TEST_F(PSPThreadTest, PrioritiesMapOntoConsolePriorities) {
  struct Case {
    int engine;
    int console;
  };
  // The two scales run in opposite directions: engine priority 0 gives 111, while kUrgent, stored
  // as 255, gives 16. On the console the smaller number is the more urgent one.
  const Case cases[] = {{igThread::kLowest, 104}, {igThread::kLow, 93},     {igThread::kNormal, 64},
                        {igThread::kHigh, 37},    {igThread::kUrgent, 16}, {0, 111}};
  for (const Case& c : cases) EXPECT_EQ(igPSPThread::mapPriority(c.engine), c.console) << c.engine;
}

int waitAtGate(void* arg) {
  auto* scene = static_cast<Scene*>(arg);
  scene->self = igThreadManager::getThreadManager()->getCurrentThread();
  // Signalled after `self` is stored, so a test that has waited for `started` can read the
  // pointer.
  if (scene->started) scene->started->signal();
  scene->gate->wait(true);
  return scene->value;
}

// Asks the kernel for the priority in force, which tells a change that reached the running thread
// from one that was only stored in the object.
int consolePriorityOf(igPSPThread* thread) {
  SceKernelThreadInfo info{};
  info.size = sizeof info;
  sceKernelReferThreadStatus(thread->loadThreadID(), &info);
  return info.currentPriority;
}

TEST_F(PSPThreadTest, RunsItsFunctionRegisteredAndEndsWithItsResult) {
  Scene scene;
  scene.gate = makeGate();
  scene.started = makeGate();
  scene.value = 42;
  igPSPThread* thread = makeThread(&waitAtGate, &scene);
  thread->setName("worker");
  igThreadManager* manager = igThreadManager::getThreadManager();
  // Other threads, such as the test's own, may be registered already, so later counts are compared
  // with this one.
  const int registered = manager->getThreadCount();

  EXPECT_EQ(thread->setPriority(igThread::kUrgent), 0) << "idle: only stored";
  EXPECT_EQ(thread->_priority, 255);
  ASSERT_EQ(thread->start(), 0);
  EXPECT_EQ(thread->start(), 1) << "already running";
  // A successful start does not mean that the function has begun. After this wait it has stored
  // `self`, and the closed gate keeps it alive during the checks below.
  ASSERT_EQ(scene.started->wait(true), 0);
  EXPECT_TRUE(thread->isRunning());
  EXPECT_EQ(scene.self.load(), thread) << "the thread finds its own object";
  EXPECT_EQ(manager->getThreadCount(), registered + 1);
  EXPECT_EQ(thread->getRefCount(), 2) << "the manager holds one";
  EXPECT_EQ(consolePriorityOf(thread), 16);
  // On a running thread the change goes through to the kernel: kLow reads back as 93 right after.
  EXPECT_EQ(thread->setPriority(igThread::kLow), 0);
  EXPECT_EQ(consolePriorityOf(thread), 93);
  SceKernelThreadInfo info{};
  info.size = sizeof info;
  ASSERT_EQ(sceKernelReferThreadStatus(thread->loadThreadID(), &info), 0);
  EXPECT_STREQ(info.name, "worker");
  EXPECT_EQ(info.attr, PSP_THREAD_ATTR_VFPU);
  EXPECT_FALSE(currentThread()->isSameThread(thread));

  scene.gate->signal();
  EXPECT_EQ(currentThread()->waitForEnd(thread), 0);
  EXPECT_FALSE(thread->isRunning());
  void* result = nullptr;
  EXPECT_EQ(thread->getResult(&result), 0);
  EXPECT_EQ(reinterpret_cast<intptr_t>(result), 42);
  EXPECT_EQ(manager->getThreadCount(), registered);
  EXPECT_EQ(thread->getRefCount(), 1);
  EXPECT_EQ(currentThread()->waitForEnd(thread), 0) << "an idle thread: at once";

  // It can run again.
  scene.value = 43;
  ASSERT_EQ(thread->start(), 0);
  // This may come before the thread reaches the gate. The semaphore keeps the count, so the later
  // wait passes at once.
  scene.gate->signal();
  EXPECT_EQ(currentThread()->waitForEnd(thread), 0);
  thread->getResult(&result);
  EXPECT_EQ(reinterpret_cast<intptr_t>(result), 43);
}

TEST_F(PSPThreadTest, DoesNotStartWithoutAFunction) {
  igPSPThread* thread = makeThread();
  const int registered = igThreadManager::getThreadManager()->getThreadCount();
  // The refused start must leave no trace: neither an entry in the manager nor an extra reference.
  EXPECT_EQ(thread->start(), 1);
  EXPECT_FALSE(thread->isRunning());
  EXPECT_EQ(igThreadManager::getThreadManager()->getThreadCount(), registered);
  EXPECT_EQ(thread->getRefCount(), 1);
}

// Ends itself in the way `value` names, then would go on.
int endItself(void* arg) {
  auto* scene = static_cast<Scene*>(arg);
  igThread* self = igThreadManager::getThreadManager()->getCurrentThread();
  switch (scene->value) {
    case 0:
      self->exit(reinterpret_cast<void*>(7));
      break;
    case 1:
      self->kill();
      break;
    case 2:
      // Threads begin as deferred, so this is switched off to have stop end the thread on the
      // spot.
      static_cast<igPSPThread*>(self)->_isDeferred = false;
      self->stop();
      break;
  }
  // Reached only if the chosen call returned, which the test takes as a failure.
  scene->pastStoppingPoint = true;
  return 99;
}

TEST_F(PSPThreadTest, EndsItselfAtOnce) {
  for (int way : {0, 1, 2}) {
    SCOPED_TRACE(way);
    Scene scene;
    scene.value = way;
    igPSPThread* thread = makeThread(&endItself, &scene);
    ASSERT_EQ(thread->start(), 0);
    EXPECT_EQ(currentThread()->waitForEnd(thread), 0);
    EXPECT_FALSE(scene.pastStoppingPoint.load()) << "ending itself does not return";
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(thread->getRefCount(), 1);
    void* result = nullptr;
    thread->getResult(&result);
    // Only exit is handed a result, here 7; for the other two ways no value is expected.
    if (way == 0) {
      EXPECT_EQ(reinterpret_cast<intptr_t>(result), 7);
    }
  }
}

int sleepLong(void* arg) {
  auto* scene = static_cast<Scene*>(arg);
  scene->self = igThreadManager::getThreadManager()->getCurrentThread();
  // One hour in nanoseconds, 3600 times 10^9. The product does not fit in 32 bits, hence the ull
  // suffix. It is so long that the test finishes in reasonable time only if the request cuts the
  // sleep short.
  igThread::sleepCurrentThread(3600ull * 1000 * 1000 * 1000);
  scene->pastStoppingPoint = true;
  return 1;
}

// Another thread cannot be ended where it stands: each way of ending it
// records the request and ends it at its next stopping point, here the sleep
// it is in.
TEST_F(PSPThreadTest, EndingAnotherThreadEndsItsSleep) {
  enum Way { kKill, kStopAtStoppingPoint, kStopNotDeferred };
  for (Way way : {kKill, kStopAtStoppingPoint, kStopNotDeferred}) {
    SCOPED_TRACE(way);
    Scene scene;
    igPSPThread* thread = makeThread(&sleepLong, &scene);
    ASSERT_EQ(thread->start(), 0);
    // The request is meant to meet the thread inside its sleep, not on the way there.
    igWaitUntilParked(thread);
    switch (way) {
      case kKill:
        EXPECT_EQ(thread->kill(), 0);
        break;
      case kStopAtStoppingPoint:
        // Deferral stays on in this case. The flag, set here by the test, is what sets it apart
        // from the plain deferred stop in ADeferredStopOnlyAsks.
        thread->_atStoppingPoint = true;
        EXPECT_EQ(thread->stop(), 0);
        break;
      case kStopNotDeferred:
        thread->_isDeferred = false;
        EXPECT_EQ(thread->stop(), 0);
        break;
    }
    EXPECT_TRUE(thread->isStopRequested());
    EXPECT_EQ(currentThread()->waitForEnd(thread), 0);
    EXPECT_FALSE(scene.pastStoppingPoint.load()) << "the function did not go on after its sleep";
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(thread->getRefCount(), 1) << "the thread gave the manager's reference back itself";
  }
}

int waitThenYield(void* arg) {
  auto* scene = static_cast<Scene*>(arg);
  scene->started->signal();
  scene->gate->wait(true);
  // Sampled between the gate and the yield, the only place where the function can still report the
  // request: the yield does not return once a stop is pending.
  scene->sawStopRequest = static_cast<igPSPThread*>(igThreadManager::getThreadManager()->getCurrentThread())
                              ->isStopRequested();
  igThreadManager::getThreadManager()->getCurrentThread()->yield();
  scene->pastStoppingPoint = true;
  return 1;
}

TEST_F(PSPThreadTest, AKilledThreadHoldingNoStoppingPointRunsOnToItsNext) {
  Scene scene;
  scene.gate = makeGate();
  scene.started = makeGate();
  igPSPThread* thread = makeThread(&waitThenYield, &scene);
  ASSERT_EQ(thread->start(), 0);
  // From here until the gate is signalled the thread cannot reach its yield, so the kill is sure
  // to arrive before the stopping point.
  scene.started->wait(true);
  EXPECT_EQ(thread->kill(), 0);
  // A semaphore wait is not a stopping point: the thread still runs.
  EXPECT_TRUE(thread->isRunning());
  scene.gate->signal();
  EXPECT_EQ(currentThread()->waitForEnd(thread), 0);
  EXPECT_TRUE(scene.sawStopRequest.load());
  EXPECT_FALSE(scene.pastStoppingPoint.load()) << "ended at its yield";
  EXPECT_EQ(thread->getRefCount(), 1);
}

// Passes no sleep or yield after the gate, so a pending request does not cut it off and its own
// result, 5, comes through.
int finishWhenAsked(void* arg) {
  auto* scene = static_cast<Scene*>(arg);
  auto* self = static_cast<igPSPThread*>(igThreadManager::getThreadManager()->getCurrentThread());
  scene->started->signal();
  scene->gate->wait(true);
  scene->sawStopRequest = self->isStopRequested();
  return 5;
}

TEST_F(PSPThreadTest, ADeferredStopOnlyAsks) {
  Scene scene;
  scene.gate = makeGate();
  scene.started = makeGate();
  igPSPThread* thread = makeThread(&finishWhenAsked, &scene);
  ASSERT_EQ(thread->start(), 0);
  scene.started->wait(true);
  EXPECT_EQ(thread->stop(), 0);
  EXPECT_TRUE(thread->isRunning());
  scene.gate->signal();
  EXPECT_EQ(currentThread()->waitForEnd(thread), 0);
  EXPECT_TRUE(scene.sawStopRequest.load());
  void* result = nullptr;
  thread->getResult(&result);
  EXPECT_EQ(reinterpret_cast<intptr_t>(result), 5) << "the function returned by itself";
}

TEST_F(PSPThreadTest, TheMasterAndIdleThreadsCannotBeEnded) {
  igPSPThread* master = currentThread();
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->_isMaster);
  EXPECT_EQ(master->loadThreadID(), sceKernelGetThreadId());
  EXPECT_EQ(master->kill(), 1);
  EXPECT_EQ(master->stop(), 1);
  // Has no return value to check. That the test goes on and the master still counts as running
  // shows that the call did nothing.
  master->exit(nullptr);
  EXPECT_TRUE(master->isRunning());
  EXPECT_TRUE(master->isSameThread(master));

  igPSPThread* idle = makeThread();
  EXPECT_EQ(idle->kill(), 1);
  // Ending a thread that does not run gives back no reference it never had.
  idle->exit(reinterpret_cast<void*>(3));
  idle->_isDeferred = false;
  // An idle thread answers 0 here, although kill answered 1 for it and a stop of the master
  // answers 1 too.
  EXPECT_EQ(idle->stop(), 0);
  EXPECT_EQ(idle->getRefCount(), 1);
  EXPECT_FALSE(idle->isRunning());
}

TEST_F(PSPThreadTest, SleepsAtLeastTheMicrosecondsAsked) {
  igPSPThread* master = currentThread();
  const SceInt64 before = sceKernelGetSystemTimeWide();
  // Sleep takes nanoseconds and the kernel clock counts microseconds, so 1000000 must show as at
  // least 1000.
  EXPECT_EQ(master->sleep(1000000), 0);
  EXPECT_GE(sceKernelGetSystemTimeWide() - before, 1000);
  // Less than one microsecond is still a valid request.
  EXPECT_EQ(master->sleep(999), 0);
  EXPECT_EQ(master->yield(), 0);
  EXPECT_EQ(igThread::sleepCurrentThread(0), 0);
  int unregistered = 0;
  // A plain std::thread was not started through igThread, so the manager has no object for it. The
  // join completes the write before the result is read.
  std::thread([&] { unregistered = igThread::sleepCurrentThread(0); }).join();
  EXPECT_EQ(unregistered, 1) << "a thread the manager does not know is not found";
}

}  // namespace
}  // namespace Gap::Core::testing
