#include "engine/core/memory/igMemoryDictionary.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"

namespace Gap::Core {

igMetaObject* igMemoryDictionary::_Meta = nullptr;

namespace {

igMemoryDictionary* theDictionary = nullptr;

unsigned int keyOf(void* address) { return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(address)); }

unsigned int valueOf(igMemoryPool* pool) {
  return pool ? static_cast<unsigned int>(pool->getPoolIndex()) : igMemoryDictionary::kAnyValue;
}

}  // namespace

igMemoryDictionary::igMemoryDictionary()
    : _capacity(0), _count(0), _memoryEntries(nullptr), _cachedIndex(0), _entryWordCount(0) {}

igMemoryDictionary::igMemoryDictionary(PoolAware tag)
    : igObject(tag), _capacity(0), _count(0), _memoryEntries(nullptr), _cachedIndex(0), _entryWordCount(0) {}

igMemoryDictionary* igMemoryDictionary::instantiateFromPool(igMemoryPool* pool) {
  void* memory = igMallocObjectMemory(sizeof(igMemoryDictionary), 0, pool);
  return memory ? new (memory) igMemoryDictionary(PoolAware{}) : nullptr;
}

void igMemoryDictionary::destroyWithoutMeta() { empty(); }

void igMemoryDictionary::userDestruct() { empty(); }

igMetaObject* igMemoryDictionary::getMeta() { return _Meta; }

// The table lives in the pool that holds the dictionary (the C library's heap
// for a dictionary outside every pool).
unsigned int* igMemoryDictionary::allocateWords(int words) {
  const unsigned int size = static_cast<unsigned int>(words) * sizeof(unsigned int);
  igMemoryPool* pool = igFindPoolOfPointer(this);
  return static_cast<unsigned int*>(pool ? pool->malloc(size) : std::malloc(size));
}

void igMemoryDictionary::freeWords(unsigned int* words) {
  if (!words) return;
  if (igMemoryPool* pool = igFindPoolOfPointer(words))
    pool->free(words);
  else
    std::free(words);
}

int igMemoryDictionary::getCapacity() { return _capacity; }

void igMemoryDictionary::setCapacity(int capacity) { _capacity = capacity; }

void igMemoryDictionary::allocate() {
  freeWords(_memoryEntries);
  _memoryEntries = nullptr;
  _entryWordCount = 0;
  if (_capacity > 0) {
    _memoryEntries = allocateWords(2 * _capacity);
    if (_memoryEntries) _entryWordCount = 2 * _capacity;
  }
  clear();
}

void igMemoryDictionary::empty() {
  freeWords(_memoryEntries);
  _memoryEntries = nullptr;
  _entryWordCount = 0;
  _count = 0;
  _cachedIndex = 0;
}

void igMemoryDictionary::clear() {
  for (int pair = 0; pair < pairCount(); ++pair) {
    _memoryEntries[2 * pair] = 0;
    _memoryEntries[2 * pair + 1] = kNeverUsed;
  }
  _count = 0;
  _cachedIndex = 0;
}

bool igMemoryDictionary::isValid() { return _capacity != 0; }

int igMemoryDictionary::getCount() { return _count; }

unsigned int igMemoryDictionary::hash(unsigned int key) {
  return _capacity ? key % static_cast<unsigned int>(_capacity) : 0;
}

int igMemoryDictionary::find(unsigned int key, unsigned int& value) {
  const int pairs = pairCount();
  // Key 0 marks free pairs; no block lives at address 0.
  if (key == 0 || pairs == 0) return 1;
  if (_cachedIndex >= 0 && _cachedIndex < pairs && _memoryEntries[2 * _cachedIndex] == key) {
    const unsigned int stored = _memoryEntries[2 * _cachedIndex + 1];
    if (value == kAnyValue) {
      value = stored;
      return 0;
    }
    if (value == stored) return 0;
  }
  int pair = static_cast<int>(hash(key) % static_cast<unsigned int>(pairs));
  for (int visited = 0; visited < pairs; ++visited, pair = (pair + 1) % pairs) {
    const unsigned int stored = _memoryEntries[2 * pair + 1];
    if (_memoryEntries[2 * pair] == key) {
      if (value == kAnyValue || value == stored) {
        value = stored;
        _cachedIndex = pair;
        return 0;
      }
      continue;
    }
    if (stored == kNeverUsed) return 1;
  }
  return 1;
}

int igMemoryDictionary::insert(unsigned int key, unsigned int value) {
  const int pairs = pairCount();
  if (key == 0 || pairs == 0) return 1;
  int pair = static_cast<int>(hash(key) % static_cast<unsigned int>(pairs));
  for (int stepped = 0; stepped < pairs; ++stepped, pair = (pair + 1) % pairs) {
    unsigned int& storedKey = _memoryEntries[2 * pair];
    unsigned int& storedValue = _memoryEntries[2 * pair + 1];
    if (storedKey == key && (storedValue == kNeverUsed || storedValue == kDeleted || storedValue == value)) {
      storedValue = value;
      _cachedIndex = pair;
      return 0;
    }
    if (storedKey != 0) continue;
    storedKey = key;
    storedValue = value;
    ++_count;
    // A long probe means the table is crowded: double it.
    if (stepped < pairs / 2) return 0;
    return resize(2 * pairs);
  }
  return 1;
}

void igMemoryDictionary::freePair(int pair) {
  const int pairs = pairCount();
  const int next = (pair + 1) % pairs;
  _memoryEntries[2 * pair] = 0;
  _memoryEntries[2 * pair + 1] = _memoryEntries[2 * next + 1] == kNeverUsed ? kNeverUsed : kDeleted;
  --_count;
}

int igMemoryDictionary::remove(unsigned int key, unsigned int value) {
  const int pairs = pairCount();
  if (pairs == 0) return 0;
  if (key == 0) return 1;
  bool removed = false;
  int pair = static_cast<int>(hash(key) % static_cast<unsigned int>(pairs));
  for (int visited = 0; visited < pairs; ++visited, pair = (pair + 1) % pairs) {
    if (_memoryEntries[2 * pair] == key) {
      if (value == kAnyValue) {
        freePair(pair);
        removed = true;
        continue;
      }
      if (_memoryEntries[2 * pair + 1] == value) {
        freePair(pair);
        return 0;
      }
      continue;
    }
    if (_memoryEntries[2 * pair + 1] == kNeverUsed) break;
  }
  // Removing "whatever the pool" succeeds when any record went.
  return removed ? 0 : 1;
}

int igMemoryDictionary::resize(int capacity) {
  unsigned int* old = _memoryEntries;
  const int oldPairs = pairCount();
  _capacity = capacity;
  _cachedIndex = 0;
  _memoryEntries = capacity > 0 ? allocateWords(2 * capacity) : nullptr;
  _entryWordCount = _memoryEntries ? 2 * capacity : 0;
  if (!_memoryEntries) {
    freeWords(old);
    _count = 0;
    return 1;
  }
  clear();
  for (int pair = 0; pair < oldPairs; ++pair)
    if (old[2 * pair] != 0) insert(old[2 * pair], old[2 * pair + 1]);
  freeWords(old);
  return 0;
}

// ---------------------------------------------------------------- the process-wide dictionary

igMemoryDictionary* igGetMemoryDictionary() { return theDictionary; }

void igSetMemoryDictionary(igMemoryDictionary* dictionary) {
  if (dictionary == theDictionary) return;
  igMemoryDictionary* old = theDictionary;
  theDictionary = nullptr;
  if (old) {
    old->clear();
    old->release();
  }
  igObject::addRefIfSet(dictionary);
  theDictionary = dictionary;
}

int igAddToMemoryDictionary(void* address, igMemoryPool* pool) {
  if (!theDictionary) {
    // The capacity comes from the CORE option "memoryDictionarySize" once the
    // registry exists; until then its default.
    igMemoryDictionary* created = igMemoryDictionary::instantiateFromPool(igGetNonTrackedMemoryPool());
    if (!created) return 1;
    created->setCapacity(igMemoryDictionary::kDefaultCapacity);
    created->allocate();
    igSetMemoryDictionary(created);
    created->release();
  }
  return theDictionary->insert(keyOf(address), valueOf(pool));
}

int igRemoveFromMemoryDictionary(void* address, igMemoryPool* pool) {
  if (!theDictionary) return 1;
  return theDictionary->remove(keyOf(address), valueOf(pool));
}

int igLookUpMemoryDictionary(void* address, igMemoryPool** pool) {
  igMemoryPool* proposed = *pool;
  *pool = nullptr;
  if (!theDictionary) return 1;
  unsigned int value = valueOf(proposed);
  if (theDictionary->find(keyOf(address), value) != 0) return 1;
  if (proposed) {
    *pool = proposed;
    return 0;
  }
  *pool = igMemoryPool::getPoolByIndex(static_cast<int>(value));
  return *pool ? 0 : 1;
}

}  // namespace Gap::Core
