/*
 * Registers igIterateGraph's reflected fields and its class with the meta system.
 */
#include "engine/sg/igIterateGraph.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

// Both lists are marked as constructed with the object, and name matching starts out case
// sensitive.
IG_FIELDS(igIterateGraph) = {
    IG_FIELD(igObjectRefMetaField, _currentPath).constructed(),
    IG_FIELD(igObjectRefMetaField, _currentIndices).constructed(),
    IG_FIELD(igBoolMetaField, _actorSkinIterationState),
    IG_FIELD(igStringMetaField, _matchName),
    IG_FIELD(igBoolMetaField, _matchNameCaseSensitive).value(true),
};
IG_DEFINE_META(igIterateGraph, igObject, .fields = &igIterateGraph::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
