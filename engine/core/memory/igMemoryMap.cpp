/*
 * Keeps a growing table of pointers to separately allocated range records, ordered by start
 * address. Table and records both come through allocate and go back through release; the two make
 * the same test of _pool, so a block returns to the heap it was taken from. add makes its
 * allocations before it touches the order or the count, so a failed call leaves the entries as
 * they were, at most with a larger table.
 */
#include "engine/core/memory/igMemoryMap.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

namespace {

void copyText(char* out, const char* text) {
  if (!text) text = "";
  std::strncpy(out, text, igMemoryMapEntry::kTextSize - 1);
  out[igMemoryMapEntry::kTextSize - 1] = '\0';
}

}  // namespace

igMemoryMap::igMemoryMap(igMemoryPool* pool, int capacity) : _pool(pool) {
  if (capacity > 0) {
    _entries = static_cast<igMemoryMapEntry**>(allocate(static_cast<unsigned int>(capacity) * sizeof(void*)));
    if (_entries) _capacity = capacity;
  }
}

igMemoryMap::~igMemoryMap() {
  for (int i = 0; i < _count; ++i) release(_entries[i]);
  release(_entries);
}

void* igMemoryMap::allocate(unsigned int size) { return _pool ? _pool->malloc(size) : std::malloc(size); }

void igMemoryMap::release(void* block) {
  if (!block) return;
  if (_pool) {
    _pool->free(block);
  } else {
    std::free(block);
  }
}

bool igMemoryMap::add(uint32_t start, uint32_t size, const char* annotation, const char* poolName) {
  if (_count == _capacity) {
    const int capacity = _capacity ? _capacity * 2 : 16;
    auto* grown = static_cast<igMemoryMapEntry**>(allocate(static_cast<unsigned int>(capacity) * sizeof(void*)));
    if (!grown) return false;
    if (_count) std::memcpy(grown, _entries, static_cast<size_t>(_count) * sizeof(void*));
    release(_entries);
    _entries = grown;
    _capacity = capacity;
  }
  auto* entry = static_cast<igMemoryMapEntry*>(allocate(sizeof(igMemoryMapEntry)));
  if (!entry) return false;
  std::memset(entry, 0, sizeof(*entry));
  entry->start = start;
  entry->size = size;
  copyText(entry->annotation, annotation);
  copyText(entry->poolName, poolName);

  // Starts compare unsigned: ranges of the C library heap lie far above the
  // console's addresses, and a signed difference would misplace them.
  int at = _count;
  while (at > 0 && _entries[at - 1]->start > start) --at;
  // With starts 10, 20, 30 and a new 20, the scan stops at index 2, one pointer moves up and the
  // new entry lands behind its equal.
  std::memmove(_entries + at + 1, _entries + at, static_cast<size_t>(_count - at) * sizeof(void*));
  _entries[at] = entry;
  ++_count;
  return true;
}

}  // namespace Gap::Core
