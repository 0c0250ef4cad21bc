/*
 * Checks two operations of a geometry node over its attribute list: counting triangles and baking
 * a matrix into the vertices. Helpers build the same ten points in two vertex layouts, and both
 * layouts must give the same answers. Attributes without geometry may sit in the list and must not
 * disturb either operation. References pass from the helpers to the node, so a test that looks at
 * an attribute afterwards has to hold one of its own.
 */
#include "engine/sg/igGeometry.h"

#include <gtest/gtest.h>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/math/igMathConstants.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Attrs::testing::Vectors;
using Math::igVec3f;

// x equals the index and y is 0, so a vertex read back shows both which one it is and how far it
// was moved up.
const Vectors kTen = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0},
                      {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}};

// The unit of prims depends on the type: strips for a triangle strip, triangles for a list. A
// weight count above 0 makes the vertices skinned. The new array's reference passes to the
// attribute, so it is not released here.
Attrs::igGeometryAttr1_5* older(Gfx::IG_GFX_DRAW type, unsigned int prims, unsigned int weights = 0) {
  auto* attribute = Attrs::igGeometryAttr1_5::instantiateFromPool(nullptr);
  auto* vertices = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  Gfx::igVertexFormat format{};
  format._value = Gfx::igVertexFormat::kPositions;
  format.setWeightCount(weights);
  vertices->configureFormat(&format, static_cast<unsigned int>(kTen.size()), 0);
  for (unsigned int v = 0; v < kTen.size(); ++v) vertices->setPosition(v, kTen[v]);
  attribute->_vertexArray = vertices;
  // Two strips of five use up the ten points, which fits a prims value of 2.
  if (type == Gfx::IG_GFX_DRAW_TRIANGLE_STRIP) attribute->_stripLengths = Attrs::testing::makeLengths({5, 5});
  attribute->_primType = type;
  attribute->_numPrims = prims;
  return attribute;
}

Attrs::igGeometryAttr2* streams(Gfx::IG_GFX_DRAW type, unsigned int prims) {
  auto* attribute = Attrs::igGeometryAttr2::instantiateFromPool(nullptr);
  attribute->_vertexArray = Attrs::testing::streamArray(kTen);
  if (type == Gfx::IG_GFX_DRAW_TRIANGLE_STRIP) attribute->_stripLengths = Attrs::testing::makeLengths({5, 5});
  attribute->_primType = type;
  attribute->_numPrims = prims;
  return attribute;
}

// Uses up the caller's reference to each attribute: the list keeps its own, and the creation
// reference is released here.
igGeometry* geometryWith(std::initializer_list<Attrs::igAttr*> attributes) {
  auto* geometry = createByName<igGeometry>("igGeometry");
  for (Attrs::igAttr* attribute : attributes) {
    geometry->_attributes->append(attribute);
    attribute->release();
  }
  return geometry;
}

TEST(igGeometryTest, TriangleCountAddsListsAndStripsOfBothLayouts) {
  startSgCore();
  // A strip of five vertices makes 5 - 2 = 3 triangles, so two strips make 6. A list goes by
  // _numPrims and not by the vertices: 4 is expected although ten points fill only three whole
  // triangles.
  struct {
    const char* name;
    Attrs::igAttr* attribute;
    int triangles;
  } const kCases[] = {
      {"OlderStripTenInTwo", older(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 2), 6},
      {"OlderListOfFour", older(Gfx::IG_GFX_DRAW_TRIANGLES, 4), 4},
      {"StreamStripTenInTwo", streams(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 2), 6},
      {"StreamListOfFour", streams(Gfx::IG_GFX_DRAW_TRIANGLES, 4), 4},
      {"StreamNoPrimitives", streams(Gfx::IG_GFX_DRAW_TRIANGLES, 0), 0},
      {"Lines", streams(Gfx::IG_GFX_DRAW_LINES, 3), 0},
      {"NoGeometry", Attrs::igBlendStateAttr::instantiateFromPool(nullptr), 0},
  };
  int total = 0;
  igGeometry* all = createByName<igGeometry>("igGeometry");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Must come before geometryWith, which gives up the creation reference. The attribute then
    // outlives the single geometry and still counts towards the sum of 20.
    all->_attributes->append(c.attribute);
    igGeometry* one = geometryWith({c.attribute});
    EXPECT_EQ(one->getTriangleCount(), c.triangles);
    one->release();
    total += c.triangles;
  }
  EXPECT_EQ(all->getTriangleCount(), total);
  all->release();
}

TEST(igGeometryTest, ApplyTransformBakesUnskinnedVerticesOfBothLayouts) {
  startSgCore();
  auto* plain = older(Gfx::IG_GFX_DRAW_TRIANGLES, 1);
  auto* skinned = older(Gfx::IG_GFX_DRAW_TRIANGLES, 1, 1);
  auto* stream = streams(Gfx::IG_GFX_DRAW_TRIANGLES, 1);
  // These extra references keep the attributes readable through the local pointers after
  // geometryWith has released the creation references; they are given back at the end.
  plain->addRef(), skinned->addRef(), stream->addRef();
  igGeometry* geometry = geometryWith({plain, skinned, stream, Attrs::igBlendStateAttr::instantiateFromPool(nullptr)});
  Math::igMatrix44f moveUp = Math::kIGIdentityMatrix;
  // Element 13 is the y translation, so an unskinned vertex goes from y = 0 to y = 1 and keeps its
  // x.
  moveUp.m[13] = 1.0f;
  geometry->applyTransform(moveUp);

  igVec3f position;
  static_cast<Gfx::igVertexArray1_1*>(plain->_vertexArray)->getPosition(3, &position);
  EXPECT_FLOAT_EQ(position.y, 1.0f);
  static_cast<Gfx::igVertexArray1_1*>(skinned->_vertexArray)->getPosition(3, &position);
  EXPECT_FLOAT_EQ(position.y, 0.0f) << "skinned data stays where its bones put it";
  const Vectors moved = Attrs::testing::readComponent(stream->_vertexArray, Gfx::IG_VERTEX_COMPONENT_POSITION, 10);
  // Stops the test here if the read came back short, since the next lines index element 3.
  ASSERT_EQ(moved.size(), 10u);
  EXPECT_FLOAT_EQ(moved[3].x, 3.0f);
  EXPECT_FLOAT_EQ(moved[3].y, 1.0f);
  plain->release(), skinned->release(), stream->release();
  geometry->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
