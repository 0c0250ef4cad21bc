/*
 * Supplies the common part of the memory pools: their source of memory, locking, options, failure
 * policy and the shared lists that name them. A pool either receives one arena through
 * setRawMemoryForPool or grows through allocateFromSystem; activate then resets the counters and
 * builds the lock, and deactivate must run before deleteArena will give the arena back. Two static
 * lists, allocated from the bootstrap pool, hold the registered pools: one by index, where a
 * departed pool leaves a null, and one packed and sorted by rank. Changes to the lists end by
 * invalidating the owner table.
 */
#include "engine/core/memory/igMemoryPool.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igPoolOwnerTable.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

// The _default values are copied into a pool by resetToDefaults, so changing one leaves existing
// pools alone until they are reset.
int igMemoryPool::_defaultPoolOptionFlags = kZeroMemory | kAutoLock;
igMemoryPool::MessageLevel igMemoryPool::_defaultMessageLevel = kErrorMessages;
igMemoryPool::HeapIntegrityCheckLevel igMemoryPool::_defaultHeapIntegrityCheckLevel = kNoChecking;
bool igMemoryPool::_defaultUpdateStatistics = true;
unsigned int igMemoryPool::_memoryEventMask = 0xFFFFFFFFu;
igMemoryPool::GlobalStatistics igMemoryPool::_globalStatistics = {};
igMemoryPoolList* igMemoryPool::_poolTable = nullptr;
igMemoryPoolList* igMemoryPool::_rankList = nullptr;
bool igMemoryPool::_arenaCountHintShown = false;

namespace {

constexpr unsigned int kMaxFixedArenaSize = 0x70000000u;
constexpr int kPoolTableCapacity = 64;
// While the table is this small, freed indices are not reused.
constexpr int kPoolTableAppendOnly = 255;

bool coreRunning() {
  const igCoreState* state = igCoreState::getInstance();
  return state && state->_running;
}

// Pool pointer lists live in the Bootstrap pool (entry 0 of the table).
igMemoryPoolList* createList(igMemoryPool* bootstrap) {
  // When the second allocation fails the list still comes back, with null data and capacity 0, so
  // the caller has to test both pointers.
  auto* list = static_cast<igMemoryPoolList*>(bootstrap->malloc(sizeof(igMemoryPoolList)));
  if (!list) return nullptr;
  list->data = static_cast<igMemoryPool**>(bootstrap->malloc(kPoolTableCapacity * sizeof(igMemoryPool*)));
  list->count = 0;
  list->capacity = list->data ? kPoolTableCapacity : 0;
  if (list->data) std::memset(list->data, 0, kPoolTableCapacity * sizeof(igMemoryPool*));
  return list;
}

// Accepts null and a list without data, which lets createPoolTables undo a half-finished setup.
// The data block goes first because its address is read from the list block.
void destroyList(igMemoryPool* bootstrap, igMemoryPoolList* list) {
  if (!list) return;
  if (list->data) bootstrap->free(list->data);
  bootstrap->free(list);
}

// False means no memory for a larger table, and the list is then unchanged: the old data is
// released only after its pointers have been copied. A table of 64 grows to 128, then 256.
bool appendToList(igMemoryPool* bootstrap, igMemoryPoolList* list, igMemoryPool* pool) {
  if (list->count == list->capacity) {
    const int capacity = list->capacity ? list->capacity * 2 : 256;
    auto* data = static_cast<igMemoryPool**>(bootstrap->malloc(capacity * sizeof(igMemoryPool*)));
    if (!data) return false;
    if (list->count) std::memcpy(data, list->data, list->count * sizeof(igMemoryPool*));
    std::memset(data + list->count, 0, (capacity - list->count) * sizeof(igMemoryPool*));
    if (list->data) igFree(list->data);
    list->data = data;
    list->capacity = capacity;
  }
  list->data[list->count++] = pool;
  return true;
}

int indexInList(const igMemoryPoolList* list, const igMemoryPool* pool) {
  for (int i = 0; i < list->count; ++i)
    if (list->data[i] == pool) return i;
  return -1;
}

void removeFromList(igMemoryPoolList* list, int index) {
  if (index < 0 || index >= list->count) return;
  // Removing index 1 of 4 moves two pointers down, and the last slot, now a duplicate, is set to
  // null.
  std::memmove(list->data + index, list->data + index + 1, (list->count - index - 1) * sizeof(igMemoryPool*));
  list->data[--list->count] = nullptr;
}

igMemoryPool* bootstrapOfTables(const igMemoryPoolList* table) { return table->data[0]; }

}  // namespace

// ---------------------------------------------------------------- objects

igMemoryPool::igMemoryPool()
    : igObject(PoolAware{}), _allocationLock(nullptr), _eventTracker(nullptr), _delayedFreeList(nullptr) {}

// Pool objects come from the C library heap, with extra bytes behind the object in the same block.
// Because the operator is noexcept, a null from malloc makes the new expression yield null without
// running the constructor.
void* igMemoryPool::operator new(std::size_t size, std::size_t extra) noexcept { return std::malloc(size + extra); }

void igMemoryPool::operator delete(void* block) { std::free(block); }

void igMemoryPool::userDestruct() { cleanup(); }

void igMemoryPool::userInitialize(bool) { registerPool(this); }

void igMemoryPool::userRelease() {
  resetStatistics(false);
  unregisterPool(this);
}

void igMemoryPool::userReset(bool) { _updateStatistics = _defaultUpdateStatistics; }

// ---------------------------------------------------------------- messages

void igMemoryPool::reportError(const char* format, ...) {
  // A message passes when the pool's level lies above the next quieter one: errors need more than
  // kNoMessages, warnings more than kErrorMessages, notices more than kWarningMessages. For errors
  // the statistics are printed first, so they precede the text.
  if (_messageLevel <= kNoMessages) return;
  printStatistics(nullptr);
  va_list args;
  va_start(args, format);
  igReportV(kError, format, args);
  va_end(args);
}

void igMemoryPool::reportWarning(const char* format, ...) {
  if (_messageLevel <= kErrorMessages) return;
  va_list args;
  va_start(args, format);
  igReportV(kWarning, format, args);
  va_end(args);
}

void igMemoryPool::reportNotice(const char* format, ...) {
  if (_messageLevel <= kWarningMessages) return;
  va_list args;
  va_start(args, format);
  igReportV(kNotice, format, args);
  va_end(args);
}

// ---------------------------------------------------------------- allocation

void* igMemoryPool::mallocElement() { return malloc(_elementSize); }

// The text must not be null, since its length is taken at once. The copy includes the terminator
// and belongs to this pool; null is returned when the pool has no room.
char* igMemoryPool::strdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(malloc(static_cast<unsigned int>(size)));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

char* igMemoryPool::strdupAligned(const char* text, unsigned int alignment) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(mallocAligned(static_cast<unsigned int>(size), alignment));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

void* igMemoryPool::mallocFromSystem(unsigned int size) { return malloc(size); }

// ---------------------------------------------------------------- raw memory

void* igMemoryPool::getRawMemory() { return _rawMemory; }

// The common end of both createFixedSizeArena functions, also usable with memory the caller
// provides. It does not touch _isOwnedMemory, so memory passed in directly is not given back by
// deleteArena unless ownership was set separately.
int igMemoryPool::setRawMemoryForPool(void* raw, unsigned int size, bool isCorvaneMemory) {
  if (_isActive) {
    reportError(
        "The setRawMemoryForPool function (called on pool %s) should only be called on a pool that is not "
        "activated.",
        _poolName);
    return 1;
  }
  _rawMemory = raw;
  _fixedSize = size;
  _isCorvaneMemory = isCorvaneMemory;
  resetStatistics(false);
  // Memory lent by another pool is already counted globally there.
  _updateGlobalStatistics = !isCorvaneMemory;
  _lowMemory = raw;
  _highMemory = static_cast<char*>(raw) + size;
  // Rank decides who is asked first about an address. A fixed pool on system memory gets 0x3000
  // and one living in a block of that pool gets 0x3001; igWalkPoolsForPointer goes from the
  // highest rank down, so it tries the inner pool before the lender whose range also covers the
  // address.
  _poolRank = (hasFixedCapacity() ? 0x3000 : 0x1000) + (isCorvaneMemory ? 1 : 0);
  sortPoolsByRank();
  return 0;
}

int igMemoryPool::createFixedSizeArenaFromSystem(unsigned int size) {
  if (_isActive) {
    reportError(
        "The createFixedSizeArenaFromSystem function (called on pool %s) should only be called on a pool that is "
        "not activated.",
        _poolName);
    return 1;
  }
  if (_rawMemory || size > kMaxFixedArenaSize) return 1;
  igSystemMemory* system = igSystemMemory::ensureInstance();
  if (!system) return 1;
  const unsigned int pageSize = system->getPageSize();
  // Rounds up to whole pages: 5000 bytes with 4096-byte pages become 8192. The size limit tested
  // above leaves headroom, so adding the page size does not wrap 32 bits for ordinary page sizes.
  const unsigned int rounded = (size + pageSize - 1) / pageSize * pageSize;
  // A failure does not end the loop by itself: handleAllocationFailure may free memory elsewhere
  // and ask for another try.
  for (int attempt = 0;; ++attempt) {
    const uintptr_t address = system->allocateRange(0, static_cast<intptr_t>(rounded));
    if (address != igSystemMemory::kNoAddress) {
      // Ownership is recorded here because setRawMemoryForPool does not know where the range came
      // from; without it deleteArena would keep the range reserved.
      _isOwnedMemory = true;
      return setRawMemoryForPool(reinterpret_cast<void*>(address), rounded, false);
    }
    if (!handleAllocationFailure(rounded, kFailureSystemMemoryExhausted, attempt)) break;
  }
  if ((_poolOptionFlags & kAssertOnSystemMemoryExhausted) && _messageLevel > kWarningMessages)
    igPrintPoolStatistics(nullptr, this);
  return 1;
}

int igMemoryPool::createFixedSizeArenaFromPool(unsigned int size, igMemoryPool* pool) {
  if (_isActive) {
    reportError(
        "The createFixedSizeArenaFromPool function (called on pool %s) should only be called on a pool that is "
        "not activated.",
        _poolName);
    return 1;
  }
  if (_rawMemory || size > kMaxFixedArenaSize || !pool) return 1;
  // Rounds up to a multiple of 8, so 13 becomes 16. The lender counts this block as one of its own
  // allocations.
  const unsigned int rounded = (size + 7) & ~7u;
  void* block = pool->malloc(rounded);
  if (!block) return 1;
  _isOwnedMemory = true;
  return setRawMemoryForPool(block, rounded, true);
}

int igMemoryPool::deleteArena() {
  if (_isActive) {
    reportError("The deleteArena function (called on pool %s) should only be called on a pool that is not activated.",
                _poolName);
    return 1;
  }
  // The result is 0 only when an owned arena was dropped. Memory that is not owned stays attached
  // to the pool and gives 1.
  int result = 1;
  if (_rawMemory && _isOwnedMemory) {
    if (_isCorvaneMemory) {
      // The pool keeps only a flag saying the block was lent, not the lender itself, so the block
      // goes back through the general igFree.
      igFree(_rawMemory);
    } else if (isRawMemoryFromSystem()) {
      igSystemMemory::ensureInstance()->releaseRange(reinterpret_cast<uintptr_t>(_rawMemory),
                                                     static_cast<intptr_t>(_fixedSize));
    }
    _rawMemory = nullptr;
    _fixedSize = 0;
    result = 0;
  }
  _isOwnedMemory = false;
  return result;
}

void* igMemoryPool::allocateFromSystem(void* address, unsigned int size) {
  // A pool with raw memory is confined to it and cannot grow. Failure here is kNoAddress, so
  // callers must compare with that and not with null.
  if (_rawMemory) return kNoAddress;
  igSystemMemory* system = igSystemMemory::ensureInstance();
  if (!system) return kNoAddress;
  const uintptr_t start = system->allocateRange(reinterpret_cast<uintptr_t>(address), static_cast<intptr_t>(size));
  if (start == igSystemMemory::kNoAddress) return kNoAddress;
  _dynamicSize += size;
  void* low = reinterpret_cast<void*>(start);
  void* high = reinterpret_cast<void*>(start + size);
  // The bounds start out inverted, low at the top of the address space and high at null, so the
  // first range sets both. Later ranges only widen them, and freeToSystem does not narrow them, so
  // getSpan can include gaps and memory already returned.
  if (reinterpret_cast<uintptr_t>(low) < reinterpret_cast<uintptr_t>(_lowMemory)) _lowMemory = low;
  if (reinterpret_cast<uintptr_t>(high) > reinterpret_cast<uintptr_t>(_highMemory)) _highMemory = high;
  return low;
}

int igMemoryPool::freeToSystem(void* ptr, unsigned int size) {
  if (_rawMemory) return 1;
  // Clamped at zero, because an unsigned subtraction would wrap: releasing 8192 from a recorded
  // 4096 leaves 0 and not a huge size.
  _dynamicSize = size > _dynamicSize ? 0 : _dynamicSize - size;
  igSystemMemory* system = igSystemMemory::ensureInstance();
  if (!system) return 1;
  return system->releaseRange(reinterpret_cast<uintptr_t>(ptr), static_cast<intptr_t>(size));
}

bool igMemoryPool::isCorvaneMemory() { return _isCorvaneMemory; }

bool igMemoryPool::isRawMemoryFromSystem() {
  if (!_rawMemory || !_fixedSize || _isCorvaneMemory) return false;
  igSystemMemory* system = igSystemMemory::ensureInstance();
  // The address alone does not tell its origin, so the system allocator is asked whether it still
  // holds the range as taken. A range it already considers free is thus not released a second time
  // by deleteArena.
  return system && !system->isRangeFree(reinterpret_cast<uintptr_t>(_rawMemory), static_cast<intptr_t>(_fixedSize));
}

bool igMemoryPool::isOwnedMemory() { return _isOwnedMemory; }
// With true the pool takes over the raw memory and deleteArena releases it; with false the memory
// stays the caller's concern.
void igMemoryPool::setOwnedMemory(bool flag) { _isOwnedMemory = flag; }
bool igMemoryPool::hasFixedCapacity() { return true; }

// ---------------------------------------------------------------- state

void igMemoryPool::activate() {
  if (_isActive) return;
  resetStatistics(false);
  _dynamicSize = 0;
  if (_poolOptionFlags & kAutoLock) setLocking(true);
  _isActive = true;
  _poolPreSized = 0;
  // The first growth of a dynamic pool reserves the pre size.
  if (!_fixedSize && _preSize) free(malloc(16));
}

void igMemoryPool::deactivate() {
  // Pending frees are carried out before the outstanding allocations are judged below, and this
  // happens for an inactive pool too.
  flushDelayedFrees();
  if (!_isActive) return;
  // Cleared before reset is called, because reset passes this flag on to resetStatistics.
  _isActive = false;
  if (!(_poolOptionFlags & kInhibitArenaCountMessage) && getArenaCount() > 1) {
    reportNotice("Memory pool %s index %d used %d arenas, a potential concern for system memory fragmentation.",
                 _poolName, _poolIndex, getArenaCount());
    // The flag is static, so the hint on how to silence the notice appears once for all pools
    // together, while the notice itself can come from each pool.
    if (!_arenaCountHintShown) {
      _arenaCountHintShown = true;
      reportNotice(
          "To disable this message, set the corvane.ini inhibitArenaCountMessage option to true\nor set the "
          "kInhibitArenaCountMessage flag in the pool option flags.");
    }
  }
  if (_localNetAllocationCount != 0 && _messageLevel > kWarningMessages && igGetDefaultReportLevel() > kDeprecation) {
    reportNotice("Deactivating a pool (%s index %d) that has %d outstanding allocations.", _poolName, _poolIndex,
                 static_cast<int>(_localNetAllocationCount));
    printStatistics(nullptr);
    const igCoreState* state = igCoreState::getInstance();
    // The blocks are listed here only when leaks are to be shown and no global event tracker is in
    // use.
    if (state && state->_showLeaksOnExit && !state->_useGlobalEventTracker) {
      reportNotice("Outstanding allocations (pool %s index %d):", _poolName, _poolIndex);
      printOutstandingAllocations();
    }
  }
  reset();
  // Locking ends last, after reset has finished with the pool.
  if (_poolOptionFlags & kAutoLock) setLocking(false);
}

// A fixed pool reports its whole size as the result, since all of it is available again. A growing
// pool instead returns whatever trim(true) gives, which is 0 in this class.
unsigned int igMemoryPool::reset() {
  flushDelayedFrees();
  if (!_fixedSize) return static_cast<unsigned int>(trim(true));
  resetStatistics(_isActive);
  _dynamicSize = 0;
  return _fixedSize;
}

int igMemoryPool::trim(bool) { return 0; }

int igMemoryPool::setLocking(bool on) {
  if (_poolOptionFlags & kUseGlobalLock) {
    igSemaphore* global = nullptr;
    if (on) {
      const igCoreState* state = igCoreState::getInstance();
      global = state ? state->_poolLock : nullptr;
    }
    // The new reference is taken before the old one is dropped. When locking is switched on twice
    // both are the same semaphore, and the other order could release its last reference. With on
    // false, global is null and the pool merely lets go of the shared lock.
    igObject::addRefIfSet(global);
    igObject::releaseIfSet(_allocationLock);
    _allocationLock = global;
    _ownsEngineLock = false;
    return 0;
  }
  if (on) {
    if (!_allocationLock) {
      _allocationLock = igSemaphore::createEngineLock(getMemoryPool());
      _ownsEngineLock = igEngineLockWord(_allocationLock) != nullptr;
    }
  } else if (_allocationLock) {
    // The local pointer keeps the lock reachable after the member is cleared, so the pool's
    // reference can be released as the very last step.
    igSemaphore* lock = _allocationLock;
    _ownsEngineLock = false;
    // Taken once, so that no other thread is still inside the pool.
    lock->wait(true);
    lock->destroy();
    _allocationLock = nullptr;
    _ownsEngineLock = false;
    lock->release();
  }
  return 0;
}

// Does nothing without kAutoLock or before setLocking has made a lock, so the same code paths
// serve pools that are not locked. unlock makes the same test, and the flag must therefore not
// change between the two calls.
void igMemoryPool::lock() {
  if ((_poolOptionFlags & kAutoLock) && _allocationLock) igWaitSemaphore(_allocationLock);
}

void igMemoryPool::relock() { lock(); }

void igMemoryPool::unlock() {
  if ((_poolOptionFlags & kAutoLock) && _allocationLock) igSignalSemaphore(_allocationLock);
}

// The argument is evaluated before the call, so a value read from the pool is still fetched under
// the lock and only then is the lock given up.
int igMemoryPool::unlockAndReturn(int value) {
  unlock();
  return value;
}

// ---------------------------------------------------------------- settings and queries

int igMemoryPool::setAlignment(unsigned int value) {
  _alignment = value;
  return 0;
}
unsigned int igMemoryPool::getAlignment() { return _alignment; }
int igMemoryPool::setElementSize(unsigned int value) {
  _elementSize = value;
  return 0;
}
unsigned int igMemoryPool::getElementSize() { return _elementSize; }
unsigned int igMemoryPool::getFixedSize() { return _fixedSize; }
unsigned int igMemoryPool::getDynamicSize() { return _dynamicSize; }
unsigned int igMemoryPool::getPoolSize() { return _fixedSize ? _fixedSize : _dynamicSize; }
bool igMemoryPool::isPoolSizeKnown() { return true; }
unsigned int igMemoryPool::getMaxSize() { return _maxSize; }
int igMemoryPool::setMaxSize(unsigned int value) {
  _maxSize = value;
  return 0;
}
unsigned int igMemoryPool::getPreSize() { return _preSize; }

int igMemoryPool::setPreSize(unsigned int value) {
  _preSize = value;
  _poolPreSized = 0;
  // Growing once makes the pool take the pre size now.
  if (_isActive && _dynamicSize < value) free(malloc(16));
  return 0;
}

unsigned int igMemoryPool::getMinimumIncrement() { return _minimumIncrement; }
int igMemoryPool::setMinimumIncrement(unsigned int value) {
  _minimumIncrement = value;
  return 0;
}
// Zero here, so the arena notice in deactivate appears only for pools that supply their own count.
int igMemoryPool::getArenaCount() { return 0; }
int igMemoryPool::getArenaCountHigh() { return 0; }

// A refusal covers the whole call: if one layout flag would change, none of the new flags is
// stored. An inactive pool, or an active one holding nothing, accepts any combination.
int igMemoryPool::setPoolOptionFlags(int flags) {
  if (_isActive && _localNetAllocatedWithOverhead != 0) {
    // Existing blocks would no longer match the new layout.
    static const struct {
      int flag;
      const char* name;
    } kLayoutFlags[] = {
        {kSentinels, "kSentinels"}, {kPageAllocator, "kPageAllocator"}, {kPhysicalAllocator, "kPhysicalAllocator"}};
    for (const auto& entry : kLayoutFlags) {
      // The exclusive or leaves just the bits that differ, so passing a layout flag in its present
      // state is allowed.
      if ((flags ^ _poolOptionFlags) & entry.flag) {
        reportError(
            "igMemoryPool::setPoolOptionFlags(E111): You are not allowed to change the %s flag on an activated "
            "non-empty pool.",
            entry.name);
        return 1;
      }
    }
  }
  _poolOptionFlags = flags;
  return 0;
}

namespace {

// The value of the first keyword found in the text (in table order), or -1.
int firstKeywordFound(const char* text, igEnumKeywords keywords) {
  for (const igMetaEnumRow& keyword : keywords)
    if (igMemoryPool::findTextNoCase(text, keyword.name) >= 0) return keyword.value;
  return -1;
}

bool hasText(const char* text) { return text && text[0]; }

}  // namespace

// A maximum size of 0 and empty texts leave the present settings alone, while the minimum
// increment is stored even when it is 0. The texts are searched for keywords at any position and
// in any case, so no particular separator is needed between them.
int igMemoryPool::applyPoolInfo(igMemoryPoolInfo* info) {
  if (!info) return 1;
  const char* releaseOptions = info->_releaseOptions.getString();
  const char* releaseChecking = info->_releaseChecking.getString();
  const char* releaseMessages = info->_releaseMessages.getString();
  const char* source = info->_source.getString();
  if (info->_maxSize) setMaxSize(static_cast<unsigned int>(info->_maxSize));
  setMinimumIncrement(static_cast<unsigned int>(info->_minimumIncrement));
  if (hasText(releaseOptions)) {
    // Starting from zero makes the text a full replacement: an option it does not name is switched
    // off.
    int flags = 0;
    for (const igMetaEnumRow& keyword : kPoolOptionFlagKeywords)
      if (findTextNoCase(releaseOptions, keyword.name) >= 0) flags |= keyword.value;
    const igCoreState* state = igCoreState::getInstance();
    // The bootstrap pool keeps its present kSentinels state whatever the text says. Once it is
    // active and holds blocks, a change of that flag would make setPoolOptionFlags refuse all the
    // other options as well.
    if (state && state->_bootstrapPool == this) flags = (flags & ~kSentinels) | (_poolOptionFlags & kSentinels);
    setPoolOptionFlags(flags);
  }
  if (hasText(releaseChecking)) {
    // When several keywords occur, the order of the keyword table decides, not their order in the
    // text. A text with no known keyword gives -1 and the level stays.
    const int level = firstKeywordFound(releaseChecking, kHeapIntegrityCheckLevelKeywords);
    if (level >= 0) _heapIntegrityCheckLevel = static_cast<HeapIntegrityCheckLevel>(level);
  }
  if (hasText(releaseMessages)) {
    const int level = firstKeywordFound(releaseMessages, kMessageLevelKeywords);
    if (level >= 0) _messageLevel = static_cast<MessageLevel>(level);
  }
  // Added on top of the flags already in force, so it joins those just read from the option text.
  if (hasText(source) && findTextNoCase(source, "Physical") >= 0)
    setPoolOptionFlags(_poolOptionFlags | kPhysicalAllocator);
  return 0;
}

bool igMemoryPool::isGetSizeSupported() { return false; }
unsigned int igMemoryPool::getSize(void*) { return 0; }
unsigned int igMemoryPool::getLargestAvailable() { return getAvailable(); }
unsigned int igMemoryPool::getAvailable() {
  // An upper bound, not a promise: a fixed pool of 4096 with 1000 in use reports 3096 even if no
  // single gap is that large. A growing pool without a limit counts down from 0xFFFFFFFF, whatever
  // the system really has left.
  return (_fixedSize ? _fixedSize : _maxSize) - _localNetAllocatedWithOverhead;
}
unsigned int igMemoryPool::getNetAllocated() { return _localNetAllocated; }
unsigned int igMemoryPool::getNetAllocatedWithOverhead() { return _localNetAllocatedWithOverhead; }
unsigned int igMemoryPool::getNetAllocatedHigh() { return _localNetAllocatedHigh; }
unsigned int igMemoryPool::getNetAllocatedWithOverheadHigh() { return _localNetAllocatedWithOverheadHigh; }
void* igMemoryPool::getLowMemory() { return _lowMemory; }
void* igMemoryPool::getHighMemory() { return _highMemory; }
unsigned int igMemoryPool::getSpan() {
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(getHighMemory()) -
                                   reinterpret_cast<uintptr_t>(getLowMemory()));
}

// ---------------------------------------------------------------- checks

void igMemoryPool::printOutstandingAllocations() {}
void igMemoryPool::printBlocks() {}

// True means that a problem was found, not that the heap is in order. This version looks only at
// the delayed free blocks.
bool igMemoryPool::checkHeap() {
  lock();
  const int problem = checkDelayedFreeBlocks();
  unlock();
  return problem != 0;
}

bool igMemoryPool::walkBlocks(WalkBlocksCallback, void*) { return false; }

// ---------------------------------------------------------------- identity and lifecycle

int igMemoryPool::getPoolIndex() { return _poolIndex; }
void igMemoryPool::setPoolIndex(int index) { _poolIndex = index; }
const char* igMemoryPool::getName() { return _poolName; }

void igMemoryPool::setName(const char* text) {
  if (!text) text = "";
  std::strncpy(_poolName, text, sizeof _poolName - 1);
  // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
  _poolName[sizeof _poolName - 1] = '\0';
}

bool igMemoryPool::contains(void* address) {
  if (!_rawMemory || !_fixedSize) return false;
  const uintptr_t start = reinterpret_cast<uintptr_t>(_rawMemory);
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  // Subtracting avoids forming start plus size, which could wrap at the top of the address space.
  // For a start of 0x1000 and size 0x100, 0x10FF is inside and 0x1100 is not.
  return at >= start && at - start < _fixedSize;
}

int igMemoryPool::changeBlockPool(void*, igMemoryPool*) { return 1; }
bool igMemoryPool::canChangeBlockPool(igMemoryPool*) { return false; }
int igMemoryPool::getBlockPoolIndex(void*) { return -1; }

// Only overwrites the fields and releases nothing, so it must not run on a pool that still holds a
// lock, an arena or delayed blocks: their pointers would be lost.
void igMemoryPool::resetToDefaults() {
  _header = 1;
  _poolName[0] = '\0';
  _poolIndex = 0;
  _poolRank = 65535;
  _poolRankIndex = 0;
  _isActive = false;
  _allocationLock = nullptr;
  _elementSize = 0;
  _alignment = 8;
  _fixedSize = 0;
  _dynamicSize = 0;
  _maxSize = 0xFFFFFFFFu;
  _preSize = 0;
  _poolPreSized = 0;
  _minimumIncrement = 0;
  _rawMemory = nullptr;
  _lowMemory = reinterpret_cast<void*>(0xFFFFFFFFu);
  _highMemory = nullptr;
  _isCorvaneMemory = false;
  _isOwnedMemory = false;
  // Automatic locking is masked out even when the shared default has it. It must be set in the
  // pool's own flags before activate, or no lock is made there.
  _poolOptionFlags = _defaultPoolOptionFlags & ~kAutoLock;
  _messageLevel = _defaultMessageLevel;
  _heapIntegrityCheckLevel = _defaultHeapIntegrityCheckLevel;
  _eventTracker = nullptr;
  _localAllocated = 0;
  _localFreed = 0;
  _localNetAllocated = 0;
  _localNetAllocatedHigh = 0;
  _localAllocatedWithOverhead = 0;
  _localFreedWithOverhead = 0;
  _localNetAllocatedWithOverhead = 0;
  _localNetAllocatedWithOverheadHigh = 0;
  _localAllocationCount = 0;
  _localFreeCount = 0;
  _localNetAllocationCount = 0;
  _localNetAllocationCountHigh = 0;
  _updateStatistics = _defaultUpdateStatistics;
  _updateGlobalStatistics = _defaultUpdateStatistics;
  _delayedFreeList = nullptr;
}

// The heap check and the listing come first, while the pool still has its blocks. deactivate must
// then precede deleteArena, which refuses an active pool. The result is that of deleteArena, or of
// trim when there is no raw memory.
int igMemoryPool::cleanup() {
  setDelayedFreeList(nullptr);
  if (_localNetAllocated != 0) {
    checkHeap();
    printOutstandingAllocations();
  } else if (_localNetAllocationCount != 0) {
    printOutstandingAllocations();
  }
  if (_isActive) deactivate();
  if (_rawMemory) return deleteArena();
  return trim(true);
}

// True tells the caller to try again, false to give up. A refused operation is retried without
// regard to the attempt number, so the caller needs its own way out for that reason.
bool igMemoryPool::handleAllocationFailure(unsigned int, int reason, int attempt) {
  switch (reason) {
    case kFailureOperationRefused:
      return true;
    case kFailureSystemMemoryExhausted:
      // Memory freed by other pools cannot enlarge a pool of fixed size, so trying again would be
      // pointless.
      if (_fixedSize) return false;
      // Each step runs only if the one before released nothing: this pool gently, then all active
      // pools gently, then all of them aggressively.
      if (!trim(false) && !igTrimAllMemoryPools(false)) igTrimAllMemoryPools(true);
      // Attempts count from 0, so the failures numbered 0, 1 and 2 are followed by another try and
      // the fourth ends the matter, even if trimming released nothing.
      return attempt < 3;
    default:
      return false;
  }
}

void igMemoryPool::onPoolUnregistered(igMemoryPool*) {}

// ---------------------------------------------------------------- pool table and rank list

void igMemoryPool::createPoolTables(igMemoryPool* bootstrapPool) {
  _poolTable = createList(bootstrapPool);
  _rankList = createList(bootstrapPool);
  // Both lists exist or neither does. With the pointers null, registerPool, unregisterPool and the
  // walks over all pools simply return.
  if (!_poolTable || !_poolTable->data || !_rankList || !_rankList->data) {
    destroyList(bootstrapPool, _poolTable);
    destroyList(bootstrapPool, _rankList);
    _poolTable = _rankList = nullptr;
    return;
  }
  // The bootstrap pool is entered by hand because registerPool takes its allocator from entry 0,
  // which does not exist until this line.
  appendToList(bootstrapPool, _poolTable, bootstrapPool);
  appendToList(bootstrapPool, _rankList, bootstrapPool);
  bootstrapPool->setPoolIndex(0);
  bootstrapPool->_poolRankIndex = 0;
  bootstrapPool->setMemPoolIndex(0);
  igPoolOwnerTable::invalidate();
}

void igMemoryPool::destroyPoolTables(igMemoryPool* bootstrapPool) {
  // The lists are blocks of the bootstrap pool, so they must be freed before its cleanup;
  // otherwise they would count as outstanding and their memory would vanish beneath them.
  destroyList(bootstrapPool, _poolTable);
  destroyList(bootstrapPool, _rankList);
  _poolTable = nullptr;
  _rankList = nullptr;
  igPoolOwnerTable::invalidate();
  bootstrapPool->cleanup();
}

void igMemoryPool::registerPool(igMemoryPool* pool) {
  if (!_poolTable) return;
  igMemoryPool* bootstrap = bootstrapOfTables(_poolTable);
  int index = -1;
  // With up to 255 entries a new pool is always appended. In a table of 100 with a hole at 7 it
  // gets index 100; in one of 256 the search for null finds the hole and it gets 7.
  if (_poolTable->count > kPoolTableAppendOnly) index = indexInList(_poolTable, nullptr);
  if (index >= 0) {
    _poolTable->data[index] = pool;
  } else {
    index = _poolTable->count;
    if (!appendToList(bootstrap, _poolTable, pool)) return;
  }
  pool->setPoolIndex(index);
  // A provisional position, since the sort below renumbers the whole list. If the append fails the
  // pool keeps its table index but is absent from the rank list, so walks by rank do not see it.
  pool->_poolRankIndex = _rankList->count;
  if (!appendToList(bootstrap, _rankList, pool)) pool->_poolRankIndex = -1;
  sortPoolsByRank();
}

void igMemoryPool::unregisterPool(igMemoryPool* pool) {
  if (!_poolTable) return;
  if (coreRunning()) {
    // The pools are told before the slot is emptied, so the departing pool gets the call too if it
    // is still listed.
    for (int i = 0; i < _poolTable->count; ++i)
      if (_poolTable->data[i]) _poolTable->data[i]->onPoolUnregistered(pool);
  }
  const int index = pool->_poolIndex;
  // The slot becomes null instead of being closed up, because the other pools are known by their
  // index. The comparison matters once slots are reused: by then the index may belong to another
  // pool.
  if (index >= 0 && index < _poolTable->count && _poolTable->data[index] == pool) _poolTable->data[index] = nullptr;
  // A stale rank index (a pool unregistered twice) must not remove another pool.
  int rankIndex = pool->_poolRankIndex;
  if (rankIndex < 0 || rankIndex >= _rankList->count || _rankList->data[rankIndex] != pool)
    rankIndex = indexInList(_rankList, pool);
  if (rankIndex >= 0) {
    removeFromList(_rankList, rankIndex);
    pool->_poolRankIndex = -1;
    sortPoolsByRank();
  }
  igPoolOwnerTable::invalidate();
}

// Passes run from the end, so a newly appended pool reaches its place in one pass: ranks 1, 3, 3
// with a new 2 become 1, 2, 3, 3, and a second pass without swaps ends the loop. The strict
// comparison keeps pools of equal rank in their existing order.
void igMemoryPool::sortPoolsByRank() {
  if (!_rankList) return;
  igMemoryPool** pools = _rankList->data;
  const int count = _rankList->count;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = count - 1; i > 0; --i) {
      if (pools[i]->_poolRank < pools[i - 1]->_poolRank) {
        igMemoryPool* moved = pools[i];
        pools[i] = pools[i - 1];
        pools[i - 1] = moved;
        swapped = true;
      }
    }
  }
  for (int i = 0; i < count; ++i) pools[i]->_poolRankIndex = i;
  // Done even when nothing moved, since setRawMemoryForPool and registerPool rely on this call to
  // announce a new range or a new table entry.
  igPoolOwnerTable::invalidate();
}

// The walk itself, for when the owner table cannot answer.
igMemoryPool* igWalkPoolsForPointer(void* address) {
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  if (!ranks) return nullptr;
  for (int i = ranks->count - 1; i >= 0; --i) {
    igMemoryPool* pool = ranks->data[i];
    // Inactive pools are passed over, so an address in the arena of a deactivated inner pool can
    // be answered by its lender.
    if (pool && pool->_isActive && pool->contains(address)) return pool;
  }
  return nullptr;
}

bool igTrimAllMemoryPools(bool aggressive) {
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  if (!ranks) return false;
  bool released = false;
  // Does not stop at the first success: each active pool is trimmed, and the result says whether
  // at least one released something.
  for (int i = ranks->count - 1; i >= 0; --i) {
    igMemoryPool* pool = ranks->data[i];
    if (pool && pool->_isActive && pool->trim(aggressive)) released = true;
  }
  return released;
}

void igAddAllPoolsToMemoryMap(igMemoryMap* map) {
  const igMemoryPoolList* table = igMemoryPool::getPoolTable();
  if (!table) return;
  for (int i = 0; i < table->count; ++i) {
    igMemoryPool* pool = table->data[i];
    // This walk uses the index table, whose slots can be null after a pool has left.
    if (pool && pool->_isActive) pool->addToMemoryMap(map);
  }
}

// ---------------------------------------------------------------- option texts

int igMemoryPool::findTextNoCase(const char* text, const char* word) {
  if (!text || !word) return -1;
  const std::size_t textLength = std::strlen(text);
  const std::size_t wordLength = std::strlen(word);
  if (wordLength > textLength) return -1;
  // An empty word counts as found, at the position of the terminator, and not as -1.
  if (wordLength == 0) return static_cast<int>(textLength);
  for (std::size_t at = 0; at + wordLength <= textLength; ++at) {
    std::size_t i = 0;
    // tolower is undefined for negative values other than EOF, hence the casts for characters
    // above 127. Searching "Use PHYSICAL" for "Physical" gives 4.
    while (i < wordLength &&
           std::tolower(static_cast<unsigned char>(text[at + i])) == std::tolower(static_cast<unsigned char>(word[i])))
      ++i;
    if (i == wordLength) return static_cast<int>(at);
  }
  return -1;
}

void igMemoryPool::flagsToText(char* buffer, int length, int value, igEnumKeywords keywords) {
  if (length <= 0) return;
  int used = 0;
  buffer[0] = '\0';
  for (const igMetaEnumRow& keyword : keywords) {
    const int flag = keyword.value;
    // A keyword covering several bits is listed only when all of them are set, and one with value
    // 0 is skipped, as it would match every value.
    if (flag == 0 || (value & flag) != flag) continue;
    // Text that does not fit is cut, even within a word, with one byte kept for the terminator:
    // "AB" and "CDEFGH" in a buffer of 8 give "AB CDEF".
    for (const char* c = used ? " " : ""; *c && used < length - 1; ++c) buffer[used++] = *c;
    for (const char* c = keyword.name; *c && used < length - 1; ++c) buffer[used++] = *c;
    buffer[used] = '\0';
  }
}

// Unlike flagsToText this needs an exact match and takes the first one. A value missing from the
// table leaves an empty string, and a length of 0 or less leaves the buffer untouched.
void igMemoryPool::enumToText(char* buffer, int length, int value, igEnumKeywords keywords) {
  if (length <= 0) return;
  buffer[0] = '\0';
  for (const igMetaEnumRow& keyword : keywords) {
    if (keyword.value != value) continue;
    std::strncpy(buffer, keyword.name, static_cast<std::size_t>(length - 1));
    buffer[length - 1] = '\0';
    return;
  }
}

}  // namespace Gap::Core
