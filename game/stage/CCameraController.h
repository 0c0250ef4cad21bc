// The pad's hold on the scene camera: the stick orbits the camera around a
// centre (or, in pan mode, moves the centre sideways), UP and DOWN change the
// distance, LEFT and RIGHT the roll, L with UP or DOWN moves the centre
// forwards or backwards, SELECT resets, and an optional automatic rotation
// swings the yaw to and fro. Each value may be limited by an optional limit
// record. The camera starts from a base camera record of its owner; an
// optional guide model marks the orbit centre. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "game/app/scene/CModelObject.h"

namespace stage {

// The guide model's file and the render-layer target it is shown in.
inline constexpr int32_t kCameraGuideFile = 1355;
inline constexpr int32_t kCameraGuideTarget = 4;

// The owner's base camera, read only: the matrix's rows are the camera's
// axes (row 1 its up direction) and its translation row the eye.
struct CameraSetup {
  Gap::Math::igMatrix44f matrix;
  Gap::Math::igVec3f target;
  float fieldOfView;  // horizontal, degrees
  float nearPlane;
  float farPlane;
};

// One limit entry: while `on`, the value stays within [min, max]. For the
// pan, max is the longest pan and min the lowest pan height (y).
struct CameraLimit {
  uint8_t on;
  float min;
  float max;
};
static_assert(sizeof(CameraLimit) == 12, "one limit entry");

// The owner's limits, read only.
struct CameraLimits {
  CameraLimit pitch;
  CameraLimit yaw;
  CameraLimit distance;
  CameraLimit pan;
  CameraLimit roll;
};
static_assert(sizeof(CameraLimits) == 60, "five limit entries");

// `value` limited to `max`, then raised to `min`.
float ClampFloat(float min, float value, float max);

class CCameraController {
 public:
  CCameraController() = default;
  CCameraController(const CCameraController&) = delete;
  CCameraController& operator=(const CCameraController&) = delete;

  // Takes the base and the limits (null: none), both kept by the owner:
  // the base distance, the scene camera's target, the base projection for
  // the render layers; then either Reset or the current values passed again
  // through their setters (clamped to the new limits); then Apply.
  void Init(const CameraSetup* base, const CameraLimits* limits, bool reset);

  // Each stores its value clamped by its limit entry while that is on, and
  // answers whether the stored value changed.
  bool SetPitch(float pitch);
  bool SetYaw(float yaw);
  bool SetDistance(float distance);
  bool SetRoll(float roll);
  // With the pan limit on, the vector's length is cut to max (direction
  // kept) and its y raised to min; a zero vector is kept as it is.
  bool SetPan(const Gap::Math::igVec3f& pan);
  // A camera-space move (turned by the camera matrix) added to the pan.
  bool MovePan(const Gap::Math::igVec3f& move);
  // Pitch, yaw, distance, roll and pan 0 through the setters (a limit
  // excluding 0 gives its nearest bound); automatic rotation off.
  void Reset();

  // One frame of pad input; when anything changed, Apply and, with a guide
  // model, the scene camera's update at `now`. Answers whether anything
  // changed (an automatic rotation alone does not count).
  bool Step(int64_t now, float frameTime);
  // The frame's input, `frameTime` seconds long; whether anything changed.
  bool HandleInput(float frameTime);
  // The camera matrix from the base and the current values; the scene
  // camera's eye, target and up from it; the guide model's matrix. Nothing
  // before Init.
  void Apply();

  // Polled once a frame until true: loads the guide model (no clock, no
  // billboard, no time transform) and gives its node the identity matrix.
  // True once a node exists, also after a failed read (a bare node).
  bool LoadGuide();
  // Takes the guide's node out of its target and releases the model.
  void ReleaseGuide();
  void ShowGuide();
  void HideGuide();

  float GetPitch() const { return _pitch; }
  float GetYaw() const { return _yaw; }
  float GetDistance() const { return _distance; }
  float GetRoll() const { return _roll; }
  const Gap::Math::igVec3f& GetPan() const { return _pan; }
  const Gap::Math::igVec3f& GetCentre() const { return _centre; }
  float GetBaseDistance() const { return _baseDistance; }
  const Gap::Math::igMatrix44f& GetCameraMatrix() const { return _cameraMatrix; }
  Gap::Sg::igTransform* GetGuideNode() const { return _guideNode; }

 private:
  // The value limited by `limit` when given and on.
  static float Limit(const CameraLimit* limit, float value);
  const CameraLimit* LimitOf(const CameraLimit CameraLimits::*entry) const;
  // `field` = the value limited by its entry; whether the field changed.
  bool StoreLimited(float& field, const CameraLimit CameraLimits::*entry, float value);

  const CameraSetup* _base = nullptr;
  const CameraLimits* _limits = nullptr;
  CModelObject _guide;
  CModelObject::NodeRef _guideNode;
  float _baseDistance = 0.0f;
  Gap::Math::igVec3f _centre{0.0f, 0.0f, 0.0f};
  Gap::Math::igMatrix44f _cameraMatrix{};

 public:
  // Filled by the owner: per second per unit of stick or key (angles in
  // radians), and the automatic rotation's yaw speed.
  float angleSpeed = 0.0f;
  float distanceSpeed = 0.0f;
  float panSpeed = 0.0f;
  float autoRotateSpeed = 0.0f;

 private:
  float _pitch = 0.0f;
  float _yaw = 0.0f;
  float _distance = 0.0f;
  Gap::Math::igVec3f _pan{0.0f, 0.0f, 0.0f};

 public:
  // The stick pans instead of orbiting.
  uint8_t panMode = 0;

 private:
  float _roll = 0.0f;

 public:
  // 0 off; 1 or -1: the automatic rotation's current direction.
  int8_t autoRotate = 0;
};

}  // namespace stage
