#include "engine/core/services/Assignment.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

namespace {

void setupAssignmentFields() {
  igMetaObject* meta = Assignment::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  for (int i = 0; i < 2; ++i) {
    auto* text = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + i));
    text->_metaObject = igStringObj::getClassMetaStorage();
    text->_construct = true;
  }
  static const char* const names[] = {"_id", "_value"};
  const int offsets[] = {igOffsetOf(&Assignment::_id), igOffsetOf(&Assignment::_value)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kAssignmentDependencies[] = {&igStringObj::registerClass, nullptr};

}  // namespace

IG_DEFINE_META(Assignment, igObject, .fieldSetup = &setupAssignmentFields, .dependencies = kAssignmentDependencies,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
