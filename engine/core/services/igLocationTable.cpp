/*
 * Stores fixed-size records of code addresses in one flat word list and finds them through a hash
 * index of entry numbers. Names are interned in two string tables, and the records keep only their
 * offsets. The capacities are set first, then initialize() reserves space and builds the index;
 * add() appends a record and enters it in the index, which is rebuilt larger when the entry cannot
 * be placed. Lookups go from the address to an entry number and from there to getLocation().
 */
#include "engine/core/services/igLocationTable.h"

#include <climits>
#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igBoundedText.h"
#include "engine/core/services/igHashSlots.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

namespace {

constexpr int kEntryWords = 5;

}  // namespace

IG_FIELDS(igLocationTable) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _hashCapacity),
    IG_FIELD(igObjectRefMetaField, _locations).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex).constructed(),
    IG_FIELD(igObjectRefMetaField, _symbolNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _sourceFileNames).constructed(),
};

IG_DEFINE_META(igLocationTable, igObject, .fields = &igLocationTable::_fields, .libraryGuard = &igCoreLibraryGuard)

int igLocationTable::slotCount() const { return _hashIndex ? _hashIndex->getCount() : 0; }

// Does no range check, so callers must have compared the index with getCount(). Entry 3 starts at
// word 15.
const unsigned int* igLocationTable::entry(int index) const {
  return static_cast<const unsigned int*>(_locations->getData()) + index * kEntryWords;
}

void igLocationTable::initialize() {
  // The reservation is skipped when the word count would overflow an int or be smaller than what
  // the list already holds. A _capacity of 100 reserves 500 words, but not when 120 entries (600
  // words) are present.
  if (_locations && _capacity >= 0 && _capacity <= INT_MAX / kEntryWords &&
      _capacity * kEntryWords >= _locations->getCount())
    _locations->setCapacity(_capacity * kEntryWords, igUnsignedIntList::kElementSize);
  rebuildHashIndex(_hashCapacity);
  if (_symbolNames) {
    _symbolNames->setCapacity(_capacity >= 0 && _capacity <= INT_MAX / 4 ? _capacity * 4 : 0);
    _symbolNames->setHashCapacity(_capacity);
    _symbolNames->initialize();
  }
  if (_sourceFileNames) {
    _sourceFileNames->setCapacity(4096);
    _sourceFileNames->setHashCapacity(256);
    _sourceFileNames->initialize();
  }
}

void igLocationTable::clear() {
  if (_locations) {
    _locations->setCount(0, igUnsignedIntList::kElementSize);
    _locations->setCapacity(0, igUnsignedIntList::kElementSize);
  }
  igFreeHashSlots(_hashIndex);
  if (_symbolNames) _symbolNames->clear();
  if (_sourceFileNames) _sourceFileNames->clear();
}

int igLocationTable::getCount() { return _locations ? _locations->getCount() / kEntryWords : 0; }

// Answers 0 even when it refuses the count. The hash index is left alone, so it matches the
// entries again only after rebuildHashIndex().
int igLocationTable::setCount(int n) {
  if (n < 0 || n > INT_MAX / kEntryWords || !_locations) return 0;
  _locations->setCount(n * kEntryWords, igUnsignedIntList::kElementSize);
  return 0;
}

int igLocationTable::getLocation(int index, unsigned int* address, char* symbol, int symbolSize, int* offset,
                                 char* file, int fileSize, int* line) {
  if (index < 0 || index >= getCount()) return 1;
  const unsigned int* words = entry(index);
  if (address) *address = words[0];
  // The name words are only offsets; igTableText turns them into text before the copy.
  igCopyText(symbol, symbolSize, igTableText(_symbolNames, static_cast<int>(words[1])));
  if (offset) *offset = static_cast<int>(words[2]);
  igCopyText(file, fileSize, igTableText(_sourceFileNames, static_cast<int>(words[3])));
  if (line) *line = static_cast<int>(words[4]);
  return 0;
}

// A slot counts as a match only if its number lies within the entries, because the index may come
// from a file or be older than the last setCount(). Without slots every address is reported as
// missing.
int igLocationTable::findIndex(unsigned int address) {
  const int slots = slotCount();
  const int count = getCount();
  if (slots <= 0) return -1;
  return igFindInHashSlots(static_cast<const int*>(_hashIndex->getData()), slots,
                           static_cast<int>(hashAddress(address)),
                           [&](int i) { return i >= 0 && i < count && entry(i)[0] == address; });
}

int igLocationTable::lookup(unsigned int address, char* symbol, int symbolSize, int* offset, char* file, int fileSize,
                            int* line) {
  const int index = findIndex(address);
  if (index < 0) return 1;
  return getLocation(index, nullptr, symbol, symbolSize, offset, file, fileSize, line);
}

// add already answers the entry of an address it holds.
int igLocationTable::findOrAdd(unsigned int address, const char* symbol, int offset, const char* file, int line) {
  return add(address, symbol, offset, file, line);
}

int igLocationTable::add(unsigned int address, const char* symbol, int offset, const char* file, int line) {
  const int found = findIndex(address);
  // An address already held keeps its first symbol, file and line; the new arguments are ignored.
  if (found >= 0) return found;
  if (!_locations) return -1;
  const unsigned int words[kEntryWords] = {
      address, static_cast<unsigned int>(igInternText(_symbolNames, symbol)), static_cast<unsigned int>(offset),
      static_cast<unsigned int>(igInternText(_sourceFileNames, file)), static_cast<unsigned int>(line)};
  // Counted in words, not entries.
  const int count = _locations->getCount();
  if (count > INT_MAX - kEntryWords) return -1;
  const int capacity = _locations->getCapacity();
  // Doubles the list when that is enough for one more entry: with 10 of 10 words used, 15 are
  // needed and the capacity becomes 20. From a capacity of 0 doubling gives nothing, and the
  // growth is left to setCount.
  if (capacity < count + kEntryWords && capacity <= INT_MAX / 2 && capacity * 2 >= count + kEntryWords)
    _locations->setCapacity(capacity * 2, igUnsignedIntList::kElementSize);
  if (_locations->setCount(count + kEntryWords, igUnsignedIntList::kElementSize) != 0) return -1;
  // The data pointer is fetched only after setCount, since growing may move the words.
  std::memcpy(static_cast<unsigned int*>(_locations->getData()) + count, words, sizeof words);
  const int index = count / kEntryWords;
  // Comes after the words are written, because a rebuild started here reads every entry, the new
  // one included.
  insertHash(address, index);
  return index;
}

// With a _hashCapacity of 256, address 1000 gives 232. The index was filled with this modulus, so
// changing _hashCapacity calls for a rebuild.
unsigned int igLocationTable::hashAddress(unsigned int address) {
  return _hashCapacity > 0 ? address % static_cast<unsigned int>(_hashCapacity) : 0;
}

// Uses _hashIndex without a null check; callers make sure that the slots exist.
bool igLocationTable::placeInSlots(unsigned int address, int index) {
  const int slots = slotCount();
  return igPlaceInHashSlots(static_cast<int*>(_hashIndex->getData()), slots, static_cast<int>(hashAddress(address)),
                            slots / 2, index);
}

int igLocationTable::insertHash(unsigned int address, int index) {
  const int slots = slotCount();
  if (slots <= 0) return 1;
  if (placeInSlots(address, index)) return 1;
  // The rebuild places all entries through placeInSlots, not through this method, so it does not
  // recurse.
  rebuildHashIndex(igDoubledHashSlots(slots));
  return 0;
}

void igLocationTable::rebuildHashIndex(int size) {
  // A size of 0 or less switches the index off: the modulus becomes 0 and findIndex then answers
  // -1 for every address.
  if (size <= 0) {
    _hashCapacity = size < 0 ? 0 : size;
    igFreeHashSlots(_hashIndex);
    return;
  }
  if (!igHashSlotList(_hashIndex, size, getMemoryPool())) return;
  igFillHashSlots(_hashIndex, size, _hashCapacity, [&] {
    // Stops at the first entry that cannot be placed and reports it with false.
    for (int i = 0, count = getCount(); i < count; ++i)
      if (!placeInSlots(entry(i)[0], i)) return false;
    return true;
  });
}

}  // namespace Gap::Core
