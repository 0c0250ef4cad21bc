/*
 * Registers the scene info and gives access to its scene graph. A lookup by the info's own name
 * yields the graph's root, which may be null when none is set.
 */
#include "engine/sg/igSceneInfo.h"

#include <cstring>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igSceneInfo) = {
    IG_FIELD(igObjectRefMetaField, _sceneGraph),
    IG_FIELD(igObjectRefMetaField, _textures).constructed().shallowCopy(igMetaField::kCopyShallow),
    IG_FIELD(igObjectRefMetaField, _cameras).constructed().shallowCopy(igMetaField::kCopyShallow),
    IG_FIELD(igLongMetaField, _animationBegin),
    IG_FIELD(igLongMetaField, _animationEnd),
    IG_FIELD(Math::igVec3fMetaField, _upVector).finish(&igYAxisDefault),
    IG_FIELD(igObjectRefMetaField, _sceneGraphList).constructed(),
};
IG_DEFINE_META(igSceneInfo, igInfo, .fields = &igSceneInfo::_fields, .libraryGuard = &igSgLibraryGuard)

igObject* igSceneInfo::findReference(const char* key, igDirectory* directory) {
  const char* name = getName();
  // A null key or an unnamed info skips the comparison, since strcmp needs two strings, and goes
  // to the base lookup.
  if (key && name && std::strcmp(key, name) == 0) return _sceneGraph;
  return igInfo::findReference(key, directory);
}

void igSceneInfo::setSceneGraph(igNode* root) {
  // Counted before the old root is released, so that setting the same root again cannot free it in
  // between.
  if (root) root->addRef();
  igObject::releaseIfSet(_sceneGraph);
  _sceneGraph = root;
}

}  // namespace Gap::Sg
