// The camera controller: pad input against the limits, the automatic swing,
// the camera it places and the guide model.
#include "game/stage/CCameraController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/app/CPadState.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/scene/Perspective.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/game/stage/CModelObjectFixture.h"

namespace stage {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// A power of two, so products with the fixture's speeds, such as 4 * 0.25 = 1, are exact in float.
constexpr float kFrame = 0.25f;
// The pad constants are bit numbers, so they must pass through here before they can be joined with
// | into a mask.
constexpr int32_t Bit(int32_t button) { return 1 << button; }

// Looking down -z from (0, 0, 10) at the origin.
CameraSetup BaseSetup() {
  // The eye stands 10 units from the target, and that gap becomes the controller's base distance.
  // The distance value of the tests is an offset added to it.
  CameraSetup base{};
  igMatrix44f::makeTranslation(base.matrix, igVec3f(0.0f, 0.0f, 10.0f));
  base.target = igVec3f(0.0f, 0.0f, 0.0f);
  base.fieldOfView = 54.43f;
  base.nearPlane = 0.2f;
  base.farPlane = 500.0f;
  return base;
}

void ExpectVec(const igVec3f& actual, const igVec3f& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A gate that returns false shuts the pad. It is installed through SetPadInputGate, where null
// means no gate.
bool ClosedInput() { return false; }

// The scene camera, the pad state and the render layers are reached through global getters and
// outlive a test, so the fixture resets them around each one. Only the controller and its base
// setup are new every time.
class CameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gap::Sg::testing::startSgCore();
    GetSceneCamera().Init();
    *GetPadState() = CPadState{};
    base = BaseSetup();
    // Per frame: 0.25 rad, 1 unit of distance, 0.5 of pan, 0.125 rad of swing.
    controller.angleSpeed = 1.0f;
    controller.distanceSpeed = 4.0f;
    controller.panSpeed = 2.0f;
    controller.autoRotateSpeed = 0.5f;
  }
  void TearDown() override {
    *GetPadState() = CPadState{};
    // The input gate stays set until it is replaced, so a test that stopped while ClosedInput was
    // installed would leave the pad shut for the tests after it.
    SetPadInputGate(nullptr);
    GetRenderLayers().ClearProjectionOverride();
  }

  CameraSetup base{};
  CCameraController controller;
};

// Used both for the state before a step and for the state expected after it. The sign of
// autoRotate is the direction of the swing, 1 towards larger yaw and -1 towards smaller, and 0
// means off.
struct Values {
  float pitch, yaw, distance, roll;
  igVec3f pan;
  int8_t autoRotate;
};

// One frame of the pad: held and pressed buttons, the stick, pan mode, and
// whether the fade shuts the input.
struct PadFrame {
  int32_t held, pressed;
  float x, y;
  uint8_t panMode;
  bool closed;
};

// One row of the input table: the limits, the state before, one frame of pad, the value Step must
// return and the state after.
struct InputCase {
  const char* name;
  CameraLimits limits;
  Values start;
  PadFrame pad;
  bool changed;
  Values end;
};

// The first number switches the limit on, the others are its lower and upper bound. With 0 in
// front the bounds are ignored, so this is not a limit that pins a value to zero.
constexpr CameraLimit kOff{0, 0.0f, 0.0f};
// The order here is pitch, yaw, distance, pan, roll, whereas Values lists roll before pan. Take
// care when a new case is written with bare braces.
constexpr CameraLimits kNoLimits{kOff, kOff, kOff, kOff, kOff};
constexpr CameraLimit kHalf{1, -0.5f, 0.5f};
constexpr CameraLimit kNarrow{1, -0.2f, 0.2f};
// Zero lies outside this range, so a reset to zero ends at the nearest bound, 2.
constexpr CameraLimit kNear{1, 2.0f, 10.0f};
// For the pan the two numbers are not a range of one value: the first is the lowest y, the second
// the greatest length of the vector. The floor of -100 is out of reach here, so only the length of
// 0.5 counts.
constexpr CameraLimit kShortPan{1, -100.0f, 0.5f};
constexpr igVec3f kZero{0.0f, 0.0f, 0.0f};
constexpr Values kRest{0, 0, 0, 0, kZero, 0};
constexpr int32_t kUp = Bit(kPadUp), kDown = Bit(kPadDown), kLeft = Bit(kPadLeft), kRight = Bit(kPadRight);
constexpr int32_t kL = Bit(kPadL), kSelect = Bit(kPadSelect);

TEST_F(CameraControllerTest, PadInputMovesEachValueWithinItsLimit) {
  const CameraLimits pitchLimit{kHalf, kOff, kOff, kOff, kOff};
  const CameraLimits yawLimit{kOff, kNarrow, kOff, kOff, kOff};
  const CameraLimits distanceLimit{kOff, kOff, kNear, kOff, kOff};
  const CameraLimits panLimit{kOff, kOff, kOff, kShortPan, kOff};
  const CameraLimits rollLimit{kOff, kOff, kOff, kOff, kNarrow};
  const InputCase kCases[] = {
      {"stick up at the pitch bound stays and reports no change",
       pitchLimit,
       {0.5f, 0, 0, 0, kZero, 0},
       {0, 0, 0, -1, 0, false},
       false,
       {0.5f, 0, 0, 0, kZero, 0}},
      {"stick down leaves the pitch bound",
       pitchLimit,
       {0.5f, 0, 0, 0, kZero, 0},
       {0, 0, 0, 1, 0, false},
       true,
       {0.25f, 0, 0, 0, kZero, 0}},
      {"stick right turns the yaw", kNoLimits, kRest, {0, 0, 1, 0, 0, false}, true, {0, 0.25f, 0, 0, kZero, 0}},
      {"the yaw stops at its bound",
       yawLimit,
       {0, 0.1f, 0, 0, kZero, 0},
       {0, 0, 1, 0, 0, false},
       true,
       {0, 0.2f, 0, 0, kZero, 0}},
      {"UP comes nearer", kNoLimits, kRest, {kUp, 0, 0, 0, 0, false}, true, {0, 0, -1, 0, kZero, 0}},
      {"UP and DOWN together count as UP",
       kNoLimits,
       kRest,
       {kUp | kDown, 0, 0, 0, 0, false},
       true,
       {0, 0, -1, 0, kZero, 0}},
      {"DOWN at the far bound stays",
       distanceLimit,
       {0, 0, 10, 0, kZero, 0},
       {kDown, 0, 0, 0, 0, false},
       false,
       {0, 0, 10, 0, kZero, 0}},
      {"LEFT and RIGHT together count as LEFT",
       kNoLimits,
       kRest,
       {kLeft | kRight, 0, 0, 0, 0, false},
       true,
       {0, 0, 0, -0.25f, kZero, 0}},
      {"RIGHT stops at the roll bound", rollLimit, kRest, {kRight, 0, 0, 0, 0, false}, true, {0, 0, 0, 0.2f, kZero, 0}},
      {"L with UP moves the centre forwards, not the distance",
       kNoLimits,
       kRest,
       {kL | kUp, 0, 0, 0, 0, false},
       true,
       {0, 0, 0, 0, {0, 0, -0.5f}, 0}},
      {"L with UP and DOWN moves forwards",
       kNoLimits,
       kRest,
       {kL | kUp | kDown, 0, 0, 0, 0, false},
       true,
       {0, 0, 0, 0, {0, 0, -0.5f}, 0}},
      {"L with DOWN at the longest pan stays",
       panLimit,
       {0, 0, 0, 0, {0, 0, 0.5f}, 0},
       {kL | kDown, 0, 0, 0, 0, false},
       false,
       {0, 0, 0, 0, {0, 0, 0.5f}, 0}},
      {"L alone leaves the keys to distance and roll",
       kNoLimits,
       kRest,
       {kL | kRight, 0, 0, 0, 0, false},
       true,
       {0, 0, 0, 0.25f, kZero, 0}},
      {"in pan mode the stick moves the centre sideways",
       kNoLimits,
       kRest,
       {0, 0, 1, -1, 1, false},
       true,
       {0, 0, 0, 0, {0.5f, -0.5f, 0}, 0}},
      {"in pan mode a centred stick leaves the keys working",
       kNoLimits,
       kRest,
       {kUp, 0, 0, 0, 1, false},
       true,
       {0, 0, -1, 0, kZero, 0}},
      {"SELECT resets to zero or the nearest bound, the swing off",
       distanceLimit,
       {0.3f, 0.2f, 5, 0.1f, {1, 1, 1}, 1},
       {0, kSelect, 0, 0, 0, false},
       true,
       {0, 0, 2, 0, kZero, 0}},
      {"nothing held changes nothing",
       kNoLimits,
       {0.1f, 0.2f, 0.3f, 0.4f, {1, 2, 3}, 0},
       {0, 0, 0, 0, 0, false},
       false,
       {0.1f, 0.2f, 0.3f, 0.4f, {1, 2, 3}, 0}},
      {"the swing alone turns the yaw but reports no change",
       kNoLimits,
       {0, 0, 0, 0, kZero, 1},
       {0, 0, 0, 0, 0, false},
       false,
       {0, 0.125f, 0, 0, kZero, 1}},
      {"the swing reverses at the upper yaw bound",
       yawLimit,
       {0, 0.2f, 0, 0, kZero, 1},
       {0, 0, 0, 0, 0, false},
       false,
       {0, 0.2f, 0, 0, kZero, -1}},
      {"the swing reverses at the lower yaw bound",
       yawLimit,
       {0, -0.2f, 0, 0, kZero, -1},
       {0, 0, 0, 0, 0, false},
       false,
       {0, -0.2f, 0, 0, kZero, 1}},
      {"a closed fade hides the pad", kNoLimits, kRest, {kUp, kSelect, 1, 1, 0, true}, false, kRest},
  };
  for (const InputCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Passing true resets the values, so nothing carries over from the case before. The start
    // values in the table lie within the case's limits, which leaves the setters nothing to cut
    // before the step.
    controller.Init(&base, &c.limits, true);
    controller.SetPitch(c.start.pitch);
    controller.SetYaw(c.start.yaw);
    controller.SetDistance(c.start.distance);
    controller.SetRoll(c.start.roll);
    controller.SetPan(c.start.pan);
    // These two are plain fields without a setter, so no limit or change report is involved. They
    // are written for every case, as the swing direction may have been flipped by the last one.
    controller.panMode = c.pad.panMode;
    controller.autoRotate = c.start.autoRotate;
    // Places the camera from the start values, so that the step begins with camera and values in
    // agreement.
    controller.Apply();
    CPadState& pad = *GetPadState();
    pad = CPadState{};
    pad.current = static_cast<int16_t>(c.pad.held);
    pad.pressed = static_cast<int16_t>(c.pad.pressed);
    pad.stickX = c.pad.x;
    pad.stickY = c.pad.y;
    // Set in every case, also back to null, so the closed gate of one case cannot hide the pad
    // from the next.
    SetPadInputGate(c.pad.closed ? &ClosedInput : nullptr);

    // The result is checked apart from the values because they can disagree by design: the swing
    // moves the yaw while Step still returns false.
    EXPECT_EQ(controller.Step(0, kFrame), c.changed);
    EXPECT_FLOAT_EQ(controller.GetPitch(), c.end.pitch);
    EXPECT_FLOAT_EQ(controller.GetYaw(), c.end.yaw);
    EXPECT_FLOAT_EQ(controller.GetDistance(), c.end.distance);
    EXPECT_FLOAT_EQ(controller.GetRoll(), c.end.roll);
    ExpectVec(controller.GetPan(), c.end.pan);
    EXPECT_EQ(controller.autoRotate, c.end.autoRotate);
  }
}

TEST_F(CameraControllerTest, TheSwingRunsBetweenTheYawBoundsTurningTheFrameAfterEach) {
  const CameraLimits limits{kOff, kNarrow, kOff, kOff, kOff};
  controller.Init(&base, &limits, true);
  controller.autoRotate = 1;
  struct Frame {
    float yaw;
    int8_t direction;
  };
  // Each frame adds 0.125 in the current direction. The second would reach 0.25 and is cut to 0.2
  // with the direction kept; the third starts at the bound, cannot move, and only turns the
  // direction. The way back runs 0.075, -0.05, -0.175, is cut to -0.2, and spends one more frame
  // there before it climbs to -0.075.
  const Frame kFrames[] = {{0.125f, 1},   {0.2f, 1},   {0.2f, -1}, {0.075f, -1}, {-0.05f, -1},
                           {-0.175f, -1}, {-0.2f, -1}, {-0.2f, 1}, {-0.075f, 1}};
  for (const Frame& frame : kFrames) {
    EXPECT_FALSE(controller.Step(0, kFrame));
    EXPECT_NEAR(controller.GetYaw(), frame.yaw, 1e-6f);
    EXPECT_EQ(controller.autoRotate, frame.direction);
  }
  // The swing places the camera although the frame reports no change.
  igVec3f eye;
  GetSceneCamera().Update(0);
  GetSceneCamera().GetWorldEye(eye);
  // The last yaw is -0.075. The angle comes from the ratio of x to z, so the distance of 10 drops
  // out, and fabs leaves open to which side a positive yaw turns the eye.
  EXPECT_NEAR(std::atan2(std::fabs(eye.x), eye.z), 0.075f, 1e-5f);
}

// SetPan returns whether the stored pan changed, judged after both limits were applied.
TEST_F(CameraControllerTest, ThePanIsCutToItsLengthThenRaisedToItsHeight) {
  struct PanCase {
    const char* name;
    igVec3f pan;
    bool changed;
    igVec3f stored;
  };
  // The first pan has length 7, since 17.64 + 31.36 = 49, and scaling by 5/7 gives (3, 0, 4). The
  // second is about 3.16 long, so its length passes and only the floor of -2 acts on it.
  const PanCase kCases[] = {
      {"length 7 is cut to 5 in the same direction", {4.2f, 0.0f, 5.6f}, true, {3.0f, 0.0f, 4.0f}},
      {"within the length, y below the floor is raised", {1.0f, -3.0f, 0.0f}, true, {1.0f, -2.0f, 0.0f}},
      {"y is raised after the cut", {0.0f, -7.0f, 0.0f}, true, {0.0f, -2.0f, 0.0f}},
      {"a zero pan stays zero", {0.0f, 0.0f, 0.0f}, false, {0.0f, 0.0f, 0.0f}},
  };
  const CameraLimits limits{kOff, kOff, kOff, {1, -2.0f, 5.0f}, kOff};
  controller.Init(&base, &limits, true);
  for (const PanCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a zero pan, so the returned flag does not depend on the previous row.
    controller.SetPan(kZero);
    EXPECT_EQ(controller.SetPan(c.pan), c.changed);
    ExpectVec(controller.GetPan(), c.stored);
  }
}

TEST_F(CameraControllerTest, InitKeepsOrResetsTheValuesUnderTheNewLimits) {
  // Null limits mean no bounds at all, which is why yaw 1 and distance -5 are kept as they are
  // further down. Init also sets the projection from the base setup, without a call to Apply.
  controller.Init(&base, nullptr, true);
  EXPECT_FLOAT_EQ(controller.GetBaseDistance(), 10.0f);
  EXPECT_TRUE(GetRenderLayers().IsProjectionOverridden());
  igMatrix44f projection;
  MakePerspectiveDeg(projection, 54.43f, -1.0f, kCameraAspect, 0.2f, 500.0f);
  // Compared exactly, not within a tolerance, so Init has to arrive at the same floats as
  // MakePerspectiveDeg with these arguments.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GetRenderLayers().GetCameraProjection().m[i], projection.m[i]) << i;

  controller.SetYaw(1.0f);
  controller.SetDistance(-5.0f);
  const CameraLimits limits{kOff, kNarrow, kNear, kOff, kOff};
  // With false the old values are kept but cut to the new limits: yaw 1 falls to 0.2 and distance
  // -5 rises to 2.
  controller.Init(&base, &limits, false);
  EXPECT_FLOAT_EQ(controller.GetYaw(), 0.2f);
  EXPECT_FLOAT_EQ(controller.GetDistance(), 2.0f);
  // With true the values go to zero first. Zero is a legal yaw, but the distance must be at least
  // 2, so it ends there again.
  controller.Init(&base, &limits, true);
  EXPECT_FLOAT_EQ(controller.GetYaw(), 0.0f);
  EXPECT_FLOAT_EQ(controller.GetDistance(), 2.0f);
}

// The centre is the base target plus the pan, and the eye stands at the base distance plus the set
// distance from it. Here that is 10 + 5 = 15 along z from (1, 2, 3), which puts the eye at z = 18.
TEST_F(CameraControllerTest, TheCameraOrbitsThePannedCentreAtTheSummedDistance) {
  controller.Init(&base, nullptr, true);
  controller.SetPan(igVec3f(1.0f, 2.0f, 3.0f));
  controller.SetDistance(5.0f);
  controller.Apply();
  ExpectVec(controller.GetCentre(), igVec3f(1.0f, 2.0f, 3.0f));
  CSceneCamera& camera = GetSceneCamera();
  igVec3f eye, target, up;
  camera.Update(0);
  camera.GetWorldEye(eye);
  camera.GetTarget(target);
  camera.GetWorldUp(up);
  ExpectVec(eye, igVec3f(1.0f, 2.0f, 18.0f));
  ExpectVec(target, igVec3f(1.0f, 2.0f, 3.0f));
  ExpectVec(up, igVec3f(0.0f, 1.0f, 0.0f));

  // A quarter turn of yaw puts the eye beside the centre; a pitch lifts or
  // lowers it; the roll tilts the up direction. The distance holds.
  controller.SetYaw(1.5707964f);
  controller.SetPitch(0.5f);
  controller.SetRoll(0.3f);
  controller.Apply();
  camera.Update(0);
  camera.GetWorldEye(eye);
  camera.GetWorldUp(up);
  // Measured from the panned centre, not from the origin, because that is the point the camera
  // turns about.
  const float dx = eye.x - 1.0f, dy = eye.y - 2.0f, dz = eye.z - 3.0f;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 15.0f, 1e-4f);
  // The height is 15 * sin(0.5), about 7.19. The sign is left open, so the test does not fix
  // whether a positive pitch lifts or lowers the eye.
  EXPECT_NEAR(std::fabs(dy), 15.0f * std::sin(0.5f), 1e-4f);
  // After a quarter turn the whole horizontal part of the offset, 15 * cos(0.5) or about 13.16,
  // lies along x, so nothing is left in z.
  EXPECT_NEAR(dz, 0.0f, 1e-4f);
  EXPECT_NEAR(up.x * up.x + up.y * up.y + up.z * up.z, 1.0f, 1e-5f);
  // Row 1 of the camera matrix is its up axis, so the scene camera must report the same direction,
  // roll included.
  igVec3f row1{controller.GetCameraMatrix()(1, 0), controller.GetCameraMatrix()(1, 1),
               controller.GetCameraMatrix()(1, 2)};
  ExpectVec(up, row1);
}

// The guide model from a small archive (model file 1355 present or not),
// and the render layers over a test context.
class CameraGuideTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    testing::model::StartStage(context);
    GetSceneCamera().Init();
    *GetPadState() = CPadState{};
    base = BaseSetup();
    controller.angleSpeed = 1.0f;
  }
  // The layers drop what they hold while the context still lives.
  void TearDown() override {
    controller.ReleaseGuide();
    *GetPadState() = CPadState{};
    GetRenderLayers() = CRenderLayers();
    PSPContextFixture::TearDown();
  }
  // The disc's archives: the guide as file 1355, or only another model.
  void Mount(bool withGuide) {
    testing::model::BindDisc(devices, {{withGuide ? kCameraGuideFile : testing::model::kModelFile, "guide.igb",
                                        testing::model::WriteModelBytes(true)}});
  }
  // LoadGuide is polled and returns true once the load has ended. The bound of 16 calls turns a
  // load that never ends into a failed assertion instead of a hang.
  bool LoadGuide() {
    bool done = false;
    for (int calls = 0; calls < 16 && !done; ++calls) done = controller.LoadGuide();
    return done;
  }
  // The child list can be null, so it is tested before the search; indexOf gives a negative index
  // for a node that is not in it.
  bool InGuideTarget() const {
    Gap::Sg::igGroup* group = GetRenderLayers().GetTargetGroup(kCameraGuideTarget);
    return group->_childList && group->_childList->indexOf(controller.GetGuideNode(), 0) >= 0;
  }

  io_test::DeviceSandbox devices;
  CameraSetup base{};
  CCameraController controller;
};

TEST_F(CameraGuideTest, TheGuideMarksTheCentreAndStepsUpdateTheCamera) {
  Mount(true);
  ASSERT_TRUE(LoadGuide());
  ASSERT_NE(controller.GetGuideNode(), nullptr);
  ASSERT_NE(controller.GetGuideNode()->getChildCount(), 0) << "the model's scene hangs below";
  // In a 4x4 matrix stored in 16 floats the diagonal sits at 0, 5, 10 and 15, so this expects the
  // identity before the guide is first placed.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(controller.GetGuideNode()->_m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

  controller.Init(&base, nullptr, true);
  controller.ShowGuide();
  EXPECT_TRUE(InGuideTarget());
  // A step that changes the yaw turns the guide with the camera, sets it at
  // the centre and brings the scene camera's view up to date at once.
  controller.SetPan(igVec3f(0.0f, 1.0f, 0.0f));
  GetPadState()->stickX = 1.0f;
  ASSERT_TRUE(controller.Step(0, kFrame));
  const igMatrix44f& guide = controller.GetGuideNode()->_m;
  const igMatrix44f& camera = controller.GetCameraMatrix();
  // The first 12 floats are rows 0 to 2, the orientation. Row 3 has to differ, as the guide sits
  // at the centre (0, 1, 0) and the camera at the eye.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(guide.m[i], camera.m[i]) << i;
  EXPECT_EQ(guide(3, 0), 0.0f);
  EXPECT_EQ(guide(3, 1), 1.0f);
  EXPECT_EQ(guide(3, 2), 0.0f);
  igVec3f eye;
  // No Update call comes between the step and this read, unlike in the tests above, so the step
  // itself must have refreshed the view.
  GetSceneCamera().GetWorldEye(eye);
  EXPECT_NEAR(eye.x, camera(3, 0), 1e-4f);
  EXPECT_NEAR(eye.z, camera(3, 2), 1e-4f);

  controller.HideGuide();
  EXPECT_FALSE(InGuideTarget());
  // Shown again on purpose, so that ReleaseGuide has to take the node out of the target group as
  // well as drop it.
  controller.ShowGuide();
  controller.ReleaseGuide();
  EXPECT_EQ(controller.GetGuideNode(), nullptr);
  EXPECT_EQ(GetRenderLayers().GetTargetGroup(kCameraGuideTarget)->getChildCount(), 0);
}

// A missing model is not an error for the caller: the load still ends with true and leaves a node
// without children, so stepping needs no special case.
TEST_F(CameraGuideTest, AFailedReadStillEndsWithABareGuide) {
  Mount(false);
  ASSERT_TRUE(LoadGuide());
  ASSERT_NE(controller.GetGuideNode(), nullptr);
  EXPECT_EQ(controller.GetGuideNode()->getChildCount(), 0);
  controller.Init(&base, nullptr, true);
  GetPadState()->stickX = 1.0f;
  EXPECT_TRUE(controller.Step(0, kFrame));
  // The camera's own z would be about 10 * cos(0.25) = 9.69 after this step, so 0 shows that the
  // node follows the centre and not the eye.
  EXPECT_EQ(controller.GetGuideNode()->_m(3, 2), 0.0f) << "set at the centre";
}

}  // namespace
}  // namespace stage
