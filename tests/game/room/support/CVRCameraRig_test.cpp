/*
 * Checks the camera rig's matrix, eye, target and distance for its three modes, without a room or
 * a scene. Each test makes a rig, calls SetUp, fills in the fields its mode reads and then places
 * it. Row 2 of the matrix is the forward direction and row 3 the eye, so most expectations come
 * down to those two rows. The last tests cover angle limits and look-at targets that give no
 * usable direction.
 */
#include "game/room/support/CVRCameraRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LumisongRoom {
namespace {

using Gap::Math::igVec3f;

void ExpectRow(const CVRCameraRig& rig, int row, float x, float y, float z) {
  EXPECT_NEAR(rig.matrix(row, 0), x, 1e-5f) << "row " << row;
  EXPECT_NEAR(rig.matrix(row, 1), y, 1e-5f) << "row " << row;
  EXPECT_NEAR(rig.matrix(row, 2), z, 1e-5f) << "row " << row;
}

// The x limits are set before SetUp and must survive it, so code that sets them need not do so
// again after a reset. The matrix comes back as the identity.
TEST(CVRCameraRigTest, SetUpClearsAllButTheXAngleLimits) {
  CVRCameraRig rig;
  rig.eye = igVec3f(1.0f, 2.0f, 3.0f);
  rig.distance = 5.0f;
  rig.xLimits[0] = -10.0f;
  rig.yLimits[1] = 20.0f;
  rig.limitsOn = 1;
  rig.SetUp();
  EXPECT_EQ(rig.eye.z, 0.0f);
  EXPECT_EQ(rig.distance, 0.0f);
  EXPECT_EQ(rig.yLimits[1], 0.0f);
  EXPECT_EQ(rig.limitsOn, 0);
  EXPECT_EQ(rig.xLimits[0], -10.0f);
  ExpectRow(rig, 0, 1.0f, 0.0f, 0.0f);
  ExpectRow(rig, 3, 0.0f, 0.0f, 0.0f);
}

struct ModeCase {
  const char* name;
  int32_t mode;
  igVec3f eye, angles, target;
  float distance;
  int32_t limitsOn;
  igVec3f wantEye, wantTarget, wantForward;
};

// In orbit the eye is target - distance * forward: turned by 90, forward is +x, so a distance of 5
// puts the eye at x = -5. In look-at, the target (3, 0, 4) is 5 away, which gives the forward
// (0.6, 0, 0.8).
TEST(CVRCameraRigTest, TheThreeModesBuildTheFrameFromEyeAnglesOrTarget) {
  const ModeCase cases[] = {
      // Mode 0: no turn looks down +z; the target lies distance ahead.
      {"eye, no turn", kCameraFromEye, {1, 2, 3}, {0, 0, 0}, {}, 4.0f, 0, {1, 2, 3}, {1, 2, 7}, {0, 0, 1}},
      // A y angle of 450 wraps once to 90: forward turns to +x.
      {"eye, wrapped", kCameraFromEye, {0, 0, 0}, {0, 450, 0}, {}, 2.0f, 0, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {"eye, negative", kCameraFromEye, {0, 0, 0}, {0, -270, 0}, {}, 2.0f, 0, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      // Mode 1: the eye stands distance behind the target along forward.
      {"orbit", kCameraOrbit, {}, {0, 0, 0}, {0, 1, 0}, 5.0f, 0, {0, 1, -5}, {0, 1, 0}, {0, 0, 1}},
      {"orbit, turned", kCameraOrbit, {}, {0, 90, 0}, {0, 0, 0}, 5.0f, 0, {-5, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      // Limits on: angle 1 = 90 is clamped to its maximum 0.
      {"orbit, clamped", kCameraOrbit, {}, {0, 90, 0}, {0, 0, 0}, 5.0f, 1, {0, 0, -5}, {0, 0, 0}, {0, 0, 1}},
      // Mode 2: forward towards the target, distance measured.
      {"look-at", kCameraLookAt, {0, 0, 0}, {}, {3, 0, 4}, 0.0f, 0, {0, 0, 0}, {3, 0, 4}, {0.6f, 0, 0.8f}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVRCameraRig rig;
    rig.SetUp();
    rig.eye = c.eye;
    rig.angles = c.angles;
    rig.target = c.target;
    rig.distance = c.distance;
    // SetUp left both y limits at 0, so switching limits on forces the y angle of 90 to 0. The x
    // limits are given a range around 0 so that they don't interfere.
    rig.limitsOn = c.limitsOn;
    rig.xLimits[0] = -30.0f;
    rig.xLimits[1] = 30.0f;
    rig.Place(c.mode);
    EXPECT_NEAR(rig.eye.x, c.wantEye.x, 1e-4f);
    EXPECT_NEAR(rig.eye.y, c.wantEye.y, 1e-4f);
    EXPECT_NEAR(rig.eye.z, c.wantEye.z, 1e-4f);
    EXPECT_NEAR(rig.target.x, c.wantTarget.x, 1e-4f);
    EXPECT_NEAR(rig.target.z, c.wantTarget.z, 1e-4f);
    ExpectRow(rig, 2, c.wantForward.x, c.wantForward.y, c.wantForward.z);
    // Row 3 is compared with the eye after Place, since orbit computes the eye instead of keeping
    // the one set above.
    ExpectRow(rig, 3, rig.eye.x, rig.eye.y, rig.eye.z);
  }
}

TEST(CVRCameraRigTest, OrbitClampsAngleZeroToItsMinimumBeforeTheFrame) {
  CVRCameraRig rig;
  rig.SetUp();
  rig.xLimits[0] = 10.0f;
  rig.xLimits[1] = 40.0f;
  rig.limitsOn = 1;
  rig.angles = igVec3f(-5.0f, 0.0f, 0.0f);
  rig.distance = 1.0f;
  rig.OrbitTarget();
  EXPECT_EQ(rig.angles.x, 10.0f);
  // With distance 1 and the target at the origin, the eye's height is the sine of the angle: about
  // 0.174 for the clamped 10 degrees, against 0.087 for the -5 that was set. Only the size is
  // checked, not the sign.
  EXPECT_NEAR(std::fabs(rig.eye.y), std::sin(10.0f * 3.14159265f / 180.0f), 1e-5f)
      << "the eye follows the clamped angle";
}

TEST(CVRCameraRigTest, LookAtWithoutADirectionKeepsTheLastFrame) {
  const struct {
    const char* name;
    igVec3f target;
    float distance;
  } cases[] = {
      {"on the eye", {1, 1, 1}, 0.0f}, {"straight above", {1, 4, 1}, 3.0f}, {"straight below", {1, -1, 1}, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVRCameraRig rig;
    rig.SetUp();
    rig.eye = igVec3f(0.0f, 0.0f, 0.0f);
    rig.target = igVec3f(3.0f, 0.0f, 4.0f);
    // Gives the rig a known frame to fall back on: forward (0.6, 0, 0.8) with the side axis (0.8,
    // 0, -0.6).
    rig.LookAtTarget();
    rig.eye = igVec3f(1.0f, 1.0f, 1.0f);
    rig.target = c.target;
    rig.LookAtTarget();
    // The distance is still measured although the axes stay: from y = 1 up to 4 is 3, and down to
    // -1 is 2.
    EXPECT_FLOAT_EQ(rig.distance, c.distance);
    ExpectRow(rig, 0, 0.8f, 0.0f, -0.6f);
    ExpectRow(rig, 1, 0.0f, 1.0f, 0.0f);
    ExpectRow(rig, 2, 0.6f, 0.0f, 0.8f);
    ExpectRow(rig, 3, 1.0f, 1.0f, 1.0f);
    // Normalising a zero-length direction would divide by zero and spread NaN through the matrix;
    // this also covers the column that ExpectRow does not look at.
    for (float v : rig.matrix.m) EXPECT_FALSE(std::isnan(v));
  }
}

}  // namespace
}  // namespace LumisongRoom
