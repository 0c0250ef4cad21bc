#include "engine/core/object/igDependencyOrderedList.h"

#include "engine/core/object/igDependencyList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

namespace {

// The classes of the four lists register first.
const igClassFunction kOrderedListDependencies[] = {&igObjectList::registerClass, &igDependencyList::registerClass,
                                                    &igPointerList::registerClass, &igStringRefList::registerClass,
                                                    nullptr};

}  // namespace

IG_DEFINE_META(igDependencyOrderedList, igObject, .fieldSetup = &igDependencyOrderedList::setupFields,
               .dependencies = kOrderedListDependencies, .libraryGuard = &igCoreLibraryGuard)

void igDependencyOrderedList::setupFields() {
  igMetaObject* meta = _Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igBoolMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 5);
  igMetaObject* const lists[] = {igObjectList::getClassMetaStorage(), igDependencyList::getClassMetaStorage(),
                                 igPointerList::getClassMetaStorage(), igStringRefList::getClassMetaStorage()};
  for (int i = 0; i < 4; ++i) {
    auto* list = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + i));
    list->_metaObject = lists[i];
    list->_construct = true;
  }
  static_cast<igBoolMetaField*>(meta->getMetaField(first + 4))->setDefault(false);
  static const char* const names[] = {"_objectList", "_dependencies", "_order", "_checkPoints",
                                      "_hasCircularDependencies"};
  const int offsets[] = {igOffsetOf(&igDependencyOrderedList::_objectList),
                         igOffsetOf(&igDependencyOrderedList::_dependencies),
                         igOffsetOf(&igDependencyOrderedList::_order),
                         igOffsetOf(&igDependencyOrderedList::_checkPoints),
                         igOffsetOf(&igDependencyOrderedList::_hasCircularDependencies)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

}  // namespace Gap::Core
