// Copying and comparing objects field by field: each field's descriptor
// does its part by the policy it was registered with, then the class's hook
// covers what the fields do not.
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"

namespace Gap::Core {

igObject* igObject::createCopy(int mode) { return createCopyInPool(getMemoryPool(), mode); }

igObject* igObject::createCopyInPool(igMemoryPool* pool, int mode) {
  igObject* copy = igMetaObject::createInstance(getMeta(), pool);
  if (copy) copy->copy(this, mode);
  return copy;
}

igSmartPointer<igObject> igObject::createCopyInPoolRef(igMemoryPool* pool, int mode) {
  igSmartPointer<igObject> copy;
  copy.adopt(createCopyInPool(pool, mode));
  return copy;
}

// Run-time machinery (pools, files, threads, rendering contexts) holds state
// of the running program that no second object may take over: a copy of
// one is a new object of its class, taking nothing from its source.
void igObject::shallowCopy(igObject* source) {
  igMetaObject* meta = getMeta();
  if (meta && meta->isRunTimeOnly()) return;
  if (meta)
    for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
      meta->getMetaField(i)->shallowCopyField(this, source);
  userShallowCopy(source);
}

void igObject::deepCopy(igObject* source) {
  if (getMeta() && getMeta()->isRunTimeOnly()) return;
  trimMemory();
  source->trimMemory();
  if (igMetaObject* meta = getMeta())
    for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
      meta->getMetaField(i)->deepCopyField(this, source);
  userDeepCopy(source);
}

void igObject::copy(igObject* source, int mode) {
  if (mode == 0)
    shallowCopy(source);
  else if (mode == 1)
    deepCopy(source);
}

namespace {

// 1 when both objects are of one class and every field compares alike by
// the policy `alike` selects.
int fieldsAlike(igObject* object, igObject* other, bool (igMetaField::*alike)(void*, void*)) {
  igMetaObject* meta = object->getMeta();
  if (!other || meta != other->getMeta()) return 0;
  if (meta)
    for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i)
      if (!(meta->getMetaField(i)->*alike)(object, other)) return 0;
  return 1;
}

}  // namespace

int igObject::isAlikeExactly(igObject* other) { return fieldsAlike(this, other, &igMetaField::isAlikeExactlyField); }

int igObject::isAlikeDeep(igObject* other) {
  return fieldsAlike(this, other, &igMetaField::isAlikeDeepField) ? userIsAlikeDeep(other) : 0;
}

int igObject::isAlikeShallow(igObject* other) {
  return fieldsAlike(this, other, &igMetaField::isAlikeShallowField) ? userIsAlikeShallow(other) : 0;
}

}  // namespace Gap::Core
