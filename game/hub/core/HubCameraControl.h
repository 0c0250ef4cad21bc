// The hub's room camera under the pad: the stick's y zooms between the
// zoom-in camera, the base camera and the zoom-out camera of the room view;
// its x turns the singer; SELECT puts both back. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "game/app/CGameData.h"
#include "game/stage/CCameraController.h"

struct ModeRecord;

namespace stage {
class CKruCharacter;
}  // namespace stage

namespace MyRoom {

class CRoomView;

// The view of one zoom value: the blended camera record's eye, aim, up and
// planes.
struct HubCameraPose {
  Gap::Math::igMatrix44f matrix;
  Gap::Math::igVec3f eye;
  Gap::Math::igVec3f target;
  Gap::Math::igVec3f up;
  float fieldOfView;
  float nearPlane;
  float farPlane;
};
// Zoom at or below 0 blends `base` towards `zoomIn` by -zoom, above 0
// towards `zoomOut` by zoom.
HubCameraPose BlendHubCamera(const CameraRecord& base, const CameraRecord& zoomIn, const CameraRecord& zoomOut,
                             float zoom);
// The zoom after one frame of stick y: zoom - y x frame time, within
// [-1, 1].
float StepHubZoom(float zoom, float stickY, float frameTime);

class CHubCamera {
 public:
  CHubCamera() = default;
  CHubCamera(const CHubCamera&) = delete;
  CHubCamera& operator=(const CHubCamera&) = delete;

  // The room view whose cameras the zoom blends; kept, not owned.
  void SetView(const CRoomView* view) { view_ = view; }
  // Limits, the controller from `base`, and with `reset` the base view.
  void Init(const CameraRecord& base, bool reset);
  // One frame of pad input; `singer` (may be null) is turned by the stick's
  // x. True when the zoom or the singer changed.
  bool ProcessPad(const ModeRecord& mode, stage::CKruCharacter* singer);
  // The singer (when given) faces angle 0; zoom 0.
  void ResetView(stage::CKruCharacter* singer);
  // The scene camera and the render layers' projection for `zoom`.
  void ApplyZoom(float zoom);
  float GetZoom() const { return zoom_; }

 private:
  const CRoomView* view_ = nullptr;
  stage::CCameraController controller_;
  stage::CameraLimits limits_{};
  float zoom_ = 0.0f;
  // The base record as the controller reads it, and as the zoom blends it.
  stage::CameraSetup setup_{};
  CameraRecord base_{};
};

}  // namespace MyRoom
