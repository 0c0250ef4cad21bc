#include "game/app/scene/CSceneCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/Perspective.h"
#include "tests/engine/core/io/igMemoryFileLoads.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/game/stage/CameraSceneBytes.h"
#include "tools/discgen/igDiscWorld.h"

namespace stage {
namespace {

namespace disc = Gap::Sg::discgen;
using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;
using Gap::Sg::igGroup;
using testing::kSecond;
using testing::Pooled;

constexpr const char* kSceneFile = "camerascene.igb";

// `m`'s upper 3 x 3 rows have length 1 and are at right angles.
void ExpectOrthonormal(const igMatrix44f& m) {
  for (int r = 0; r < 3; ++r) {
    for (int s = 0; s < 3; ++s) {
      const float dot = m(r, 0) * m(s, 0) + m(r, 1) * m(s, 1) + m(r, 2) * m(s, 2);
      EXPECT_NEAR(dot, r == s ? 1.0f : 0.0f, 1e-5f) << "rows " << r << ", " << s;
    }
  }
}

class SceneCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gap::Sg::testing::startSgCore();
    Gap::Utils::igRegisterUtilsClasses();
    Gap::Sg::igSgLibraryInit();
    camera.Init();
  }

  // The camera scene of CameraSceneBytes.h read back through the resource
  // manager; slot 0 takes it.
  void LoadCameraScene() {
    bytes = testing::WriteCameraSceneBytes();
    ASSERT_FALSE(bytes.empty());
    Gap::Core::igMemoryFile::registerMemoryFile(kSceneFile, bytes.data(), static_cast<unsigned int>(bytes.size()));
    {
      Gap::Core::testing::MemoryFileLoads loads;
      ASSERT_NE(Gap::Core::igResource::getInstance()->loadSynchronous(kSceneFile), nullptr);
    }
    Gap::Core::igMemoryFile::unregisterMemoryFile(kSceneFile);
    camera.TakeScene(0, kSceneFile);
    ASSERT_NE(camera.GetScene(0), nullptr);
  }

  float BoundFieldOfView() const { return camera.GetBoundCamera()->_horizontalFieldOfView; }

  CSceneCamera camera{};
  std::string bytes;
};

TEST_F(SceneCameraTest, LookAtRebuildsTheViewOnlyWhenPlacementChanged) {
  camera.SetUp(0, 1, 0);
  camera.Update(0);
  igVec3f eye;
  camera.GetWorldEye(eye);
  EXPECT_NEAR(eye.z, 15.0f, 1e-5f);
  // Changed by the animated camera behind its back, the view stays until
  // the placement changes again.
  LoadCameraScene();
  igMatrix44f projection;
  ASSERT_TRUE(camera.BindAnimation(nullptr, 0, Pooled("camera_02Shape"), projection, 0));
  camera.Update(0);
  camera.UnbindAnimation();
  camera.Update(kSecond);
  camera.GetWorldEye(eye);
  EXPECT_NEAR(eye.z, disc::world(disc::kSecondCameraEye[2]), 1e-5f);
  camera.SetEye(3, 0, 4);
  camera.Update(kSecond);
  camera.GetWorldEye(eye);
  EXPECT_NEAR(eye.x, 3.0f, 1e-5f);
  EXPECT_NEAR(eye.z, 4.0f, 1e-5f);
  igVec3f up;
  camera.GetWorldUp(up);
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

TEST_F(SceneCameraTest, OverlayViewLooksDownMinusZFromFive) {
  igVec3f left, up, forward;
  camera.GetFixedLeft(left);
  camera.GetFixedUp(up);
  camera.GetFixedForward(forward);
  const struct {
    const igVec3f& got;
    igVec3f expected;
  } kCases[] = {{left, {-1, 0, 0}}, {up, {0, 1, 0}}, {forward, {0, 0, -1}}};
  for (const auto& c : kCases) {
    EXPECT_NEAR(c.got.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(c.got.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(c.got.z, c.expected.z, 1e-6f);
  }
  EXPECT_NEAR(camera.GetOverlayViewMatrix().m[14], -5.0f, 1e-6f);
}

TEST_F(SceneCameraTest, AnimatedViewIsRigidAndFollowsThePath) {
  LoadCameraScene();
  igMatrix44f projection;
  // Camera 2's rig is scaled by 2: the view drops the scale and keeps the
  // rig's place and direction.
  ASSERT_TRUE(camera.BindAnimation(nullptr, 0, Pooled("camera_02Shape"), projection, 0));
  EXPECT_TRUE(camera.IsAnimated());
  const igMatrix44f& view = camera.Update(0);
  ExpectOrthonormal(view);
  igVec3f eye, forward;
  camera.GetWorldEye(eye);
  EXPECT_NEAR(eye.x, disc::world(disc::kSecondCameraEye[0]), 1e-4f);
  EXPECT_NEAR(eye.y, disc::world(disc::kSecondCameraEye[1]), 1e-4f);
  EXPECT_NEAR(eye.z, disc::world(disc::kSecondCameraEye[2]), 1e-4f);
  // The camera's -z points from its eye at the aim.
  igMatrix44f inverse;
  igMatrix44f::invert(inverse, view);
  igVec3f::transformVector(forward, igVec3f(0, 0, -1), inverse);
  igVec3f toAim(disc::world(disc::kSongCameraAim[0]) - eye.x, disc::world(disc::kSongCameraAim[1]) - eye.y,
                disc::world(disc::kSongCameraAim[2]) - eye.z);
  const float length = std::sqrt(toAim.x * toAim.x + toAim.y * toAim.y + toAim.z * toAim.z);
  EXPECT_NEAR(forward.x, toAim.x / length, 1e-5f);
  EXPECT_NEAR(forward.y, toAim.y / length, 1e-5f);
  EXPECT_NEAR(forward.z, toAim.z / length, 1e-5f);
  // Camera 1 follows its moving rig: at a key time it is at that key's eye.
  ASSERT_TRUE(camera.BindAnimation(nullptr, 0, Pooled("camera_01Shape"), projection, 0));
  camera.Update(3 * disc::kSongCameraKeyStep + disc::kSongCameraLoopEnd);
  ExpectOrthonormal(camera.GetViewMatrix());
  camera.GetWorldEye(eye);
  EXPECT_NEAR(eye.x, disc::world(disc::kSongCameraEyes[3][0]), 1e-4f);
  EXPECT_NEAR(eye.y, disc::world(disc::kSongCameraEyes[3][1]), 1e-4f);
  EXPECT_NEAR(eye.z, disc::world(disc::kSongCameraEyes[3][2]), 1e-4f);
  // The camera branches left the root: the camera nodes are not drawn.
  EXPECT_EQ(camera.GetScene(0)->_sceneGraph->isOfType(igGroup::getClassMeta()), true);
  EXPECT_EQ(static_cast<igGroup*>(camera.GetScene(0)->_sceneGraph)->getChildCount(), 0);
}

TEST_F(SceneCameraTest, BindingFindsCamerasByNameAndKeepsTheClockOnMinusOne) {
  LoadCameraScene();
  igMatrix44f projection;
  // Slot 0's pumps drive camera 1's field of view at now - start.
  struct {
    const char* name;
    int64_t start;
    int64_t now;
    bool bound;
    float fieldOfView;  // after the update
  } const kSteps[] = {
      {"camera_09Shape", 0, 0, false, 0.0f},                         // no such camera
      {"camera_01Shape", 1 * kSecond, 3 * kSecond, true, 48.0f},     // t = 2 s
      {"camera_01Shape", kKeepStartTime, 3 * kSecond, true, 48.0f},  // the clock runs on
      {"camera_01Shape", kKeepStartTime, 6 * kSecond, true, 60.0f},  // t = 5 s
      {"camera_01Shape", 0, 6 * kSecond, true, 64.0f},               // a new start
  };
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    SCOPED_TRACE(i);
    const auto& step = kSteps[i];
    EXPECT_EQ(camera.BindAnimation(nullptr, 0, Pooled(step.name), projection, step.start), step.bound);
    EXPECT_EQ(camera.IsAnimated(), step.bound);
    if (!step.bound) continue;
    ASSERT_NE(camera.GetBoundPumps(), nullptr);
    camera.Update(step.now);
    EXPECT_NEAR(BoundFieldOfView(), step.fieldOfView, 1e-3f);
    // The pumped projection reaches the layers.
    igMatrix44f expected;
    MakeCameraProjection(*camera.GetBoundCamera(), expected);
    EXPECT_TRUE(GetRenderLayers().IsProjectionOverridden());
    EXPECT_FLOAT_EQ(GetRenderLayers().GetCameraProjection().m[0], expected.m[0]);
  }
}

TEST_F(SceneCameraTest, ACallersSceneOnAnotherIndexBindsWithoutPumps) {
  LoadCameraScene();
  igMatrix44f projection;
  ASSERT_TRUE(camera.BindAnimation(camera.GetScene(0), 2, Pooled("camera_01Shape"), projection, 0));
  EXPECT_EQ(camera.GetBoundPumps(), nullptr);
  igMatrix44f atBinding;
  MakePerspectiveDeg(atBinding, 60.0f, -1.0f, kCameraAspect, 0.5f, 100.0f);
  EXPECT_FLOAT_EQ(projection.m[0], atBinding.m[0]);
  GetRenderLayers().ClearProjectionOverride();
  camera.Update(disc::kSongCameraKeyStep);
  // The view follows the path; the field of view and projection stay.
  igVec3f eye;
  camera.GetWorldEye(eye);
  EXPECT_NEAR(eye.z, disc::world(disc::kSongCameraEyes[1][2]), 1e-4f);
  EXPECT_FLOAT_EQ(BoundFieldOfView(), 60.0f);
  EXPECT_FALSE(GetRenderLayers().IsProjectionOverridden());
}

TEST_F(SceneCameraTest, ReleasingScenesDropsScenesAndPumps) {
  LoadCameraScene();
  EXPECT_EQ(camera.GetPumpList(0).count, 1);
  EXPECT_EQ(camera.GetPumpList(1).count, 0);
  camera.ReleaseScenes();
  EXPECT_EQ(camera.GetScene(0), nullptr);
  EXPECT_EQ(camera.GetPumpList(0).count, 0);
  igMatrix44f projection;
  EXPECT_FALSE(camera.BindAnimation(nullptr, 0, Pooled("camera_01Shape"), projection, 0));
}

}  // namespace
}  // namespace stage
