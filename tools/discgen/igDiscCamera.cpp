/*
 * Builds the camera scene and serialises it, from helpers that also serve other scenes. Nodes are
 * appended to a parent and then released, so the pointers handed back are borrowed from the graph.
 * Pumps and infos are different: their creating reference stays with the caller until it is passed
 * on, and writeInfoListBytes uses up the references of the infos it is given.
 */
#include "tools/discgen/igDiscCamera.h"

#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/discgen/KruHubSceneParts.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg::discgen {

igTransform* makeCameraRig(const char* name, float scale, float degrees, const Math::igVec3f& position,
                           igGroup* parent) {
  auto* rig = igTransform::instantiateFromPool(nullptr);
  rig->setName(name);
  // The factor is pi / 180, turning degrees into radians.
  Math::igMatrix44f::makeEulerRotation(rig->_m, 0.0f, degrees * 0.017453292f, 0.0f);
  // Scales the rotation part alone: elements 3, 7 and 11 keep their values and 12 to 15 are not
  // reached. The translation is set afterwards, so `position` is not multiplied by `scale`.
  for (int i = 0; i < 12; ++i) rig->_m.m[i] *= (i % 4 == 3) ? 1.0f : scale;
  Math::igMatrix44f::setTranslation(rig->_m, world(position));
  parent->appendChild(rig);
  rig->release();
  return rig;
}

igCamera* makeCamera(const char* name, float fov, igGroup* parent) {
  auto* node = igCamera::instantiateFromPool(nullptr);
  node->setName(name);
  node->_horizontalFieldOfView = fov;
  node->_nearPlane = world(0.5f);
  node->_farPlane = world(100.0f);
  parent->appendChild(node);
  node->release();
  return node;
}

void addCameraPath(igSceneInfo* scene, std::initializer_list<igNode*> nodes) {
  auto* path = igGraphPath::instantiateFromPool(nullptr);
  // The path keeps the order given; the callers here list the nodes from the root down to the
  // camera.
  for (igNode* node : nodes) path->_path->append(node);
  scene->_cameras->append(path);
  path->release();
}

Utils::igDataPump* makePump(Utils::igDataPumpInterface* interface, Core::igObject* destination, const char* field) {
  auto* pump = Utils::igDataPump::instantiateFromPool(nullptr);
  pump->setInterface(interface);
  // The interface is given up before the destination is tried, so releasing the pump is the whole
  // cleanup on failure, and the caller must not release the interface in either case.
  interface->release();
  if (!pump->setDestination(destination, field)) {
    pump->release();
    return nullptr;
  }
  return pump;
}

Utils::igDataPump* makeFieldOfViewPump(igCamera* camera) {
  auto* source = Utils::igDataPumpFloatSource::instantiateFromPool(nullptr);
  source->_timeList = Core::igLongList::instantiateFromPool(nullptr);
  source->_floatList = Core::igFloatList::instantiateFromPool(nullptr);
  // Times and values are paired by index, so both lists need the same number of entries in the
  // same order. Between the two keys the value runs linearly: 5 s gives 60 degrees.
  for (int64_t key : {int64_t{0}, kFieldOfViewPumpEnd})
    source->_timeList->appendArraySized(1, &key, Core::igLongList::kElementSize);
  for (float value : {kFieldOfViewStart, kFieldOfViewEnd})
    source->_floatList->appendArraySized(1, &value, Core::igFloatList::kElementSize);
  source->_timeMode = Utils::IG_UTILS_PLAY_MODE_CLAMP;
  source->_timeDuration = kFieldOfViewPumpEnd;
  auto* interface = Utils::igDataPumpFloatLinearInterface::instantiateFromPool(nullptr);
  interface->_source = source;
  return makePump(interface, camera, "_horizontalFieldOfView");
}

std::string writeInfoListBytes(std::initializer_list<Core::igInfo*> infos) {
  auto* file = Core::igIGBFile::instantiateFromPool(nullptr);
  for (Core::igInfo* info : infos) file->addInfo(info);
  int written = 0;
  std::string bytes = Core::igbgen::writeDirectoryBytes(file, false, &written);
  file->release();
  // The infos are released whether or not the write succeeded, so a caller must not touch them
  // after this call.
  for (Core::igInfo* info : infos) info->release();
  return written > 0 ? bytes : std::string();
}

std::string writeCameraSceneBytes() {
  auto* scene = igSceneInfo::instantiateFromPool(nullptr);
  auto* root = igGroup::instantiateFromPool(nullptr);
  root->setName("root");
  scene->setSceneGraph(root);
  root->release();  // the scene holds it
  const Math::igVec3f aim = world(Math::igVec3f(kSongCameraAim[0], kSongCameraAim[1], kSongCameraAim[2]));
  std::vector<TransformKey> keys;
  // The bound is inclusive: with 8 eyes there are 9 keys, and k = 8 wraps to eye 0 at 16 s. The
  // loop thus ends where it starts, without a jump.
  for (int k = 0; k <= kSongCameraKeys; ++k) {
    const float* eye = kSongCameraEyes[k % kSongCameraKeys];
    keys.push_back({k * kSongCameraKeyStep, lookingMatrix(world(Math::igVec3f(eye[0], eye[1], eye[2])), aim)});
  }
  igTransform* rig = makeKeyedTransform("camera_01", keys, kSongCameraLoopEnd, true, root);
  igCamera* first = makeCamera("camera_01Shape", 60.0f, rig);
  auto* other = makeNode<igTransform>("igTransform", "camera_02", root);
  other->_m = lookingMatrix(world(Math::igVec3f(kSecondCameraEye[0], kSecondCameraEye[1], kSecondCameraEye[2])), aim);
  // Doubles the axes but leaves the eye position as lookingMatrix set it, in the same way as
  // makeCameraRig.
  for (int i = 0; i < 12; ++i) other->_m.m[i] *= (i % 4 == 3) ? 1.0f : 2.0f;
  igCamera* second = makeCamera("camera_02Shape", 45.0f, other);
  addCameraPath(scene, {root, rig, first});
  addCameraPath(scene, {root, other, second});
  auto* pumps = Utils::igDataPumpInfo::instantiateFromPool(nullptr);
  pumps->setName("camera_01Shape");
  Utils::igDataPump* pump = makeFieldOfViewPump(first);
  // writeInfoListBytes is not reached on this path, so both infos are released here; the cameras
  // and their paths go with the scene that holds them.
  if (!pump) {
    scene->release();
    pumps->release();
    return {};
  }
  pumps->addDataPump(pump);
  pump->release();
  return writeInfoListBytes({scene, pumps});
}

}  // namespace Gap::Sg::discgen
