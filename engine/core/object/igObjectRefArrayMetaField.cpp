/*
 * Extends the single-reference operations to a row of `_num` pointers. Filling, copying and
 * comparing walk the row by elementCount(), the byte size divided by 4, and leave the work on one
 * element to helpers of the base class. A `_num` of 3 gives 12 bytes and three steps; a size of 0
 * makes the loops do nothing. Stores and copies count by `_refCounted` alone, where the base asks
 * counts(), which also accepts `_destruct`.
 */
#include "engine/core/object/igObjectRefArrayMetaField.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igObjectRefArrayMetaField) = {
    IG_FIELD(igIntMetaField, _num).value(1),
};

IG_DEFINE_META(igObjectRefArrayMetaField, igObjectRefMetaField, .fields = &igObjectRefArrayMetaField::_fields,
               .initializer = &igObjectRefArrayMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

unsigned short igObjectRefArrayMetaField::getSize() { return referenceRowSize(_num); }

void igObjectRefArrayMetaField::assignElement(void* object, int index, igObject* target) {
  store(object, index, target, _refCounted);
}

void igObjectRefArrayMetaField::resetFromDefaultBits(void* object) {
  // Without default storage the elements become null; they do not keep their old targets.
  for (int i = 0; i < elementCount(); ++i) assignElement(object, i, _default ? objectAt(_default, i) : nullptr);
}

void igObjectRefArrayMetaField::initializeField(void* object) {
  if (!_construct) return;
  igMemoryPool* pool = constructionPool(object);
  for (int i = 0; i < elementCount(); ++i) {
    igObject* target = igMetaObject::createInstance(_metaObject, pool);
    assignElement(object, i, target);
    // The new object starts with one count and the counted store adds a second; this takes it from
    // 2 back to 1.
    if (target && _refCounted) target->release();
  }
}

void igObjectRefArrayMetaField::copyDeep(void* destination, void* source) {
  for (int i = 0; i < elementCount(); ++i) copyElement(destination, source, i, true, _refCounted);
}

void igObjectRefArrayMetaField::copyShallow(void* destination, void* source) {
  for (int i = 0; i < elementCount(); ++i) copyElement(destination, source, i, false, _refCounted);
}

void igObjectRefArrayMetaField::copyBits(void* destination, void* source) {
  // Both holders end up with the same objects, a counted element taking its own count on each.
  for (int i = 0; i < elementCount(); ++i) assignElement(destination, i, getTarget(source, i));
}

bool igObjectRefArrayMetaField::allAlike(void* a, void* b, int method) {
  for (int i = 0; i < elementCount(); ++i)
    if (!isAlikeElement(a, b, i, method)) return false;
  return true;
}

bool igObjectRefArrayMetaField::isAlikeExactly(void* a, void* b) { return allAlike(a, b, kAlikeExactly); }

bool igObjectRefArrayMetaField::isAlikeDeep(void* a, void* b) { return allAlike(a, b, kAlikeDeep); }

bool igObjectRefArrayMetaField::isAlikeShallow(void* a, void* b) { return allAlike(a, b, kAlikeShallow); }

int igObjectRefArrayMetaField::writeRawFieldMem(void* memory, void* buffer, igDirectory* directory, bool swap) {
  return writeReferences(memory, buffer, directory, swap, elementCount());
}

}  // namespace Gap::Core
