/*
 * Stores each distinct text once and hands out pointers to the stored copies. A text goes from its
 * hash to a home slot and along the probe run to an equal text, whose count is raised, or to a
 * free slot, where a block from the container chain receives it. intern takes the pool's lock
 * itself, while the other methods that touch the index count on the caller holding it. Each change
 * of the count marks the sorted view stale, and getOrdered rebuilds it from the index on the next
 * read. The search hints let an allocation skip containers known to lack room.
 */
#include "engine/core/services/igStringRefPoolTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolContainer.h"
#include "engine/core/services/igTextHash.h"

namespace Gap::Core {

namespace {

// The view and the index share one block: `capacity` view entries, then
// the index's free slots.
igStringRefHeader** allocatePoolTableBlock(igMemoryPool* memoryPool, uint32_t capacity) {
  const uint32_t viewBytes = capacity * sizeof(igStringRefHeader*);
  const uint32_t indexBytes = igStringRefPoolTable::getIndexSize(capacity) * sizeof(igStringRefPoolSlot);
  auto* block = static_cast<igStringRefHeader**>(memoryPool->malloc(viewBytes + indexBytes));
  // Only the index is cleared, because a null header is what marks a slot free. The view needs no
  // clearing: getOrdered fills its entries from the index. For a capacity of 1024 the block holds
  // 1024 view entries, then 1024 + 256 + 1 = 1281 slots.
  if (block) std::memset(block + capacity, 0, indexBytes);
  return block;
}

igStringRefPoolSlot* getPoolTableIndex(igStringRefHeader** block, uint32_t capacity) {
  return reinterpret_cast<igStringRefPoolSlot*>(block + capacity);
}

}  // namespace

igStringRefHeader* igStringRefPoolOrder::operator[](uint32_t index) const { return _table->getOrdered()[index]; }

igStringRefPoolTable::igStringRefPoolTable(igStringRefPool* owner, uint32_t capacity, igStringRefHeader** block)
    : pool(owner),
      count(0),
      searchStep(0),
      capacity(capacity),
      entries(this),
      spareContainers(0),
      slots(0),
      _ordered(block),
      _index(getPoolTableIndex(block, capacity)),
      _indexSize(getIndexSize(capacity)),
      _orderStale(false),
      _nextSequence(0),
      _searchStart() {}

igStringRefPoolTable* igStringRefPoolTable::create(igStringRefPool* pool, uint32_t capacity) {
  igMemoryPool* memoryPool = pool->memoryPool;
  void* memory = memoryPool->malloc(sizeof(igStringRefPoolTable));
  if (!memory) return nullptr;
  igStringRefHeader** block = allocatePoolTableBlock(memoryPool, capacity);
  if (!block) {
    memoryPool->free(memory);
    return nullptr;
  }
  return new (memory) igStringRefPoolTable(pool, capacity, block);
}

// `_ordered` is the start of the shared block, so freeing it frees the index as well. The
// containers are not touched here.
void igStringRefPoolTable::destroy(igStringRefPoolTable* table) {
  igMemoryPool* memoryPool = table->pool->memoryPool;
  memoryPool->free(table->_ordered);
  memoryPool->free(table);
}

// The length check and the hashing need no shared state and run before the lock is taken. Each
// successful call accounts for one reference: a text found is retained, a new one starts with a
// count of 1. Null means the text is too long or memory ran out.
const char* igStringRefPoolTable::intern(const char* text) {
  const size_t length = std::strlen(text);
  if (length > kMaxTextLength) {
    igReportError("A text of %u characters is too long for the string pool (at most %u)", static_cast<unsigned>(length),
                  static_cast<unsigned>(kMaxTextLength));
    return nullptr;
  }
  const uint32_t hash = igHashText(text);
  igStringRefPool::lock();
  uint32_t index = getHome(hash);
  const char* result = nullptr;
  for (;; index = getNext(index)) {
    const igStringRefPoolSlot& slot = _index[index];
    if (!slot.header) {
      result = add(text, static_cast<uint32_t>(length) + 1, hash, index);
      break;
    }
    // The stored hash is compared first, so that strcmp reads a pooled text only when all 32 bits
    // agree.
    if (slot.hash == hash && std::strcmp(slot.header->getText(), text) == 0) {
      igStringRef::retainHeader(slot.header);
      result = slot.header->getText();
      break;
    }
  }
  igStringRefPool::unlock();
  return result;
}

const char* igStringRefPoolTable::add(const char* text, uint32_t bytes, uint32_t hash, uint32_t index) {
  // A full index doubles first, so that a failure leaves the pool as it was.
  if (count == capacity) {
    if (!grow()) return nullptr;
    // The slot found by the caller belongs to the old index, so the probe is repeated in the new
    // one. The text is known to be absent, so the first free slot will do.
    for (index = getHome(hash); _index[index].header; index = getNext(index)) {}
  }
  // The chain is empty when its last container emptied after the spare was
  // taken; the pool then starts a new one.
  if (!pool->firstContainer) pool->firstContainer = igStringRefPoolContainer::create(this, pool->containerSize);
  if (!pool->firstContainer) return nullptr;
  // The block size in words must follow the allocator's rounding, since the hints are kept by it.
  // "hello" has 6 bytes with its zero byte, rounded to 8; with the 8-byte header that makes 4
  // words.
  const uint32_t words = (((bytes + 3) & ~3u) + sizeof(igStringRefHeader)) / 4;
  igStringRefHeader* header = getSearchStart(words)->allocate(bytes);
  if (!header) return nullptr;
  noteAllocated(words, header->container);
  std::memcpy(header->getText(), text, bytes);
  header->refCount = 1;
  _index[index] = {header, hash};
  ++count;
  countChanged();
  return header->getText();
}

bool igStringRefPoolTable::grow() {
  const uint32_t grown = 2 * capacity;
  igStringRefHeader** block = allocatePoolTableBlock(pool->memoryPool, grown);
  if (!block) return false;
  igStringRefPoolSlot* const old = _index;
  const uint32_t oldSize = _indexSize;
  // getHome and getNext work on `_indexSize`, so both members must change before the slots are
  // entered again. The stored hashes are reused and no text is read.
  _index = getPoolTableIndex(block, grown);
  _indexSize = getIndexSize(grown);
  for (uint32_t i = 0; i < oldSize; ++i) {
    const igStringRefPoolSlot& slot = old[i];
    if (!slot.header) continue;
    uint32_t at = getHome(slot.hash);
    while (_index[at].header) at = getNext(at);
    _index[at] = slot;
  }
  // `old` points into this block, so it can be freed only after the last slot has moved.
  pool->memoryPool->free(_ordered);
  _ordered = block;
  capacity = grown;
  _orderStale = true;
  return true;
}

igStringRefHeader* igStringRefPoolTable::find(const char* text, uint32_t* index) {
  const uint32_t hash = igHashText(text);
  uint32_t at = getHome(hash);
  for (; _index[at].header; at = getNext(at)) {
    const igStringRefPoolSlot& slot = _index[at];
    if (slot.hash == hash && std::strcmp(slot.header->getText(), text) == 0) break;
  }
  *index = at;
  return _index[at].header;
}

// Looks for the header itself, not for an equal text. `hash` must be the one the text was entered
// with, or the probe follows another run and the header may not be found, in which case nothing
// changes.
void igStringRefPoolTable::remove(igStringRefHeader* header, uint32_t hash) {
  uint32_t hole = getHome(hash);
  while (_index[hole].header && _index[hole].header != header) hole = getNext(hole);
  if (!_index[hole].header) return;
  // Later slots of the probe run move back into the hole unless their home
  // lies cyclically after it, so that every text stays reachable from its
  // home without marks for removed ones.
  const auto behind = [this](uint32_t from, uint32_t to) { return to >= from ? to - from : to + _indexSize - from; };
  // In an index of 6 slots with the hole at 2, a text at 3 whose home is 3 stays (0 is less than
  // 1). A text at 4 whose home is 2 moves into the hole (2 against 2), and slot 4 becomes the new
  // hole. The loop ends at the first free slot.
  for (uint32_t at = getNext(hole); _index[at].header; at = getNext(at)) {
    const uint32_t home = getHome(_index[at].hash);
    if (behind(home, at) >= behind(hole, at)) {
      _index[hole] = _index[at];
      hole = at;
    }
  }
  _index[hole] = {nullptr, 0};
  --count;
  countChanged();
}

void igStringRefPoolTable::countChanged() {
  searchStep = std::bit_floor(count);
  slots = count;
  _orderStale = true;
}

// The sort is paid once per batch of changes. The view has `capacity` entries and the index never
// holds more texts than that, so the collected headers fit.
igStringRefHeader* const* igStringRefPoolTable::getOrdered() {
  if (_orderStale) {
    uint32_t filled = 0;
    for (uint32_t i = 0; i < _indexSize; ++i) {
      if (_index[i].header) _ordered[filled++] = _index[i].header;
    }
    std::sort(_ordered, _ordered + filled,
              [](igStringRefHeader* a, igStringRefHeader* b) { return std::strcmp(a->getText(), b->getText()) < 0; });
    _orderStale = false;
  }
  return _ordered;
}

igStringRefPoolContainer* igStringRefPoolTable::getSearchStart(uint32_t words) const {
  igStringRefPoolContainer* start = words <= kHintedWords ? _searchStart[words] : nullptr;
  return start ? start : pool->firstContainer;
}

void igStringRefPoolTable::noteAllocated(uint32_t words, igStringRefPoolContainer* container) {
  // Every container the search passed lacked room for `words`, so for
  // larger blocks too.
  for (uint32_t w = words; w <= kHintedWords; ++w) {
    igStringRefPoolContainer*& start = _searchStart[w];
    if (start && start->sequence >= container->sequence) break;
    start = container;
  }
}

// A free block of 40 bytes serves requests of up to 10 words, so the starts for 10 down to 1 move
// back to this container where they lie after it. A null start already means the first container,
// and the smaller sizes start no later, so the loop can stop there.
void igStringRefPoolTable::noteRoom(igStringRefPoolContainer* container, uint32_t bytes) {
  for (uint32_t w = std::min(bytes / 4, kHintedWords); w > 0; --w) {
    igStringRefPoolContainer*& start = _searchStart[w];
    if (!start || start->sequence <= container->sequence) break;
    start = container;
  }
}

// The first emptied container stays linked in the chain, ready for new texts. A later one is
// unlinked and destroyed, and the hints must let go of it before that, or a search would start in
// freed memory.
void igStringRefPoolTable::releaseContainer(igStringRefPoolContainer* container) {
  if (spareContainers <= 0) {
    spareContainers = 1;
    return;
  }
  // Searches that would start at the container start at a neighbour: the
  // next one (the containers before it still lack room), or for the last,
  // the one before it.
  igStringRefPoolContainer* replacement = container->next ? container->next : container->previous;
  for (igStringRefPoolContainer*& start : _searchStart) {
    if (start == container) start = replacement;
  }
  if (container == pool->firstContainer) {
    pool->firstContainer = container->next;
    if (container->next) container->next->previous = nullptr;
  } else {
    container->previous->next = container->next;
    if (container->next) container->next->previous = container->previous;
  }
  igStringRefPoolContainer::destroy(container);
}

}  // namespace Gap::Core
