/*
 * Provides the common part of an archive: its buffer, its file index and the bookkeeping of queued
 * reads. Each work item holds a list of file descriptors, and a descriptor's state drives its
 * life: cancelling only marks it, and service later removes it and then its emptied item.
 * Activation must come first, as it settles the alignments that buffer sizing needs. The _lock
 * flag holds service back, and both cancel calls clear it. The wait methods pump the file context
 * until the work list is empty.
 */
#include "engine/core/io/igArchive.h"

#include <cstring>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igFileDescriptorList.h"
#include "engine/core/io/igFileScheduler.h"
#include "engine/core/io/igWorkItem.h"
#include "engine/core/io/igWorkList.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igTimer.h"

namespace Gap::Core {

namespace {

// States in which a descriptor no longer needs its place in a work item: finished, cancelled or
// failed.
bool isDropped(int state) {
  return state == igFileDescriptor::kReady || state == igFileDescriptor::kStopping || state == igFileDescriptor::kError;
}

}  // namespace

IG_FIELDS(igArchive) = {
    IG_FIELD(igObjectRefMetaField, _workList).constructed(),
    IG_FIELD(igBoolMetaField, _activated),
    IG_FIELD(igObjectRefMetaField, _scheduler).uncounted(),
    IG_FIELD(igMemoryRefMetaField, _buffer),
    IG_FIELD(igUnsignedIntMetaField, _bufferSize),
    IG_FIELD(igIntMetaField, _bufferAlignment).value(-1),
    IG_FIELD(igIntMetaField, _alignment).value(-1),
    IG_FIELD(igBoolMetaField, _recursive).value(true),
    IG_FIELD(igBoolMetaField, _caseSensitive).value(true),
    IG_FIELD(igObjectRefMetaField, _fileIndices).constructed(),
    IG_FIELD(igObjectRefMetaField, _fileSizes).constructed(),
    IG_FIELD(igLongMetaField, _updateTime),
    IG_FIELD(igBoolMetaField, _lock),
};

IG_DEFINE_META(igArchive, igObject, .abstract = true, .runTimeOnly = true, .fields = &igArchive::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igArchive::userDestruct() {
  if (_activated) deactivate();
  igObject::userDestruct();
}

bool igArchive::activate() {
  // -1 stands for unset. Both values must be settled before allocateBuffer, which casts them to
  // unsigned and would turn -1 into a huge number.
  if (_bufferAlignment == -1) _bufferAlignment = 4;
  if (_alignment == -1) _alignment = 4;
  _lock = false;
  allocateBuffer(_bufferSize);
  return _activated;
}

void igArchive::allocateBuffer(unsigned int size) {
  // A buffer left from before would not match the new size.
  freeBuffer();
  if (size != 0) {
    // The rounded size is kept after deactivate, so activating again asks for the same buffer;
    // rounding a rounded size changes nothing.
    _bufferSize = static_cast<unsigned int>(alignSize(size));
    igMemoryPool* pool = getMemoryPool();
    if (pool)
      _buffer = pool->mallocAligned(_bufferSize + static_cast<unsigned int>(_alignment),
                                    static_cast<unsigned int>(_bufferAlignment));
  }
  _activated = true;
}

void igArchive::freeBuffer() {
  if (!_buffer) return;
  if (igMemoryPool* pool = getMemoryPool()) pool->free(_buffer);
  _buffer = nullptr;
}

// Rounds up to the next multiple by division, so the alignment need not be a power of two. With
// alignment 4, 10 gives 13 / 4 * 4 = 12, and 12 stays 12. An alignment of zero or less returns the
// value unchanged.
uint64_t igArchive::alignSize(uint64_t value) const {
  if (_alignment <= 0) return value;
  const uint64_t alignment = static_cast<uint64_t>(_alignment);
  return (value + alignment - 1) / alignment * alignment;
}

bool igArchive::deactivate() {
  if (_activated) {
    // Must precede the clearing of the work list below, through which cancelAll reaches the
    // descriptors.
    cancelAll();
    freeBuffer();
  }
  _workList->clear();
  _fileIndices->clear();
  // The item count is stored apart from the table's slots and has to be reset along with them.
  _fileIndices->_hashItemCount = 0;
  _fileSizes->setCount(0, igUnsignedLongList::kElementSize);
  _lock = false;
  _activated = false;
  return true;
}

void igArchive::service() {
  if (_lock) return;
  // Both loops run backwards, so removing an entry never moves one that is still to be visited.
  for (int i = _workList->getCount() - 1; i >= 0; --i) {
    igWorkItem* item = _workList->getItem(i);
    igFileDescriptorList* requests = item->_schedulerFileDescriptors;
    for (int j = requests->getCount() - 1; j >= 0; --j) {
      igFileDescriptor* descriptor = requests->getDescriptor(j);
      if (!descriptor || !isDropped(descriptor->_state)) continue;
      // A cancelled request ends as ready, while a failed one keeps its error state for its owner
      // to see.
      if (descriptor->_state == igFileDescriptor::kStopping) descriptor->_state = igFileDescriptor::kReady;
      const int last = requests->getCount() - 1;
      // Fills the gap with the last entry, which this loop has already checked. Dropping B from A,
      // B, C leaves A, C; dropping A leaves C, B, so request order is not kept.
      if (j != last) requests->set(j, requests->get(last));
      requests->removeLast();
    }
    if (requests->getCount() == 0) _workList->removeRange(i, 1);
  }
}

bool igArchive::isIdle() { return _workList->getCount() == 0; }

// A queued descriptor is only marked, and service removes it later. One that is in no work item
// but still reads as kReading becomes ready at once, since service would never come across it.
bool igArchive::cancel(igFileDescriptor* descriptor) {
  for (int i = 0; i < _workList->getCount(); ++i)
    if (_workList->getItem(i)->_schedulerFileDescriptors->indexOf(descriptor) >= 0) {
      descriptor->_state = igFileDescriptor::kStopping;
      break;
    }
  if (descriptor->_state == igFileDescriptor::kReading) descriptor->_state = igFileDescriptor::kReady;
  // Service returns early while locked, so the lock is lifted to let the marked request be
  // retired.
  _lock = false;
  return true;
}

bool igArchive::cancelAll() {
  for (int i = 0; i < _workList->getCount(); ++i) {
    igFileDescriptorList* requests = _workList->getItem(i)->_schedulerFileDescriptors;
    for (int j = 0; j < requests->getCount(); ++j)
      if (igFileDescriptor* descriptor = requests->getDescriptor(j)) descriptor->_state = igFileDescriptor::kStopping;
  }
  _lock = false;
  return true;
}

void igArchive::setBuffer(igFileDescriptor* descriptor, void* buffer, unsigned int) { descriptor->_buffer = buffer; }

// Source and destination may be the same buffer but must not overlap otherwise, as strcpy does not
// allow it. The destination needs room for the whole source and its terminator.
void igArchive::convertPath(char* destination, const char* source) {
  if (destination != source) std::strcpy(destination, source);
  for (char* c = destination; *c; ++c)
    if (*c == '/') *c = '\\';
}

bool igArchive::isValidHandle(void* handle) { return handle != nullptr; }

void* igArchive::getBufferPointer(uint64_t) { return _buffer; }

// Answers the file's number, or -1 for a null name, a name not in the index, or a number with no
// entry in _fileSizes, so a result of zero or more can index the sizes directly.
int igArchive::findFile(const igStringRef& qualifiedName) {
  int number;
  if (!qualifiedName.getString() || !_fileIndices->find(qualifiedName, igHashStringRef(qualifiedName), number))
    return -1;
  return number >= 0 && number < _fileSizes->getCount() ? number : -1;
}

void igArchive::resetFileIndex(int buckets) {
  if (buckets < 0) return;
  if (buckets >= _fileIndices->getCount()) _fileIndices->setCapacity(buckets, 4);
  _fileIndices->releaseAll();
  _fileIndices->setCount(buckets);
  _fileIndices->_hashItemCount = 0;
}

// Exchanges the raw pointers in place, so no reference count changes. Four items swap 0 with 3 and
// 1 with 2; with an odd count the middle one stays.
void igArchive::reverseWorkList() {
  auto* items = static_cast<igObject**>(_workList->getData());
  for (int i = 0, j = _workList->getCount() - 1; i < j; ++i, --j) {
    igObject* swap = items[i];
    items[i] = items[j];
    items[j] = swap;
  }
}

int64_t igArchive::coreTime() {
  igTimer* timer = igGetCoreTimer();
  return timer ? timer->getElapsedTime() : 0;
}

// With no budget, runs exactly one step. Otherwise it repeats until locked, idle, or another step
// as long as the last would pass _updateTime. With a budget of 10 and steps of 4, it goes on after
// the first (4 + 4 = 8) and stops after the second (8 + 4 = 12). Without a core timer each step
// measures 0, so only the lock or an empty list ends a positive budget.
void igArchive::runBudgeted(void (*step)(igArchive*)) {
  if (_updateTime == 0) {
    step(this);
    return;
  }
  int64_t elapsed = 0;
  for (;;) {
    const int64_t start = coreTime();
    step(this);
    const int64_t delta = coreTime() - start;
    elapsed += delta;
    if (_lock || elapsed + delta > _updateTime || isIdle()) return;
  }
}

void igArchive::waitForIdle() {
  igFileContext* context = igFileContext::getFileContext();
  // Without a context or scheduler nothing could ever empty the list. Reads
  // still queued at the scheduler count as work: a read followed by a wait
  // is served by it.
  while (context && _scheduler && (!isIdle() || _scheduler->_requests->getCount() > 0)) context->service(_scheduler);
}

void igArchive::waitForRequest(igFileDescriptor* descriptor) {
  if (!descriptor) return;
  igFileContext* context = igFileContext::getFileContext();
  if (!context || !_scheduler) return;
  for (;;) {
    const int state = descriptor->_state;
    // Waits for the whole work list to empty, not just for this descriptor. The state is tested
    // too because a read can still be marked kReading while no work item holds it.
    if (isIdle() && state != igFileDescriptor::kReading) return;
    context->service(_scheduler);
  }
}

}  // namespace Gap::Core
