// The display-list ring of the console context: lists alternate, a full ring
// blocks until the GE finishes the oldest list, finished sequences need no
// wait, a refused pre-enqueue check holds its list until the next vertical
// blank, and a GE that takes long is warned about, never overtaken.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igGESequenceWait.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/ge/ge.h"
#include "platform/kernel/interrupts.h"
#include "platform/kernel/semaphore.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

constexpr uint32_t kNop = 0x00000000u;

// A context whose ring is up as configure leaves it: the first list block,
// the GE callbacks and the vertical-blank handler installed.
class FifoRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    igRegisterGfxLibraries();
    _context = static_cast<igPSPVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
    ASSERT_NE(_context, nullptr);
  }

  void TearDown() override {
    if (_stallId > 0) sceGeListUpdateStallAddr(_stallId, nullptr);
    platform::ge::waitSettled();
    _context->removeVblankHandler();
    _context->removeGeCallbacks();
    _context->freeAllCallbackBlocks();
    _context->freeAllLists();
  }

  // Brings the ring up; `lock` is `_lockFifoList`.
  void startRing(platform::ge::Runner runner, bool lock = true) {
    platform::ge::setRunner(runner);
    if (_context->_syncSemaphore == 0)
      _context->_syncSemaphore = static_cast<uint32_t>(sceKernelCreateSema("igSyncFifoSequence", 0, 0, 1, nullptr));
    if (!_context->_pFifoFreeCallbackListHead) _context->initializeRing();
    _context->_lockFifoList = lock;
    _context->allocateListBlock();
    _context->_pFifoListHead = _context->_pFifoListTail;
    FifoList* before = _context->fifoTail();
    while (before->next != _context->fifoHead()) before = before->next;
    _context->_pFifoListEnqueue = before;
    _context->installGeCallbacks();
    _context->installVblankHandler();
  }

  // Holds the GE: a list of its own that waits at its first word until
  // releaseGe, so that every list queued after it waits too.
  void holdGe() {
    _stallList = static_cast<uint32_t*>(_context->getDriverDataMemoryPool()->mallocAligned(16, 16));
    _stallList[0] = 0x0C000000u;  // end
    _stallId = sceGeListEnQueue(_stallList, _stallList, -1, nullptr);
    ASSERT_GT(_stallId, 0);
  }

  void releaseGe() {
    sceGeListUpdateStallAddr(_stallId, nullptr);
    _stallId = 0;
  }

  // Fills the tail with no-operation words up to `end`, as if written.
  void writeNopsUpTo(uint32_t end) {
    FifoList* tail = _context->fifoTail();
    for (uint32_t address = tail->write; address < end; address += 4)
      *reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address)) = kNop;
    tail->write = end;
  }

  // Writes one command into the tail.
  void writeCommand() {
    uint32_t* words = _context->getWritePointer();
    *words++ = kNop;
    _context->setWritePointer(words);
  }

  igPSPVisualContext* _context = nullptr;
  uint32_t* _stallList = nullptr;
  int _stallId = 0;
};

TEST_F(FifoRingTest, TwoListsAlternateAndEverySubmissionTakesTheNextSequence) {
  startRing(platform::ge::Runner::kCaller);
  FifoList* first = _context->fifoTail();
  FifoList* second = first->next;
  ASSERT_NE(first, second);
  ASSERT_EQ(second->next, first);
  EXPECT_EQ(first->limit, first->end - 140);
  EXPECT_EQ(first->end - first->start, 8192u);
  EXPECT_EQ(first->start & 0x40000000u, 0x40000000u);

  const FifoList* expectedTail[] = {second, first, second, first};
  for (uint32_t i = 0; i < 4; ++i) {
    // An empty tail is submitted too, with a sequence of its own.
    if (i % 2) writeCommand();
    EXPECT_EQ(_context->submit(), i + 1);
    EXPECT_EQ(_context->fifoTail(), expectedTail[i]);
    // The GE ran the list on this thread and gave it back.
    EXPECT_EQ(_context->_currentFifoHeadSequence, i + 1);
    EXPECT_EQ(_context->_currentFifoEnqueueSequence, i + 1);
  }
  EXPECT_EQ(first->flags, 0);
  EXPECT_EQ(first->sequence, FifoList::kNoSequence);
  EXPECT_EQ(first->write, first->start);
  EXPECT_EQ(first->geListId, -1);
}

TEST_F(FifoRingTest, SubmitClosesTheListWithFinishAndEnd) {
  startRing(platform::ge::Runner::kThread);
  holdGe();
  FifoList* list = _context->fifoTail();
  writeCommand();
  EXPECT_EQ(_context->submit(), 1u);
  const uint32_t* words = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(list->start));
  EXPECT_EQ(words[0], kNop);
  EXPECT_EQ(words[1], 0x0F000000u);
  EXPECT_EQ(words[2], 0x0C000000u);
  EXPECT_EQ(list->write, list->start + 12);
  EXPECT_EQ(list->flags, FifoList::kSubmitted | FifoList::kEnqueued);
  EXPECT_GT(list->geListId, 0);
  releaseGe();
  _context->waitForSequence(1, false);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 1u);
}

TEST_F(FifoRingTest, StoringThePointerAtTheLimitSubmitsAndReserveMakesRoom) {
  startRing(platform::ge::Runner::kCaller);
  FifoList* list = _context->fifoTail();
  writeNopsUpTo(list->limit - 4);
  _context->setWritePointer(reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(list->limit - 4)));
  EXPECT_EQ(_context->_currentFifoTailSequence, 0u);
  writeNopsUpTo(list->limit);
  _context->setWritePointer(reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(list->limit)));
  EXPECT_EQ(_context->_currentFifoTailSequence, 1u);

  FifoList* tail = _context->fifoTail();
  writeNopsUpTo(tail->end - 120);
  _context->reserve(107);  // 120 bytes left: enough
  EXPECT_EQ(_context->_currentFifoTailSequence, 1u);
  EXPECT_EQ(_context->reserve(108), 1);  // 120 <= 108 + 12: submitted
  EXPECT_EQ(_context->_currentFifoTailSequence, 2u);
}

TEST_F(FifoRingTest, AFlushReachingTheLimitSubmitsAfterThatGroupOfWords) {
  startRing(platform::ge::Runner::kCaller);
  initializeCommandShadow();
  for (uint32_t& word : GeDirtyCommands) word = 0;
  setCommandArgument(0x21, 1);  // group 1
  setCommandArgument(0x24, 1);  // group 1
  setCommandArgument(0xE7, 1);  // group 7
  _context->_dirtyState = igPSPVisualContext::kDirtyCommands;
  FifoList* first = _context->fifoTail();
  writeNopsUpTo(first->limit - 4);
  _context->flushState();

  // Group 1 ends past the limit: the list is submitted there, and group 7
  // opens the next one.
  EXPECT_EQ(_context->_currentFifoTailSequence, 1u);
  const auto* words = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(first->limit - 4));
  EXPECT_EQ(words[0], 0x21000001u);
  EXPECT_EQ(words[1], 0x24000001u);
  EXPECT_EQ(words[2], 0x0F000000u);  // finish
  FifoList* next = _context->fifoTail();
  ASSERT_NE(next, first);
  EXPECT_EQ(next->write, next->start + 4);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(next->start)), 0xE7000001u);
  for (unsigned w = 0; w < 8; ++w) EXPECT_EQ(GeDirtyCommands[w], 0u) << w;

  // A command marked later goes out at the next flush.
  setCommandArgument(0x24, 0);
  _context->_dirtyState = igPSPVisualContext::kDirtyCommands;
  _context->flushState();
  EXPECT_EQ(next->write, next->start + 8);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(next->start))[1], 0x24000000u);
}

TEST_F(FifoRingTest, AFullRingBlocksUntilTheFinishCallbackFreesTheOldestList) {
  startRing(platform::ge::Runner::kThread);
  holdGe();
  FifoList* first = _context->fifoTail();
  writeCommand();
  EXPECT_EQ(_context->submit(), 1u);
  writeCommand();
  std::atomic<bool> returned{false};
  std::thread writer([&] {
    _context->submit();
    returned = true;
  });
  // The writer blocks on the semaphore, waiting for list 1.
  SceKernelSemaInfo info{};
  info.size = sizeof info;
  do {
    std::this_thread::yield();
    sceKernelReferSemaStatus(static_cast<SceUID>(_context->_syncSemaphore), &info);
  } while (info.numWaitThreads == 0);
  EXPECT_FALSE(returned);
  EXPECT_EQ(_context->_syncSequence, 1u);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 0u);
  releaseGe();
  writer.join();
  EXPECT_TRUE(returned);
  EXPECT_GE(_context->_currentFifoHeadSequence, 1u);
  EXPECT_EQ(_context->fifoTail(), first);
  EXPECT_EQ(_context->_syncSequence, 0u);
}

TEST_F(FifoRingTest, WaitsForFinishedSequencesReturnAtOnce) {
  startRing(platform::ge::Runner::kThread);
  writeCommand();
  _context->finish();
  EXPECT_EQ(_context->_currentFifoHeadSequence, 1u);
  // Finish without a command submits nothing.
  _context->finish();
  EXPECT_EQ(_context->_currentFifoTailSequence, 1u);

  holdGe();
  writeCommand();
  EXPECT_EQ(_context->submit(), 2u);
  // List 2 cannot finish while the GE is held; list 1 is done already.
  _context->waitForSequence(1, false);
  _context->waitForSequence(0, false);
  EXPECT_EQ(_context->_syncSequence, 0u);
  SceKernelSemaInfo info{};
  info.size = sizeof info;
  sceKernelReferSemaStatus(static_cast<SceUID>(_context->_syncSemaphore), &info);
  EXPECT_EQ(info.currentCount, 0);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 1u);
  releaseGe();
}

TEST_F(FifoRingTest, WaitingForTheListBeingWrittenSubmitsItFirst) {
  startRing(platform::ge::Runner::kThread);
  writeCommand();
  _context->waitForSequence(_context->_currentFifoTailSequence + 1, false);
  EXPECT_EQ(_context->_currentFifoTailSequence, 1u);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 1u);
  // flushFirst with one list outstanding finishes it too.
  holdGe();
  writeCommand();
  EXPECT_EQ(_context->submit(), 2u);
  releaseGe();
  _context->waitForSequence(2, true);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 2u);
  // An empty tail is not submitted, and nothing waits for it: the GE never
  // reads a list that was not submitted.
  _context->waitForSequence(3, false);
  EXPECT_EQ(_context->_currentFifoTailSequence, 2u);
}

int gAgree = 0;
int gChecks = 0;
int agreeWhenAllowed(igPSPVisualContext*, void* argument) {
  ++gChecks;
  return *static_cast<int*>(argument);
}

TEST_F(FifoRingTest, ARefusedPreEnqueueCheckHoldsTheListUntilTheNextVerticalBlank) {
  // Three lists, so that two held lists do not fill the ring.
  _context->_fifoListCount = 3;
  startRing(platform::ge::Runner::kCaller);
  gAgree = 0;
  gChecks = 0;
  FifoCallback* check = _context->allocateCallbackRecord();
  ASSERT_NE(check, nullptr);
  check->function = &agreeWhenAllowed;
  check->argument = &gAgree;
  FifoList* held = _context->fifoTail();
  _context->addPreEnqueueCallback(held, check);
  EXPECT_EQ(held->preEnqueueHead, check);
  EXPECT_EQ(held->preEnqueueTail, check);

  writeCommand();
  EXPECT_EQ(_context->submit(), 1u);
  EXPECT_EQ(held->flags, FifoList::kSubmitted);
  EXPECT_EQ(_context->_currentFifoEnqueueSequence, 0u);
  EXPECT_EQ(gChecks, 1);
  // The list behind it waits too.
  writeCommand();
  EXPECT_EQ(_context->submit(), 2u);
  EXPECT_EQ(_context->_currentFifoEnqueueSequence, 0u);
  EXPECT_EQ(gChecks, 2);

  // A vertical blank while it still refuses changes nothing.
  platform::kernel::raiseInterrupt(PSP_VBLANK_INT);
  EXPECT_EQ(_context->_currentFifoEnqueueSequence, 0u);
  EXPECT_EQ(_context->_vblankCount, 1);

  gAgree = 1;
  platform::kernel::raiseInterrupt(PSP_VBLANK_INT);
  EXPECT_EQ(_context->_vblankCount, 2);
  EXPECT_EQ(_context->_currentFifoEnqueueSequence, 2u);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 2u);
  // The finished list gave its check record back to the free list.
  EXPECT_EQ(_context->_pFifoFreeCallbackListHead, check);
  EXPECT_EQ(held->preEnqueueHead, nullptr);
}

std::vector<uint32_t> gFinished;
int recordFinish(igPSPVisualContext* context, void*) {
  gFinished.push_back(context->_currentFifoHeadSequence);
  return 1;
}

TEST_F(FifoRingTest, WithoutTheLockAFullRingGrowsAndKeepsItsOrder) {
  startRing(platform::ge::Runner::kThread, false);
  gFinished.clear();
  holdGe();
  FifoList* first = _context->fifoTail();
  for (uint32_t i = 1; i <= 3; ++i) {
    FifoCallback* record = _context->allocateCallbackRecord();
    record->function = &recordFinish;
    record->argument = nullptr;
    _context->fifoTail()->finishHead = _context->fifoTail()->finishTail = record;
    writeCommand();
    EXPECT_EQ(_context->submit(), i);
  }
  int lists = 0;
  const FifoList* list = first;
  do {
    ++lists;
    list = list->next;
  } while (list != first);
  EXPECT_EQ(lists, 4);
  releaseGe();
  _context->waitForSequence(3, false);
  EXPECT_EQ(gFinished, (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(FifoRingTest, AGrownRingStartsItsEnqueueScanAtTheOldestHeldList) {
  startRing(platform::ge::Runner::kCaller, false);
  gAgree = 0;
  FifoCallback* check = _context->allocateCallbackRecord();
  check->function = &agreeWhenAllowed;
  check->argument = &gAgree;
  _context->addPreEnqueueCallback(_context->fifoTail(), check);
  writeCommand();
  _context->submit();
  writeCommand();
  _context->submit();  // the ring of two is full of held lists: it grows
  writeCommand();
  _context->submit();
  EXPECT_EQ(_context->_currentFifoEnqueueSequence, 0u);
  gAgree = 1;
  platform::kernel::raiseInterrupt(PSP_VBLANK_INT);
  EXPECT_EQ(_context->_currentFifoEnqueueSequence, 3u);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 3u);
}

TEST_F(FifoRingTest, SubmitCountsListsAndWhileEnabledTheBytesTheGeRuns) {
  startRing(platform::ge::Runner::kCaller);
  Core::igBoolList* flags =
      Core::igCoreState::getInstance()->_statisticContext->getGroupStateList(Core::IG_STATISTIC_GROUP_GFX);
  ASSERT_NE(flags, nullptr);
  static_cast<bool*>(flags->getData())[15] = true;
  const int64_t lists = igPSPVisualContext::statisticValue(16);
  const int64_t bytes = igPSPVisualContext::statisticValue(15);

  // A called list of two words and its return, and a jump over an end word.
  auto* called = static_cast<uint32_t*>(_context->getDriverDataMemoryPool()->mallocAligned(16, 16));
  called[0] = kNop;
  called[1] = kNop;
  called[2] = 0x0B000000u;
  const auto calledAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(called));
  uint32_t* words = _context->getWritePointer();
  const auto here = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(words)) & 0x0FFFFFFFu;
  words[0] = kNop;
  words[1] = 0x10000000u | ((calledAddress >> 24) & 0xFu) << 16;
  words[2] = 0x0A000000u | (calledAddress & 0x00FFFFFFu);
  words[3] = 0x10000000u | (((here + 28) >> 24) & 0xFu) << 16;
  words[4] = 0x08000000u | ((here + 28) & 0x00FFFFFFu);
  words[5] = 0x0C000000u;  // jumped over
  words[6] = kNop;         // jumped over
  words[7] = kNop;
  _context->setWritePointer(words + 8);
  _context->submit();
  // Words run: 3, the called 3, 2 up to the jump, then 1 and finish and end.
  EXPECT_EQ(igPSPVisualContext::statisticValue(15) - bytes, 11 * 4);
  EXPECT_EQ(igPSPVisualContext::statisticValue(16) - lists, 1);
  _context->submit();
  EXPECT_EQ(igPSPVisualContext::statisticValue(15) - bytes, 11 * 4 + 2 * 4);
  EXPECT_EQ(igPSPVisualContext::statisticValue(16) - lists, 2);
  flags->release();
  Core::igFree(called);
}

int gSignalled = 0;
void recordSignal(int id) { gSignalled = id; }

TEST_F(FifoRingTest, TheDispatcherIgnoresFinishesWithAnArgumentAndSignalsWithout) {
  startRing(platform::ge::Runner::kThread);
  holdGe();
  writeCommand();
  _context->submit();
  FifoList* head = _context->fifoHead();
  _context->dispatchInterrupt(0, 3);  // a finish with an argument is not a list's end
  EXPECT_EQ(_context->fifoHead(), head);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 0u);

  gSignalled = 0;
  _context->dispatchInterrupt(1, 7);  // no handler installed: nothing
  gPSPSignalHandler = &recordSignal;
  _context->dispatchInterrupt(1, 0);
  EXPECT_EQ(gSignalled, 0);
  _context->dispatchInterrupt(1, 7);
  EXPECT_EQ(gSignalled, 7);
  gPSPSignalHandler = nullptr;
  releaseGe();
  _context->waitForSequence(1, false);
  EXPECT_EQ(_context->_currentFifoHeadSequence, 1u);
}

std::vector<std::string> gWarnings;
igPSPVisualContext* gStalledContext = nullptr;
int gStallIdForHandler = 0;
int releaseOnWarning(int level, const char* text) {
  if (level == Core::kWarning) {
    gWarnings.emplace_back(text);
    // The GE takes up its work again only after the warning.
    EXPECT_EQ(gStalledContext->_currentFifoHeadSequence, 0u);
    sceGeListUpdateStallAddr(gStallIdForHandler, nullptr);
  }
  return 0;
}

TEST_F(FifoRingTest, AfterFiveSecondsAFullRingWarnsAndWaitsOnUntilTheListIsFree) {
  startRing(platform::ge::Runner::kThread);
  holdGe();
  gStalledContext = _context;
  gStallIdForHandler = _stallId;
  gWarnings.clear();
  Core::igSetReportHandler(&releaseOnWarning);
  writeCommand();
  _context->submit();
  writeCommand();
  _context->submit();  // waits for list 1, which the held GE cannot finish
  _stallId = 0;
  EXPECT_EQ(gWarnings.size(), 1u);
  EXPECT_GE(_context->_currentFifoHeadSequence, 1u);
  EXPECT_EQ(_context->fifoTail()->flags, 0);
}

// While a command-mode render list is recorded the tail stands for the
// list's buffer. A wait for the list being written (an array lock among
// them) and finish hand over the frame's own list and wait for the GE to
// finish it; the recording goes on where it was, without a needless buffer.
class FifoWhileRecordingTest : public testing::PSPContextFixture {};

TEST_F(FifoWhileRecordingTest, WaitsHandOverTheFramesListAndTheRecordingGoesOnWhereItWas) {
  const struct {
    const char* name;
    void (*wait)(igPSPVisualContext*);
  } cases[] = {
      {"wait for the list being written",
       [](igPSPVisualContext* c) { c->waitForSequence(c->_currentFifoTailSequence + 1, false); }},
      {"a lock's wait", [](igPSPVisualContext*) { waitForGESequence(currentGESequence()); }},
      {"finish", [](igPSPVisualContext* c) { c->finish(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    context->finish();
    context->_renderlistMode = IG_RENDERLIST_MODE_COMMAND_PSP;
    const int handle = context->createRenderList();
    context->beginRenderList(handle);
    ASSERT_NE(context->_pFifoListSavedTail, nullptr);
    // A draw of the frame still in the list being written.
    auto* frame = static_cast<FifoList*>(context->_pFifoListSavedTail);
    *reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(frame->write)) = kNop;
    frame->write += 4;
    const uint32_t submitted = context->_currentFifoTailSequence;
    uint32_t* recording = context->getWritePointer();
    // A culled draw under way belongs to the recording.
    context->_renderVolumePopAddr = recording;

    c.wait(context);
    EXPECT_EQ(context->_currentFifoTailSequence, submitted + 1);
    EXPECT_GE(context->_currentFifoHeadSequence, submitted + 1);
    EXPECT_EQ(context->getWritePointer(), recording);
    EXPECT_EQ(context->_renderVolumePopAddr, recording);
    EXPECT_EQ(context->renderListRecord(handle)->next, -1);
    // The frame goes on in the next list of the ring.
    auto* next = static_cast<FifoList*>(context->_pFifoListSavedTail);
    EXPECT_NE(next, frame);
    EXPECT_EQ(next->write, next->start);

    context->_renderVolumePopAddr = nullptr;
    EXPECT_EQ(context->endRenderList(), 1);
    context->_renderlistMode = IG_RENDERLIST_MODE_GEOMETRY_PSP;
    EXPECT_EQ(context->callRenderList(handle), 1);
    context->finish();
    EXPECT_EQ(context->_currentFifoHeadSequence, context->_currentFifoTailSequence);
    context->destroyRenderList(handle);
  }
}

}  // namespace
}  // namespace Gap::Gfx
