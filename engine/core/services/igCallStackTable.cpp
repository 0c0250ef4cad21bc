/*
 * Stores zero-terminated stacks back to back in one word list and knows each by the index of its
 * first word. Adding a stack first searches for an equal one; only a new stack is copied, and its
 * offset is entered in the hash index after its words are stored. Without slots the search walks
 * the words, so the index affects speed and not results. The slots hold bare offsets, so code that
 * drops stacks must also rebuild the index.
 */
#include "engine/core/services/igCallStackTable.h"

#include <climits>
#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igHashSlots.h"

namespace Gap::Core {

namespace {

// Counts the closing 0 too: {5, 9, 0} gives 3. The caller must supply that 0, as nothing else ends
// the loop.
int stackLength(const unsigned int* stack) {
  int length = 0;
  while (stack[length] != 0) ++length;
  return length + 1;
}

}  // namespace

IG_FIELDS(igCallStackTable) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _hashCapacity),
    IG_FIELD(igObjectRefMetaField, _callStacks).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex),
};

IG_DEFINE_META(igCallStackTable, igObject, .fields = &igCallStackTable::_fields, .libraryGuard = &igCoreLibraryGuard)

int igCallStackTable::wordCount() const { return _callStacks ? _callStacks->getCount() : 0; }

// Needs a word list; callers get here only after wordCount has answered more than 0.
const unsigned int* igCallStackTable::words() const { return static_cast<const unsigned int*>(_callStacks->getData()); }

int igCallStackTable::slotCount() const { return _hashIndex ? _hashIndex->getCount() : 0; }

void igCallStackTable::initialize() {
  if (_callStacks && _capacity >= _callStacks->getCount())
    _callStacks->setCapacity(_capacity, igUnsignedIntList::kElementSize);
  rebuildHashIndex(_hashCapacity);
}

// _hashCapacity keeps its value, so a later initialize builds an index of the same size. Until
// then find walks the words.
void igCallStackTable::clear() {
  if (_callStacks) {
    _callStacks->setCount(0, igUnsignedIntList::kElementSize);
    _callStacks->setCapacity(0, igUnsignedIntList::kElementSize);
  }
  igFreeHashSlots(_hashIndex);
}

int igCallStackTable::getCount() {
  int stacks = 0;
  for (int i = 0, n = wordCount(); i < n; ++i)
    if (words()[i] == 0) ++stacks;
  return stacks;
}

int igCallStackTable::truncate(int n) {
  if (n < 0 || !_callStacks) return 1;
  int end = 0;
  // With the words 5 9 0 7 0 and n = 1, end stops at 2, then steps past the 0 to 3, and 5 9 0
  // remains.
  for (int kept = 0; kept < n; ++kept) {
    const int count = wordCount();
    while (end < count && words()[end] != 0) ++end;
    if (end >= count) return 1;
    ++end;
  }
  _callStacks->setCount(end, igUnsignedIntList::kElementSize);
  // The slots may still hold offsets of dropped stacks, so the index is built anew.
  if (slotCount() > 0) rebuildHashIndex(_hashCapacity);
  return 0;
}

const unsigned int* igCallStackTable::getStack(int offset) {
  const int count = wordCount();
  if (offset < 0 || offset >= count) return nullptr;
  // A stack starts at 0 or right after a 0 word: in 5 9 0 7 0 offset 3 passes and offset 1 is
  // refused.
  if (offset > 0 && words()[offset - 1] != 0) return nullptr;
  // A table read from a file may lack the last stack's 0 word.
  int end = offset;
  while (end < count && words()[end] != 0) ++end;
  return end < count ? words() + offset : nullptr;
}

int igCallStackTable::append(const unsigned int* stack) {
  if (!stack || !_callStacks) return -1;
  const int length = stackLength(stack);
  const int offset = wordCount();
  if (length > INT_MAX - offset) return -1;
  const int capacity = _callStacks->getCapacity();
  // Doubling spares repeated appends a reallocation each: capacity 8 with 6 words held and 4 to
  // add becomes 16. When twice the room is still too little, the growth is left to setCount.
  if (capacity < offset + length && capacity <= INT_MAX / 2 && capacity * 2 >= offset + length)
    _callStacks->setCapacity(capacity * 2, igUnsignedIntList::kElementSize);
  if (_callStacks->setCount(offset + length, igUnsignedIntList::kElementSize) != 0) return -1;
  // Fetched only after setCount, which may move the words when it grows the list.
  unsigned int* stored = static_cast<unsigned int*>(_callStacks->getData()) + offset;
  std::memcpy(stored, stack, static_cast<size_t>(length) * 4);
  if (slotCount() > 0) insertHash(stored, offset);
  return offset;
}

int igCallStackTable::add(const unsigned int* stack) {
  const int found = find(stack);
  return found >= 0 ? found : append(stack);
}

bool igCallStackTable::storedEquals(int offset, const unsigned int* stack) const {
  const int count = wordCount();
  for (int i = 0;; ++i) {
    if (offset + i >= count) return false;
    const unsigned int stored = words()[offset + i];
    if (stored != stack[i]) return false;
    if (stored == 0) return true;
  }
}

int igCallStackTable::find(const unsigned int* stack) {
  if (!stack) return -1;
  const int slots = slotCount();
  const int count = wordCount();
  if (slots > 0)
    return igFindInHashSlots(static_cast<const int*>(_hashIndex->getData()), slots, static_cast<int>(hashStack(stack)),
                             [&](int offset) { return offset >= 0 && offset < count && storedEquals(offset, stack); });
  for (int offset = 0; offset < count;) {
    if (storedEquals(offset, stack)) return offset;
    while (offset < count && words()[offset] != 0) ++offset;
    ++offset;
  }
  return -1;
}

// The sum wraps at 32 bits and ignores word order: with 8 slots both {5, 9, 0} and {9, 5, 0} get
// 14 % 8 = 6. An equal home slot therefore proves nothing, and find still compares the words.
unsigned int igCallStackTable::hashStack(const unsigned int* stack) {
  const int slots = slotCount();
  if (!stack || slots <= 0) return 0;
  unsigned int sum = 0;
  for (const unsigned int* word = stack; *word; ++word) sum += *word;
  return sum % static_cast<unsigned int>(slots);
}

bool igCallStackTable::placeInSlots(const unsigned int* stack, int offset) {
  const int slots = slotCount();
  return igPlaceInHashSlots(static_cast<int*>(_hashIndex->getData()), slots, static_cast<int>(hashStack(stack)),
                            slots / 2, offset);
}

int igCallStackTable::insertHash(const unsigned int* stack, int offset) {
  const int slots = slotCount();
  if (slots <= 0) return 1;
  if (placeInSlots(stack, offset)) return 1;
  // append has already stored the new stack's words, so the rebuild enters that stack along with
  // the others.
  rebuildHashIndex(igDoubledHashSlots(slots));
  return 0;
}

void igCallStackTable::rebuildHashIndex(int size) {
  _hashCapacity = size;
  if (!igHashSlotList(_hashIndex, size, getMemoryPool())) return;
  // Grows until every stored stack finds a slot (a stack whose probe run is
  // full would otherwise start the same rebuild again).
  igFillHashSlots(_hashIndex, size, _hashCapacity, [&] {
    for (int offset = 0, count = wordCount(); offset < count;) {
      const unsigned int* stack = getStack(offset);
      // A last stack without its 0 word ends the walk; the stacks before it stay indexed.
      if (!stack) break;
      if (!placeInSlots(stack, offset)) return false;
      offset += stackLength(stack);
    }
    return true;
  });
}

}  // namespace Gap::Core
