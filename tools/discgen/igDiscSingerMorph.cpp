/*
 * Turns a table of coloured quads and corner moves into a morph node: a drawn vertex array, a base
 * shape and one array of offsets per target. Quads become two triangles each, and all the arrays
 * keep the same vertex order, because an offset belongs to the vertex at its own index.
 */
#include "tools/discgen/igDiscSingerMorph.h"

#include <vector>

#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igMorphedGeometryAttr2.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igMorphInstance2.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

// The quad corner each of a piece's six vertices is.
constexpr int kVertexCorner[kMorphVerticesPerQuad] = {0, 1, 2, 0, 2, 3};

// Corners run from 0 at (x0, y0) through (x1, y0) and (x1, y1) to 3 at (x0, y1). kVertexCorner
// cuts the quad along the diagonal from 0 to 2, so those two corners occur twice.
igVec3f corner(const MorphQuad& quad, int c) {
  return world(igVec3f((c == 1 || c == 2) ? quad.x1 : quad.x0, c >= 2 ? quad.y1 : quad.y0, quad.z));
}

// A stream vertex array with the component over `list` (which it takes).
void appendComponent(Gfx::igVertexArray2* array, Gfx::IG_VERTEX_COMPONENT_TYPE type, Core::igDataList* list) {
  auto* data = Gfx::igVertexData::instantiateFromPool(nullptr);
  data->_data = list;
  data->_componentType = type;
  data->_componentIndex = 0;
  data->_componentSize = 1;
  array->_objList->append(data);
  // The array's list keeps its own reference, so the maker's is dropped.
  data->release();
}

// Serves for real positions and for target offsets alike, as both are three floats per vertex.
Gfx::igVertexArray2* positionArray(const std::vector<igVec3f>& positions) {
  auto* array = Gfx::igVertexArray2::instantiateFromPool(nullptr);
  auto* list = Math::igVec3fList::instantiateFromPool(nullptr);
  list->appendArraySized(static_cast<int>(positions.size()), positions.data(), sizeof(igVec3f));
  appendComponent(array, Gfx::IG_VERTEX_COMPONENT_POSITION, list);
  return array;
}

}  // namespace

igMorphInstance2* makeMorphPart(const MorphPartSource& part, igGroup* parent) {
  auto* instance = makeNode<igMorphInstance2>("igMorphInstance2", part.name, parent);
  if (!instance) return nullptr;
  // The face's 6 quads give 36 vertices, drawn as 12 triangles.
  const int vertexCount = static_cast<int>(part.quads.size()) * kMorphVerticesPerQuad;
  std::vector<igVec3f> base;
  std::vector<uint32_t> colours;
  for (const MorphQuad& quad : part.quads) {
    for (int c : kVertexCorner) {
      base.push_back(corner(quad, c));
      colours.push_back(quad.colour);
    }
  }

  // The drawn array: the base shape and the colours.
  Gfx::igVertexArray2* drawn = positionArray(base);
  auto* colourList = Core::igUnsignedIntList::instantiateFromPool(nullptr);
  colourList->appendArraySized(vertexCount, colours.data(), sizeof(uint32_t));
  appendComponent(drawn, Gfx::IG_VERTEX_COMPONENT_COLOR, colourList);
  auto* geometry = Attrs::igGeometryAttr2::instantiateFromPool(nullptr);
  geometry->setVertexArray(drawn);
  drawn->release();
  geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, vertexCount / 3, 0);

  auto* morph = Attrs::igMorphedGeometryAttr2::instantiateFromPool(nullptr);
  morph->_geometry = geometry;  // takes the maker's reference
  Attrs::igMorphVertexArrayList* targets = morph->_morphVertexArrayList;
  // Built anew, so that the morph's base is an object separate from the drawn array.
  targets->_baseVertexArray = positionArray(base);
  // A target without moves still gets an array of zeros, which keeps the list index equal to the
  // target number.
  for (int t = 0; t < part.targetCount; ++t) {
    std::vector<igVec3f> offsets(base.size(), igVec3f(0.0f, 0.0f, 0.0f));
    for (const MorphMove& move : part.moves) {
      if (move.target != t) continue;
      // Tests all six vertices, since a corner can occur twice: moving corner 0 must shift
      // vertices 0 and 3, or the two triangles come apart.
      for (int v = 0; v < kMorphVerticesPerQuad; ++v) {
        if (!(move.corners & (1u << kVertexCorner[v]))) continue;
        igVec3f& offset = offsets[static_cast<std::size_t>(move.quad * kMorphVerticesPerQuad + v)];
        // Added and not assigned, so that several moves of one target combine on a shared corner.
        // The depth never changes, which keeps the layers of the face in order.
        offset.x += world(move.dx);
        offset.y += world(move.dy);
      }
    }
    adopt(targets, positionArray(offsets));
  }
  instance->appendAttr(morph);
  instance->_morphGeometry = morph;  // takes the maker's reference
  // One weight per target, in the order of the list above.
  instance->setCoefficientCount(part.targetCount);
  return instance;
}

}  // namespace Gap::Sg::discgen
