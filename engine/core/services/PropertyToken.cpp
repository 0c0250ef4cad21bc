#include "engine/core/services/PropertyToken.h"

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/services/TokenList.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

namespace {

void setupPropertyTokenFields() {
  igMetaObject* meta = PropertyToken::_Meta;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {
      &igCreateMetaField<igEnumMetaField>, &igCreateMetaField<igObjectRefMetaField>,
      &igCreateMetaField<igObjectRefMetaField>, &igCreateMetaField<igEnumMetaField>,
      &igCreateMetaField<igObjectRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 5);
  static_cast<igEnumMetaField*>(meta->getMetaField(first))->_getMetaEnumFunction =
      &igDriverDatabase::getDriverPropertyTypeMetaEnum;
  auto* property = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 1));
  property->_metaObject = igStringObj::getClassMetaStorage();
  property->_construct = true;
  auto* children = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 2));
  children->_metaObject = TokenList::getClassMetaStorage();
  children->_construct = true;
  auto* op = static_cast<igEnumMetaField*>(meta->getMetaField(first + 3));
  op->_getMetaEnumFunction = &igDriverDatabase::getOperatorMetaEnum;
  const int equal = igDriverDatabase::OP_EQUAL;
  op->setDefault(&equal);
  static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 4))->_metaObject =
      igStringObj::getClassMetaStorage();
  static const char* const names[] = {"_propertyType", "_property", "_children", "_operator", "_subType"};
  const int offsets[] = {igOffsetOf(&PropertyToken::_propertyType), igOffsetOf(&PropertyToken::_property),
                         igOffsetOf(&PropertyToken::_children), igOffsetOf(&PropertyToken::_operator),
                         igOffsetOf(&PropertyToken::_subType)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

const igClassFunction kPropertyTokenDependencies[] = {&igStringObj::registerClass, &TokenList::registerClass,
                                                      nullptr};

}  // namespace

IG_DEFINE_META(PropertyToken, Token, .fieldSetup = &setupPropertyTokenFields,
               .dependencies = kPropertyTokenDependencies, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
