#include "engine/sg/igAttrStack.h"

#include "engine/attrs/igAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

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

namespace {
const igClassFunction kAttrStackListDependencies[] = {&igAttrStack::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igAttrStackList, igObjectList, .dependencies = kAttrStackListDependencies,
               .libraryGuard = &igSgLibraryGuard)

igMetaObject* igAttrStackList::getElementMeta() { return igAttrStack::_Meta; }

}  // namespace Gap::Sg
