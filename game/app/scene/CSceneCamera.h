// The single camera of the 3D scene. In look-at mode a caller places it by
// eye, target and up; the view is rebuilt only when one of them changed. In
// animated mode it follows a camera path of a camera scene (an IGB file
// whose scene info lists camera paths and whose pump infos drive the camera
// node's fields), timed from a start time on the application clock, and
// hands each projection the camera produces to the render layers. A second,
// fixed overlay view looks from (0, 0, 5) at the origin. Main thread only;
// nothing is allocated per frame, a load allocates its pump-list array.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igStringRef.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igGraphPath.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/utils/igDataPump.h"

namespace stage {

inline constexpr int32_t kCameraSceneSlots = 2;
// A start time that keeps the running camera clock on a new binding.
inline constexpr int64_t kKeepStartTime = -1;

// The pump infos of one camera scene; the array is from the game pool.
struct CameraPumpList {
  int32_t count;
  Gap::Utils::igDataPumpInfo** infos;
};

class CSceneCamera {
 public:
  // Look-at mode, eye (0, 0, 15), target the origin, load step 0, the
  // overlay view built. The up vector stays as it was (zero until set).
  void Init();

  void ResetLoadStep() { _loadStep = 0; }
  // Each stores its vector and marks the view for rebuilding.
  void SetEye(float x, float y, float z);
  void SetTarget(float x, float y, float z);
  void SetUp(float x, float y, float z);
  void SetTargetVec(const Gap::Math::igVec3f& target);

  const Gap::Math::igMatrix44f& GetViewMatrix() const { return _view; }
  const Gap::Math::igMatrix44f& GetOverlayViewMatrix() const { return _overlayView; }
  void GetTarget(Gap::Math::igVec3f& out) const { out = _target; }
  // The eye and the up direction in world space, from the view (either mode).
  void GetWorldEye(Gap::Math::igVec3f& out) const;
  void GetWorldUp(Gap::Math::igVec3f& out) const;
  // -x, +y and -z of the overlay view in world space.
  void GetFixedLeft(Gap::Math::igVec3f& out) const;
  void GetFixedUp(Gap::Math::igVec3f& out) const;
  void GetFixedForward(Gap::Math::igVec3f& out) const;

  // Polled once a frame: loads camera-scene file `fileId` into scene slot
  // `index` (0 or 1) through the file loader. True once finished, whether
  // or not the file loaded; a failed load leaves both slots empty and the
  // camera in look-at mode.
  bool LoadScene(int32_t index, int32_t fileId);
  // What a finished load keeps of the resource manager's directory
  // `directory`: its first scene info in slot `index` (null without one)
  // and its pump infos, taken by index until one is missing, as the slot's
  // pump list; the bound pumps are dropped. An index other than 0 or 1
  // does nothing.
  void TakeScene(int32_t index, const char* directory);
  // Binds the camera named `name` (names compare as pooled texts) from
  // `scene`'s camera paths, or from scene slot `index` when `scene` is null,
  // as the animated camera. Its pumps come from slot `index`'s pump infos
  // (none for another index). `start` becomes the start time unless it is
  // kKeepStartTime. False, and the camera unbound, when no path ends in a
  // camera of that name; else its projection is written to `projection` and
  // the camera branches of every path leave their first node, so that the
  // camera nodes are not drawn.
  bool BindAnimation(Gap::Sg::igSceneInfo* scene, int32_t index, const Gap::Core::igStringRef& name,
                     Gap::Math::igMatrix44f& projection, int64_t start);
  // Back to look-at mode; the bound pumps stay until the next load or bind.
  void UnbindAnimation();
  void ReleaseScenes();

  // Advances the camera to absolute time `now` (ns): the animated camera's
  // rigid view and pumps at now - start, or the look-at view when it
  // changed. Answers the view.
  const Gap::Math::igMatrix44f& Update(int64_t now, float frameTime = 0.0f);

  bool IsAnimated() const { return _animated != 0; }
  int64_t GetStartTime() const { return _startTime; }
  Gap::Sg::igSceneInfo* GetScene(int32_t index) const { return _scenes[index]; }
  const CameraPumpList& GetPumpList(int32_t index) const { return _pumpLists[index]; }
  Gap::Utils::igDataPumpList* GetBoundPumps() const { return _boundPumps; }
  Gap::Sg::igCamera* GetBoundCamera() const { return _boundCamera; }

 private:
  void ReleasePumpList(CameraPumpList& list);

  int32_t _loadStep = 0;
  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> _scenes[kCameraSceneSlots];
  Gap::Math::igVec3f _eye{};
  Gap::Math::igVec3f _target{};
  Gap::Math::igVec3f _up{};
  Gap::Math::igMatrix44f _view{};
  Gap::Math::igMatrix44f _overlayView{};
  Gap::Core::igSmartPointer<Gap::Sg::igGraphPath> _boundPath;
  Gap::Core::igSmartPointer<Gap::Sg::igCamera> _boundCamera;
  uint8_t _dirty = 0;
  uint8_t _animated = 0;
  int64_t _startTime = 0;
  CameraPumpList _pumpLists[kCameraSceneSlots] = {};
  Gap::Core::igSmartPointer<Gap::Utils::igDataPumpList> _boundPumps;
};

// The program-wide scene camera.
CSceneCamera& GetSceneCamera();

}  // namespace stage
