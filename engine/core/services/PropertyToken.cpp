/*
 * Registers the reflected layout of a condition node, deriving it from Token. The operator gets
 * OP_EQUAL as its default, while the property type gets only its enumeration. _property and
 * _children are marked constructed; _subType is not, because null there means that no sub-property
 * is named.
 */
#include "engine/core/services/PropertyToken.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/TokenList.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

IG_FIELDS(PropertyToken) = {
    IG_FIELD(igEnumMetaField, _propertyType).finish([](igMetaField* field) {
      // The enum alone: the field keeps no default value.
      static_cast<igEnumMetaField*>(field)->_getMetaEnumFunction = &igDriverDatabase::getDriverPropertyTypeMetaEnum;
    }),
    IG_FIELD(igObjectRefMetaField, _property).constructed(),
    IG_FIELD(igObjectRefMetaField, _children).constructed(),
    IG_FIELD(igEnumMetaField, _operator).metaEnum(&igDriverDatabase::getOperatorMetaEnum, igDriverDatabase::OP_EQUAL),
    IG_FIELD(igObjectRefMetaField, _subType),
};

IG_DEFINE_META(PropertyToken, Token, .fields = &PropertyToken::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
