#include "engine/utils/igValueObjects.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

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

}  // namespace Gap::Utils
