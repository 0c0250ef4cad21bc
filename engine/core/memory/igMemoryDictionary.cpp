/*
 * Maps block addresses to pool indices in an open-addressed hash table with linear probing, and
 * holds the one dictionary the process shares. The table is a flat word list, key then value for
 * each pair; key 0 marks a free pair, whose value tells whether a search may stop there.
 * setCapacity() and then allocate() must run before insert() accepts anything. One address can be
 * recorded with several pools, so searches match key and value unless the value is kAnyValue.
 */
#include "engine/core/memory/igMemoryDictionary.h"

#include <climits>
#include <cstdint>
#include <new>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"

namespace Gap::Core {

namespace {

// Holds one reference of its own, taken in igSetMemoryDictionary().
igMemoryDictionary* theDictionary = nullptr;

// The low 32 bits of the address; null becomes key 0, which insert() and find() refuse.
unsigned int keyOf(void* address) { return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(address)); }

// A null pool turns into the wildcard that find() and remove() match against any stored value.
unsigned int valueOf(igMemoryPool* pool) {
  return pool ? static_cast<unsigned int>(pool->getPoolIndex()) : igMemoryDictionary::kAnyValue;
}

// A new, empty entry list in the pool: through its meta object once the Core
// runs; before that from raw memory, as the pools that use the dictionary
// are built then too.
igUnsignedIntListNoClean* newEntryList(igMemoryPool* pool) {
  if (igIsCoreRunning()) return igUnsignedIntListNoClean::instantiateFromPool(pool);
  void* memory = igMallocObjectMemory(sizeof(igUnsignedIntListNoClean), 0, pool);
  if (!memory) return nullptr;
  auto* list = ::new (memory) igUnsignedIntListNoClean();
  igFinishRawObject(list, memory);
  return list;
}

// The list's block replaced by one of `words` words, all counted, from the
// list's own pool. Sized here rather than through the list's meta object,
// which a list built before the Core runs may not have yet. False (and no
// words) when the pool cannot give them.
bool sizeEntryList(igUnsignedIntListNoClean* list, int words) {
  list->igDataList::setCapacity(0, igUnsignedIntList::kElementSize);
  list->_count = 0;
  if (words <= 0) return true;
  if (words > INT_MAX / igUnsignedIntList::kElementSize) return false;
  void* block = list->poolMalloc(static_cast<unsigned int>(words) * igUnsignedIntList::kElementSize);
  if (!block) return false;
  list->_data = block;
  list->_capacity = words;
  // The words count at once but hold no defined contents yet, so clear() has to run before the
  // table is probed.
  list->_count = words;
  return true;
}

// Two words per pair; 0 for a capacity that gives no table.
int wordsFor(int capacity) { return capacity > 0 && capacity <= INT_MAX / 2 ? 2 * capacity : 0; }

}  // namespace

IG_FIELDS(igMemoryDictionary) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _count),
    IG_FIELD(igObjectRefMetaField, _memoryEntries).constructed(),
    // A position in this process's table means nothing in a file.
    IG_FIELD(igIntMetaField, _cachedIndex).transient(),
};

IG_DEFINE_META_BLOCK(igMemoryDictionary, igObject, .fields = &igMemoryDictionary::_fields,
                     .libraryGuard = &igCoreLibraryGuard)

igMemoryDictionary::igMemoryDictionary(PoolAware tag) : igObject(tag) {}

igMemoryDictionary* igMemoryDictionary::instantiateFromPool(igMemoryPool* pool) {
  if (igIsCoreRunning()) {
    registerClass();
    return static_cast<igMemoryDictionary*>(igMetaObject::createInstance(_Meta, pool));
  }
  void* memory = igMallocObjectMemory(sizeof(igMemoryDictionary), 0, pool);
  if (!memory) return nullptr;
  auto* dictionary = ::new (memory) igMemoryDictionary(PoolAware{});
  igFinishRawObject(dictionary, memory);
  // The raw path has to make the entry list by hand; it is still empty, so there are no pairs
  // until allocate().
  dictionary->_memoryEntries = newEntryList(dictionary->getMemoryPool());
  return dictionary;
}

void igMemoryDictionary::destroyWithoutMeta() {
  empty();
  igObject::releaseIfSet(_memoryEntries);
  _memoryEntries = nullptr;
}

unsigned int* igMemoryDictionary::words() const {
  return _memoryEntries ? static_cast<unsigned int*>(_memoryEntries->getData()) : nullptr;
}

int igMemoryDictionary::getEntryWordCount() const { return _memoryEntries ? _memoryEntries->getCount() : 0; }

int igMemoryDictionary::getCapacity() { return _capacity; }

// Only records the number; the table keeps its size until allocate().
void igMemoryDictionary::setCapacity(int capacity) { _capacity = capacity; }

// Drops whatever was recorded. A failure is not reported here: the table then has no pairs and
// insert() answers 1.
void igMemoryDictionary::allocate() {
  if (!_memoryEntries) _memoryEntries = newEntryList(getMemoryPool());
  if (_memoryEntries) sizeEntryList(_memoryEntries, wordsFor(_capacity));
  clear();
}

// Gives the block back but keeps _capacity, so a later allocate() builds a table of the same size;
// clear() keeps the block and only wipes the pairs.
void igMemoryDictionary::empty() {
  if (_memoryEntries) sizeEntryList(_memoryEntries, 0);
  _count = 0;
  _cachedIndex = 0;
}

void igMemoryDictionary::clear() {
  unsigned int* table = words();
  for (int pair = 0; pair < pairCount(); ++pair) {
    table[2 * pair] = 0;
    table[2 * pair + 1] = kNeverUsed;
  }
  _count = 0;
  _cachedIndex = 0;
}

bool igMemoryDictionary::isValid() { return _capacity != 0; }

int igMemoryDictionary::getCount() { return _count; }

// With capacity 8, key 28 gives 4. Capacity 0 answers 0 rather than dividing by zero.
unsigned int igMemoryDictionary::hash(unsigned int key) {
  return _capacity ? key % static_cast<unsigned int>(_capacity) : 0;
}

// The value goes in as the wanted pool index or kAnyValue and comes out as the stored one. Returns
// 0 when found, 1 when not.
int igMemoryDictionary::find(unsigned int key, unsigned int& value) {
  const int pairs = pairCount();
  // Key 0 marks free pairs; no block lives at address 0.
  if (key == 0 || pairs == 0) return 1;
  unsigned int* table = words();
  // The pair of the last hit is tried first. Its key is compared again because the pair may have
  // been freed or reused since; a differing value falls through to the full search, as the address
  // may have another record.
  if (_cachedIndex >= 0 && _cachedIndex < pairs && table[2 * _cachedIndex] == key) {
    const unsigned int stored = table[2 * _cachedIndex + 1];
    if (value == kAnyValue) {
      value = stored;
      return 0;
    }
    if (value == stored) return 0;
  }
  // The second modulo keeps the start inside the table even while _capacity differs from the
  // number of pairs present.
  int pair = static_cast<int>(hash(key) % static_cast<unsigned int>(pairs));
  for (int visited = 0; visited < pairs; ++visited, pair = (pair + 1) % pairs) {
    const unsigned int stored = table[2 * pair + 1];
    if (table[2 * pair] == key) {
      if (value == kAnyValue || value == stored) {
        value = stored;
        _cachedIndex = pair;
        return 0;
      }
      continue;
    }
    // A never-used pair ends the probe chain, while a deleted one does not: a key placed past it
    // before the deletion must stay reachable.
    if (stored == kNeverUsed) return 1;
  }
  return 1;
}

int igMemoryDictionary::insert(unsigned int key, unsigned int value) {
  const int pairs = pairCount();
  if (key == 0 || pairs == 0) return 1;
  unsigned int* table = words();
  int pair = static_cast<int>(hash(key) % static_cast<unsigned int>(pairs));
  for (int stepped = 0; stepped < pairs; ++stepped, pair = (pair + 1) % pairs) {
    unsigned int& storedKey = table[2 * pair];
    unsigned int& storedValue = table[2 * pair + 1];
    // An equal record met before a free pair is kept and not counted again; the same key with
    // another pool is passed over.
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
    // With 8 pairs, a record placed after 0 to 3 steps stays as it is, and one placed after 4 or
    // more doubles the table to 16. The new pair is already stored, so it moves with the others.
    return resize(2 * pairs);
  }
  return 1;
}

// If the next pair was never used, no chain runs on through this one and it can become never used
// too; otherwise it must be marked deleted. With records in pairs 3 and 4 and pair 5 never used,
// freeing 3 first marks it deleted, and freeing 4 then marks that never used.
void igMemoryDictionary::freePair(int pair) {
  unsigned int* table = words();
  const int next = (pair + 1) % pairCount();
  table[2 * pair] = 0;
  table[2 * pair + 1] = table[2 * next + 1] == kNeverUsed ? kNeverUsed : kDeleted;
  --_count;
}

int igMemoryDictionary::remove(unsigned int key, unsigned int value) {
  const int pairs = pairCount();
  if (pairs == 0) return 0;
  if (key == 0) return 1;
  unsigned int* table = words();
  bool removed = false;
  int pair = static_cast<int>(hash(key) % static_cast<unsigned int>(pairs));
  for (int visited = 0; visited < pairs; ++visited, pair = (pair + 1) % pairs) {
    if (table[2 * pair] == key) {
      if (value == kAnyValue) {
        // The walk goes on after a hit, so records of this address with other pools are removed as
        // well.
        freePair(pair);
        removed = true;
        continue;
      }
      if (table[2 * pair + 1] == value) {
        freePair(pair);
        return 0;
      }
      continue;
    }
    if (table[2 * pair + 1] == kNeverUsed) break;
  }
  // Removing "whatever the pool" succeeds when any record went.
  return removed ? 0 : 1;
}

int igMemoryDictionary::resize(int capacity) {
  // The old list is held until its pairs have moved.
  igUnsignedIntListNoClean* old = _memoryEntries;
  // Fetched before _memoryEntries is replaced, since words() reads whichever list is current.
  const unsigned int* oldTable = words();
  const int oldPairs = pairCount();
  _capacity = capacity;
  _cachedIndex = 0;
  _memoryEntries = newEntryList(getMemoryPool());
  // sizeEntryList() accepts 0 words as success, so a capacity that gives no table has to be ruled
  // out separately.
  const bool sized = _memoryEntries && wordsFor(capacity) > 0 && sizeEntryList(_memoryEntries, wordsFor(capacity));
  clear();
  // Pairs are inserted anew, not copied, because their place depends on the capacity: key 28
  // starts at pair 4 of 8 but at pair 12 of 16. insert() also rebuilds _count and may itself
  // resize again; oldTable stays readable, as its list is released only afterwards.
  if (sized)
    for (int pair = 0; pair < oldPairs; ++pair)
      if (oldTable[2 * pair] != 0) insert(oldTable[2 * pair], oldTable[2 * pair + 1]);
  igObject::releaseIfSet(old);
  return sized ? 0 : 1;
}

// ---------------------------------------------------------------- the process-wide dictionary

igMemoryDictionary* igGetMemoryDictionary() { return theDictionary; }

void igSetMemoryDictionary(igMemoryDictionary* dictionary) {
  if (dictionary == theDictionary) return;
  igMemoryDictionary* old = theDictionary;
  // Unset before the old dictionary is cleared and released, so a lookup made during that teardown
  // finds none.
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
    int capacity = igMemoryDictionary::kDefaultCapacity;
    const igCoreState* state = igCoreState::getInstance();
    if (state && state->_registry)
      state->_registry->getIntValue(igRegistry::kCoreSection, "memoryDictionarySize", capacity, capacity, false);
    igMemoryDictionary* created = igMemoryDictionary::instantiateFromPool(igGetNonTrackedMemoryPool());
    if (!created) return 1;
    // The capacity must come first, as allocate() sizes the table from it.
    created->setCapacity(capacity);
    created->allocate();
    igSetMemoryDictionary(created);
    // igSetMemoryDictionary() took its own reference, so the creator's is given up here.
    created->release();
  }
  return theDictionary->insert(keyOf(address), valueOf(pool));
}

int igRemoveFromMemoryDictionary(void* address, igMemoryPool* pool) {
  if (!theDictionary) return 1;
  return theDictionary->remove(keyOf(address), valueOf(pool));
}

int igLookUpMemoryDictionary(void* address, igMemoryPool** pool) {
  // Saved before the caller's pointer is nulled, which makes each failing return leave null there.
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
  // The recorded index may no longer lead to a pool, which counts as not found.
  return *pool ? 0 : 1;
}

}  // namespace Gap::Core
