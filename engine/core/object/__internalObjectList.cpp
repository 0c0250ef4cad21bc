#include "engine/core/object/__internalObjectList.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// Its own copy of the block field: the block counts its objects.
IG_FIELDS(__internalObjectList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).counted(),
};

IG_DEFINE_BOOTSTRAP_META(__internalObjectList, __internalNonRefCountedObjectList,
                         .fields = &__internalObjectList::_fields)

__internalObjectList::__internalObjectList(const __internalObjectList& source)
    : __internalNonRefCountedObjectList(source) {
  for (int i = 0; i < _count; ++i) igObject::addRefIfSet(_data[i]);
}

void __internalObjectList::destroyWithoutMeta() {
  setCount(0);
  __internalNonRefCountedObjectList::destroyWithoutMeta();
}

void __internalObjectList::userPostRead() {
  igObject::userPostRead();
  checkReadCount();
  for (int i = _count, capacity = getCapacity(); i < capacity; ++i) {
    igObject* object = _data[i];
    _data[i] = nullptr;
    igObject::releaseIfSet(object);
  }
}

int __internalObjectList::appendRetained(igObject* object) {
  const int index = append(object);
  if (index >= 0) igObject::addRefIfSet(object);
  return index;
}

void __internalObjectList::set(int index, igObject* object) {
  igObject::addRefIfSet(object);
  igObject::releaseIfSet(_data[index]);
  _data[index] = object;
}

bool __internalObjectList::setCount(int n) {
  // Each release may destroy an object whose own release reaches this list
  // again, so the count drops with each element.
  while (_count > n) {
    igObject* object = _data[--_count];
    _data[_count] = nullptr;
    igObject::releaseIfSet(object);
  }
  return __internalNonRefCountedObjectList::setCount(n);
}

}  // namespace Gap::Core
