/*
 * Grows, shrinks and searches a flat block of object pointers without touching the objects'
 * reference counts. The capacity is not stored but worked out from the block's size, so growth,
 * the check after reading and the clearing of spare slots all ask getCapacity. Additions pass
 * through reserve before the count rises, which keeps the count within the block. Slots past the
 * count may hold old pointers until setCount or clearSpareSlots nulls them.
 */
#include "engine/core/object/__internalNonRefCountedObjectList.h"

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

// The block of pointers, owned by the list (freed with it, on copies and on
// resets), and the count.
IG_FIELDS(__internalNonRefCountedObjectList) = {
    IG_FIELD(igMemoryRefMetaField, _data)
        .element<igObjectRefMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true)
        .uncounted(),
    IG_FIELD(igIntMetaField, _count),
};

IG_DEFINE_BOOTSTRAP_META(__internalNonRefCountedObjectList, igObject,
                         .fields = &__internalNonRefCountedObjectList::_fields)

__internalNonRefCountedObjectList::__internalNonRefCountedObjectList() : _data(nullptr), _count(0) {}

__internalNonRefCountedObjectList::__internalNonRefCountedObjectList(PoolAware tag)
    : igObject(tag), _data(nullptr), _count(0) {}

__internalNonRefCountedObjectList::__internalNonRefCountedObjectList(const __internalNonRefCountedObjectList& source)
    : igObject(source), _data(nullptr), _count(source._count) {
  if (!source._data) return;
  const unsigned int bytes = static_cast<unsigned int>(_count) * sizeof(igObject*);
  _data = static_cast<igObject**>(poolMalloc(bytes));
  // Without a block the copied count would describe slots that do not exist, so a failed
  // allocation leaves an empty copy.
  if (_data)
    std::memcpy(_data, source._data, bytes);
  else
    _count = 0;
}

void __internalNonRefCountedObjectList::destroyWithoutMeta() {
  // Only the block is given back; the objects it points to are left alone, since the list holds no
  // reference on them.
  poolFree(_data);
  _data = nullptr;
  _count = 0;
  igObject::destroyWithoutMeta();
}

void __internalNonRefCountedObjectList::userPostRead() {
  igObject::userPostRead();
  // Must run before the clearing, which starts writing at the count: a negative count would put
  // those writes before the block.
  checkReadCount();
  clearSpareSlots();
}

bool __internalNonRefCountedObjectList::checkReadCount() {
  const int capacity = getCapacity();
  if (_count >= 0 && _count <= capacity) return true;
  igReportError("%s: the record's count %d does not fit its block of %d pointers; the list is read empty",
                getClassName(), _count, capacity);
  _count = 0;
  return false;
}

void __internalNonRefCountedObjectList::trimMemory() { clearSpareSlots(); }

int __internalNonRefCountedObjectList::getCapacity() const {
  return _data ? static_cast<int>(igGetSize(_data) / sizeof(igObject*)) : 0;
}

bool __internalNonRefCountedObjectList::reserve(int n) {
  const int capacity = getCapacity();
  if (capacity >= n) return true;
  // An empty list asked for 600 goes 4, 8 and so on to 512, then 1024. A block reported as holding
  // 6, asked for 7, goes to 12.
  int k = capacity ? capacity : 4;
  while (k < n) k = k < 512 ? k * 2 : k + 512;
  const unsigned int bytes = static_cast<unsigned int>(k) * sizeof(igObject*);
  auto* grown = static_cast<igObject**>(_data ? poolRealloc(_data, bytes) : poolMalloc(bytes));
  // The result is kept apart from _data until it is known to be set, so a failed growth leaves the
  // old pointer and count in place.
  if (!grown) return false;
  _data = grown;
  for (int i = capacity; i < k; ++i) _data[i] = nullptr;
  return true;
}

bool __internalNonRefCountedObjectList::setCount(int n) {
  // A count that fits the present block passes without an allocation, so shrinking does not fail.
  if (!reserve(n)) return false;
  // Slots past the count may still hold pointers that removeAt moved away
  // from; a growing count must not expose them as elements.
  for (int i = _count; i < n; ++i) _data[i] = nullptr;
  _count = n;
  return true;
}

int __internalNonRefCountedObjectList::append(igObject* object) {
  if (!reserve(_count + 1)) return -1;
  _data[_count] = object;
  return _count++;
}

int __internalNonRefCountedObjectList::removeAt(int index) {
  if (index < 0 || index >= _count) return -1;
  // The ranges overlap, hence memmove. With 5 elements and index 1, three pointers move down and
  // slot 4 keeps its old value past the new count.
  std::memmove(_data + index, _data + index + 1, static_cast<size_t>(_count - index - 1) * sizeof(igObject*));
  --_count;
  return index;
}

int __internalNonRefCountedObjectList::remove(igObject* object) {
  for (int i = _count - 1; i >= 0; --i)
    if (_data[i] == object) return removeAt(i);
  return -1;
}

int __internalNonRefCountedObjectList::indexOf(igObject* object) const {
  for (int i = 0; i < _count; ++i)
    if (_data[i] == object) return i;
  return -1;
}

igObject* __internalNonRefCountedObjectList::findByStringField(igMetaField* field, const char* name) const {
  if (!field || !name) return nullptr;
  for (int i = 0; i < _count; ++i) {
    // The field must be one stored as an igStringRef, because the cast does not check its type.
    const auto* member = static_cast<const igStringRef*>(field->getFieldAddress(_data[i]));
    const char* text = member->getString();
    if (text && std::strcmp(text, name) == 0) return _data[i];
  }
  return nullptr;
}

void __internalNonRefCountedObjectList::clearSpareSlots() {
  const int capacity = getCapacity();
  for (int i = _count; i < capacity; ++i) _data[i] = nullptr;
}

}  // namespace Gap::Core
