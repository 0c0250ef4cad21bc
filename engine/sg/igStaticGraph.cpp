#include "engine/sg/igStaticGraph.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgSettings.h"

namespace Gap::Sg {

using namespace Core;

namespace {

int staticGraphTransformBufferCount = 1;

// Runs once, when the class registers.
void readStaticGraphSettings() {
  staticGraphTransformBufferCount = 1;
  igReadSgSetting("staticGraphTransformBufferCount", staticGraphTransformBufferCount, true);
}

}  // namespace

IG_FIELDS(igStaticGraph) = {
    IG_FIELD(igObjectRefMetaField, _displayListAttr),
    IG_FIELD(igObjectRefMetaField, _dirtyAttrList).constructed(),
    IG_FIELD(igObjectRefMetaField, _transformGraph),
    IG_FIELD(igObjectRefMetaField, _cachedDirtyAttrIdList).transient().constructed(),
    IG_FIELD(igBoolMetaField, _configured).transient(),
    IG_FIELD(igIntMetaField, _instanceBufferCount).value(1),
};
IG_DEFINE_META(igStaticGraph, igAttrSet, .fields = &igStaticGraph::_fields, .initializer = &readStaticGraphSettings,
               .libraryGuard = &igSgLibraryGuard)

void igStaticGraph::configure(igTraversal*) {}

int igStaticGraph::draw(igTraversal*) { return 0; }

void igStaticGraph::setInstanceBufferCount(int count) { _instanceBufferCount = count; }

int igStaticGraph::getTransformBufferCount() { return staticGraphTransformBufferCount; }

}  // namespace Gap::Sg
