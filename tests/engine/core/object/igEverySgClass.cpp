// The scene-graph library's classes, for the tests of the registry as a whole.
#include <iterator>

#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igIterateGraph.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igNodeRefResolver.h"
#include "engine/sg/igOverrideAttrSet.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igProperty.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igShaderParametersAttrSet.h"
#include "engine/sg/igStaticGeometry.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igToolInfo.h"
#include "engine/sg/igUserInfo.h"
#include "tests/engine/core/object/igEveryClass.h"

namespace Gap::Core::testing {

namespace {

using namespace Gap::Sg;

const igMetaGetter kSgClasses[] = {
    &igAttrSet::getClassMeta,
    &igGeometry::getClassMeta,
    &igGeometryList::getClassMeta,
    &igGraphPath::getClassMeta,
    &igGraphPathList::getClassMeta,
    &igGroup::getClassMeta,
    &igHashedUserInfo::getClassMeta,
    &igIterateGraph::getClassMeta,
    &igNode::getClassMeta,
    &igNodeList::getClassMeta,
    &igNodeListList::getClassMeta,
    &igNodeListListPool::getClassMeta,
    &igNodeListPool::getClassMeta,
    &igNodeRefResolver::getClassMeta,
    &igNonRefCountedAttrSetList::getClassMeta,
    &igNonRefCountedNodeList::getClassMeta,
    &igOverrideAttrSet::getClassMeta,
    &igProbe::getClassMeta,
    &igProperty::getClassMeta,
    &igPropertyKey::getClassMeta,
    &igPropertyList::getClassMeta,
    &igPropertyValue::getClassMeta,
    &igSceneInfo::getClassMeta,
    &igShaderParametersAttrSet::getClassMeta,
    &igSimpleUserInfo::getClassMeta,
    &igStaticGeometry::getClassMeta,
    &igStaticGraph::getClassMeta,
    &igStringKey::getClassMeta,
    &igStringValue::getClassMeta,
    &igToolInfo::getClassMeta,
    &igToolInfoSplineHelper::getClassMeta,
    &igUserInfo::getClassMeta,
};

}  // namespace

igLibraryClasses igSgLibraryClasses() { return {"sg", kSgClasses, static_cast<int>(std::size(kSgClasses))}; }

}  // namespace Gap::Core::testing
