/*
 * Makes single values usable as reflected objects by registering one field for each class. No
 * field sets a .value() here, so objects created through their meta object start from the field
 * kind's default. Only the matrix class defines a constructor, and its result lasts only in direct
 * construction.
 */
#include "engine/utils/igValueObjects.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igIntObject) = {
    IG_FIELD(igIntMetaField, _value),
};
IG_DEFINE_META(igIntObject, igObject, .fields = &igIntObject::_fields)

IG_FIELDS(igFloatObject) = {
    IG_FIELD(igFloatMetaField, _value),
};
IG_DEFINE_META(igFloatObject, igObject, .fields = &igFloatObject::_fields)

IG_FIELDS(igBoolObject) = {
    IG_FIELD(igBoolMetaField, _value),
};
IG_DEFINE_META(igBoolObject, igObject, .fields = &igBoolObject::_fields)

IG_FIELDS(igVec3fObject) = {
    IG_FIELD(Math::igVec3fMetaField, _value),
};
IG_DEFINE_META(igVec3fObject, igObject, .fields = &igVec3fObject::_fields)

IG_FIELDS(igVec4fObject) = {
    IG_FIELD(Math::igVec4fMetaField, _value),
};
IG_DEFINE_META(igVec4fObject, igObject, .fields = &igVec4fObject::_fields)

IG_FIELDS(igMatrixObject) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m),
};
// The field is `_m`, not `_value` as in the other value classes, so code that goes by field name
// must treat this class apart.
IG_DEFINE_META(igMatrixObject, igObject, .fields = &igMatrixObject::_fields)

igMatrixObject::igMatrixObject() { Math::igMatrix44f::makeIdentity(_m); }

}  // namespace Gap::Utils
