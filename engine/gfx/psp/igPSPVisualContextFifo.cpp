// The display-list ring: every GE command of the context is written into the
// tail list; a full or finished tail is closed and handed to the GE in ring
// order, unless a pre-enqueue check holds it back; the GE's finish callback
// recycles the oldest list and wakes a thread waiting for its sequence.
//
// The finish callback and the vertical blank run in interrupt context and
// share the ring with the main thread, which masks interrupts around the few
// steps that touch the shared fields and never blocks while masked.
#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igGESequenceWait.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/ge/ge.h"
#include "platform/kernel/cache.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/interrupts.h"
#include "platform/kernel/semaphore.h"
#include "platform/kernel/time.h"
#include "platform/memory/console_memory.h"

namespace Gap::Gfx {

namespace {

using platform::kernel::InterruptsMasked;

constexpr uint32_t kFifoFinishWord = 0x0F000000u;
constexpr uint32_t kFifoEndWord = 0x0C000000u;
// How long one wait on the sequence semaphore lasts before it warns.
constexpr SceUInt kFifoSyncWaitMicroseconds = 5000000;
// Both view bits of an address: what is left is the address the GE reads.
constexpr uint32_t kFifoAddressViewBits = 0xC0000000u;
constexpr uint32_t kFifoMaxCountedWords = 1u << 22;

uint32_t* fifoWords(uint32_t address) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address)); }

void geFinishCallback(int argument, void* context) {
  static_cast<igPSPVisualContext*>(context)->dispatchInterrupt(0, argument);
}

void geSignalCallback(int argument, void* context) {
  static_cast<igPSPVisualContext*>(context)->dispatchInterrupt(1, argument);
}

// Bytes of GE commands a list runs, following its jumps and calls (two
// levels deep) up to its end word.
uint32_t countListBytes(uint32_t start) {
  uint32_t base = 0;
  uint32_t offset = 0;
  uint32_t returns[2];
  int depth = 0;
  uint32_t words = 0;
  uint32_t address = start & ~kFifoAddressViewBits;
  // A list that leaves console memory or never ends is counted up to there.
  for (uint32_t guard = 0; guard < kFifoMaxCountedWords && platform::inConsoleMemory(address, 4); ++guard) {
    const uint32_t word = *fifoWords(address);
    ++words;
    const uint32_t argument = word & 0x00FFFFFFu;
    switch (word >> 24) {
      case 0x10:  // base
        base = (argument & 0x00FF0000u) << 8;
        break;
      case 0x13:  // offset
        offset = argument << 8;
        break;
      case 0x14:  // origin
        offset = address;
        break;
      case 0x08:  // jump
        address = ((base | argument) + offset) - 4;
        break;
      case 0x0A:  // call
        if (depth == 2) return words * 4;
        returns[depth++] = address + 4;
        address = ((base | argument) + offset) - 4;
        break;
      case 0x0B:  // return
        if (depth == 0) return words * 4;
        address = returns[--depth] - 4;
        break;
      case 0x0C:  // end
        return words * 4;
      default:
        break;
    }
    address = (address + 4) & ~kFifoAddressViewBits;
  }
  return words * 4;
}

}  // namespace

void (*gPSPSignalHandler)(int id) = nullptr;

void igPSPVisualContext::initializeRing() {
  _geCallbackId = -1;
  _pFifoListTail = nullptr;
  _pFifoFreeCallbackListHead = nullptr;
  allocateCallbackBlock();
}

// --- Writing ---------------------------------------------------------------

void igPSPVisualContext::makeRoom(uint32_t bytes) {
  // A render list being recorded goes on in a buffer that holds the bytes
  // and still has the room behind its limit for the closing jump.
  if (_pFifoListSavedTail)
    createRenderListForHandle(static_cast<int>((uint64_t{bytes} + FifoList::kLimitRoom) / 1024 + 1));
  else
    submit();
}

// --- Submission --------------------------------------------------------------

uint32_t igPSPVisualContext::submit() {
  // A render list being recorded only goes on in a new buffer.
  if (_pFifoListSavedTail) {
    createRenderListForHandle(1);
    return 0;
  }
  endCulledDraw();
  FifoList* tail = fifoTail();
  uint32_t* words = fifoWords(tail->write);
  words[0] = kFifoFinishWord;
  words[1] = kFifoEndWord;
  tail->write += 8;

  addStatistic(kStatListsSubmitted, 1);
  if (statisticEnabled(kStatSubmittedBytes)) addStatistic(kStatSubmittedBytes, countListBytes(tail->start));
  const bool timed = statisticEnabled(kStatSubmitWaitMicroseconds);
  const SceInt64 started = timed ? sceKernelGetSystemTimeWide() : 0;

  uint32_t sequence;
  uint32_t waitFor;
  {
    InterruptsMasked masked;
    sequence = ++_currentFifoTailSequence;
    tail->sequence = sequence;
    tail->flags |= FifoList::kSubmitted;
    enqueueScan();
    waitFor = advanceTail();
  }
  if (waitFor) waitUntilFinished(waitFor);
  if (timed) {
    waitUntilFinished(sequence);
    addStatistic(kStatSubmitWaitMicroseconds, sceKernelGetSystemTimeWide() - started);
  }
  return sequence;
}

void igPSPVisualContext::enqueueScan() {
  FifoList* list = static_cast<FifoList*>(_pFifoListEnqueue)->next;
  while ((list->flags & (FifoList::kSubmitted | FifoList::kEnqueued)) == FifoList::kSubmitted) {
    for (FifoCallback* check = list->preEnqueueHead; check; check = check->next)
      if (!check->function(this, check->argument)) return;
    _pFifoListEnqueue = list;
    _currentFifoEnqueueSequence = list->sequence;
    list->flags |= FifoList::kEnqueued;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const int id = sceGeListEnQueue(fifoWords(list->start & ~kFifoAddressViewBits), nullptr, _geCallbackId, nullptr);
    // A GE that runs lists on this thread may have finished and recycled it.
    if (list->flags & FifoList::kEnqueued) list->geListId = id;
    list = list->next;
  }
}

uint32_t igPSPVisualContext::advanceTail() {
  FifoList* tail = fifoTail();
  FifoList* next = tail->next;
  if (!(next->flags & FifoList::kSubmitted)) {
    _pFifoListTail = next;
    return 0;
  }
  // With the lock, or when the ring cannot grow, wait until the GE is done
  // with the next list.
  auto waitForNext = [&] {
    _syncSequence = next->sequence;
    _pFifoListTail = next;
    return next->sequence;
  };
  if (_lockFifoList) return waitForNext();
  // Growing: the new lists follow the old tail. An enqueue position on a
  // tail that was never enqueued is the ring's starting marker; it moves to
  // the last new list, whose successor (the oldest list) is the next to go.
  const bool markerOnTail = _pFifoListEnqueue == tail && !(tail->flags & FifoList::kEnqueued);
  allocateListBlock();
  if (tail->next == next) return waitForNext();
  if (markerOnTail) {
    FifoList* last = tail->next;
    while (last->next != next) last = last->next;
    _pFifoListEnqueue = last;
  }
  _pFifoListTail = tail->next;
  return 0;
}

// --- Waiting -----------------------------------------------------------------

void igPSPVisualContext::waitUntilFinished(uint32_t sequence) {
  for (;;) {
    {
      InterruptsMasked masked;
      if (_currentFifoHeadSequence >= sequence) {
        _syncSequence = 0;
        return;
      }
      _syncSequence = sequence;
    }
    // A stale signal (one whose waiter had already timed out) wakes this wait
    // early; the test above runs again either way, so no list is reused
    // before the GE is done with it.
    SceUInt timeout = kFifoSyncWaitMicroseconds;
    const int result = sceKernelWaitSema(static_cast<SceUID>(_syncSemaphore), 1, &timeout);
    if (result == SCE_KERNEL_ERROR_WAIT_TIMEOUT) {
      Core::igReportWarning("The GE has not finished display list %u after 5 seconds; still waiting\n", sequence);
    } else if (result < 0) {
      Core::igReportError("No semaphore to wait for display list %u on (error 0x%08X)\n", sequence,
                          static_cast<unsigned>(result));
      return;
    }
  }
}

void igPSPVisualContext::waitForSequence(uint32_t sequence, bool flushFirst) {
  if (sequence == _currentFifoTailSequence + 1 ||
      (flushFirst && _currentFifoTailSequence == _currentFifoHeadSequence + 1))
    finish();
  // A list never submitted is not read by the GE; waiting for it would never end.
  if (sequence > _currentFifoTailSequence) return;
  if (_currentFifoHeadSequence < sequence) waitUntilFinished(sequence);
}

void igPSPVisualContext::finish() {
  const SceInt64 started = sceKernelGetSystemTimeWide();
  // While a render list is recorded the tail stands for the list's buffer,
  // which the GE runs only when it is called: what the GE must finish is the
  // frame's own list, so that one is handed over (the recording goes on
  // where it was). A culled draw under way belongs to the recording.
  void* recording = _pFifoListSavedTail ? _pFifoListTail : nullptr;
  void* recordedCulling = nullptr;
  if (recording) {
    _pFifoListTail = _pFifoListSavedTail;
    _pFifoListSavedTail = nullptr;
    recordedCulling = _renderVolumePopAddr;
    _renderVolumePopAddr = nullptr;
  }
  uint32_t sequence = _currentFifoTailSequence;
  const FifoList* tail = fifoTail();
  if (tail->write > tail->start) sequence = submit();
  if (recording) {
    _pFifoListSavedTail = _pFifoListTail;
    _pFifoListTail = recording;
    _renderVolumePopAddr = recordedCulling;
  }
  if (_currentFifoHeadSequence < sequence) waitUntilFinished(sequence);
  addStatistic(kStatFinishWaitMicroseconds, sceKernelGetSystemTimeWide() - started);
}

// --- Callback records ----------------------------------------------------------

FifoCallback* igPSPVisualContext::allocateCallbackRecord() {
  if (!_pFifoFreeCallbackListHead) allocateCallbackBlock();
  InterruptsMasked masked;
  auto* record = static_cast<FifoCallback*>(_pFifoFreeCallbackListHead);
  if (!record) return nullptr;
  _pFifoFreeCallbackListHead = record->next;
  record->next = nullptr;
  return record;
}

void igPSPVisualContext::addPreEnqueueCallback(FifoList* list, FifoCallback* record) {
  InterruptsMasked masked;
  record->next = list->preEnqueueHead;
  if (!list->preEnqueueHead) list->preEnqueueTail = record;
  list->preEnqueueHead = record;
}

// --- Interrupts ----------------------------------------------------------------

void igPSPVisualContext::installGeCallbacks() {
  SceGeCallbackData data{&geSignalCallback, this, &geFinishCallback, this};
  _geCallbackId = sceGeSetCallback(&data);
}

void igPSPVisualContext::removeGeCallbacks() {
  if (_geCallbackId >= 0) sceGeUnsetCallback(_geCallbackId);
  _geCallbackId = -1;
}

void igPSPVisualContext::dispatchInterrupt(int type, int id) {
  if (type == 0) {
    FifoList* list = fifoHead();
    if (id != 0 || !list || !(list->flags & FifoList::kEnqueued)) return;
    _currentFifoHeadSequence = list->sequence;
    for (FifoCallback* record = list->finishHead; record; record = record->next)
      record->function(this, record->argument);
    auto* freeList = static_cast<FifoCallback*>(_pFifoFreeCallbackListHead);
    if (list->preEnqueueHead) {
      list->preEnqueueTail->next = freeList;
      freeList = list->preEnqueueHead;
    }
    if (list->finishHead) {
      list->finishTail->next = freeList;
      freeList = list->finishHead;
    }
    _pFifoFreeCallbackListHead = freeList;
    list->finishHead = list->finishTail = nullptr;
    list->preEnqueueHead = list->preEnqueueTail = nullptr;
    list->write = list->start;
    list->flags = 0;
    list->sequence = FifoList::kNoSequence;
    list->geListId = -1;
    _pFifoListHead = list->next;
    if (_syncSequence != 0 && _syncSequence <= _currentFifoHeadSequence &&
        sceKernelSignalSema(static_cast<SceUID>(_syncSemaphore), 1) >= 0)
      _syncSequence = 0;
  } else if (type == 1) {
    if (id != 0 && gPSPSignalHandler) gPSPSignalHandler(id);
  } else if (type == 2) {
    flip();
    if (_pFifoListEnqueue) enqueueScan();
  }
}

// --- Blocks --------------------------------------------------------------------

void igPSPVisualContext::allocateListBlock() {
  const int count = std::max(_fifoListCount, 1);
  Core::igMemoryPool* pool = getDriverDataMemoryPool();
  auto* block = static_cast<FifoList*>(pool->mallocAligned(count * sizeof(FifoList), 64));
  if (!block) {
    Core::igReportError("No memory for %d display lists\n", count);
    return;
  }
  addStatistic(kStatFifoLists, count);
  Core::igMemoryPool* vram = _fifoInVram ? Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM) : nullptr;
  int made = 0;
  for (; made < count; ++made) {
    void* buffer = vram ? vram->mallocAligned(_fifoSize, 64) : nullptr;
    if (!buffer) {
      buffer = pool->mallocAligned(_fifoSize, 64);
      sceKernelDcacheWritebackAll();
    }
    if (!buffer) break;
    FifoList& list = block[made];
    // Written through the uncached view where the host let it be mapped.
    list.start = geAddress(uncachedView(buffer, static_cast<uint32_t>(_fifoSize)));
    list.end = list.start + static_cast<uint32_t>(_fifoSize);
    list.limit = list.end - FifoList::kLimitRoom;
    list.write = list.start;
    list.flags = 0;
    list.sequence = FifoList::kNoSequence;
    list.geListId = -1;
    list.finishHead = list.finishTail = nullptr;
    list.preEnqueueHead = list.preEnqueueTail = nullptr;
    list.blockBase = block;
    list.next = &block[made + 1];
  }
  if (made == 0) {
    Core::igReportError("No memory for a display list of %d bytes\n", _fifoSize);
    pool->free(block);
    return;
  }
  FifoList* last = &block[made - 1];
  InterruptsMasked masked;
  FifoList* tail = fifoTail();
  if (!tail) {
    last->next = block;
    _pFifoListTail = last;
  } else {
    last->next = tail->next;
    tail->next = block;
  }
}

void igPSPVisualContext::allocateCallbackBlock() {
  const int count = std::max(_fifoCallbackListCount, 1);
  auto* block = static_cast<FifoCallback*>(getDriverDataMemoryPool()->mallocAligned(count * sizeof(FifoCallback), 8));
  if (!block) {
    Core::igReportError("No memory for %d display-list callback records\n", count);
    return;
  }
  for (int i = 0; i < count; ++i) {
    block[i].argument = nullptr;
    block[i].function = nullptr;
    block[i].blockBase = block;
    block[i].next = &block[i + 1];
  }
  InterruptsMasked masked;
  block[count - 1].next = static_cast<FifoCallback*>(_pFifoFreeCallbackListHead);
  _pFifoFreeCallbackListHead = block;
  addStatistic(kStatCallbackRecords, count);
}

void igPSPVisualContext::freeAllLists() {
  FifoList* first = fifoTail();
  if (!first) return;
  std::vector<void*> blocks;
  std::vector<void*> buffers;
  FifoList* list = first;
  do {
    if (std::find(blocks.begin(), blocks.end(), list->blockBase) == blocks.end()) blocks.push_back(list->blockBase);
    void* buffer = fifoWords(list->start & ~platform::kUncachedBit);
    if (std::find(buffers.begin(), buffers.end(), buffer) == buffers.end()) buffers.push_back(buffer);
    list = list->next;
  } while (list != first);
  for (void* buffer : buffers) Core::igFree(buffer);
  for (void* block : blocks) Core::igFree(block);
  _pFifoListHead = nullptr;
  _pFifoListTail = nullptr;
  _pFifoListEnqueue = nullptr;
}

void igPSPVisualContext::freeAllCallbackBlocks() {
  // Records still hung on a list count too, so that no block is left behind.
  std::vector<void*> blocks;
  auto collect = [&blocks](FifoCallback* record) {
    for (; record; record = record->next)
      if (std::find(blocks.begin(), blocks.end(), record->blockBase) == blocks.end())
        blocks.push_back(record->blockBase);
  };
  collect(static_cast<FifoCallback*>(_pFifoFreeCallbackListHead));
  if (FifoList* first = fifoTail()) {
    FifoList* list = first;
    do {
      collect(list->finishHead);
      collect(list->preEnqueueHead);
      list->finishHead = list->finishTail = nullptr;
      list->preEnqueueHead = list->preEnqueueTail = nullptr;
      list = list->next;
    } while (list != first);
  }
  for (void* block : blocks) Core::igFree(block);
  _pFifoFreeCallbackListHead = nullptr;
}

}  // namespace Gap::Gfx
