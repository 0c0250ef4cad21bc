// The scene camera placed between two camera keys: distance, direction,
// target and up each move by the fraction.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/app/scene/CSceneCamera.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

using Gap::Math::igVec3f;
using Key = CKruEditSession::CameraKey;

// Each axis is compared by itself with a tolerance of 1e-4, which absorbs float rounding; the
// label tells which of the three vectors failed.
void ExpectNear(const igVec3f& got, const igVec3f& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(EditSessionCamera, BlendingMovesEyeTargetAndUpByTheFraction) {
  // Sine and cosine of 45 degrees. In "turned" the eye swings around the target and keeps its
  // distance of 2, so x and z are 2 * h = 1.414; a straight blend would give (1, 0, 1), too close
  // to the target.
  const float h = std::sqrt(0.5f);
  struct Case {
    const char* name;
    // Each key lists eye, target and up, in that order.
    Key a, b;
    float t;
    igVec3f eye, target, up;
  } cases[] = {
      {"closer",
       {{0, 0, 2}, {0, 0, 0}, {0, 1, 0}},
       {{0, 0, 4}, {0, 0, 0}, {0, 1, 0}},
       0.5f,
       {0, 0, 3},
       {0, 0, 0},
       {0, 1, 0}},
      {"turned",
       {{2, 0, 0}, {0, 0, 0}, {0, 1, 0}},
       {{0, 0, 2}, {0, 0, 0}, {0, 1, 0}},
       0.5f,
       {2 * h, 0, 2 * h},
       {0, 0, 0},
       {0, 1, 0}},
      {"moved",
       {{0, 1, 5}, {0, 1, 0}, {0, 1, 0}},
       {{4, 1, 5}, {4, 1, 0}, {0, 1, 0}},
       0.25f,
       {1, 1, 5},
       {1, 1, 0},
       {0, 1, 0}},
      {"rolled",
       {{0, 0, 5}, {0, 0, 0}, {0, 2, 0}},
       {{0, 0, 5}, {0, 0, 0}, {3, 0, 0}},
       0.5f,
       {0, 0, 5},
       {0, 0, 0},
       {h, h, 0}},
      {"start",
       {{0, 0, 2}, {0, 0, 0}, {0, 1, 0}},
       {{3, 3, 3}, {1, 1, 1}, {1, 0, 0}},
       0.0f,
       {0, 0, 2},
       {0, 0, 0},
       {0, 1, 0}},
  };
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.Init();
  auto session = std::make_unique<CKruEditSession>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result goes to the shared scene camera, not to a return value. "rolled" has up vectors
    // of length 2 and 3 and still expects the even (h, h, 0), so their lengths must not weight the
    // blend.
    session->BlendCameraKeys(c.a, c.b, c.t);
    igVec3f eye, target, up;
    camera.GetWorldEye(eye);
    camera.GetTarget(target);
    camera.GetWorldUp(up);
    ExpectNear(eye, c.eye, "eye");
    ExpectNear(target, c.target, "target");
    ExpectNear(up, c.up, "up");
  }
}

}  // namespace
