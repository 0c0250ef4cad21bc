/*
 * Packs texts into one character list and uses the offset of a text's first character as its
 * handle. Adding appends the characters first and then enters the offset in the hash index,
 * because a crowded index is rebuilt by walking the characters. Lookups go through the index when
 * it has slots and otherwise scan text by text with getNextString. Anything that shortens the
 * characters must also renew the index, as truncate and clear do.
 */
#include "engine/core/services/igStringTable.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igHashSlots.h"

namespace Gap::Core {

IG_FIELDS(igStringTable) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _hashCapacity),
    IG_FIELD(igObjectRefMetaField, _strings).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex),
};

IG_DEFINE_META(igStringTable, igObject, .fields = &igStringTable::_fields, .libraryGuard = &igCoreLibraryGuard)

int igStringTable::getCharacterCount() const { return _strings ? _strings->getCount() : 0; }

const char* igStringTable::characters() const { return static_cast<const char*>(_strings->getData()); }

// A null index counts as one without slots, which sends lookups to the scan.
int igStringTable::hashSlotCount() const { return _hashIndex ? _hashIndex->getCount() : 0; }

void igStringTable::initialize() {
  if (_strings && _capacity >= _strings->getCount()) _strings->setCapacity(_capacity, igCharList::kElementSize);
  rebuildHash(_hashCapacity);
}

// The offset is the character count before the append: "ab" goes to 0 and takes 3 characters, so
// "cde" goes to 3 and leaves the count at 7.
int igStringTable::addString(const char* text) {
  if (!text || !_strings) return -1;
  const int offset = _strings->getCount();
  const size_t bytes = std::strlen(text) + 1;
  // Compared by subtraction, so that the sum computed next cannot overflow an int.
  if (bytes > static_cast<size_t>(INT32_MAX - offset)) return -1;
  const int end = offset + static_cast<int>(bytes);
  const int capacity = _strings->getCapacity();
  // Doubling keeps a long series of additions from growing the list each time; the setCount that
  // follows decides whether the text fits.
  if (end > capacity && capacity > 0 && capacity <= INT32_MAX / 2)
    _strings->setCapacity(capacity * 2, igCharList::kElementSize);
  if (_strings->setCount(end, igCharList::kElementSize) != 0) return -1;
  std::memcpy(static_cast<char*>(_strings->getData()) + offset, text, bytes);
  // The answer can be ignored: false means that a rebuild has already entered this text along with
  // the others.
  if (hashSlotCount() > 0) addToHash(text, offset);
  return offset;
}

// With an index, its answer is final and no scan follows a miss.
int igStringTable::findString(const char* text) const {
  if (!text || !_strings) return -1;
  const int slots = hashSlotCount();
  if (slots > 0) {
    const int count = getCharacterCount();
    // An index read from a file is not trusted to hold offsets of texts.
    return igFindInHashSlots(static_cast<const int*>(_hashIndex->getData()), slots, static_cast<int>(hashString(text)),
                             [&](int offset) { return offset >= 0 && offset < count && equalsAt(offset, text); });
  }
  for (int offset = getCharacterCount() > 0 ? 0 : -1; offset >= 0; offset = getNextString(offset))
    if (equalsAt(offset, text)) return offset;
  return -1;
}

bool igStringTable::equalsAt(int offset, const char* text) const {
  // Characters read from a file need not end with a zero byte.
  const size_t available = static_cast<size_t>(getCharacterCount() - offset);
  // The zero byte takes part in the comparison, so "ab" does not match the start of "abc".
  const size_t bytes = std::strlen(text) + 1;
  return bytes <= available && std::memcmp(characters() + offset, text, bytes) == 0;
}

int igStringTable::findOrAddString(const char* text) {
  const int found = findString(text);
  return found >= 0 ? found : addString(text);
}

// A text starts at 0 or right after a zero byte. With "ab" and "cde" stored, 3 gives "cde" and 4
// gives null. The pointer leads into the character list itself.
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
  // One past the zero byte: from 0 the zero byte at 2 gives 3, and from 3 the one at 6 gives 7,
  // which equals the count and so ends the walk.
  const int next = static_cast<int>(static_cast<const char*>(zero) - characters()) + 1;
  return next < count ? next : -1;
}

// Counts zero bytes, so an empty text counts as one and a last text without its zero byte does not
// count.
int igStringTable::getStringCount() const {
  int texts = 0;
  for (int i = 0, count = getCharacterCount(); i < count; ++i)
    if (characters()[i] == '\0') ++texts;
  return texts;
}

int igStringTable::truncate(int n) {
  if (n < 0 || !_strings) return 1;
  int end = 0;
  // The cut is found before anything is modified, which is why running out of texts can simply
  // return. For n = 0 the loop is skipped and `end` stays 0.
  for (int kept = 0; kept < n; ++kept) {
    const int count = getCharacterCount();
    const void* zero = end < count ? std::memchr(characters() + end, '\0', static_cast<size_t>(count - end)) : nullptr;
    if (!zero) return 1;
    end = static_cast<int>(static_cast<const char*>(zero) - characters()) + 1;
  }
  _strings->setCount(end, igCharList::kElementSize);
  // The old index may still hold offsets past the new end.
  rebuildHash(_hashCapacity);
  return 0;
}

// `_hashCapacity` keeps its value, so a later initialize or truncate asks for an index of the same
// size.
void igStringTable::clear() {
  if (_strings) {
    _strings->setCount(0, igCharList::kElementSize);
    _strings->setCapacity(0, igCharList::kElementSize);
  }
  igFreeHashSlots(_hashIndex);
}

// Characters are widened as signed on every platform, so bytes from 0x80 up give the same slot
// everywhere. "ab" runs through 97 to 97 ^ (3104 + 24 + 98) = 3323, which is slot 251 of 256. The
// slot depends on the slot count, so offsets cannot be kept when that changes.
uint32_t igStringTable::hashString(const char* text) const {
  const int slots = hashSlotCount();
  if (!text || slots <= 0) return 0;
  uint32_t h = 0;
  for (const char* c = text; *c; ++c)
    h ^= (h << 5) + (h >> 2) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  return h % static_cast<uint32_t>(slots);
}

bool igStringTable::placeInSlots(const char* text, int offset) {
  const int slots = hashSlotCount();
  return igPlaceInHashSlots(static_cast<int*>(_hashIndex->getData()), slots, static_cast<int>(hashString(text)),
                            slots / 2 > 0 ? slots / 2 : 1, offset);
}

bool igStringTable::addToHash(const char* text, int offset) {
  const int slots = hashSlotCount();
  if (slots <= 0 || placeInSlots(text, offset)) return true;
  rebuildHash(igDoubledHashSlots(slots));
  return false;
}

// The callback answers false as soon as one text finds no free slot within its probes, and true
// once the walk is complete.
void igStringTable::rebuildHash(int n) {
  _hashCapacity = n;
  if (!igHashSlotList(_hashIndex, n, getMemoryPool())) return;
  // Without room for the slots the table has no index (texts are then found
  // by scanning).
  igFillHashSlots(_hashIndex, n, _hashCapacity, [&] {
    const int count = getCharacterCount();
    for (int offset = count > 0 ? 0 : -1; offset >= 0; offset = getNextString(offset)) {
      // A last text without its zero byte (characters read from a file) is
      // not entered.
      if (!std::memchr(characters() + offset, '\0', static_cast<size_t>(count - offset))) break;
      if (!placeInSlots(characters() + offset, offset)) return false;
    }
    return true;
  });
}

}  // namespace Gap::Core
