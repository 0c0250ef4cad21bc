/*
 * Describes the record of a pending reference and its list to the reflection system; it holds data
 * only, and neither `_object` nor `_field` is marked uncounted.
 */
#include "engine/utils/igUnresolvedSymbol.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igUnresolvedSymbol) = {
    IG_FIELD(igObjectRefMetaField, _object),
    IG_FIELD(igObjectRefMetaField, _field),
    IG_FIELD(igIntMetaField, _index),
};
IG_DEFINE_META(igUnresolvedSymbol, igNamedObject, .fields = &igUnresolvedSymbol::_fields)

IG_DEFINE_OBJECT_LIST(igUnresolvedSymbolList, igObjectList, igUnresolvedSymbol)

}  // namespace Gap::Utils
