/*
 * Builds the geometry, textures and attribute sets that scenes are put together from. Boxes, flat
 * quads and rings are first described as lists of four-cornered faces, which makeFacesAttr turns
 * into indexed triangles; makeQuadAttr2 instead fills separate position, colour and coordinate
 * streams for one strip. The attribute and texture makers leave one reference with the caller, and
 * makeGeometry uses up the attribute's. Nodes made under a parent belong to that parent, so the
 * caller uses them without releasing them.
 */
#include "tools/discgen/igDiscShapes.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec2f.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec2f;
using Math::igVec3f;

// One face: four corners counter-clockwise seen from outside, its normal.
struct Face {
  // The order also fixes the texture coordinates: corner 0 gets (0, 0), corner 1 (1, 0), corner 2
  // (1, 1) and corner 3 (0, 1).
  igVec3f corners[4];
  igVec3f normal;
};

// Positions, normals (0x4), one colour (0x10, when given) and one texture
// set (0x10000) per vertex; two triangles per face.
Attrs::igAttr* makeFacesAttr(const std::vector<Face>& faces, std::optional<uint32_t> color) {
  auto* attribute = Attrs::igGeometryAttr1_5::instantiateFromPool(nullptr);
  auto* vertices = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  auto* indices = Gfx::igIndexArray::instantiateFromPool(nullptr);
  const auto faceCount = static_cast<unsigned int>(faces.size());
  // Faces share no vertices, so each keeps its flat normal and its own 0..1 coordinates. The
  // colour bit here and the setColor call below depend on the same test and must change together.
  vertices->configure(0x1 | 0x4 | (color ? 0x10u : 0u) | 0x10000, 4 * faceCount, 0);
  // 16-bit indices reach vertex 65535, which at four vertices a face allows 16384 faces, or a ring
  // of 4096 segments.
  indices->configure(6 * faceCount, 0, Gfx::IG_GFX_INDEX_SIZE_16_BIT);
  const igVec2f kCoords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  const unsigned int kCorners[6] = {0, 1, 2, 0, 2, 3};
  for (unsigned int f = 0; f < faceCount; ++f) {
    for (unsigned int c = 0; c < 4; ++c) {
      const unsigned int v = 4 * f + c;
      vertices->setPosition(v, faces[f].corners[c]);
      vertices->setNormal(v, faces[f].normal);
      if (color) vertices->setColor(v, *color);
      vertices->setTextureCoord(0, v, kCoords[c]);
    }
    // Face 1 owns vertices 4 to 7 and fills indices 6 to 11 with 4, 5, 6, 4, 6, 7, so both
    // triangles keep the counter-clockwise order of the corners.
    for (unsigned int i = 0; i < 6; ++i) indices->setIndex(6 * f + i, 4 * f + kCorners[i]);
  }
  // The attribute takes over the makers' references to both arrays, so neither is released here.
  attribute->_vertexArray = vertices;
  attribute->_indexArray = indices;
  attribute->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 2 * faceCount, 0);
  return attribute;
}

// Vertex data of the type over `list` (which it takes), appended to the
// array's objects.
template <class List, class Element>
void appendVertexData(Gfx::igVertexArray2* array, Gfx::IG_VERTEX_COMPONENT_TYPE type, const Element* elements,
                      int count) {
  List* list = List::instantiateFromPool(nullptr);
  // The element size comes from the source array, so List must store elements of that same type,
  // as igVec3fList does for igVec3f.
  list->appendArraySized(count, elements, sizeof(Element));
  auto* data = Gfx::igVertexData::instantiateFromPool(nullptr);
  data->_data = list;
  data->_componentType = type;
  data->_componentIndex = 0;
  data->_componentSize = 1;
  array->_objList->append(data);
  data->release();
}

}  // namespace

// `root` is only an output, and the pointer is good for as long as the scene holds the group; the
// caller must not release it. The name goes to the root, not to the scene info.
igSceneInfo* makeSceneRoot(const char* name, int64_t end, igGroup*& root) {
  auto* scene = igSceneInfo::instantiateFromPool(nullptr);
  root = igGroup::instantiateFromPool(nullptr);
  root->setName(name);
  scene->setSceneGraph(root);
  root->release();  // the scene holds it
  scene->_animationEnd = end;
  return scene;
}

// `a` must be the smaller corner on each axis. With one axis swapped the corners would wind
// clockwise while the normals, which are fixed, still pointed the old way.
Attrs::igAttr* makeBoxAttr(const igVec3f& a, const igVec3f& b, std::optional<uint32_t> color) {
  const std::vector<Face> faces = {
      {{{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, {0, 0, 1}},
      {{{b.x, a.y, a.z}, {a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}}, {0, 0, -1}},
      {{{b.x, a.y, b.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}}, {1, 0, 0}},
      {{{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}}, {-1, 0, 0}},
      {{{a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}}, {0, 1, 0}},
      {{{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}, {0, -1, 0}},
  };
  return makeFacesAttr(faces, color);
}

// Needs x0 < x1 and y0 < y1, or the winding no longer agrees with the +z normal.
Attrs::igAttr* makeQuadAttr(float x0, float y0, float x1, float y1, float z, uint32_t color) {
  return makeFacesAttr({{{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, {0, 0, 1}}}, color);
}

Attrs::igAttr* makeRingAttr(float inner, float outer, float y0, float y1, int segments, uint32_t color) {
  // A point at angle a, counter-clockwise seen from above (as the shadow
  // disc): x = r cos a, z = -r sin a.
  const auto at = [](float r, float a, float y) { return igVec3f(r * std::cos(a), y, -r * std::sin(a)); };
  std::vector<Face> faces;
  // A full turn over the number of pieces: with 4 segments, piece 0 runs from angle 0, at (r, y,
  // 0), to a quarter turn, at (0, y, -r). It takes at least 3 segments to enclose a hole, and 0
  // gives no faces.
  const float step = 6.2831853f / static_cast<float>(segments);
  for (int s = 0; s < segments; ++s) {
    const float a0 = step * static_cast<float>(s), a1 = a0 + step, mid = a0 + step / 2;
    // Both walls of a piece are flat, so one normal at the middle angle serves all four corners;
    // for that quarter piece it is (0.71, 0, -0.71), negated for the inner wall.
    const igVec3f out(std::cos(mid), 0.0f, -std::sin(mid));
    faces.push_back({{at(inner, a0, y1), at(outer, a0, y1), at(outer, a1, y1), at(inner, a1, y1)}, {0, 1, 0}});
    // The bottom runs from a1 back to a0, as the inner wall does, because these faces are seen
    // from the opposite side to the top and the outer wall.
    faces.push_back({{at(inner, a1, y0), at(outer, a1, y0), at(outer, a0, y0), at(inner, a0, y0)}, {0, -1, 0}});
    faces.push_back({{at(outer, a0, y0), at(outer, a1, y0), at(outer, a1, y1), at(outer, a0, y1)}, out});
    faces.push_back(
        {{at(inner, a1, y0), at(inner, a0, y0), at(inner, a0, y1), at(inner, a1, y1)}, igVec3f(-out.x, 0.0f, -out.z)});
  }
  return makeFacesAttr(faces, color);
}

Attrs::igAttr* makeQuadAttr2(float x0, float y0, float x1, float y1, float z, uint32_t color) {
  // Strip order: lower left, lower right, upper left, upper right.
  const igVec3f positions[4] = {{x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}};
  const uint32_t colors[4] = {color, color, color, color};
  const igVec2f coords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
  auto* array = Gfx::igVertexArray2::instantiateFromPool(nullptr);
  appendVertexData<Math::igVec3fList>(array, Gfx::IG_VERTEX_COMPONENT_POSITION, positions, 4);
  appendVertexData<Core::igUnsignedIntList>(array, Gfx::IG_VERTEX_COMPONENT_COLOR, colors, 4);
  appendVertexData<Math::igVec2fList>(array, Gfx::IG_VERTEX_COMPONENT_TEXCOORD, coords, 4);
  auto* attribute = Attrs::igGeometryAttr2::instantiateFromPool(nullptr);
  // The setter keeps its own reference, unlike the raw fields in makeFacesAttr, so the maker's is
  // released.
  attribute->setVertexArray(array);
  array->release();
  // One strip of four vertices makes the two triangles. No normals are stored, unlike in
  // makeQuadAttr.
  attribute->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 1, 0);
  attribute->getStripLengths()->setLength(0, 4);
  return attribute;
}

// Uses up the caller's reference to the attribute: to put one attribute in two nodes, add a
// reference before the second call. Without a parent the caller holds the node's reference.
igGeometry* makeGeometry(const char* name, Attrs::igAttr* attribute, igGroup* parent) {
  auto* geometry = makeNode<igGeometry>("igGeometry", name, parent);
  geometry->appendAttr(attribute);
  attribute->release();
  return geometry;
}

igTransform* makeTranslation(const char* name, const igVec3f& offset, igGroup* parent) {
  auto* transform = makeNode<igTransform>("igTransform", name, parent);
  Math::igMatrix44f::makeTranslation(transform->_m, offset);
  return transform;
}

Attrs::igTextureAttr* makeCheckerTexture(int size, int cell, uint32_t first, uint32_t second) {
  std::vector<uint32_t> pixels(static_cast<std::size_t>(size) * size);
  // Whole-number division gives the square's column and row, and an odd sum picks `second`. With
  // cell 2, pixel (3, 0) gives 1 + 0 and is `second`, pixel (3, 2) gives 1 + 1 and is `first`.
  // `cell` must not be 0.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      pixels[static_cast<std::size_t>(y) * size + x] = ((x / cell + y / cell) % 2) ? second : first;
  auto* image = Gfx::igImage::instantiateFromPool(nullptr);
  // Red sits in the low byte of each packed value, so on a little-endian machine the bytes lie in
  // memory as R, G, B, A.
  image->setImageFromMemory(reinterpret_cast<const unsigned char*>(pixels.data()),
                            Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, static_cast<unsigned int>(size),
                            static_cast<unsigned int>(size));
  auto* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  texture->setImage(image, 0);
  // Repeating continues the pattern without a seam only for an even number of squares a side: 8
  // pixels in cells of 2 do, 6 pixels put two squares of one colour together.
  texture->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_REPEAT;
  texture->_wrapT = Gfx::IG_GFX_TEXTURE_WRAP_REPEAT;
  image->release();
  return texture;
}

// Unlike makeGeometry with its attribute, this leaves the caller's reference to the texture alone,
// and the caller still has to release it.
igAttrSet* makeTexturedSet(const char* name, Attrs::igTextureAttr* texture, igGroup* parent) {
  auto* set = makeNode<igAttrSet>("igAttrSet", name, parent);
  auto* state = Attrs::igTextureStateAttr::instantiateFromPool(nullptr);
  state->setEnabled(true);
  set->appendAttr(state);
  state->release();
  auto* bind = Attrs::igTextureBindAttr::instantiateFromPool(nullptr);
  bind->setTexture(texture);
  set->appendAttr(bind);
  bind->release();
  return set;
}

igAttrSet* makeBlendedSet(const char* name, igGroup* parent) {
  auto* set = makeNode<igAttrSet>("igAttrSet", name, parent);
  auto* state = Attrs::igBlendStateAttr::instantiateFromPool(nullptr);
  state->setEnabled(true);
  set->appendAttr(state);
  state->release();
  auto* function = Attrs::igBlendFunctionAttr::instantiateFromPool(nullptr);
  // The result is source x alpha + destination x (1 - alpha): at alpha 0.5, a value of 200 over
  // 100 gives 150. As it depends on what is already drawn, overlapping children must be drawn far
  // to near.
  function->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA);
  function->setDst(Gfx::IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA);
  set->appendAttr(function);
  function->release();
  return set;
}

}  // namespace Gap::Sg::discgen
