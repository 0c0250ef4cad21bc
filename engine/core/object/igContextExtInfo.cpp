#include "engine/core/object/igContextExtInfo.h"

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"

namespace Gap::Core {

namespace {

void setupContextExtInfoFields() {
  igMetaObject* meta = igContextExtInfo::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igStringMetaField>,
                                                &igCreateMetaField<igMemoryRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 3);
  static_cast<igObjectRefMetaField*>(meta->getMetaField(first))->_metaObject = igMetaObject::getClassMetaStorage();
  static_cast<igStringMetaField*>(meta->getMetaField(first + 1))->_destruct = true;
  static_cast<igMemoryRefMetaField*>(meta->getMetaField(first + 2))->_memType = igCharMetaField::getClassTypeInstance();
  static const char* const names[] = {"_pMeta", "_pName", "_pVendorName"};
  const int offsets[] = {igOffsetOf(&igContextExtInfo::_pMeta), igOffsetOf(&igContextExtInfo::_pName),
                         igOffsetOf(&igContextExtInfo::_pVendorName)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace

IG_DEFINE_META(igContextExtInfo, igObject, .fieldSetup = &setupContextExtInfoFields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
