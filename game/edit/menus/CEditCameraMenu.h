// The camera menu: camera shots, stage sets, stage effects and text lines.
// Only its categories and the per-measure operations the main edit
// screen's camera row uses are here so far.
#pragma once

#include <cstdint>

#include "game/app/CKruEditData.h"
#include "game/stage/CCameraController.h"

class CKruEditData;

class CEditCameraMenu {
 public:
  // The kinds of the four categories: camera, stage set, stage effect,
  // text line.
  static constexpr int32_t kCategoryKinds[4] = {3, 0, 22, 6};

  // Whether a slot of the measure holds an event of the four kinds (they
  // share one occupancy plane).
  static bool HasEventsInMeasure(const CKruEditData& edit, int32_t measure);
  // Removes the four categories' events at every slot of the measure, as
  // RemoveCategoryEvent does at the cursor; the cursor goes back to the
  // measure it was on, slot 0. Answers 1.
  static int32_t ClearEventsInMeasure(CKruEditData& edit, int32_t measure);
  // The event of category `item` at the cursor: 0 when there is none. At
  // measure 0, slot 0 the camera, stage set and effect are put back to
  // their defaults instead (1); a text line is removed with its line.
  static int32_t RemoveCategoryEvent(CKruEditData& edit, int32_t item);

  // --- Camera controls (EditCameraControls.cpp) ----------------------------
  using CameraKey = CKruEditData::CameraKey;
  // The controller's orbit values that show a camera: pan (the target less
  // the orbit centre (0, 6, 0), in thousandths), pitch and yaw (radians) and
  // distance offset (from 15).
  struct CameraOrbit {
    Gap::Math::igVec3f pan;
    float pitch;
    float yaw;
    float distance;
  };
  // The orbit values of `camera`, before any limit; false (and `orbit`
  // untouched) for a camera without a look-at matrix: its eye on its
  // target, or its up along its view.
  static bool CameraToOrbit(const CameraKey& camera, CameraOrbit* orbit);
  // The controller's base for edit mode from the edit's kept camera: the
  // kept camera's camera-to-world matrix (left as it was for a camera
  // without a look-at matrix), orbit centre (0, 6, 0), field of view 54.43,
  // planes 0.2 and 500; and the five limits (pitch -89..12 degrees, yaw
  // free, distance offset -12..15, pan length 12, roll 0).
  static void BuildControllerBase(const CameraKey& kept, stage::CameraSetup* base, stage::CameraLimits* limits);
  // The controller shows `camera`: its orbit values through the setters
  // (so the limits clip them), roll 0, then Apply. A camera without a
  // look-at matrix leaves the controller's view as it was.
  static void SetControllerFromCamera(stage::CCameraController& controller, const CameraKey& camera);
  // `destination` takes the pan, pitch, yaw and distance offset of
  // `source` through its setters, roll 0; Apply when `apply`.
  static void CopyControllerView(stage::CCameraController& destination, const stage::CCameraController& source,
                                 bool apply);
  // Speeds from the panel's speed value: rotation 0.5 + value, distance and
  // pan 7.5 x (0.5 + value).
  static void SetControllerSpeed(stage::CCameraController& controller, float value);
};
