// The models around the generated singer read back as the game loads
// them: the shadow disc, the moving eye targets and the camera guide.
#include "tools/discgen/igDiscSingerModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSource.h"
#include "tests/tools/discgen/igDiscSingerLoad.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {
namespace {

// A file that does not load gives null, which the cast keeps, so each test asserts the pointer
// before using it.
igSceneInfo* load(int id) { return static_cast<igSceneInfo*>(testing::loadSingerFile(id, "igSceneInfo")); }

// Goes down from the blended set to its single geometry and then reads the disc's vertices one by
// one.
TEST(igDiscSingerModelsTest, TheShadowIsAFlatTranslucentDarkDiscUnderABlendedSet) {
  igSceneInfo* shadow = load(kSingerShadowFile);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->_animationEnd, 0);
  auto* blend = static_cast<igAttrSet*>(igNode::findNamedNode(shadow->_sceneGraph, "shadowBlend", nullptr));
  // Null and class are checked together, because the lookup goes by name only and the cast before
  // it proves nothing.
  ASSERT_TRUE(blend && blend->isOfType(igAttrSet::getClassMeta()));
  ASSERT_EQ(blend->getChildCount(), 1);
  auto* disc = static_cast<igGeometry*>(blend->getChild(0));
  EXPECT_STREQ(disc->getName(), "shadowDisc");
  auto* attribute = static_cast<Attrs::igGeometryAttr1_5*>(disc->_attributes->get(0));
  ASSERT_TRUE(attribute->isOfType(Attrs::igGeometryAttr1_5::getClassMeta()));
  auto* vertices = static_cast<Gfx::igVertexArray1_1*>(attribute->_vertexArray);
  // Three vertices for each segment: the segments share none, as separate triangles would have it.
  ASSERT_EQ(vertices->_numVerts, 3u * kShadowSegments);
  float farthest = 0.0f;
  for (unsigned int v = 0; v < vertices->_numVerts; ++v) {
    Math::igVec3f p;
    vertices->getPosition(v, &p);
    EXPECT_EQ(p.y, 0.0f) << v;
    // Distance from the centre in the ground plane. Only the greatest is kept, so vertices at the
    // middle do not matter and the rim alone decides the radius.
    farthest = std::fmax(farthest, std::sqrt(p.x * p.x + p.z * p.z));
    const uint32_t colour = vertices->getColor(v);
    // The top byte is the alpha, and 255 would be opaque.
    EXPECT_LT(colour >> 24, 255u) << "translucent";
    EXPECT_LT(colour & 0xFFFFFF, 0x202020u) << "dark";
  }
  EXPECT_NEAR(farthest, world(kShadowRadius), 1e-5f);
}

// The matrix of the named transform's input at `time`.
Math::igVec3f targetAt(igSceneInfo* model, const char* name, int64_t time) {
  auto* transform = static_cast<igTransform*>(igNode::findNamedNode(model->_sceneGraph, name, nullptr));
  if (!transform || !transform->isOfType(igTransform::getClassMeta()) || !transform->_transformInput) return {};
  Math::igMatrix44f m;
  transform->_transformInput->getMatrix(m, time);
  // The translation stands in elements 12 to 14 of the matrix.
  return Math::igVec3f(m.m[12], m.m[13], m.m[14]);
}

TEST(igDiscSingerModelsTest, TheEyeTargetsMoveTheirTwoTransformsAlongTheKeysInALoop) {
  igSceneInfo* targets = load(kSingerEyeTargetFile);
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(targets->_animationEnd, kEyeTargetLoopEnd);
  // Both targets follow the same keys; the right one is shifted along x by kEyeTargetSpacing,
  // added before world() scales the sum.
  for (const auto& [name, dx] : {std::pair{"eye_L_ctrl", 0.0f}, std::pair{"eye_R_ctrl", kEyeTargetSpacing}}) {
    SCOPED_TRACE(name);
    for (const EyeTargetKey& key : kEyeTargetKeys) {
      // Each key is asked for at its own time and one loop later, where the same place must come
      // back. A key at 0 is thus also checked at kEyeTargetLoopEnd.
      for (const int64_t time : {key.time, key.time + kEyeTargetLoopEnd}) {
        // Stops short of the end of the second loop: a key at kEyeTargetLoopEnd would otherwise be
        // asked for at twice that time.
        if (time >= 2 * kEyeTargetLoopEnd) continue;
        const Math::igVec3f p = targetAt(targets, name, time);
        EXPECT_FLOAT_EQ(p.x, world(key.x + dx)) << time;
        EXPECT_FLOAT_EQ(p.y, world(key.y)) << time;
        EXPECT_FLOAT_EQ(p.z, world(key.z)) << time;
      }
    }
  }
}

// The camera editor's target marker: a block on the target and three axis
// bars, thick enough to read from the camera's distance.
TEST(igDiscSingerModelsTest, TheGuideIsAStillCentreBlockAndThreeAxisBars) {
  igSceneInfo* guide = load(kCameraGuideFile);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->_animationEnd, 0);
  auto* root = static_cast<igGroup*>(guide->_sceneGraph);
  // Exactly four children, so together with the four names below nothing else can hang directly
  // under the root.
  ASSERT_EQ(root->getChildCount(), 4);
  for (const char* part : {"guideCentre", "guideX", "guideY", "guideZ"})
    EXPECT_NE(igNode::findNamedNode(root, part, nullptr), nullptr) << part;
  // This is half the thickness, so 0.03 stands for 0.06 across. The check is on the constant, not
  // on the loaded vertices.
  EXPECT_GE(kGuideHalfWidth, 0.03f);
}

}  // namespace
}  // namespace Gap::Sg::discgen
