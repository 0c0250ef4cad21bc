// The disc's camera scene and the pieces it is made of: named rigs and
// cameras, camera paths, and a pump that animates a camera's field of view.
//
// The scene:
//   root > "rig" (scale 2, turned 90 degrees about y, at (1, 2, 10)) > "camera_01Shape" (60 degrees)
//   root > "other" (at (0, 0, 5)) > "camera_02Shape" (45 degrees)
// both cameras planes 0.5 and 100, a camera path to each, and a pump info
// "camera_01Shape" whose pump moves camera 1's field of view from 40
// degrees at 0 s to 80 degrees at 10 s (held after).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/math/igVec3f.h"

namespace Gap::Core {
class igInfo;
class igObject;
}  // namespace Gap::Core
namespace Gap::Utils {
class igDataPump;
class igDataPumpInterface;
}  // namespace Gap::Utils
namespace Gap::Sg {
class igCamera;
class igGroup;
class igNode;
class igSceneInfo;
class igTransform;
}  // namespace Gap::Sg

namespace Gap::Sg::discgen {

inline constexpr int64_t kCameraSecond = 1000000000;
// The field of view pump's keys: (0 s, 40 degrees) and (10 s, 80 degrees).
inline constexpr int64_t kFieldOfViewPumpEnd = 10 * kCameraSecond;
inline constexpr float kFieldOfViewStart = 40.0f;
inline constexpr float kFieldOfViewEnd = 80.0f;

// A transform scaled by `scale`, turned `degrees` about y and placed at
// `position`, appended to `parent` (which holds the only reference).
igTransform* makeCameraRig(const char* name, float scale, float degrees, const Math::igVec3f& position,
                           igGroup* parent);
// A camera of horizontal field of view `fov` and planes 0.5 and 100,
// appended to `parent`.
igCamera* makeCamera(const char* name, float fov, igGroup* parent);
// Appends a camera path through the nodes to the scene's camera list.
void addCameraPath(igSceneInfo* scene, std::initializer_list<igNode*> nodes);
// A new pump writing the interface's value into `destination`'s field
// `field` (with its underscore); takes the interface's reference. Null when
// the destination has no such field. The caller holds one reference.
Utils::igDataPump* makePump(Utils::igDataPumpInterface* interface, Core::igObject* destination, const char* field);
// A new pump moving the camera's field of view over the keys above,
// clamped; null when it cannot bind to the camera. The caller holds one
// reference.
Utils::igDataPump* makeFieldOfViewPump(igCamera* camera);

// The bytes of an IGB file whose directory holds the infos in order; takes
// the callers' references. Empty when the writer fails.
std::string writeInfoListBytes(std::initializer_list<Core::igInfo*> infos);

// The camera scene file's bytes; empty when it cannot be made.
std::string writeCameraSceneBytes();

}  // namespace Gap::Sg::discgen
