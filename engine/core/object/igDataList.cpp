/*
 * Implements a growable array whose elements are moved as raw bytes, their size passed in by the
 * caller. Growth runs in one chain: insert and append call setCount, which calls setCountAndGrow
 * and then setCapacity, where the reflected _data field resizes the block in the list's pool. A
 * failure there returns 1 before the count changes, so count, capacity and block stay consistent.
 * After a record is read, checkReadBlock compares the stored numbers with the real block size.
 */
#include "engine/core/object/igDataList.h"

#include <climits>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// The position of `_data`, the class's last field, for the subclasses that
// take it over and for getDataField.
void setupDataListFields() { igDataList::_dataFieldIndex = igDataList::_Meta->getMetaFieldCount() - 1; }

}  // namespace

IG_FIELDS(igDataList) = {
    IG_FIELD(igIntMetaField, _count),
    IG_FIELD(igIntMetaField, _capacity),
    // The untyped list sees bytes; the block goes with the list.
    IG_FIELD(igMemoryRefMetaField, _data)
        .element<igUnsignedCharMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
};

IG_DEFINE_META(igDataList, igObject, .fields = &igDataList::_fields, .fieldSetup = &setupDataListFields,
               .libraryGuard = &igCoreLibraryGuard)

int igDataList::_dataFieldIndex = -1;

int igDataList::getElementSize() { return -1; }

int igDataList::getComponentCount() { return 1; }

// Asks the object's own class, so a subclass yields its copy of the field with its element type.
// Null until the field setup has replaced the initial index of -1.
igMemoryRefMetaField* igDataList::getDataField() {
  igMetaObject* meta = getMeta();
  if (!meta || _dataFieldIndex < 0 || _dataFieldIndex >= meta->getMetaFieldCount()) return nullptr;
  return igFieldAs<igMemoryRefMetaField>(meta->getMetaField(_dataFieldIndex));
}

void igDataList::userPostRead() { checkReadBlock(); }

unsigned int igDataList::checkReadBlock() {
  igObject::userPostRead();
  int elementSize = getElementSize();
  // The untyped list answers -1; the size then comes from the element type of the _data field.
  if (elementSize <= 0) {
    igMemoryRefMetaField* field = getDataField();
    elementSize = field ? field->getMemElementSize() : 1;
  }
  const unsigned int bytes = _data ? igGetSize(_data) : 0;
  // The count tests also prove the capacity non-negative before the cast. The product is 64-bit
  // because 1073741824 elements of 4 bytes would wrap to 0 in 32 bits and seem to fit.
  const bool fits = _count >= 0 && _count <= _capacity &&
                    static_cast<uint64_t>(_capacity) * static_cast<unsigned int>(elementSize) <= bytes;
  if (fits) return bytes;
  igReportError("%s: the record's count %d and capacity %d do not fit its block of %u bytes; the list is read empty",
                getClassName(), _count, _capacity, bytes);
  _count = 0;
  _capacity = 0;
  failRecordRead();
  return bytes;
}

// --- Capacity and count ------------------------------------------------------------------

int igDataList::setCapacity(int capacity, int elementSize) {
  if (capacity < 0) return 1;
  if (capacity == 0) {
    // The owner frees it: a block read from a file may be another pool's.
    igFree(_data);
    _data = nullptr;
    _capacity = 0;
    return 0;
  }
  if (capacity == _capacity) return 0;
  igMemoryRefMetaField* field = getDataField();
  if (!field || elementSize <= 0) return 1;
  const unsigned int typeSize = field->getMemElementSize();
  // The field counts in its own element type: 10 list elements of 4 bytes are 40 of a 1-byte type
  // but 10 of a 4-byte one.
  const uint64_t elements =
      static_cast<uint64_t>(capacity) * static_cast<unsigned int>(elementSize) / (typeSize ? typeSize : 1u);
  if (elements > INT_MAX) return 1;
  // A block that cannot be resized leaves the list as it was.
  if (field->reallocateMemory(getMemoryPool(), this, static_cast<int>(elements)) != 0) return 1;
  _capacity = capacity;
  return 0;
}

int igDataList::setCountAndGrow(int n, int elementSize) {
  // Held in 64 bits so that growing cannot overflow before the INT_MAX test. From capacity 0, n =
  // 9 steps through 4 and 8 to 16.
  int64_t capacity = _capacity < 5 ? 4 : _capacity;
  while (capacity < n) capacity = capacity < 1024 ? capacity * 2 : capacity + 1024;
  if (capacity > INT_MAX || setCapacity(static_cast<int>(capacity), elementSize) != 0) return 1;
  _count = n;
  return 0;
}

int igDataList::setCount(int n, int elementSize) {
  if (_capacity < n) return setCountAndGrow(n, elementSize);
  _count = n;
  return 0;
}

// --- Insertion and removal ---------------------------------------------------------------

int igDataList::insertAtSized(int index, int n, const void* source, int elementSize) {
  // Kept because setCount overwrites it. With 5 elements, index 2 and n 3, elements 2 to 4 move to
  // 5 to 7 and the source fills 2 to 4. The source must lie outside the list's block, which
  // growing may move.
  const int old = _count;
  if (index < 0 || index > old || n < 0 || static_cast<int64_t>(old) + n > INT_MAX) return 1;
  if (setCount(old + n, elementSize) != 0) return 1;
  if (index != old)
    std::memmove(elementAt(index + n, elementSize), elementAt(index, elementSize), (old - index) * elementSize);
  if (n) std::memcpy(elementAt(index, elementSize), source, n * elementSize);
  return 0;
}

int igDataList::appendArraySized(int n, const void* source, int elementSize) {
  if (n == 0) return 0;
  const int old = _count;
  if (n < 0 || static_cast<int64_t>(old) + n > INT_MAX) return 1;
  if (setCount(old + n, elementSize) != 0) return 1;
  std::memcpy(elementAt(old, elementSize), source, n * elementSize);
  return 0;
}

int igDataList::removeAtSized(int index, int elementSize) {
  if (index < 0 || index >= _count) return 1;
  if (index != _count - 1)
    std::memmove(elementAt(index, elementSize), elementAt(index + 1, elementSize), (_count - index - 1) * elementSize);
  --_count;
  return 0;
}

int igDataList::removeRange(int index, int n) {
  // Comparing with _count - index avoids the sum index + n, which could overflow; an index past
  // the end makes the difference negative, so it is refused too.
  if (index < 0 || n < 0 || n > _count - index) return 1;
  const int remaining = _count - index - n;
  if (remaining > 0) std::memmove(elementAt(index, 4), elementAt(index + n, 4), remaining * 4);
  _count -= n;
  return 0;
}

// --- Searching -------------------------------------------------------------------------------

int igDataList::linearSearchSized(const void* key, CompareFunction compare, int start, int elementSize,
                                  void* userData) {
  for (int i = start < 0 ? 0 : start; i < _count; ++i)
    if (compare(elementAt(i, elementSize), key, userData) == 0) return i;
  return -1;
}

int igDataList::binarySearch(const void* key, CompareFunction compare, void* userData) {
  return searchSorted([&](int i) { return compare(elementAt(i, 4), key, userData); }, false);
}

// When elements equal the key, the answer is the index of whichever one the halving hits first, so
// the key goes before that one but not necessarily before all its equals.
int igDataList::findInsertionIndex(const void* key, CompareFunction compare, void* userData) {
  return searchSorted([&](int i) { return compare(elementAt(i, 4), key, userData); }, true);
}

}  // namespace Gap::Core
