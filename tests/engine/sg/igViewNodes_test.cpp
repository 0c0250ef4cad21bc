// Cameras, light sets, level-of-detail, billboard and segment nodes: new
// objects' defaults and flags, and the small operations kept with them.
#include <gtest/gtest.h>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igDOFCamera.h"
#include "engine/sg/igDOFShader.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igLod.h"
#include "engine/sg/igSegment.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg {
namespace {

using testing::createByName;

// Both classes go through an igCamera pointer, so the depth-of-field camera must come out with the
// same base defaults as the plain one. Its own fields are checked on a second object after the
// loop.
TEST(igViewNodesTest, NewCamerasLookThroughAPerspectiveOf45Degrees) {
  testing::startSgCore();
  for (const char* name : {"igCamera", "igDOFCamera"}) {
    SCOPED_TRACE(name);
    auto* camera = createByName<igCamera>(name);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->_cameraType, CameraPoint);
    EXPECT_EQ(camera->_projectionType, CameraPerspective);
    EXPECT_EQ(camera->_horizontalFieldOfView, 45.0f);
    EXPECT_EQ(camera->_nearPlane, 0.0f);
    EXPECT_EQ(camera->_farPlane, 0.0f);
    EXPECT_FALSE(camera->_deadfield1);
    EXPECT_FALSE(camera->canApplyTransform());
    EXPECT_FALSE(camera->hasChildren());
    EXPECT_EQ(camera->_flags, 0);
    camera->release();
  }
  auto* camera = createByName<igDOFCamera>("igDOFCamera");
  EXPECT_EQ(camera->_focusDistance, 5.0f);
  EXPECT_EQ(camera->_blurriness, 2.0f);
  EXPECT_EQ(camera->_shader, nullptr);
  camera->activate();  // no shader: nothing to do
  camera->deactivate();
  camera->release();
}

TEST(igViewNodesTest, ADepthOfFieldCameraDrivesItsShaderWithoutCountingIt) {
  testing::startSgCore();
  auto* camera = createByName<igDOFCamera>("igDOFCamera");
  auto* shader = createByName<igDOFShader>("igDOFShader");
  ASSERT_NE(shader, nullptr);
  // The count is taken before the camera sees the shader and compared after deactivate() and again
  // after the camera is gone. The plain assignment to `_shader` adds no reference, so the test
  // keeps its own until the last line and the shader outlives the camera.
  const int count = shader->getRefCount();
  camera->_shader = shader;
  camera->_nearPlane = 0.25f;
  camera->_farPlane = 900.0f;
  camera->_horizontalFieldOfView = 60.0f;
  camera->_focusDistance = 7.0f;
  camera->_blurriness = 3.0f;
  camera->activate();
  EXPECT_TRUE(shader->_bEnabled);
  EXPECT_EQ(shader->_fBlurriness, 3.0f);
  EXPECT_EQ(shader->_fFocusRange, 7.0f);
  EXPECT_EQ(shader->_fHFOV, 60.0f);
  EXPECT_EQ(shader->_fVFOV, -1.0f);
  EXPECT_EQ(shader->_fNearClip, 0.25f);
  EXPECT_EQ(shader->_fFarClip, 900.0f);
  // The test sets no aspect ratio on the camera; 4 / 3 is expected, written as the nearest float
  // so that the exact comparison holds.
  EXPECT_EQ(shader->_fAspectRatio, 1.3333334f);
  EXPECT_TRUE(shader->_bChanged);
  camera->deactivate();
  EXPECT_FALSE(shader->_bEnabled);
  EXPECT_EQ(shader->getRefCount(), count);
  camera->release();
  EXPECT_EQ(shader->getRefCount(), count) << "releasing the camera leaves the shader's count alone";
  shader->release();
}

// A light set carries the flag from birth, while the groups get it through appendChild().
TEST(igViewNodesTest, ALinkedLightSetMarksEveryAncestor) {
  testing::startSgCore();
  auto* lights = createByName<igLightSet>("igLightSet");
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(lights->_flags, igNode::kLightSetBelowFlag);
  ASSERT_NE(lights->_lights, nullptr);
  EXPECT_EQ(lights->_lights->getCount(), 0);
  EXPECT_FALSE(lights->hasChildren());
  auto* root = createByName<igGroup>("igGroup");
  auto* middle = createByName<igGroup>("igGroup");
  // The groups are joined before the light set arrives, so the second append has to carry the flag
  // up two levels, to the middle and on to the root. In the opposite order the root would be
  // joined to a group already marked, which is another path.
  root->appendChild(middle);
  middle->appendChild(lights);
  EXPECT_EQ(middle->_flags, igNode::kLightSetBelowFlag);
  EXPECT_EQ(root->_flags, igNode::kLightSetBelowFlag);
  lights->release();
  middle->release();
  root->release();

  auto* states = createByName<igLightStateSet>("igLightStateSet");
  ASSERT_NE(states, nullptr);
  EXPECT_NE(states->_lightEnables, nullptr);
  // Unlike the light set above, a light state set starts with no flag.
  EXPECT_EQ(states->_flags, 0);
  states->release();
}

TEST(igViewNodesTest, LodBillboardAndSegmentTakeTheirDefaults) {
  testing::startSgCore();
  auto* lod = createByName<igLod>("igLod");
  ASSERT_NE(lod, nullptr);
  EXPECT_NE(lod->_rangeList, nullptr);
  EXPECT_EQ(lod->_hysteresisList, nullptr);
  EXPECT_EQ(lod->_lastRange, nullptr);
  EXPECT_EQ(lod->_lastIndex, -1);
  EXPECT_EQ(lod->getCurrentChildIndex(), -1);
  EXPECT_TRUE(lod->isSpecialGroup());
  // An index alone does not count: while `_lastRange` is null the answer stays -1, whatever
  // `_lastIndex` holds.
  lod->_lastIndex = 2;
  EXPECT_EQ(lod->getCurrentChildIndex(), -1) << "no child chosen yet";
  auto* child = createByName<igNode>("igNode");
  lod->_lastRange = child;
  // The lod's field gets a reference of its own, next to the one the test drops at the end. This
  // differs from the camera's shader, which is stored without a count.
  child->addRef();
  EXPECT_EQ(lod->getCurrentChildIndex(), 2);
  lod->release();
  child->release();

  auto* billboard = createByName<igBillboard>("igBillboard");
  ASSERT_NE(billboard, nullptr);
  EXPECT_EQ(billboard->_mode, 0);
  EXPECT_EQ(billboard->_axis.x, 0.0f);
  EXPECT_EQ(billboard->_axis.y, 0.0f);
  // The default axis is the unit z vector, not a zero vector, so a new billboard has a usable
  // direction.
  EXPECT_EQ(billboard->_axis.z, 1.0f);
  EXPECT_EQ(billboard->_origin.x, 0.0f);
  EXPECT_EQ(billboard->_origin.y, 0.0f);
  EXPECT_EQ(billboard->_origin.z, 0.0f);
  EXPECT_FALSE(billboard->canApplyTransform());
  billboard->release();

  auto* segment = createByName<igSegment>("igSegment");
  ASSERT_NE(segment, nullptr);
  EXPECT_FALSE(segment->canApplyTransform());
  EXPECT_FALSE(segment->isSpecialGroup());
  segment->release();
}

}  // namespace
}  // namespace Gap::Sg
