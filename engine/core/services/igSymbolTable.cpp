/*
 * Maps addresses to symbols. Each symbol is a record of four words in one list, with its name and
 * source file kept as offsets into two string tables. The hash index divides the address range
 * into equal spans and enters each symbol by its start address alone. addSymbol writes the record
 * before entering it, since a crowded index is rebuilt from the records with twice the slots.
 * findSymbol probes forward from the address's slot, then backward for a symbol that began
 * earlier, and scans the records when there is no index.
 */
#include "engine/core/services/igSymbolTable.h"

#include <climits>
#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igBoundedText.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

namespace {

// The words are, in order: name offset, start address, size, source file offset.
constexpr int kWordsPerSymbol = 4;
// All bits set, so that rebuildHash can free every slot with a memset of 0xFF.
constexpr int kFreeIndexSlot = -1;

// The span of one slot: the range divided by the slots, rounded up; 1
// without slots.
uint32_t incrementFor(uint32_t low, uint32_t high, int slots) {
  if (slots <= 0) return 1;
  const uint32_t range = high - low;
  const auto n = static_cast<uint32_t>(slots);
  // The remainder is tested separately because adding n - 1 to a range near 0xFFFFFFFF would
  // overflow. A range of 100 over 8 slots gives 12 + 1 = 13. An empty range gives 0, which
  // hashAddress checks for.
  return range / n + (range % n != 0 ? 1 : 0);
}

// Copies the text (empty for none) into the buffer, cut to fit with its
// zero byte.
void copyText(char* buffer, int size, const char* text) {
  if (!buffer || size <= 0) return;
  std::strncpy(buffer, text ? text : "", static_cast<size_t>(size));
  // strncpy writes no zero byte when the text fills the buffer: "main" in 4 bytes becomes "mai".
  buffer[size - 1] = '\0';
}

}  // namespace

IG_FIELDS(igSymbolTable) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _hashCapacity),
    IG_FIELD(igUnsignedIntMetaField, _lowAddress),
    IG_FIELD(igUnsignedIntMetaField, _highAddress).value(0xFFFFFFFFu),
    IG_FIELD(igUnsignedIntMetaField, _hashIncrement).value(1u),
    IG_FIELD(igObjectRefMetaField, _symbols).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex).constructed(),
    IG_FIELD(igObjectRefMetaField, _symbolNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _sourceFileNames).constructed(),
};

IG_DEFINE_META(igSymbolTable, igObject, .fields = &igSymbolTable::_fields, .libraryGuard = &igCoreLibraryGuard)

const uint32_t* igSymbolTable::record(int index) const {
  return static_cast<const uint32_t*>(_symbols->getData()) + index * kWordsPerSymbol;
}

bool igSymbolTable::contains(int index, uint32_t address) const {
  const uint32_t* symbol = record(index);
  // The sum is formed in 64 bits, so that a symbol near the top of the address space does not wrap
  // to low addresses. A size of 0 is treated as 1.
  const uint64_t start = symbol[1];
  const uint64_t span = symbol[2] ? symbol[2] : 1;
  return start <= address && address <= start + span;
}

bool igSymbolTable::isComplete() const { return _symbols && _hashIndex && _symbolNames && _sourceFileNames; }

int igSymbolTable::hashSlotCount() const { return _hashIndex ? _hashIndex->getCount() : 0; }

// Entries already in the index stay in the slots of the old span, so the range belongs before
// initialize, or a rebuildHash must follow.
void igSymbolTable::setAddressRange(uint32_t low, uint32_t high) {
  _lowAddress = low;
  _highAddress = high;
  _hashIncrement = incrementFor(low, high, _hashCapacity);
}

void igSymbolTable::initialize() {
  if (!isComplete()) return;
  // The bound keeps the multiplication by four from overflowing. A capacity of 1000 reserves 4000
  // words here and 4000 name characters below.
  if (_capacity >= 0 && _capacity <= INT_MAX / kWordsPerSymbol)
    _symbols->setCapacity(_capacity * kWordsPerSymbol, igUnsignedIntList::kElementSize);
  rebuildHash(_hashCapacity);
  if (_capacity >= 0 && _capacity <= INT_MAX / kWordsPerSymbol) _symbolNames->setCapacity(_capacity * kWordsPerSymbol);
  _symbolNames->setHashCapacity(_capacity);
  _symbolNames->initialize();
  _sourceFileNames->setCapacity(4096);
  _sourceFileNames->setHashCapacity(256);
  _sourceFileNames->initialize();
}

int igSymbolTable::getSymbolCount() { return _symbols ? _symbols->getCount() / kWordsPerSymbol : 0; }

// The index is left as it is; findSymbol passes over entries at or beyond the new count.
int igSymbolTable::setSymbolCount(int n) {
  if (_symbols && n >= 0 && n <= INT_MAX / kWordsPerSymbol)
    _symbols->setCount(n * kWordsPerSymbol, igUnsignedIntList::kElementSize);
  return 0;
}

// Every output is optional. An index out of range empties all of them and answers 1; an offset at
// which no text starts gives an empty string.
int igSymbolTable::getSymbol(int index, char* name, int nameSize, uint32_t* address, uint32_t* size, char* file,
                             int fileSize) {
  if (index < 0 || index >= getSymbolCount()) {
    copyText(name, nameSize, nullptr);
    copyText(file, fileSize, nullptr);
    if (address) *address = 0;
    if (size) *size = 0;
    return 1;
  }
  const uint32_t* symbol = record(index);
  copyText(name, nameSize, _symbolNames ? _symbolNames->getString(static_cast<int>(symbol[0])) : nullptr);
  copyText(file, fileSize, _sourceFileNames ? _sourceFileNames->getString(static_cast<int>(symbol[3])) : nullptr);
  if (address) *address = symbol[1];
  if (size) *size = symbol[2];
  return 0;
}

int igSymbolTable::findSymbol(uint32_t address) {
  const int slots = hashSlotCount();
  const int symbols = getSymbolCount();
  if (slots <= 0) {
    // Without an index every symbol is looked at.
    for (int i = 0; i < symbols; ++i)
      if (contains(i, address)) return i;
    return -1;
  }
  const int* index = static_cast<const int*>(_hashIndex->getData());
  // Slots read from a file are not trusted to hold symbol indices.
  auto holds = [&](int slot) {
    const int symbol = index[slot];
    return symbol >= 0 && symbol < symbols && contains(symbol, address);
  };
  // The second modulo keeps the slot within the list even when `_hashCapacity` differs from the
  // number of slots present.
  const int home = static_cast<int>(hashAddress(address) % static_cast<uint32_t>(slots));
  for (int probed = 0, slot = home; probed < slots; ++probed, slot = slot + 1 == slots ? 0 : slot + 1) {
    // addToHash takes the first free slot from the home on, so nothing entered from this home lies
    // beyond a free one.
    if (index[slot] == kFreeIndexSlot) break;
    if (holds(slot)) return index[slot];
  }
  // A long symbol that began in an earlier slot.
  int slot = home - 1;
  while (slot >= 1 && index[slot] == kFreeIndexSlot) --slot;
  // With spans of 16 from address 0, a symbol at 32 of size 64 sits in slot 2, while address 80
  // has home slot 5. If slots 5, 4 and 3 are free, the walk back reaches slot 2 and finds it. Only
  // the nearest run of taken slots is searched.
  for (; slot >= 1 && index[slot] != kFreeIndexSlot; --slot)
    if (holds(slot)) return index[slot];
  return -1;
}

// When no symbol matches, only `extra` is written and the other outputs keep their values.
int igSymbolTable::lookupSymbol(uint32_t address, char* name, int nameSize, uint32_t* symbolAddress, uint32_t* size,
                                char* file, int fileSize, uint32_t* extra) {
  if (extra) *extra = 0;
  const int index = findSymbol(address);
  if (index < 0) return 1;
  return getSymbol(index, name, nameSize, symbolAddress, size, file, fileSize);
}

// The address alone decides: inside a known symbol, the name, size and file passed in are ignored.
int igSymbolTable::findOrAddSymbol(const char* name, uint32_t address, uint32_t size, const char* file) {
  const int found = findSymbol(address);
  return found >= 0 ? found : addSymbol(name, address, size, file);
}

int igSymbolTable::addSymbol(const char* name, uint32_t address, uint32_t size, const char* file) {
  if (!isComplete()) return -1;
  const int nameOffset = igInternText(_symbolNames, name);
  const int fileOffset = igInternText(_sourceFileNames, file);
  const int words = _symbols->getCount();
  if (words > INT_MAX - kWordsPerSymbol) return -1;
  const int capacity = _symbols->getCapacity();
  if (words + kWordsPerSymbol > capacity && capacity > 0 && capacity <= INT_MAX / 2)
    _symbols->setCapacity(capacity * 2, igUnsignedIntList::kElementSize);
  if (_symbols->setCount(words + kWordsPerSymbol, igUnsignedIntList::kElementSize) != 0) return -1;
  // Fetched after setCount, since growing a list can move its data.
  uint32_t* symbol = static_cast<uint32_t*>(_symbols->getData()) + words;
  symbol[0] = static_cast<uint32_t>(nameOffset);
  symbol[1] = address;
  symbol[2] = size;
  symbol[3] = static_cast<uint32_t>(fileOffset);
  const int index = words / kWordsPerSymbol;
  // Must follow the writing of the record: if the probe finds no room, the rebuild reads all
  // records, this one included.
  addToHash(address, size, index);
  return index;
}

// With a low address of 0x1000 and a span of 0x10, address 0x1234 gives 0x234 / 0x10 = 35, which
// is slot 3 of 32. The subtraction is unsigned, so an address below the range wraps and still
// yields a valid slot.
uint32_t igSymbolTable::hashAddress(uint32_t address) {
  if (_hashCapacity <= 0 || _hashIncrement == 0) return 0;
  return ((address - _lowAddress) / _hashIncrement) % static_cast<uint32_t>(_hashCapacity);
}

bool igSymbolTable::addToHash(uint32_t address, uint32_t, int index) {
  const int slots = hashSlotCount();
  if (slots <= 0) return true;
  int* entries = static_cast<int*>(_hashIndex->getData());
  int slot = static_cast<int>(hashAddress(address) % static_cast<uint32_t>(slots));
  // Probing stops after half the slots, at least one, so that a crowded index grows instead of
  // being searched at length. With 8 slots, 4 are tried.
  const int probes = slots / 2 > 0 ? slots / 2 : 1;
  for (int probed = 0; probed < probes; ++probed) {
    if (entries[slot] == kFreeIndexSlot) {
      entries[slot] = index;
      return true;
    }
    slot = slot + 1 == slots ? 0 : slot + 1;
  }
  rebuildHash(slots <= INT_MAX / 2 ? slots * 2 : INT_MAX);
  return false;
}

// Zero or a negative n leaves no slots, and addToHash then enters nothing.
void igSymbolTable::rebuildHash(int n) {
  _hashCapacity = n;
  if (!_hashIndex) return;
  const int slots = n > 0 ? n : 0;
  if (_hashIndex->setCapacity(slots, igIntList::kElementSize) != 0 ||
      _hashIndex->setCount(slots, igIntList::kElementSize) != 0) {
    // Without room for the slots, symbols are found by scanning.
    _hashIndex->setCount(0, igIntList::kElementSize);
    _hashCapacity = 0;
  }
  if (slots > 0 && _hashIndex->getCount() == slots)
    std::memset(_hashIndex->getData(), 0xFF, static_cast<size_t>(slots) * 4);
  // Must precede the loop, because the span decides each symbol's slot.
  _hashIncrement = incrementFor(_lowAddress, _highAddress, _hashCapacity);
  // A false answer means that a nested rebuild with more slots has taken over and gone through all
  // symbols, so this pass must stop or it would enter them twice.
  for (int i = 0, count = getSymbolCount(); i < count; ++i)
    if (!addToHash(record(i)[1], record(i)[2], i)) return;
}

}  // namespace Gap::Core
