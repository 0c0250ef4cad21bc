/*
 * Reduces a chain of nodes to one matrix by walking it from the root down, multiplying in the
 * transforms that count and letting time transforms change the time for the nodes below them. The
 * whole-path call is the same walk with the node count as its limit.
 */
#include "engine/sg/igGraphPath.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igTimeTransform.h"
#include "engine/sg/igTransform.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igGraphPath) = {
    IG_FIELD(igObjectRefMetaField, _path).constructed().reset(igMetaField::kResetNothing),
    IG_FIELD(Math::igVec3fMetaField, _center),
    IG_FIELD(igFloatMetaField, _length).value(1.0f),
};
IG_DEFINE_META(igGraphPath, igObject, .fields = &igGraphPath::_fields, .libraryGuard = &igSgLibraryGuard)

igNode* igGraphPath::getTail() const { return _path->getNode(_path->getCount() - 1); }

int igGraphPath::getNodeCount() const { return _path ? _path->getCount() : 0; }

void igGraphPath::getTransformToIndex(int count, Math::igMatrix44f& out, int64_t time) const {
  Math::igMatrix44f::makeIdentity(out);
  // A count beyond the end is cut to the path's length; a path without a node list has length 0
  // and yields the identity.
  const int nodes = count < getNodeCount() ? count : getNodeCount();
  for (int i = 0; i < nodes; ++i) {
    igNode* node = _path->getNode(i);
    if (!node) continue;
    if (node->isOfType(igTransform::getClassMeta())) {
      auto* transform = static_cast<igTransform*>(node);
      if (transform->_target != 0) continue;
      transform->updateFromInput(time);
      // With transforms A then B on the path, `out` becomes A and then B * A, so a row vector
      // meets the deeper B first.
      Math::igMatrix44f::preMultiply(out, transform->_m);
    } else if (node->isOfType(igTimeTransform::getClassMeta())) {
      time = static_cast<igTimeTransform*>(node)->transformTime(time);
    }
  }
}

void igGraphPath::getTransform(Math::igMatrix44f& out, int64_t time) const {
  getTransformToIndex(getNodeCount(), out, time);
}

IG_DEFINE_SG_OBJECT_LIST(igGraphPathList, igObjectList, igGraphPath)

}  // namespace Gap::Sg
