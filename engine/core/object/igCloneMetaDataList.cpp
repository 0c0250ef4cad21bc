/*
 * Wraps a holder address and a reference field in a new record and appends it.
 */
#include "engine/core/object/igCloneMetaDataList.h"

#include "engine/core/object/igCloneMetaData.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRefMetaField.h"

namespace Gap::Core {

IG_DEFINE_OBJECT_LIST(igCloneMetaDataList, igObjectList, igCloneMetaData)

void igCloneMetaDataList::add(void* instance, igRefMetaField* field) {
  auto* data =
      static_cast<igCloneMetaData*>(igMetaObject::createInstance(igCloneMetaData::getClassMeta(), getMemoryPool()));
  if (!data) return;
  data->_instance = instance;
  // The record keeps the field as a counted reference, so the count is taken by hand.
  igObject::addRefIfSet(field);
  data->_field = field;
  append(data);
  data->release();
}

}  // namespace Gap::Core
