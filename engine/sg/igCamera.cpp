/*
 * Describes the camera node to the object system: two meta enums, a field table with defaults and
 * the class definition under igNode. The node's own operations decline a transform and do nothing
 * on activation, which leaves that behaviour to derived cameras.
 */
#include "engine/sg/igCamera.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

igMetaEnum* getMetaEnum_CameraType() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(CameraPoint),
      IG_ENUMERATOR(CameraTarget),
  };
  if (!kept) kept = igMetaEnum::create("CameraType", rows);
  return kept;
}

igMetaEnum* getMetaEnum_CameraProjectionType() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(CameraPerspective),
      IG_ENUMERATOR(CameraOrthographic),
  };
  // Made on the first call and kept, so that later calls return the same object.
  if (!kept) kept = igMetaEnum::create("CameraProjectionType", rows);
  return kept;
}

// A new camera is a perspective point camera with a horizontal field of view of 45; the rows for
// planes and window edges name no default.
IG_FIELDS(igCamera) = {
    IG_FIELD(igEnumMetaField, _cameraType).metaEnum(&getMetaEnum_CameraType, CameraPoint),
    IG_FIELD(igFloatMetaField, _horizontalFieldOfView).value(45.0f),
    IG_FIELD(igFloatMetaField, _nearPlane),
    IG_FIELD(igFloatMetaField, _farPlane),
    IG_FIELD(igBoolMetaField, _deadfield1),
    IG_FIELD(igFloatMetaField, _left),
    IG_FIELD(igFloatMetaField, _right),
    IG_FIELD(igFloatMetaField, _top),
    IG_FIELD(igFloatMetaField, _bottom),
    IG_FIELD(igEnumMetaField, _projectionType).metaEnum(&getMetaEnum_CameraProjectionType, CameraPerspective),
};
IG_DEFINE_META(igCamera, igNode, .fields = &igCamera::_fields, .libraryGuard = &igSgLibraryGuard)

bool igCamera::canApplyTransform() { return false; }

void igCamera::activate() {}

void igCamera::deactivate() {}

}  // namespace Gap::Sg
