// The room's scripted camera: an eye, three angles (degrees) and a target
// turned into a camera frame by one of three modes each frame, then written
// into the scene camera with the room's perspective. The MP3 theater keeps
// a rig of its own with the same operations.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace stage {
class CRenderLayers;
class CSceneCamera;
}  // namespace stage

namespace LumisongRoom {

// The room's view: field of view (degrees), aspect and planes.
inline constexpr float kRoomFieldOfView = 54.43f;
inline constexpr float kRoomAspect = 1.7647059f;
inline constexpr float kRoomNearPlane = 1.25f;
inline constexpr float kRoomFarPlane = 1000.0f;

enum VRCameraMode : int32_t { kCameraFromEye = 0, kCameraOrbit = 1, kCameraLookAt = 2 };

class CVRCameraRig {
 public:
  // Vectors, distance, y-angle limits and the limits flag 0, the matrix
  // the identity; the x-angle limits stay as they are.
  void SetUp();

  // Mode 0: each angle wrapped once into 0..360; the matrix is the turn by
  // the angles, then the move to the eye; target = eye + distance x row 2.
  void PlaceFromEye();
  // Mode 1: with the limits on, angle 0 is clamped into the x-angle limits
  // and angle 1 into the y-angle limits (minimum first); matrix = move by
  // (0, 0, -distance), the turn, the move to the target; eye = row 3.
  void OrbitTarget();
  // Mode 2: rows right, up, forward, eye looking from the eye at the
  // target; distance = their distance. With the target on the eye, or
  // straight above or below it, there is no frame to build: the rows keep
  // the last frame and row 3 takes the eye.
  void LookAtTarget();
  // Runs the mode's operation (0, 1 or 2; others do nothing).
  void Place(int32_t mode);
  // Writes eye, up (row 1) and target (eye + row 2) into the camera,
  // updates it at `now` and sets the room's projection on the layers.
  void Apply(stage::CSceneCamera& camera, stage::CRenderLayers& layers, int64_t now, float frameTime) const;

  Gap::Math::igVec3f eye{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f angles{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f target{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f spare{0.0f, 0.0f, 0.0f};
  float distance = 0.0f;
  Gap::Math::igMatrix44f matrix{};
  float yLimits[2] = {0.0f, 0.0f};
  float xLimits[2] = {0.0f, 0.0f};
  int32_t limitsOn = 0;
};

}  // namespace LumisongRoom
