// The scene-graph library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igOverrideAttrSet.h"
#include "engine/sg/igShaderParametersAttrSet.h"
#include "engine/sg/igStaticGeometry.h"
#include "engine/sg/igStaticGraph.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Sg;

const igMetaGetter kSgClasses[] = {
    &igAttrSet::getClassMeta,
    &igGeometry::getClassMeta,
    &igGeometryList::getClassMeta,
    &igGroup::getClassMeta,
    &igNode::getClassMeta,
    &igNodeList::getClassMeta,
    &igNodeListList::getClassMeta,
    &igNodeListListPool::getClassMeta,
    &igNodeListPool::getClassMeta,
    &igNonRefCountedAttrSetList::getClassMeta,
    &igNonRefCountedNodeList::getClassMeta,
    &igOverrideAttrSet::getClassMeta,
    &igShaderParametersAttrSet::getClassMeta,
    &igStaticGeometry::getClassMeta,
    &igStaticGraph::getClassMeta,
};

}  // namespace

igLibraryClasses igSgLibraryClasses() { return {"sg", kSgClasses, static_cast<int>(std::size(kSgClasses))}; }

}  // namespace Gap::Core::testing
