// Blind objects: a class that an IGB file names and the program does not
// know is rebuilt from the file's description, as a child of its (known)
// parent with one "Generated" field per value its records hold beyond the
// parent's. Objects of such a class are the parent's objects made larger:
// they share the parent's virtual table, so they answer the parent's class
// and their records fill the parent's fields; the generated fields keep the
// values they are created with.
//
// The descriptors come from the file: a value's size must be the size of
// its type (an array's a whole number of elements), since the type reads
// and resets its own size at the field's place.
#include <cstring>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStructMetaField.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core {

namespace {

// A rebuilt class larger than this is refused: no engine class comes near.
constexpr int kMaxBlindClassSize = 1 << 20;
// Nor one with more added fields than this.
constexpr int kMaxAddedFields = 1024;

// The descriptor kind's element count field ("_num" of the array kinds), or
// null for kinds of one value.
int32_t* elementCountOf(igMetaField* field) {
  igMetaObject* meta = field->getMeta();
  for (int i = 0; meta && i < meta->getMetaFieldCount(); ++i) {
    igMetaField* member = meta->getMetaField(i);
    const char* name = member ? member->getFieldName() : nullptr;
    if (name && std::strcmp(name, "_num") == 0 && member->isOfType(igIntMetaField::getClassMeta()))
      return static_cast<int32_t*>(member->getFieldAddress(field));
  }
  return nullptr;
}

// Sizes the field to `size` bytes when its kind allows that size: a
// structure takes any size, an array a whole number of its elements, any
// other kind only its own size. False when the size does not fit the kind.
bool fitSize(igMetaField* field, int size) {
  if (size <= 0 || size >= 0x10000) return false;
  if (field->isOfType(igStructMetaField::getClassMeta())) {
    field->_size = static_cast<unsigned short>(size);
  } else if (int32_t* count = elementCountOf(field)) {
    *count = 1;
    const int element = field->getSize();
    if (element <= 0 || size % element != 0) return false;
    *count = size / element;
  }
  return field->getSize() == size;
}

// Places an added field at the end of the class, aligned as its kind wants.
bool appendField(igMetaObject* meta, igMetaField* field, const char* name, int internalIndex) {
  const int offset = field->alignOffset(meta->_sizeofSize);
  const int alignment = field->getAlignment();
  field->setup(name, nullptr, offset, meta);
  field->_internalIndex = static_cast<int16_t>(internalIndex);
  meta->addMetaField(field);
  if (alignment > meta->_requiredAlignment) meta->_requiredAlignment = static_cast<unsigned short>(alignment);
  meta->_sizeofSize = offset + field->_size;
  return meta->_sizeofSize <= kMaxBlindClassSize;
}

igMetaField* newField(igMetaObject* kind) {
  igObject* made = igMetaObject::createInstance(kind, igGetMemoryPool(kIGMemoryPoolHandleMetaData));
  if (made && !made->isOfType(igMetaField::getClassMeta())) {
    made->release();
    return nullptr;
  }
  return static_cast<igMetaField*>(made);
}

}  // namespace

igMetaObject* igIGBFile::rebuildClass(const char* name, int major, int minor, const char* descriptors, int count,
                                      int parentIndex, int parentFileFields, int parentExtra) {
  auto* parent = parentIndex >= 0 && parentIndex < _metaObjectListInFile->getCount()
                     ? static_cast<igMetaObject*>(_metaObjectListInFile->get(parentIndex))
                     : nullptr;
  if (!parent) return malformed("class %s has no parent to rebuild it under", name), nullptr;
  if (parent->_abstractState)
    return malformed("class %s cannot be rebuilt under the abstract class %s", name, parent->getName()), nullptr;
  igCoreState* state = igCoreState::getInstance();
  __internalObjectList* classes = state ? state->_metaObjects : nullptr;
  if (!classes) return nullptr;

  igMetaObject* meta = igMetaObject::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleMetaData));
  if (!meta) return nullptr;
  meta->inheritFrom(parent);
  meta->setName(name);
  meta->_majorVersion = major == 0 ? 1 : major;
  meta->_minorVersion = minor;

  int parentFields = 0;
  int parentRunTime = 0;
  for (int i = 0; i < parent->getMetaFieldCount(); ++i) {
    if (parent->getMetaField(i)->_isRunTime)
      ++parentRunTime;
    else
      ++parentFields;
  }
  igMetaFieldList* types = _metaFieldListInFile;
  const int typeCount = types ? types->getCount() : 0;
  int running = parentFields;
  bool sound = true;
  for (int k = 0; k < count && sound; ++k) {
    const char* descriptor = descriptors + 2 * kFieldDescriptorShorts * k;
    const int typeIndex = loadShort(descriptor, _endianSwap);
    const int internalIndex = loadShort(descriptor + 2, _endianSwap);
    const int size = static_cast<uint16_t>(loadShort(descriptor + 4, _endianSwap));
    // The parent's own values are the parent's fields.
    if (internalIndex < parentFileFields) continue;
    const int target = internalIndex + parentExtra - parentRunTime;
    if (target - parentFields > kMaxAddedFields ||
        meta->getMetaFieldCount() - parent->getMetaFieldCount() >= kMaxAddedFields) {
      sound = malformed("class %s has too many fields (field %d at index %d)", name, k, target);
      break;
    }
    auto* type = typeIndex >= 0 && typeIndex < typeCount ? static_cast<igMetaField*>(types->get(typeIndex)) : nullptr;
    if (!type) {
      sound = malformed("field %d of class %s has a type the program does not know", k, name);
      break;
    }
    for (; running < target && sound; ++running) {
      // Fillers keep the later fields' numbers where the writer had them.
      igMetaField* filler = newField(igCharMetaField::getClassMeta());
      if (!filler) {
        sound = false;
        break;
      }
      filler->_persistent = false;
      if (!appendField(meta, filler, "fakeField", running)) sound = malformed("class %s is too large", name);
      filler->release();
    }
    if (!sound) break;
    igMetaField* field = newField(type->getMeta());
    if (!field) {
      sound = false;
      break;
    }
    if (!fitSize(field, size)) {
      sound = malformed("field %d of class %s has %d bytes, which do not fit its type %s", k, name, size,
                        type->getMeta()->getName());
    } else if (!appendField(meta, field, "Generated", target)) {
      sound = malformed("class %s is too large", name);
    }
    running = target + 1;
    field->release();
  }
  if (!sound) {
    // Its parent lists its children uncounted.
    if (parent->_children) parent->_children->remove(meta);
    meta->release();
    return nullptr;
  }
  const int alignment = meta->_requiredAlignment > 0 ? meta->_requiredAlignment : 1;
  meta->_sizeofSize = (meta->_sizeofSize + alignment - 1) / alignment * alignment;
  meta->_validity |= igMetaObject::kCreated | igMetaObject::kRegistered | igMetaObject::kComplete;
  // The Core's list holds the class from now on.
  const int index = classes->appendRetained(meta);
  meta->_index = index;
  meta->release();
  return index >= 0 ? meta : nullptr;
}

}  // namespace Gap::Core
