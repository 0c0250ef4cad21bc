#include "engine/core/object/igCloneMetaData.h"

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

namespace {

void setupCloneMetaDataFields() {
  igMetaObject* meta = igCloneMetaData::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igMemoryRefMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  // The holder's memory belongs to the graph: the record never frees it,
  // and a copy of the record takes the address, not a duplicate.
  auto* instance = static_cast<igMemoryRefMetaField*>(meta->getMetaField(first));
  instance->_destruct = false;
  instance->_shallowCopyMethod = igMetaField::kCopyBits;
  instance->_deepCopyMethod = igMetaField::kCopyBits;
  auto* field = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 1));
  field->_metaObject = igRefMetaField::getClassMeta();
  static const char* const names[] = {"_instance", "_field"};
  const int offsets[] = {igOffsetOf(&igCloneMetaData::_instance), igOffsetOf(&igCloneMetaData::_field)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kCloneMetaDataDependencies[] = {&igRefMetaField::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(igCloneMetaData, igObject, .fieldSetup = &setupCloneMetaDataFields,
               .dependencies = kCloneMetaDataDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
