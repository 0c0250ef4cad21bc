#include "engine/core/services/SettingsToken.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/services/AssignmentList.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

namespace {

void setupSettingsTokenFields() {
  igMetaObject* meta = SettingsToken::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igObjectRefMetaField>,
                                                &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 2);
  auto* assignments = static_cast<igObjectRefMetaField*>(meta->getMetaField(first));
  assignments->_metaObject = AssignmentList::getClassMetaStorage();
  assignments->_construct = true;
  auto* sectionName = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 1));
  sectionName->_metaObject = igStringObj::getClassMetaStorage();
  sectionName->_construct = true;
  static const char* const names[] = {"_assignments", "_sectionName"};
  const int offsets[] = {igOffsetOf(&SettingsToken::_assignments), igOffsetOf(&SettingsToken::_sectionName)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kSettingsTokenDependencies[] = {&AssignmentList::registerClass, &igStringObj::registerClass,
                                                      nullptr};

}  // namespace

IG_DEFINE_META(SettingsToken, Token, .fieldSetup = &setupSettingsTokenFields,
               .dependencies = kSettingsTokenDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
