/*
 * Adds reference counting to the 4-byte slots of igDataList: a stored object gains a reference and
 * a dropped one loses it, while null slots are allowed and count nothing. The base class grows the
 * block and closes gaps with plain pointer moves, and the methods here adjust the counts around
 * those moves. retainRange, releaseRange and clearRange each do only half of a store or drop, so
 * their callers must supply the other half. The sorted lookups rely on the ascending unsigned
 * order that sortByField produces.
 */
#include "engine/core/object/igObjectList.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igReadCheck.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

namespace {

// The unsigned 32-bit member at the field's offset.
uint32_t memberOf(igObject* object, igMetaField* field) {
  // Members compare as unsigned, so a stored -1 reads as 4294967295 and sorts after every smaller
  // value.
  uint32_t value;
  std::memcpy(&value, field->getFieldAddress(object), 4);
  return value;
}

// Every user of a typed list takes its elements for its element class.
bool holdsItsElementClass(igObject* object) {
  auto* list = static_cast<igObjectList*>(object);
  return igElementsAreOf(list, static_cast<igObject**>(list->_data), list->getCount(), list->getElementMeta());
}

void setupObjectList() { igSetReadCheck(&igObjectList::_Meta, &holdsItsElementClass); }

}  // namespace

// The list keeps its count, capacity and block through a reset: userReset
// empties it and the block is reused.
IG_FIELDS(igObjectList) = {
    IG_INHERITED(igIntMetaField, _count).reset(igMetaField::kResetNothing),
    IG_INHERITED(igIntMetaField, _capacity).reset(igMetaField::kResetNothing),
    IG_INHERITED(igMemoryRefMetaField, _data)
        .element<igObjectRefMetaField>()
        .reset(igMetaField::kResetNothing)
        .counted(),
};

IG_DEFINE_META(igObjectList, igDataList, .fields = &igObjectList::_fields, .fieldSetup = &setupObjectList,
               .libraryGuard = &igCoreLibraryGuard)

// --- Lifetime --------------------------------------------------------------------------

void igObjectList::userReset(bool fresh) {
  // Elements go only on a fresh reset, and before the count is zeroed, since the count gives the
  // range to drop.
  if (fresh) {
    dropRange(0, _count);
    _count = 0;
  }
  igTDataList::userReset(fresh);
}

void igObjectList::userPreWrite() {
  trimMemory();
  igTDataList::userPreWrite();
}

// With a 32-byte block and a count of 5, slots 5 to 7 are released and set to null.
void igObjectList::userPostRead() {
  // igTDataList's userPostRead is igDataList's check.
  const unsigned int bytes = checkReadBlock();
  // The count is now known to fit the block; the block's counted elements
  // beyond it are not elements of the list.
  dropRange(_count, static_cast<int>(bytes / 4));
}

igMetaObject* igObjectList::getElementMeta() { return igObject::getClassMeta(); }

// --- Storing ---------------------------------------------------------------------------

void igObjectList::dropRange(int start, int end) {
  // Each slot is nulled before its object is released, so code run by the release does not find
  // the dying object there. The count stays as it is; callers adjust it.
  for (int i = start; i < end; ++i) {
    igObject* object = objects()[i];
    if (!object) continue;
    objects()[i] = nullptr;
    object->release();
  }
}

void igObjectList::append(igObject* object) {
  const int index = _count;
  // A nonzero answer means the list could not grow. The reference is taken only after this, so a
  // failed append leaves the object's count alone.
  if (igDataList::setCount(index + 1, 4) != 0) return;
  igObject::addRefIfSet(object);
  objects()[index] = object;
}

void igObjectList::appendList(igObjectList* other) {
  if (!other) return;
  // Read before growing, because for a list appended to itself growing changes this count too.
  // Three elements then become six, and slots 3 to 5 take references of their own.
  const int n = other->_count;
  if (n <= 0) return;
  const int old = _count;
  // Grow first and read the source afterwards: when the source is this
  // list, growing may move the very block that is being copied.
  if (igDataList::setCount(old + n, 4) != 0) return;
  std::memmove(objects() + old, other->objects(), static_cast<std::size_t>(n) * 4);
  retainRange(old, n, objects());
}

int igObjectList::appendUnique(igObject* object) {
  const int found = indexOf(object, 0);
  if (found >= 0) return found;
  const int index = _count;
  append(object);
  // append reports no failure, so an unchanged count is the sign of one and gives -1.
  return _count > index ? index : -1;
}

int igObjectList::indexOf(igObject* object, int start) const {
  for (int i = start < 0 ? 0 : start; i < _count; ++i)
    if (objects()[i] == object) return i;
  return -1;
}

void igObjectList::set(int index, igObject* object) {
  if (index < 0 || index >= _count) return;
  // The new reference comes before the old one goes: storing the object the slot already holds
  // would otherwise destroy it when the list has the last reference.
  igObject::addRefIfSet(object);
  igObject* old = objects()[index];
  objects()[index] = object;
  igObject::releaseIfSet(old);
}

void igObjectList::setCount(int n) {
  if (n < 0) return;
  const int old = _count;
  if (n > old) {
    if (igDataList::setCount(n, 4) != 0) return;
    // New slots must start as null, since a later set or drop releases whatever pointer it finds
    // in them.
    std::memset(objects() + old, 0, static_cast<std::size_t>(n - old) * 4);
    return;
  }
  // Shrinking from 5 to 2 releases slots 2 to 4 and keeps the block for reuse.
  dropRange(n, old);
  _count = n;
}

void igObjectList::fill(igObject* object) {
  // All references are taken before any slot is released, so filling with an object the list
  // already holds cannot bring its count to zero. A null object skips this and just empties the
  // slots.
  for (int i = 0; object && i < _count; ++i) object->addRef();
  for (int i = 0; i < _count; ++i) {
    igObject* old = objects()[i];
    objects()[i] = object;
    igObject::releaseIfSet(old);
  }
}

// Leaves the count unchanged with every slot null, whereas clear also sets the count to zero.
void igObjectList::releaseAll() { dropRange(0, _count); }

void igObjectList::clear() {
  dropRange(0, _count);
  _count = 0;
}

// --- Removing --------------------------------------------------------------------------

int igObjectList::remove(igObject* object, int start) {
  // Answers 1 when the object is not found and 0 once it is removed. The base class shifts the
  // later pointers down without touching their counts, and the slot past the new end is nulled so
  // that no uncounted pointer stays there.
  const int index = indexOf(object, start);
  if (index < 0) return 1;
  igObject* removed = objects()[index];
  igDataList::removeAt(index);
  objects()[_count] = nullptr;
  // Released only once the list no longer shows it.
  igObject::releaseIfSet(removed);
  return 0;
}

int igObjectList::removeAll(igObject* object, int start) {
  int removed = 0;
  // The search resumes at the same index because the following elements have moved down: removing
  // A from A, A, B finds index 0 twice and answers 2. The object is only compared by address, so
  // the loop holds even after its last reference is gone.
  for (int index = indexOf(object, start); index >= 0; index = indexOf(object, index)) {
    remove(object, index);
    ++removed;
  }
  return removed;
}

void igObjectList::removeLast() {
  if (_count <= 0) return;
  igObject* last = objects()[--_count];
  objects()[_count] = nullptr;
  igObject::releaseIfSet(last);
}

void igObjectList::removeRange(int index, int n) {
  // An empty range changes nothing (an empty list has no storage to clear).
  if (!isRange(index, n) || n == 0) return;
  // With 6 elements, index 1 and n 2, slots 1 and 2 are released, slots 3 to 5 move to 1 to 3, and
  // slots 4 and 5 are zeroed.
  dropRange(index, index + n);
  igDataList::removeRange(index, n);
  std::memset(objects() + _count, 0, static_cast<std::size_t>(n) * 4);
}

// The released pointers stay in their slots, so the caller must overwrite or clear them before
// anything releases those slots again.
void igObjectList::releaseRange(int start, int n) {
  if (!isRange(start, n)) return;
  for (int i = start; i < start + n; ++i) igObject::releaseIfSet(objects()[i]);
}

// Nulls the slots without releasing, for references that were already released or that the caller
// takes over.
void igObjectList::clearRange(int start, int n) {
  if (!isRange(start, n) || n == 0) return;
  std::memset(objects() + start, 0, static_cast<std::size_t>(n) * 4);
}

// The array is indexed from start, not from 0: start 3 with n 2 counts elements[3] and
// elements[4].
void igObjectList::retainRange(int start, int n, igObject* const* elements) {
  if (!elements || start < 0) return;
  for (int i = start; i < start + n; ++i) igObject::addRefIfSet(elements[i]);
}

// --- Searching -------------------------------------------------------------------------

int igObjectList::indexOfType(igMetaObject* meta, int start) const {
  if (!meta) return -1;
  for (int i = start < 0 ? 0 : start; i < _count; ++i)
    if (objects()[i] && objects()[i]->isOfType(meta)) return i;
  return -1;
}

igObject* igObjectList::findByStringField(igMetaField* field, const char* name) const {
  if (!field || !name) return nullptr;
  for (int i = 0; i < _count; ++i) {
    igObject* object = objects()[i];
    if (!object) continue;
    // The member is read as an igStringRef without a check, so the field must be a string field.
    // Objects with a null string are passed over.
    const char* text = static_cast<const igStringRef*>(field->getFieldAddress(object))->getString();
    if (text && std::strcmp(text, name) == 0) return object;
  }
  return nullptr;
}

igObject* igObjectList::findByIntField(igMetaField* field, int value) const {
  if (!field) return nullptr;
  for (int i = 0; i < _count; ++i) {
    igObject* object = objects()[i];
    if (object && memberOf(object, field) == static_cast<uint32_t>(value)) return object;
  }
  return nullptr;
}

// Binary search for the key's slot or, when absent, the index where it would keep the order.
// Elements must be non-null and ascending by the unsigned member. For 10, 20, 30, key 25 gives 2
// and key 35 gives 3, one past the end; among equal members any one may be answered.
int igObjectList::findSortedIndexByIntField(igMetaField* field, int value) const {
  if (!field) return -1;
  if (_count <= 0) return 0;
  const auto key = static_cast<uint32_t>(value);
  int lo = 0;
  int hi = _count - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const uint32_t member = memberOf(objects()[mid], field);
    if (member < key)
      lo = mid + 1;
    else if (member > key)
      hi = mid - 1;
    else
      return mid;
  }
  return memberOf(objects()[lo], field) < key ? lo + 1 : lo;
}

igObject* igObjectList::findSortedByIntField(igMetaField* field, int value) const {
  if (!field) return nullptr;
  const int index = findSortedIndexByIntField(field, value);
  // The index may equal the count when the key exceeds every member, and otherwise may be a mere
  // insertion point, hence the comparison below.
  if (index < 0 || index >= _count) return nullptr;
  igObject* object = objects()[index];
  return memberOf(object, field) == static_cast<uint32_t>(value) ? object : nullptr;
}

void igObjectList::sortByField(igMetaField* field) {
  if (!field || _count < 2) return;
  // Exchange passes until one makes no exchange; equal members never move,
  // so the order is stable. An exchange moves the two pointers and changes
  // no count.
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    // Every slot must hold an object, as members are read without a null check.
    uint32_t previous = memberOf(objects()[0], field);
    for (int i = 1; i < _count; ++i) {
      const uint32_t member = memberOf(objects()[i], field);
      if (member < previous) {
        igObject* moved = objects()[i];
        objects()[i] = objects()[i - 1];
        objects()[i - 1] = moved;
        exchanged = true;
      }
      // After an exchange this keeps the smaller member although slot i now holds the larger, so
      // the next pair may wait for another pass: 30, 10, 20 becomes 10, 30, 20, then 10, 20, 30,
      // and a third pass finds nothing to exchange.
      previous = member;
    }
  }
}

}  // namespace Gap::Core
