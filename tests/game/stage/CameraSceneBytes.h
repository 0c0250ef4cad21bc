// The camera scene of the generated disc (tools/discgen/igDiscCamera.h) for
// the stage tests, under the names the tests use.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igDataPump.h"
#include "tools/discgen/igDiscCamera.h"

namespace stage::testing {

inline constexpr int64_t kSecond = Gap::Sg::discgen::kCameraSecond;

// The pooled text of a name, as a loaded node's name holds it.
inline Gap::Core::igStringRef Pooled(const char* text) {
  Gap::Core::igStringRef name;
  name.adopt(Gap::Core::igInternShared(text));
  return name;
}

namespace detail {

inline Gap::Sg::igTransform* Rig(const char* name, float scale, float degrees, const Gap::Math::igVec3f& position,
                                 Gap::Sg::igGroup* parent) {
  return Gap::Sg::discgen::makeCameraRig(name, scale, degrees, position, parent);
}

inline Gap::Sg::igCamera* Camera(const char* name, float fov, Gap::Sg::igGroup* parent) {
  return Gap::Sg::discgen::makeCamera(name, fov, parent);
}

// A pump moving `camera`'s field of view from 40 degrees at 0 s to 80 at 10 s.
inline Gap::Utils::igDataPump* FieldOfViewPump(Gap::Sg::igCamera* camera) {
  Gap::Utils::igDataPump* pump = Gap::Sg::discgen::makeFieldOfViewPump(camera);
  EXPECT_NE(pump, nullptr);
  return pump;
}

}  // namespace detail

// The file's bytes; empty when the writer fails.
inline std::string WriteCameraSceneBytes() { return Gap::Sg::discgen::writeCameraSceneBytes(); }

}  // namespace stage::testing
