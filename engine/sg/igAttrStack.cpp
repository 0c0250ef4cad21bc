/*
 * Registers the per-class attribute stack and its list. The stack's own state beyond its entries
 * is the default, the override mark and the change flags that the stack manager uses for its
 * flushes.
 */
#include "engine/sg/igAttrStack.h"

#include "engine/attrs/igAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

// The override mark starts at -1 because 0 is a valid entry index: with 0, the first attribute
// pushed would be taken for an override.
IG_FIELDS(igAttrStack) = {
    IG_FIELD(igObjectRefMetaField, _default),
    IG_FIELD(igIntMetaField, _cachedOverride).value(igAttrStack::kNoCachedOverride),
    IG_FIELD(igRawRefMetaField, _popProc),
    IG_FIELD(igBoolMetaField, _hasChangedFromLastIncrementalFlush),
    IG_FIELD(igObjectRefMetaField, _lastIncrementalFlushedAttr).uncounted(),
    IG_FIELD(igBoolMetaField, _hasChangedFromRoot),
    IG_FIELD(igObjectRefMetaField, _lastFlushedAttr).uncounted(),
    IG_FIELD(igObjectRefMetaField, _cachedRenderPackage).uncounted(),
};
IG_DEFINE_META(igAttrStack, Utils::igNonRefCountedObjectStack, .fields = &igAttrStack::_fields,
               .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAttrStackList, igObjectList, igAttrStack)

}  // namespace Gap::Sg
