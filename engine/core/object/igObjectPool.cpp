#include "engine/core/object/igObjectPool.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

IG_FIELDS(igObjectPool) = {
    IG_FIELD(igIntMetaField, _freeIndex),
    IG_FIELD(igIntMetaField, _capabilityIncrease).value(50),
    IG_FIELD(igBoolMetaField, _resetMode),
};

IG_DEFINE_META(igObjectPool, igObjectList, .fields = &igObjectPool::_fields, .libraryGuard = &igCoreLibraryGuard)

void igObjectPool::userPostRead() {
  igObjectList::userPostRead();
  if (_freeIndex >= 0 && _freeIndex <= _count) return;
  igReportError("%s: the record's %d objects in use do not fit its %d objects; none is in use", getClassName(),
                _freeIndex, _count);
  _freeIndex = 0;
}

void igObjectPool::resize(int n, igMetaObject* meta) {
  const int old = _count;
  if (n < old) {
    setCount(n > _freeIndex ? n : _freeIndex);
    return;
  }
  if (n == old) return;
  setCount(n);
  if (_count != n) return;
  igMemoryPool* pool = getMemoryPool();
  // The list keeps each creation reference as the object's only one. Slots
  // whose creation fails are dropped again, so every element is an object.
  int made = old;
  for (int i = old; i < n; ++i)
    if (igObject* object = igMetaObject::createInstance(meta, pool)) objects()[made++] = object;
  _count = made;
}

void igObjectPool::release(igObject* object) {
  const int index = indexOf(object, 0);
  // Only an object in use can be given back: a free one given back again
  // would make the pool hand out one object twice.
  if (index < 0 || index >= _freeIndex) return;
  if (_resetMode) object->resetFields();
  --_freeIndex;
  if (index != _freeIndex) {
    objects()[index] = objects()[_freeIndex];
    objects()[_freeIndex] = object;
  }
}

void igObjectPool::releaseAll() {
  if (_resetMode)
    for (int i = 0; i < _freeIndex && i < _count; ++i) get(i)->resetFields();
  _freeIndex = 0;
}

}  // namespace Gap::Core
