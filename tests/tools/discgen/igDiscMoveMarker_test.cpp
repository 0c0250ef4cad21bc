// The placement editors' move marker reads back as the game reads it: one
// opaque ring about the origin, every face wound towards its normal, so
// that it shows from the top view and edge-on alike.
#include "tools/discgen/igDiscMoveMarker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/core/io/igResource.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igVec3f;

igVec3f minus(const igVec3f& a, const igVec3f& b) { return igVec3f(a.x - b.x, a.y - b.y, a.z - b.z); }

TEST(DiscMoveMarker, TheModelIsOneOpaqueRingAboutTheOriginWoundTowardsItsNormals) {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
  std::vector<DiscSceneFile> files;
  std::string message;
  ASSERT_TRUE(writeMoveMarkerFile(files, message)) << message;
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].id, 2304);
  igSceneInfo* scene = testing::loadScene(files[0].name, files[0].bytes);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->_animationEnd, 0);
  auto* root = static_cast<igGroup*>(scene->_sceneGraph);
  EXPECT_STREQ(root->getName(), "moveMarker");
  ASSERT_EQ(root->getChildCount(), 1);
  ASSERT_TRUE(root->getChild(0)->isOfType(igGeometry::getClassMeta()));
  auto* ring = static_cast<igGeometry*>(root->getChild(0));
  auto* attribute = static_cast<Attrs::igGeometryAttr1_5*>(ring->_attributes->get(0));
  ASSERT_TRUE(attribute->isOfType(Attrs::igGeometryAttr1_5::getClassMeta()));
  auto* vertices = static_cast<Gfx::igVertexArray1_1*>(attribute->_vertexArray);
  Gfx::igIndexArray* indices = attribute->_indexArray;
  ASSERT_NE(indices, nullptr);
  // Four faces of two triangles for each piece of the ring.
  ASSERT_EQ(attribute->_numPrims, 8u * kMoveMarkerSegments);

  float farthestX = 0.0f, farthestZ = 0.0f;
  for (unsigned int v = 0; v < vertices->_numVerts; ++v) {
    igVec3f p;
    vertices->getPosition(v, &p);
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    EXPECT_GE(r, world(kMoveMarkerInner) - 1e-4f) << v;
    EXPECT_LE(r, world(kMoveMarkerOuter) + 1e-4f) << v;
    EXPECT_LE(std::fabs(p.y), world(kMoveMarkerHeight / 2) + 1e-5f) << v;
    farthestX = std::fmax(farthestX, std::fabs(p.x));
    farthestZ = std::fmax(farthestZ, std::fabs(p.z));
    EXPECT_EQ(vertices->getColor(v) >> 24, 255u) << "opaque";
  }
  // A whole circle: it reaches the outer radius along both axes.
  EXPECT_NEAR(farthestX, world(kMoveMarkerOuter), 1e-4f);
  EXPECT_NEAR(farthestZ, world(kMoveMarkerOuter), 1e-4f);

  // Counter-clockwise seen from the side the normal points to.
  int up = 0, down = 0;
  for (unsigned int t = 0; t < attribute->_numPrims; ++t) {
    igVec3f p[3], n;
    for (unsigned int c = 0; c < 3; ++c) vertices->getPosition(indices->getIndex(3 * t + c), &p[c]);
    vertices->getNormal(indices->getIndex(3 * t), &n);
    const igVec3f a = minus(p[1], p[0]), b = minus(p[2], p[0]);
    const igVec3f cross(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    EXPECT_GT(cross.x * n.x + cross.y * n.y + cross.z * n.z, 0.0f) << "triangle " << t;
    up += n.y > 0.5f;
    down += n.y < -0.5f;
  }
  EXPECT_EQ(up, 2 * kMoveMarkerSegments);
  EXPECT_EQ(down, 2 * kMoveMarkerSegments);
  Core::igResource::getInstance()->unloadDirectory(files[0].name);
}

}  // namespace
}  // namespace Gap::Sg::discgen
