// The colours of a generated singer's boxes, read back from its actor.
#pragma once

#include <cstdint>
#include <set>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSkin.h"

namespace Gap::Sg::discgen::testing {

// The vertex colours of the boxes the bone-select node `bone` of the
// actor's skin draws (its morph parts aside); empty without that node.
inline std::set<uint32_t> BoxColours(igAnimationDatabase* actor, const char* bone) {
  std::set<uint32_t> colours;
  auto* skin = static_cast<igSkin*>(actor->_skinList->get(0));
  auto* select = static_cast<igGroup*>(igNode::findNamedNode(skin->_skinnedGraph, bone, nullptr));
  if (select == nullptr) return colours;
  for (int i = 0; i < select->getChildCount(); ++i) {
    // Types are checked before the casts: a child may be another node, an
    // attribute another kind.
    igNode* child = select->getChild(i);
    if (!child->isOfType(igGeometry::getClassMeta())) continue;
    auto* geometry = static_cast<igGeometry*>(child);
    if (geometry->_attributes->getCount() == 0) continue;
    auto* first = geometry->_attributes->get(0);
    if (!first->isOfType(Attrs::igGeometryAttr1_5::getClassMeta())) continue;
    auto* attribute = static_cast<Attrs::igGeometryAttr1_5*>(first);
    colours.insert(static_cast<Gfx::igVertexArray1_1*>(attribute->_vertexArray)->getColor(0));
  }
  return colours;
}

}  // namespace Gap::Sg::discgen::testing
