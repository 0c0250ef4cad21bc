/*
 * Fills the hub's singer places and cameras by looking nodes up by name in the room's scene graph.
 * Each lookup writes a usable default when its node is absent, so loading has no failure result
 * and callers need no check. A camera is pieced together from up to three nodes that share a name
 * stem, and the last camera read is also passed on to the game data.
 */
#include "game/hub/core/HubRoomView.h"

#include <cstdio>
#include <cstring>

#include "engine/math/igVec3f.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"

namespace MyRoom {

namespace {

// Node names are built in buffers of this size.
constexpr size_t kNameSize = 30;

// The node-name formats of the four cameras, with their numbers.
constexpr const char* kBaseCameraFormat = "camera_base_%02d";
constexpr const char* kZoomInCameraFormat = "camera_zoomin_%02d";
constexpr const char* kZoomOutCameraFormat = "camera_zoomout_%02d";

void ResetRecord(CameraRecord& record) {
  ResetCameraRecord(record);
  // Runs after the shared reset, so a record without a camera aims at the origin whatever that
  // reset leaves here.
  std::memset(record.vector, 0, sizeof record.vector);
}

Gap::Sg::igNode* Find(Gap::Sg::igNode* root, const char* name, Gap::Core::igMetaObject* meta) {
  return root != nullptr ? Gap::Sg::igNode::findNamedNode(root, name, meta) : nullptr;
}

void ReadNumberedCamera(Gap::Sg::igNode* root, const char* format, int32_t number, CameraRecord& out) {
  char name[kNameSize];
  // Number 0 in the base format gives "camera_base_00". The longest name built from these formats,
  // "camera_zoomout_00Shape", has 22 characters and fits; snprintf would cut a longer one, and the
  // lookup would then miss.
  std::snprintf(name, sizeof name, format, number);
  ReadCameraRecord(root, name, out);
}

}  // namespace

void ReadNamedTransform(Gap::Sg::igNode* root, const char* name, Gap::Math::igMatrix44f& out) {
  // The cast relies on the search being given the same class; change both together.
  auto* transform = static_cast<Gap::Sg::igTransform*>(Find(root, name, Gap::Sg::igTransform::getClassMeta()));
  if (transform != nullptr)
    transform->getMatrix(out);
  else
    Gap::Math::igMatrix44f::makeIdentity(out);
}

void ReadCameraRecord(Gap::Sg::igNode* root, const char* name, CameraRecord& out) {
  ResetRecord(out);
  char shapeName[kNameSize];
  std::snprintf(shapeName, sizeof shapeName, "%sShape", name);
  auto* camera = static_cast<Gap::Sg::igCamera*>(Find(root, shapeName, Gap::Sg::igCamera::getClassMeta()));
  // Without its camera node the record stays the reset one: a room file
  // lacking a camera still gives a usable view.
  if (camera == nullptr) return;
  Gap::Math::igMatrix44f matrix;
  ReadNamedTransform(root, name, matrix);
  std::memcpy(out.matrix, matrix.m, sizeof out.matrix);
  char aimName[kNameSize];
  std::snprintf(aimName, sizeof aimName, "%s_aim", name);
  Gap::Math::igMatrix44f aim;
  // A missing aim node gives the identity, whose translation is zero, so the camera then aims at
  // the origin.
  ReadNamedTransform(root, aimName, aim);
  Gap::Math::igVec3f target;
  Gap::Math::igMatrix44f::getTranslation(aim, target);
  out.vector[0] = target.x;
  out.vector[1] = target.y;
  out.vector[2] = target.z;
  out.fieldOfView = camera->_horizontalFieldOfView;
  out.nearPlane = camera->_nearPlane;
  out.farPlane = camera->_farPlane;
}

void CRoomView::Reset() {
  Gap::Math::igMatrix44f::makeIdentity(base);
  Gap::Math::igMatrix44f::makeIdentity(main);
  Gap::Math::igMatrix44f::makeIdentity(sub);
  ResetRecord(baseCamera);
  ResetRecord(zoomInCamera);
  ResetRecord(zoomOutCamera);
  ResetRecord(altCamera);
}

void CRoomView::Load(const Gap::Sg::igSceneInfo* scene) {
  // A null root needs no branch of its own: the lookups below find nothing and write their
  // defaults over earlier values.
  Gap::Sg::igNode* root = scene != nullptr ? scene->_sceneGraph : nullptr;
  ReadNamedTransform(root, "loc_base", base);
  ReadNamedTransform(root, "loc_main", main);
  ReadNamedTransform(root, "loc_sub", sub);
  ReadNumberedCamera(root, kBaseCameraFormat, 0, baseCamera);
  ReadNumberedCamera(root, kZoomInCameraFormat, 0, zoomInCamera);
  ReadNumberedCamera(root, kZoomOutCameraFormat, 0, zoomOutCamera);
  ReadNumberedCamera(root, kBaseCameraFormat, 1, altCamera);
  // Copied even when the node was missing, so the game data then holds the reset record, not an
  // earlier room's camera.
  CopyCameraRecord(GetGameData().GetCameraRecord(), altCamera);
}

}  // namespace MyRoom
