/*
 * Holds the geometry node's work on its attribute list: counting the triangles it draws and baking
 * a matrix into its vertices. Both walk the list, pick out the two geometry attribute layouts by
 * class and pass over null entries and other attributes. A node without a list counts 0 triangles
 * and ignores a transform.
 */
#include "engine/sg/igGeometry.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexFormat.h"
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

namespace {

// Triangles one geometry attribute of either layout draws.
template <class Attr>
int trianglesOf(Attr* geometry) {
  // For a triangle list the primitive count is the number of triangles, but for strips it is the
  // number of strips.
  const int primitives = static_cast<int>(geometry->_numPrims);
  if (primitives == 0) return 0;
  if (geometry->_primType == Gfx::IG_GFX_DRAW_TRIANGLES) return primitives;
  // Each strip of n vertices draws n - 2 triangles, so two strips with 10 vertices in total draw
  // 10 - 2 * 2 = 6.
  if (geometry->_primType == Gfx::IG_GFX_DRAW_TRIANGLE_STRIP)
    return static_cast<int>(geometry->getVertexCount()) - 2 * primitives;
  // Other primitive types, such as lines or points, add nothing.
  return 0;
}

}  // namespace

int igGeometry::getTriangleCount() {
  int triangles = 0;
  for (int i = 0; _attributes && i < _attributes->getCount(); ++i) {
    igObject* attribute = _attributes->get(i);
    if (!attribute) continue;
    if (attribute->isOfType(Attrs::igGeometryAttr::getClassMeta()))
      triangles += trianglesOf(static_cast<Attrs::igGeometryAttr*>(attribute));
    else if (attribute->isOfType(Attrs::igGeometryAttr2::getClassMeta()))
      triangles += trianglesOf(static_cast<Attrs::igGeometryAttr2*>(attribute));
  }
  return triangles;
}

void igGeometry::applyTransform(const Math::igMatrix44f& matrix) {
  for (int i = 0; _attributes && i < _attributes->getCount(); ++i) {
    igObject* attribute = _attributes->get(i);
    if (!attribute) continue;
    if (attribute->isOfType(Attrs::igGeometryAttr2::getClassMeta())) {
      static_cast<Attrs::igGeometryAttr2*>(attribute)->applyTransform(matrix);
    } else if (attribute->isOfType(Attrs::igGeometryAttr::getClassMeta())) {
      // Skinned vertices are placed by their blend matrices, not baked.
      auto* geometry = static_cast<Attrs::igGeometryAttr*>(attribute);
      Gfx::igVertexArray* array = geometry->_vertexArray;
      Gfx::igVertexFormat* format = array && array->isOfType(Gfx::igVertexArray1_1::getClassMeta())
                                        ? static_cast<Gfx::igVertexArray1_1*>(array)->getVertexFormat()
                                        : nullptr;
      // Either blend weights or blend indices are enough to skip the attribute. An array of
      // another class yields no format here, so its geometry is transformed.
      if (format && (format->getWeightCount() != 0 || format->getIndexCount() != 0)) continue;
      geometry->applyTransform(matrix);
    }
  }
}

IG_DEFINE_SG_OBJECT_LIST(igGeometryList, igObjectList, igGeometry)

}  // namespace Gap::Sg
