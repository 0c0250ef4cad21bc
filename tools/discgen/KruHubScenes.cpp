/*
 * Builds the hub's four scenes in code and hands them over as file bytes. Each builder makes a
 * scene root, hangs boxes, transforms or cameras from it and writes the finished scene out.
 * Positions are given in room coordinates and pass through world() on the way into a node, while
 * scales, angles and lens values go in unconverted. The builders share no state, so each can run
 * without the others.
 */
#include "tools/discgen/KruHubScenes.h"

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "tools/discgen/KruHubSceneParts.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// Both corners are converted here, so callers pass plain room coordinates. Under a moving parent
// they are relative to that parent.
void box(const char* name, const igVec3f& min, const igVec3f& max, uint32_t colour, igGroup* parent) {
  makeGeometry(name, makeBoxAttr(world(min), world(max), colour), parent);
}

// A transform at `eye` looking at `target` with y up (the inverse of the
// view the scene camera makes from them), appended to `parent`.
igTransform* makeLookingTransform(const char* name, const igVec3f& eye, const igVec3f& target, igGroup* parent) {
  auto* transform = makeNode<igTransform>("igTransform", name, parent);
  transform->_m = lookingMatrix(eye, target);
  return transform;
}

}  // namespace

std::string writeHubLayoutBytes() {
  igGroup* root = nullptr;
  // Fills in `root`, so it has to come before any node is made. The duration is 0 as nothing in
  // the layout moves.
  igSceneInfo* scene = makeSceneRoot("roomLayout", 0, root);
  for (const HubSingerPlace& place : kHubSingerPlaces) {
    auto* transform = makeNode<igTransform>("igTransform", place.name, root);
    transform->_m = placedMatrix(world(igVec3f(place.x, place.y, place.z)), place.yaw);
  }
  for (const HubCamera& record : kHubCameras) {
    const igVec3f eye = world(igVec3f(record.eye[0], record.eye[1], record.eye[2]));
    const igVec3f aim = world(igVec3f(record.aim[0], record.aim[1], record.aim[2]));
    igTransform* place = makeLookingTransform(record.name, eye, aim, root);
    const std::string shape = std::string(record.name) + "Shape";
    // The camera hangs below the transform, whose matrix gives it its place and direction.
    igCamera* camera = makeCamera(shape.c_str(), record.fieldOfView, place);
    // The lens is the game's own, in its units.
    camera->_nearPlane = record.nearPlane;
    camera->_farPlane = record.farPlane;
    // Hangs from the root, not from the camera's transform, so the aim stays in room coordinates
    // and is not turned with the camera.
    makeTranslation((std::string(record.name) + "_aim").c_str(), aim, root);
  }
  return writeInfoListBytes({scene});
}

std::string writeHubStageBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("room", kRoomLoopEnd, root);
  box("floor", igVec3f(-4, -0.1f, -3), igVec3f(4, 0, 4), rgba(176, 128, 84), root);
  // Its top lies 0.02 above the floor's, which ends at y = 0, so the two surfaces do not coincide.
  box("rug", igVec3f(-1.2f, 0, -1.0f), igVec3f(1.6f, 0.02f, 1.2f), rgba(200, 90, 110), root);
  box("backWall", igVec3f(-4, 0, -3.1f), igVec3f(4, 3.2f, -3), rgba(230, 220, 190), root);
  box("leftWall", igVec3f(-4.1f, 0, -3), igVec3f(-4, 3.2f, 4), rgba(210, 200, 175), root);
  box("rightWall", igVec3f(4, 0, -3), igVec3f(4.1f, 3.2f, 4), rgba(210, 200, 175), root);
  // Stands between 0.01 and 0.05 in front of the back wall's face at z = -3, so the wall does not
  // hide it.
  box("window", igVec3f(0.6f, 1.3f, -2.99f), igVec3f(2.4f, 2.5f, -2.95f), rgba(140, 190, 240), root);
  box("sofa", igVec3f(-3.3f, 0, -2.6f), igVec3f(-1.3f, 0.5f, -1.8f), rgba(70, 110, 170), root);
  box("sofaBack", igVec3f(-3.3f, 0.5f, -2.6f), igVec3f(-1.3f, 1.0f, -2.35f), rgba(60, 95, 150), root);
  box("shelf", igVec3f(3.0f, 0, -2.8f), igVec3f(3.8f, 2.0f, -2.3f), rgba(120, 80, 50), root);
  box("table", igVec3f(1.6f, 0, 0.6f), igVec3f(2.6f, 0.45f, 1.4f), rgba(150, 100, 60), root);
  return writeInfoListBytes({scene});
}

std::string writeHubPropBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("lamp", kLampLoopEnd, root);
  box("stand", igVec3f(-3.0f, 0, 1.8f), igVec3f(-2.9f, 1.4f, 1.9f), rgba(60, 60, 60), root);
  // The top centre of the stand: x is midway between -3.0 and -2.9, z between 1.8 and 1.9, and y
  // is its height of 1.4. A change to the stand has to be followed here.
  const igMatrix44f low = placedMatrix(world(igVec3f(-2.95f, 1.4f, 1.85f)));
  const igMatrix44f high = placedMatrix(world(igVec3f(-2.95f, 1.5f, 1.85f)));
  // The keys lie at 0, 1 and 2 seconds. The first and last are the same matrix, so the repeat
  // joins without a jump.
  igTransform* shade = makeKeyedTransform("lampShade", {{0, low}, {kLampLoopEnd / 2, high}, {kLampLoopEnd, low}},
                                          kLampLoopEnd, true, root);
  // Relative to the shade, with its base at the shade's origin: at the low key it spans y 1.4 to
  // 1.7 in the room.
  box("shadeBox", igVec3f(-0.25f, 0, -0.25f), igVec3f(0.25f, 0.3f, 0.25f), rgba(250, 230, 150), shade);
  return writeInfoListBytes({scene});
}

std::string writeHubDecorationBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("reaction", kReactionEnd, root);
  const igVec3f overHead = world(igVec3f(0, 1.9f, 0));
  // Both keys share one position and differ only in scale, so the star grows on the spot.
  const igMatrix44f small = placedMatrix(overHead, 0.0f, kBurstScales[0]);
  const igMatrix44f large = placedMatrix(overHead, 0.0f, kBurstScales[1]);
  // Not repeated: the star stays at its large size once the second has passed.
  igTransform* burst = makeKeyedTransform("burst", {{0, small}, {kReactionEnd, large}}, kReactionEnd, false, root);
  // The three bars cross at the transform's origin, so scaling spreads them evenly. An arm of 0.3
  // reaches 0.06 from the centre at first and 0.36 at the end.
  box("burstX", igVec3f(-0.3f, -0.04f, -0.04f), igVec3f(0.3f, 0.04f, 0.04f), rgba(255, 210, 60), burst);
  box("burstY", igVec3f(-0.04f, -0.3f, -0.04f), igVec3f(0.04f, 0.3f, 0.04f), rgba(255, 150, 60), burst);
  box("burstZ", igVec3f(-0.04f, -0.04f, -0.3f), igVec3f(0.04f, 0.04f, 0.3f), rgba(255, 240, 120), burst);
  return writeInfoListBytes({scene});
}

// Passes the builders as function pointers, not as finished bytes, because the classes they write
// must be registered before one of them runs.
bool writeHubSceneFiles(std::vector<DiscSceneFile>& files, std::string& message) {
  return writeSceneFiles({{kHubLayoutFile, "room0080.igb", &writeHubLayoutBytes},
                          {kHubStageFile, "room0081.igb", &writeHubStageBytes},
                          {kHubPropFile, "room0082.igb", &writeHubPropBytes},
                          {kHubDecorationFile, "room0083.igb", &writeHubDecorationBytes}},
                         files, message);
}

}  // namespace Gap::Sg::discgen
