// The hub room's named places and cameras, read once from the room-layout
// model: three singer positions ("loc_base", "loc_main", "loc_sub") and four
// camera records ("camera_base_00", "camera_zoomin_00", "camera_zoomout_00",
// "camera_base_01"). Main thread only.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "game/app/CGameData.h"

namespace Gap::Sg {
class igNode;
class igSceneInfo;
}  // namespace Gap::Sg

namespace MyRoom {

class CRoomView {
 public:
  CRoomView() { Reset(); }

  // Every member from the scene graph of `scene`, then `altCamera` into the
  // game data's camera record. A missing scene, graph or node leaves its
  // member at the reset value (identity, or the reset camera record).
  void Load(const Gap::Sg::igSceneInfo* scene);
  // Transforms to the identity, cameras to the reset camera record.
  void Reset();
  // Where a lone singer stands.
  const Gap::Math::igMatrix44f& GetBase() const { return base; }

  Gap::Math::igMatrix44f base;
  Gap::Math::igMatrix44f main;
  Gap::Math::igMatrix44f sub;
  CameraRecord baseCamera;
  CameraRecord zoomInCamera;
  CameraRecord zoomOutCamera;
  CameraRecord altCamera;
};

// The matrix of the transform named `name` below `root`; the identity when
// there is none.
void ReadNamedTransform(Gap::Sg::igNode* root, const char* name, Gap::Math::igMatrix44f& out);
// Camera record `name`: the transform `name`, the aim from `name` + "_aim"
// and the planes from the camera `name` + "Shape". Without the camera node
// the whole record is the reset camera record.
void ReadCameraRecord(Gap::Sg::igNode* root, const char* name, CameraRecord& out);

}  // namespace MyRoom
