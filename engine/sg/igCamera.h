// A leaf node that carries a camera of the scene.
#pragma once

#include "engine/sg/igNode.h"

namespace Gap::Core {
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Sg {

enum CameraType : int {
  CameraPoint = 0,
  CameraTarget = 1,
};
Core::igMetaEnum* getMetaEnum_CameraType();

enum CameraProjectionType : int {
  CameraPerspective = 0,
  CameraOrthographic = 1,
};
Core::igMetaEnum* getMetaEnum_CameraProjectionType();

class igCamera : public igNode {
  IG_DECLARE_META(igCamera)

 public:
  // A camera takes no matrix.
  bool canApplyTransform() override;

  // --- Virtual operations after igNode's -----------------------------------
  // Called when the camera starts and stops being the one in use; a plain
  // camera has nothing to do.
  virtual void activate();
  virtual void deactivate();

  // Reflected fields (the field order differs from the member order).
  float _horizontalFieldOfView;
  float _nearPlane;
  float _farPlane;
  float _left;
  float _right;
  float _top;
  float _bottom;
  CameraType _cameraType;
  CameraProjectionType _projectionType;
  bool _deadfield1;
};

}  // namespace Gap::Sg
