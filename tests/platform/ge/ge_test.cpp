/*
 * Builds small display lists in console memory, enqueues them and checks the order they run in,
 * the callbacks they raise and the words they copy. A list normally runs on the GE thread, which
 * calls the finish and signal functions with interrupts masked; those append to a Calls record
 * owned by the test. The record has no lock, so a test reads it after a sync, once the GE has
 * settled, or while masked interrupts hold callbacks back. The last test moves execution into the
 * enqueue itself.
 */
#include "platform/ge/ge.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/interrupts.h"
#include "tests/platform/ge_test_support.h"

namespace {

using ge_test::at;
using ge_test::kScratch;
using ge_test::ListWriter;

namespace kernel = platform::kernel;

struct Call {
  int argument;
  std::thread::id thread;
  bool masked;
};

// What a callback pair saw, in order (finish and signal calls apart).
struct Calls {
  std::vector<Call> finishes;
  std::vector<Call> signals;
};

// Runs on whichever thread delivers the callback, so the thread id and mask state have to be taken
// here, during the call.
void onFinish(int argument, void* arg) {
  static_cast<Calls*>(arg)->finishes.push_back(
      {argument, std::this_thread::get_id(), kernel::interruptsMaskedByCaller()});
}

void onSignal(int argument, void* arg) {
  static_cast<Calls*>(arg)->signals.push_back(
      {argument, std::this_thread::get_id(), kernel::interruptsMaskedByCaller()});
}

// A callback pair installed for one test.
class Callbacks {
 public:
  // The GE is given the address of calls as the argument for both functions, which is why the
  // object must not be copied and unregisters itself before calls goes away.
  Callbacks() {
    const SceGeCallbackData data{&onSignal, &calls, &onFinish, &calls};
    id = sceGeSetCallback(&data);
  }
  ~Callbacks() { sceGeUnsetCallback(id); }
  Callbacks(const Callbacks&) = delete;
  Callbacks& operator=(const Callbacks&) = delete;

  Calls calls;
  int id;
};

// Words the lists copy and the place they copy them to.
constexpr uint32_t kSource = kScratch;
constexpr uint32_t kTarget = kScratch + 0x1000;
// Far enough from the source and target words that no copy overwrites a list.
constexpr uint32_t kLists = kScratch + 0x10000;

TEST(Ge, ListsRunInOrderOnTheGeThreadAndFinishWithInterruptsMasked) {
  Callbacks callbacks;
  ASSERT_GE(callbacks.id, 0);
  *at(kTarget) = 0;
  constexpr int kLists8 = 8;
  std::vector<int> ids;
  {
    // While interrupts stay masked no finish callback can run, so the GE
    // stops at the first list's FINISH and every enqueue must return anyway.
    kernel::InterruptsMasked masked;
    // Each list has its own source word and its own 0x100 bytes of commands, but all share one
    // target, so the word left there tells which list copied last: 0xA007.
    for (int i = 0; i < kLists8; ++i) {
      *at(kSource + 16 * i) = 0xA000u + i;
      ListWriter list(kLists + 0x100 * i);
      list.copy(kSource + 16 * i, 4, kTarget, 4, 1, 1);
      list.finish(0x10000 | (i + 1));  // only the low 16 bits are the argument
      list.end();
      ids.push_back(sceGeListEnQueue(list.list(), nullptr, callbacks.id, nullptr));
      EXPECT_GT(ids.back(), 0);
    }
    EXPECT_NE(sceGeDrawSync(1), SCE_GE_LIST_COMPLETED);
    EXPECT_EQ(sceGeDrawSync(0), SCE_KERNEL_ERROR_CAN_NOT_WAIT) << "waiting here could never end";
    EXPECT_TRUE(callbacks.calls.finishes.empty());
  }
  // The mask ended with the block above, so the held callbacks can run and the queue can drain.
  EXPECT_EQ(sceGeDrawSync(0), 0);
  EXPECT_EQ(sceGeDrawSync(1), SCE_GE_LIST_COMPLETED);
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
  ASSERT_EQ(callbacks.calls.finishes.size(), size_t{kLists8});
  for (int i = 0; i < kLists8; ++i) {
    const Call& call = callbacks.calls.finishes[i];
    EXPECT_EQ(call.argument, i + 1);
    // Delivery must come from another thread than the one that enqueued.
    EXPECT_NE(call.thread, std::this_thread::get_id());
    EXPECT_TRUE(call.masked);
  }
  EXPECT_EQ(*at(kTarget), 0xA000u + kLists8 - 1) << "the last list copied last";
  EXPECT_TRUE(callbacks.calls.signals.empty());
}

TEST(Ge, AListStoppedByAFaultEndsThroughTheFinishCallbackAndTheNextListRuns) {
  Callbacks callbacks;
  ASSERT_GE(callbacks.id, 0);
  ListWriter bad(kLists);
  bad.emit(0x10, 0x0F0000);  // base: address bits 24-27 all set
  // Base and operand combine to 0x0FFFFFF0, so the fault comes before the FINISH below is reached.
  bad.emit(0x08, 0xFFFFF0);  // jump past the end of console memory
  bad.finish(7);
  bad.end();
  *at(kSource) = 0xBEEFu;
  *at(kTarget) = 0;
  ListWriter good(kLists + 0x100);
  good.copy(kSource, 4, kTarget, 4, 1, 1);
  good.finish(8);
  good.end();
  EXPECT_GT(sceGeListEnQueue(bad.list(), nullptr, callbacks.id, nullptr), 0);
  EXPECT_GT(sceGeListEnQueue(good.list(), nullptr, callbacks.id, nullptr), 0);
  EXPECT_EQ(sceGeDrawSync(0), 0);
  ASSERT_EQ(callbacks.calls.finishes.size(), 2u);
  // The stopped list reports 0, not the 7 of the FINISH it never got to; callers waiting on a
  // finish are still released.
  EXPECT_EQ(callbacks.calls.finishes[0].argument, 0);
  EXPECT_EQ(callbacks.calls.finishes[1].argument, 8);
  EXPECT_EQ(*at(kTarget), 0xBEEFu);
}

TEST(Ge, SignalsReachTheSignalFunctionAndRemovedCallbacksNothing) {
  Callbacks callbacks;
  ListWriter list(kLists);
  list.signal(7);
  list.finish(0);
  // FINISH does not stop the list, END does, so this signal after it must still arrive.
  list.signal(9);
  list.end();
  ASSERT_GT(sceGeListEnQueue(list.list(), nullptr, callbacks.id, nullptr), 0);
  ASSERT_EQ(sceGeDrawSync(0), 0);
  ASSERT_EQ(callbacks.calls.signals.size(), 2u);
  EXPECT_EQ(callbacks.calls.signals[0].argument, 7);
  EXPECT_EQ(callbacks.calls.signals[1].argument, 9);
  EXPECT_TRUE(callbacks.calls.signals[1].masked);
  ASSERT_EQ(callbacks.calls.finishes.size(), 1u);
  EXPECT_EQ(callbacks.calls.finishes[0].argument, 0);

  // A list queued with a pair removed before it runs calls nothing, and a
  // pair installed later in the same place does not hear it either.
  int removed;
  {
    kernel::InterruptsMasked masked;
    // Declared after the mask, so it is destroyed first: the pair is removed while interrupts are
    // still masked, and the queued list is left naming an id that no longer exists.
    Callbacks gone;
    removed = gone.id;
    ASSERT_GT(sceGeListEnQueue(list.list(), nullptr, gone.id, nullptr), 0);
  }
  Callbacks successor;
  // If the id were reused, the list still queued under the old one would call the successor.
  EXPECT_NE(successor.id, removed);
  ASSERT_EQ(sceGeDrawSync(0), 0);
  EXPECT_TRUE(successor.calls.signals.empty());
  EXPECT_TRUE(successor.calls.finishes.empty());
  EXPECT_EQ(sceGeListEnQueue(list.list(), nullptr, removed, nullptr), SCE_GE_ERROR_INVALID_ID);
}

TEST(Ge, CallsRefuseBadArguments) {
  Callbacks callbacks;
  ListWriter list(kLists);
  list.end();
  // kLists + 2 falls in the middle of a 4-byte command word, and kEdramBase + kEdramSize is the
  // first byte past graphics memory. The last row has a good address, so the callback id alone
  // makes it fail.
  const struct {
    uint32_t address;
    int cbid;
    int expected;
  } enqueues[] = {
      {0, -1, SCE_GE_ERROR_INVALID_ADDRESS},
      {0x10000000u, -1, SCE_GE_ERROR_INVALID_ADDRESS},
      {kLists + 2, -1, SCE_GE_ERROR_INVALID_ADDRESS},
      {platform::kEdramBase + platform::kEdramSize, -1, SCE_GE_ERROR_INVALID_ADDRESS},
      {kLists, callbacks.id + 1, SCE_GE_ERROR_INVALID_ID},
  };
  for (const auto& c : enqueues) {
    EXPECT_EQ(sceGeListEnQueue(at(c.address), nullptr, c.cbid, nullptr), c.expected) << std::hex << c.address;
  }
  // Through the uncached view, and without callbacks: fine.
  EXPECT_GT(sceGeListEnQueue(at(kLists | platform::kUncachedBit), nullptr, -1, nullptr), 0);
  EXPECT_EQ(sceGeDrawSync(2), SCE_GE_ERROR_INVALID_VALUE);
  EXPECT_EQ(sceGeSetCallback(nullptr), SCE_GE_ERROR_INVALID_VALUE);
  EXPECT_EQ(sceGeUnsetCallback(-1), SCE_GE_ERROR_INVALID_ID);
  EXPECT_EQ(sceGeUnsetCallback(callbacks.id + 1), SCE_GE_ERROR_INVALID_ID);
  EXPECT_EQ(sceGeListUpdateStallAddr(0, nullptr), SCE_GE_ERROR_INVALID_ID);
  // Drains the one list that was accepted, so it does not run on into another test.
  EXPECT_EQ(sceGeDrawSync(0), 0);
}

TEST(Ge, AListWaitsAtItsStallAddressUntilItMoves) {
  Callbacks callbacks;
  *at(kSource) = 0x5151u;
  *at(kTarget) = 0;
  ListWriter list(kLists);
  list.finish(1);
  // The stall address lies after the first FINISH and before the copy, so argument 1 is reported
  // at once, while the copy and argument 2 must wait.
  const uint32_t stall = list.here();
  list.copy(kSource, 4, kTarget, 4, 1, 1);
  list.finish(2);
  list.end();
  const int id = sceGeListEnQueue(list.list(), at(stall), callbacks.id, nullptr);
  ASSERT_GT(id, 0);
  // A blocking sync would wait for a list that cannot end yet, so wait for the GE to come to rest
  // instead.
  platform::ge::waitSettled();
  EXPECT_EQ(sceGeDrawSync(1), SCE_GE_LIST_STALLING);
  EXPECT_EQ(*at(kTarget), 0u);
  ASSERT_EQ(callbacks.calls.finishes.size(), 1u);
  // A null stall address lifts the stall, and the list runs through to its END.
  ASSERT_EQ(sceGeListUpdateStallAddr(id, nullptr), 0);
  ASSERT_EQ(sceGeDrawSync(0), 0);
  EXPECT_EQ(*at(kTarget), 0x5151u);
  ASSERT_EQ(callbacks.calls.finishes.size(), 2u);
  EXPECT_EQ(sceGeListUpdateStallAddr(id, nullptr), SCE_GE_ERROR_INVALID_ID) << "the list has ended";
}

// Enqueues the list it is given as argument (a vblank handler does so).
int enqueueFromInterrupt(int, void* arg) {
  // The vector works both ways: its front is the callback id to enqueue with, and the new list's
  // id is appended, so one run leaves two entries.
  auto* lists = static_cast<std::vector<int>*>(arg);
  lists->push_back(sceGeListEnQueue(at(kLists), nullptr, lists->front(), nullptr));
  return 0;
}

TEST(Ge, AnInterruptHandlerCanEnqueue) {
  Callbacks callbacks;
  ListWriter list(kLists);
  list.finish(3);
  list.end();
  std::vector<int> lists{callbacks.id};
  ASSERT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 0, &enqueueFromInterrupt, &lists), 0);
  ASSERT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 0), 0);
  EXPECT_EQ(kernel::raiseInterrupt(PSP_VBLANK_INT), 1);
  // The handler holds a pointer to the local vector, so it has to be released before that goes out
  // of scope.
  ASSERT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 0), 0);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_GT(lists[1], 0);
  EXPECT_EQ(sceGeDrawSync(0), 0);
  ASSERT_EQ(callbacks.calls.finishes.size(), 1u);
  EXPECT_EQ(callbacks.calls.finishes[0].argument, 3);
}

TEST(Ge, TheCallersRunnerRunsListsInsideTheEnqueue) {
  Callbacks callbacks;
  platform::ge::setRunner(platform::ge::Runner::kCaller);
  ListWriter list(kLists);
  list.finish(4);
  list.end();
  EXPECT_GT(sceGeListEnQueue(list.list(), nullptr, callbacks.id, nullptr), 0);
  // No sync is needed before this check: the enqueue returns after the list has run and its
  // callback was made on this thread.
  ASSERT_EQ(callbacks.calls.finishes.size(), 1u);
  EXPECT_EQ(callbacks.calls.finishes[0].thread, std::this_thread::get_id());
  EXPECT_TRUE(callbacks.calls.finishes[0].masked);
  EXPECT_EQ(sceGeDrawSync(1), SCE_GE_LIST_COMPLETED);
  // The runner is not tied to a list or to this test's objects, so it is switched back here; the
  // same list then finishes on another thread again.
  platform::ge::setRunner(platform::ge::Runner::kThread);
  EXPECT_GT(sceGeListEnQueue(list.list(), nullptr, callbacks.id, nullptr), 0);
  EXPECT_EQ(sceGeDrawSync(0), 0);
  ASSERT_EQ(callbacks.calls.finishes.size(), 2u);
  EXPECT_NE(callbacks.calls.finishes[1].thread, std::this_thread::get_id());
}

}  // namespace
