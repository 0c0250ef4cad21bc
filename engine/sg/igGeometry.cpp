#include "engine/sg/igGeometry.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igGeometry) = {
    IG_INHERITED(igBoolMetaField, _trigger).value(true),
};
IG_DEFINE_META(igGeometry, igAttrSet, .fields = &igGeometry::_fields, .libraryGuard = &igSgLibraryGuard)

bool igGeometry::isSpecialGroup() { return true; }

int igGeometry::getTriangleCount() {
  int triangles = 0;
  for (int i = 0; _attributes && i < _attributes->getCount(); ++i) {
    igObject* attribute = _attributes->get(i);
    if (!attribute || !attribute->isOfType(Attrs::igGeometryAttr::getClassMeta())) continue;
    auto* geometry = static_cast<Attrs::igGeometryAttr*>(attribute);
    const int primitives = static_cast<int>(geometry->_numPrims);
    if (primitives == 0) continue;
    if (geometry->_primType == Gfx::IG_GFX_DRAW_TRIANGLES)
      triangles += primitives;
    else if (geometry->_primType == Gfx::IG_GFX_DRAW_TRIANGLE_STRIP)
      triangles += static_cast<int>(geometry->getVertexCount()) - 2 * primitives;
  }
  return triangles;
}

IG_DEFINE_SG_OBJECT_LIST(igGeometryList, igObjectList, igGeometry)

}  // namespace Gap::Sg
