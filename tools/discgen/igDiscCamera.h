// The disc's camera scene and the pieces it is made of: named rigs and
// cameras, camera paths, and a pump that animates a camera's field of view.
//
// The scene (file 2308, the songs' and the staff roll's camera):
//   root > "camera_01" > "camera_01Shape": the song camera. Its transform
//     swings it to and fro in front of the stage (the singers face +z)
//     through kSongCameraEyes, one key every kSongCameraKeyStep and back to
//     the first at kSongCameraLoopEnd, repeating, always looking at
//     kSongCameraAim; its pump moves its field of view from 40 degrees at
//     0 s to 80 degrees at 10 s (held after). At every time, under the field
//     of view of that time, it frames the stage origin and singers standing
//     within kSongCameraFramedX of it, from their feet to
//     kSongCameraFramedHeight.
//   root > "camera_02" (scaled by 2, at kSecondCameraEye looking at the
//     aim) > "camera_02Shape" (45 degrees): a still view of the same stage,
//     its rig's scale for the scene camera to drop.
// Both cameras have planes 0.5 and 100, a camera path each, and the pump
// info "camera_01Shape" holds the field of view pump.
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

// The song camera's path: its eyes (x, y, z) at 0, 2, 4 ... 14 s, back at
// the first at 16 s.
inline constexpr int kSongCameraKeys = 8;
inline constexpr int64_t kSongCameraKeyStep = 2 * kCameraSecond;
inline constexpr int64_t kSongCameraLoopEnd = kSongCameraKeys * kSongCameraKeyStep;
inline constexpr float kSongCameraEyes[kSongCameraKeys][3] = {
    {0.0f, 1.8f, 6.4f}, {2.0f, 2.1f, 5.6f},  {3.2f, 2.5f, 4.4f},  {1.7f, 1.5f, 4.8f},
    {0.0f, 1.2f, 5.2f}, {-1.8f, 1.6f, 4.8f}, {-3.0f, 2.5f, 4.3f}, {-2.0f, 2.0f, 5.4f},
};
inline constexpr float kSongCameraAim[3] = {0.0f, 0.9f, 0.0f};
// What the song camera frames: x within this of the origin, y from 0 to
// this.
inline constexpr float kSongCameraFramedX = 1.0f;
inline constexpr float kSongCameraFramedHeight = 1.7f;
inline constexpr float kSecondCameraEye[3] = {0.0f, 1.5f, 7.0f};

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
