#include "engine/core/services/igStringTable.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

constexpr int kFreeSlot = -1;

int* slotsOf(igIntListNoClean* index) { return static_cast<int*>(index->getData()); }

}  // namespace

IG_FIELDS(igStringTable) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _hashCapacity),
    IG_FIELD(igObjectRefMetaField, _strings).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex),
};

IG_DEFINE_META(igStringTable, igObject, .fields = &igStringTable::_fields, .libraryGuard = &igCoreLibraryGuard)

int igStringTable::getCharacterCount() const { return _strings ? _strings->getCount() : 0; }

const char* igStringTable::characters() const { return static_cast<const char*>(_strings->getData()); }

int igStringTable::hashSlotCount() const { return _hashIndex ? _hashIndex->getCount() : 0; }

void igStringTable::initialize() {
  if (_strings && _capacity >= _strings->getCount()) _strings->setCapacity(_capacity, igCharList::kElementSize);
  rebuildHash(_hashCapacity);
}

int igStringTable::addString(const char* text) {
  if (!text || !_strings) return -1;
  const int offset = _strings->getCount();
  const size_t bytes = std::strlen(text) + 1;
  if (bytes > static_cast<size_t>(INT32_MAX - offset)) return -1;
  const int end = offset + static_cast<int>(bytes);
  const int capacity = _strings->getCapacity();
  if (end > capacity && capacity > 0 && capacity <= INT32_MAX / 2)
    _strings->setCapacity(capacity * 2, igCharList::kElementSize);
  if (_strings->setCount(end, igCharList::kElementSize) != 0) return -1;
  std::memcpy(static_cast<char*>(_strings->getData()) + offset, text, bytes);
  if (hashSlotCount() > 0) addToHash(text, offset);
  return offset;
}

int igStringTable::findString(const char* text) const {
  if (!text || !_strings) return -1;
  const int slots = hashSlotCount();
  if (slots > 0) {
    const int* index = slotsOf(_hashIndex);
    const int count = getCharacterCount();
    int slot = static_cast<int>(hashString(text));
    for (int probed = 0; probed < slots; ++probed) {
      const int offset = index[slot];
      if (offset == kFreeSlot) return -1;
      // An index read from a file is not trusted to hold offsets of texts.
      if (offset >= 0 && offset < count && equalsAt(offset, text)) return offset;
      slot = slot + 1 == slots ? 0 : slot + 1;
    }
    return -1;
  }
  for (int offset = getCharacterCount() > 0 ? 0 : -1; offset >= 0; offset = getNextString(offset))
    if (equalsAt(offset, text)) return offset;
  return -1;
}

bool igStringTable::equalsAt(int offset, const char* text) const {
  // Characters read from a file need not end with a zero byte.
  const size_t available = static_cast<size_t>(getCharacterCount() - offset);
  const size_t bytes = std::strlen(text) + 1;
  return bytes <= available && std::memcmp(characters() + offset, text, bytes) == 0;
}

int igStringTable::findOrAddString(const char* text) {
  const int found = findString(text);
  return found >= 0 ? found : addString(text);
}

const char* igStringTable::getString(int offset) const {
  if (offset < 0 || offset >= getCharacterCount()) return nullptr;
  if (offset > 0 && characters()[offset - 1] != '\0') return nullptr;
  return characters() + offset;
}

int igStringTable::getNextString(int offset) const {
  const int count = getCharacterCount();
  if (offset < 0 || offset >= count) return -1;
  const void* zero = std::memchr(characters() + offset, '\0', static_cast<size_t>(count - offset));
  if (!zero) return -1;
  const int next = static_cast<int>(static_cast<const char*>(zero) - characters()) + 1;
  return next < count ? next : -1;
}

int igStringTable::getStringCount() const {
  int texts = 0;
  for (int i = 0, count = getCharacterCount(); i < count; ++i)
    if (characters()[i] == '\0') ++texts;
  return texts;
}

int igStringTable::truncate(int n) {
  if (n < 0 || !_strings) return 1;
  int end = 0;
  for (int kept = 0; kept < n; ++kept) {
    const int count = getCharacterCount();
    const void* zero = end < count ? std::memchr(characters() + end, '\0', static_cast<size_t>(count - end)) : nullptr;
    if (!zero) return 1;
    end = static_cast<int>(static_cast<const char*>(zero) - characters()) + 1;
  }
  _strings->setCount(end, igCharList::kElementSize);
  rebuildHash(_hashCapacity);
  return 0;
}

void igStringTable::clear() {
  if (_strings) {
    _strings->setCount(0, igCharList::kElementSize);
    _strings->setCapacity(0, igCharList::kElementSize);
  }
  if (_hashIndex) {
    _hashIndex->setCount(0, igIntList::kElementSize);
    _hashIndex->setCapacity(0, igIntList::kElementSize);
  }
}

uint32_t igStringTable::hashString(const char* text) const {
  const int slots = hashSlotCount();
  if (!text || slots <= 0) return 0;
  uint32_t h = 0;
  for (const char* c = text; *c; ++c)
    h ^= (h << 5) + (h >> 2) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  return h % static_cast<uint32_t>(slots);
}

bool igStringTable::addToHash(const char* text, int offset) {
  const int slots = hashSlotCount();
  if (slots <= 0) return true;
  int* index = slotsOf(_hashIndex);
  int slot = static_cast<int>(hashString(text));
  const int probes = slots / 2 > 0 ? slots / 2 : 1;
  for (int probed = 0; probed < probes; ++probed) {
    if (index[slot] == kFreeSlot) {
      index[slot] = offset;
      return true;
    }
    slot = slot + 1 == slots ? 0 : slot + 1;
  }
  rebuildHash(slots <= INT32_MAX / 2 ? slots * 2 : INT32_MAX);
  return false;
}

void igStringTable::rebuildHash(int n) {
  _hashCapacity = n;
  if (n <= 0) {
    igObject::releaseIfSet(_hashIndex);
    _hashIndex = nullptr;
    return;
  }
  if (!_hashIndex) {
    _hashIndex = igIntListNoClean::instantiateFromPool(getMemoryPool());
    if (!_hashIndex) return;
  }
  if (_hashIndex->setCapacity(n, igIntList::kElementSize) != 0 ||
      _hashIndex->setCount(n, igIntList::kElementSize) != 0) {
    // Without room for the slots the table has no index (texts are then
    // found by scanning).
    _hashIndex->setCount(0, igIntList::kElementSize);
    return;
  }
  std::memset(_hashIndex->getData(), 0xFF, static_cast<size_t>(n) * 4);
  const int count = getCharacterCount();
  for (int offset = count > 0 ? 0 : -1; offset >= 0; offset = getNextString(offset)) {
    // A last text without its zero byte (characters read from a file) is
    // not entered.
    if (!std::memchr(characters() + offset, '\0', static_cast<size_t>(count - offset))) return;
    if (!addToHash(characters() + offset, offset)) return;
  }
}

}  // namespace Gap::Core
