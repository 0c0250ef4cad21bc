// A small camera scene as a camera-scene file holds it, built in code and
// written by the engine's writer:
//   root > "rig" (scale 2, turned 90 degrees about y, at (1, 2, 10)) > "camera_01Shape" (60 degrees)
//   root > "other" (at (0, 0, 5)) > "camera_02Shape" (45 degrees)
// both cameras planes 0.5 and 100, a camera path to each, and a pump info
// "camera_01Shape" whose pump moves camera 1's field of view from 40
// degrees at 0 s to 80 degrees at 10 s (held after).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/igbgen/igbFileBytes.h"

namespace stage::testing {

inline constexpr int64_t kSecond = 1000000000;

// The pooled text of a name, as a loaded node's name holds it.
inline Gap::Core::igStringRef Pooled(const char* text) {
  Gap::Core::igStringRef name;
  name.adopt(Gap::Core::igInternShared(text));
  return name;
}

namespace detail {

inline Gap::Sg::igTransform* Rig(const char* name, float scale, float degrees, const Gap::Math::igVec3f& position,
                                 Gap::Sg::igGroup* parent) {
  auto* rig = Gap::Sg::igTransform::instantiateFromPool(nullptr);
  rig->setName(name);
  Gap::Math::igMatrix44f::makeEulerRotation(rig->_m, 0.0f, degrees * 0.017453292f, 0.0f);
  for (int i = 0; i < 12; ++i) rig->_m.m[i] *= (i % 4 == 3) ? 1.0f : scale;
  Gap::Math::igMatrix44f::setTranslation(rig->_m, position);
  parent->appendChild(rig);
  rig->release();
  return rig;
}

inline Gap::Sg::igCamera* Camera(const char* name, float fov, Gap::Sg::igGroup* parent) {
  auto* node = Gap::Sg::igCamera::instantiateFromPool(nullptr);
  node->setName(name);
  node->_horizontalFieldOfView = fov;
  node->_nearPlane = 0.5f;
  node->_farPlane = 100.0f;
  parent->appendChild(node);
  node->release();
  return node;
}

inline void AddPath(Gap::Sg::igSceneInfo* scene, std::initializer_list<Gap::Sg::igNode*> nodes) {
  auto* path = Gap::Sg::igGraphPath::instantiateFromPool(nullptr);
  for (Gap::Sg::igNode* node : nodes) path->_path->append(node);
  scene->_cameras->append(path);
  path->release();
}

// A pump moving `camera`'s field of view from 40 degrees at 0 s to 80 at 10 s.
inline Gap::Utils::igDataPump* FieldOfViewPump(Gap::Sg::igCamera* camera) {
  auto* source = Gap::Utils::igDataPumpFloatSource::instantiateFromPool(nullptr);
  source->_timeList = Gap::Core::igLongList::instantiateFromPool(nullptr);
  source->_floatList = Gap::Core::igFloatList::instantiateFromPool(nullptr);
  for (int64_t key : {int64_t{0}, 10 * kSecond})
    source->_timeList->appendArraySized(1, &key, Gap::Core::igLongList::kElementSize);
  for (float value : {40.0f, 80.0f})
    source->_floatList->appendArraySized(1, &value, Gap::Core::igFloatList::kElementSize);
  source->_timeMode = Gap::Utils::IG_UTILS_PLAY_MODE_CLAMP;
  source->_timeDuration = 10 * kSecond;
  auto* interface = Gap::Utils::igDataPumpFloatLinearInterface::instantiateFromPool(nullptr);
  interface->_source = source;
  auto* pump = Gap::Utils::igDataPump::instantiateFromPool(nullptr);
  pump->setInterface(interface);
  interface->release();
  EXPECT_TRUE(pump->setDestination(camera, "_horizontalFieldOfView"));
  return pump;
}

}  // namespace detail

// The file's bytes; empty when the writer fails.
inline std::string WriteCameraSceneBytes() {
  using namespace detail;
  auto* scene = Gap::Sg::igSceneInfo::instantiateFromPool(nullptr);
  auto* root = Gap::Sg::igGroup::instantiateFromPool(nullptr);
  root->setName("root");
  scene->setSceneGraph(root);
  root->release();  // the scene holds it
  Gap::Sg::igTransform* rig = Rig("rig", 2.0f, 90.0f, Gap::Math::igVec3f(1, 2, 10), root);
  Gap::Sg::igCamera* first = Camera("camera_01Shape", 60.0f, rig);
  Gap::Sg::igTransform* other = Rig("other", 1.0f, 0.0f, Gap::Math::igVec3f(0, 0, 5), root);
  Gap::Sg::igCamera* second = Camera("camera_02Shape", 45.0f, other);
  AddPath(scene, {root, rig, first});
  AddPath(scene, {root, other, second});
  auto* pumps = Gap::Utils::igDataPumpInfo::instantiateFromPool(nullptr);
  pumps->setName("camera_01Shape");
  Gap::Utils::igDataPump* pump = FieldOfViewPump(first);
  pumps->addDataPump(pump);
  pump->release();

  auto* file = Gap::Core::igIGBFile::instantiateFromPool(nullptr);
  file->addInfo(scene);
  file->addInfo(pumps);
  int written = 0;
  std::string bytes = Gap::Core::igbgen::writeDirectoryBytes(file, false, &written);
  file->release();
  scene->release();
  pumps->release();
  return written > 0 ? bytes : std::string();
}

}  // namespace stage::testing
