/*
 * Registers a record that pairs a symbol map with four switches; the map is constructed with the
 * record, and symbol resolving and reference-field processing start switched on.
 */
#include "engine/utils/igObjectRegistryMap.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

IG_FIELDS(igObjectRegistryMap) = {
    IG_FIELD(igObjectRefMetaField, _loadedSymbols).constructed(),
    IG_FIELD(igBoolMetaField, _resolveSymbols).value(true),
    IG_FIELD(igBoolMetaField, _forceReload),
    IG_FIELD(igBoolMetaField, _processObjectRefFields).value(true),
    IG_FIELD(igBoolMetaField, _setDefaultValue),
};
IG_DEFINE_META(igObjectRegistryMap, igObject, .fields = &igObjectRegistryMap::_fields)

}  // namespace Gap::Utils
