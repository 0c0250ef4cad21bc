/*
 * Loads a theme's stage and six furniture models over many calls, places them, and hides furniture
 * near the camera. LoadRoomTheme is polled and keeps its place in _step; PollStage and
 * PollFurniture do the waiting, and FailFile and FallBack turn to the singer's own theme when
 * something is not available. File ids follow from _currentTheme, so it is set before the stage
 * step. Once loaded, UpdateRoomTheme runs each frame with the camera position.
 */
#include "game/room/support/CVRRoomTheme.h"

#include "engine/math/igMatrix44f.h"
#include "game/room/support/VRModelAttach.h"

namespace LumisongRoom {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// Offsets of the keep-out points in each furniture's own space, one entry per furniture; there is
// no y part.
constexpr float kKeepOutX[kFurnitureCount] = {-10.5f, 8.5f, -1.0f, -10.5f, 2.25f, 3.75f};
constexpr float kKeepOutZ[kFurnitureCount] = {-6.0f, 0.75f, 0.75f, -12.75f, 11.25f, 0.75f};
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr int32_t kThemeTarget = 0;
constexpr int32_t kThemeSlot = 0;

bool IsFurniture(int32_t i) { return i >= 0 && i < kFurnitureCount; }

}  // namespace

bool IsLoadableTheme(int32_t theme, int32_t extraThemeCount) {
  if (theme < 0) return false;
  if (theme < kBuiltInThemeCount) return true;
  // With three extra records theme 18 passes (18 - 16 = 2) and 19 does not. A negative count lets
  // every extra theme through.
  return extraThemeCount < 0 || theme - kFirstExtraTheme < extraThemeCount;
}

CVRRoomTheme::CVRRoomTheme() {
  for (VRFurniture& furniture : _furniture) {
    furniture.radius = 0.0f;
    furniture.centre = igVec3f(0.0f, 0.0f, 0.0f);
  }
  for (int i = 0; i < 2; ++i) _keptPosition[i] = _keptRotation[i] = igVec3f(0.0f, 0.0f, 0.0f);
}

int32_t CVRRoomTheme::StageFile() const {
  // Extra themes hold the furniture files at 0 to 5 and the stage at 6. Built-in theme 3 has its
  // stage at 2376 + 7 * 3 = 2397 and its furniture at 2398 to 2403.
  return _currentTheme >= kFirstExtraTheme ? _extraFiles[kFurnitureCount] : GetThemeStageFile(_currentTheme);
}

int32_t CVRRoomTheme::FurnitureFile(int32_t i) const {
  return _currentTheme >= kFirstExtraTheme ? _extraFiles[i] : GetThemeFurnitureFile(_currentTheme, i);
}

int32_t CVRRoomTheme::PollStage(int32_t fileId) {
  const int32_t slot = _stage.Load(fileId, kThemeSlot);
  if (slot == -1) return -1;
  return slot >= 0 && _stage.IsUsed(slot) ? 1 : 0;
}

int32_t CVRRoomTheme::PollFurniture(int32_t i, int32_t fileId) {
  stage::CModelObject::NodeRef node;
  stage::CModelObject::Load(node, &_furniture[i].model, fileId, stage::kPlayNone, false, false);
  // No node yet means the load is still running; the reference serves only for this test.
  if (!node) return -1;
  // A failed read ends with a bare transform and no scene.
  return _furniture[i].model.GetSceneInfo() ? 1 : 0;
}

// Finished steps fall through to the next, so one call can pass several; a busy step returns and
// the next call resumes there.
int32_t CVRRoomTheme::LoadRoomTheme(IVRThemeHost& host, int32_t theme, bool keepPlacement) {
  switch (_step) {
    case kStepStart:
      // After a fall-back the caller still passes the theme that failed, so the argument is
      // ignored and the own theme stays chosen.
      if (_fellBack == 0) _loadTheme = theme;
      if (_currentTheme != kNoTheme) {
        if (keepPlacement) {
          // Only furniture 1 and 2 keep a placement. It has to be read before the release below.
          for (int k = 0; k < 2; ++k) {
            const stage::CModelObject& model = _furniture[1 + k].model;
            _keptPosition[k] = model.GetPosition();
            _keptRotation[k] = igVec3f(model.GetRotationX(), model.GetRotationY(), model.GetRotationZ());
          }
        }
        if (!host.GetNotice2()) ReleaseTheme();
      }
      _stage.Init();
      _step = kStepRecord;
      [[fallthrough]];
    case kStepRecord:
      if (_loadTheme >= kFirstExtraTheme) {
        const int32_t result = host.PrepareExtraTheme(_loadTheme - kFirstExtraTheme, _extraFiles);
        if (result == 0) return kThemeLoading;
        if (result == 2 || result == 3) {
          FallBack(host);
          _step = kStepStage;
          return kThemeLoading;
        }
        // Must precede the stage and furniture polls, which ask by file id. The finish step,
        // FallBack and the give-up branch of FailFile route back.
        host.RouteToExtra(true);
      }
      _currentTheme = _loadTheme;
      _step = kStepStage;
      [[fallthrough]];
    case kStepStage: {
      const int32_t result = PollStage(StageFile());
      if (result < 0) return kThemeLoading;
      if (result == 0) return FailFile(host);
      // The counter is a member, so a busy model is polled again on the next call without going
      // over the earlier ones.
      _furnitureIndex = 0;
      _step = kStepFurniture;
      [[fallthrough]];
    }
    case kStepFurniture:
      for (; _furnitureIndex < kFurnitureCount; ++_furnitureIndex) {
        const int32_t result = PollFurniture(_furnitureIndex, FurnitureFile(_furnitureIndex));
        if (result < 0) return kThemeLoading;
        if (result == 0) {
          // The stage and perhaps some models are already in, so they are let go before the
          // restart.
          _stage.ReleaseAll();
          ReleaseFurniture();
          return FailFile(host);
        }
      }
      _step = kStepFinish;
      [[fallthrough]];
    case kStepFinish:
    default:
      host.RouteToExtra(false);
      _stage.Select(kThemeSlot, -1);
      _stage.SetVisible(true);
      ApplyPlacement(host.GetNow());
      _step = kStepStart;
      _loadTheme = kNoTheme;
      _fellBack = 0;
      return kThemeLoaded;
  }
}

// Ends with kThemeLoaded even when nothing could be loaded, so that the caller stops polling;
// GetCurrentTheme then gives kNoTheme.
int32_t CVRRoomTheme::FailFile(IVRThemeHost& host) {
  const int32_t own = host.GetSinger();
  if (_currentTheme == own || _fellBack != 0) {
    // The own theme failed too: another round would fail the same way.
    host.RouteToExtra(false);
    _stage.ReleaseAll();
    ReleaseFurniture();
    if (!host.GetNotice2()) host.SetNotice2();
    _currentTheme = kNoTheme;
    _loadTheme = kNoTheme;
    _fellBack = 0;
    _step = kStepStart;
    return kThemeLoaded;
  }
  FallBack(host);
  _fellBack = 1;  // the next failure is the own theme's
  _step = kStepStart;
  return kThemeLoading;
}

void CVRRoomTheme::FallBack(IVRThemeHost& host) {
  host.SetNotice2();
  host.RouteToExtra(false);
  // Puts the kept placement back on the models, where a restart with keepPlacement reads it again.
  ApplyPlacement(host.GetNow());
  const int32_t singer = host.GetSinger();
  host.SaveTheme(singer, singer);
  _currentTheme = singer;
  _loadTheme = singer;
}

void CVRRoomTheme::ApplyPlacement(int64_t now) {
  for (int32_t i = 0; i < kFurnitureCount; ++i) {
    stage::CModelObject& model = _furniture[i].model;
    model.SetPosition(0.0f, 0.0f, 0.0f);
    SetFurnitureRotation(i, igVec3f(0.0f, 0.0f, 0.0f));
    ShowFurniture(i, true);
  }
  // Has to follow the loop above, which zeroes all six.
  for (int k = 0; k < 2; ++k) {
    SetFurniturePosition(1 + k, _keptPosition[k]);
    SetFurnitureRotation(1 + k, _keptRotation[k]);
  }
  for (VRFurniture& furniture : _furniture) furniture.model.Update(now);
}

void CVRRoomTheme::ResetFurniturePlacement(int64_t now) {
  for (int32_t i = 0; i < kFurnitureCount; ++i) {
    SetFurniturePosition(i, igVec3f(0.0f, 0.0f, 0.0f));
    SetFurnitureRotation(i, igVec3f(0.0f, 0.0f, 0.0f));
    ShowFurniture(i, true);
    _furniture[i].model.Update(now);
  }
  // Cleared too, or the next ApplyPlacement would bring the old placement back.
  for (int32_t k = 0; k < 2; ++k) _keptPosition[k] = _keptRotation[k] = igVec3f(0.0f, 0.0f, 0.0f);
}

void CVRRoomTheme::ReleaseFurniture() {
  for (int32_t i = 0; i < kFurnitureCount; ++i) {
    // Detached from the layers while the model still exists.
    ShowFurniture(i, false);
    _furniture[i].model.Release();
    _furniture[i].model.ResetLoadStep();
  }
}

void CVRRoomTheme::ReleaseTheme() {
  ReleaseFurniture();
  _stage.SetVisible(false);
  _stage.ReleaseAll();
  for (VRFurniture& furniture : _furniture) {
    furniture.radius = 0.0f;
    furniture.centre = igVec3f(0.0f, 0.0f, 0.0f);
  }
  _step = kStepStart;
  _currentTheme = kNoTheme;
}

void CVRRoomTheme::ShowFurniture(int32_t i, bool show) {
  if (!IsFurniture(i)) return;
  _shown[i] = show ? 1 : 0;
  if (show)
    AttachModelToLayers(_furniture[i].model, kThemeTarget);
  else
    DetachModelFromLayers(_furniture[i].model, kThemeTarget);
}

void CVRRoomTheme::SetFurniturePosition(int32_t i, const igVec3f& position) {
  if (IsFurniture(i)) _furniture[i].model.SetPosition(position.x, position.y, position.z);
}

void CVRRoomTheme::SetFurnitureRotation(int32_t i, const igVec3f& degrees) {
  if (!IsFurniture(i)) return;
  stage::CModelObject& model = _furniture[i].model;
  model.SetRotationX(degrees.x);
  model.SetRotationY(degrees.y);
  model.SetRotationZ(degrees.z);
}

void CVRRoomTheme::SetPlaybackRate(int64_t now, float rate) {
  _stage.ChangeRate(kThemeSlot, now, rate);
  for (VRFurniture& furniture : _furniture) furniture.model.ChangePlaybackRate(now, rate);
}

igVec3f CVRRoomTheme::GetKeepOutPoint(int32_t i) const {
  const stage::CModelObject& model = _furniture[i].model;
  igMatrix44f turn;
  igMatrix44f::makeEulerRotation(turn, model.GetRotationX() * kDegreesToRadians,
                                 model.GetRotationY() * kDegreesToRadians, model.GetRotationZ() * kDegreesToRadians);
  const float x = kKeepOutX[i];
  const float z = kKeepOutZ[i];
  const igVec3f& position = model.GetPosition();
  const igVec3f& centre = _furniture[i].centre;
  // The offset is turned as a row vector; its y is 0, so matrix row 1 drops out. The centre is
  // added unturned. Without rotation, furniture 1 at the origin with a zero centre gives (8.5, 0,
  // 0.75).
  return igVec3f(position.x + x * turn(0, 0) + z * turn(2, 0) + centre.x,
                 position.y + x * turn(0, 1) + z * turn(2, 1) + centre.y,
                 position.z + x * turn(0, 2) + z * turn(2, 2) + centre.z);
}

bool CVRRoomTheme::IsInKeepOut(int32_t i, const igVec3f& camera, float margin) const {
  const igVec3f point = GetKeepOutPoint(i);
  const float dx = camera.x - point.x;
  const float dy = camera.y - point.y;
  const float dz = camera.z - point.z;
  const float reach = margin + _furniture[i].radius;
  // Compares squares to spare the root. With margin 2 and radius 1 the limit is 9; a camera
  // exactly 3 away is outside.
  return dx * dx + dy * dy + dz * dz < reach * reach;
}

void CVRRoomTheme::UpdateRoomTheme(int64_t now, const igVec3f& camera, float margin) {
  _stage.Update(now);
  for (int32_t i = 0; i < kFurnitureCount; ++i) {
    if (IsInKeepOut(i, camera, margin)) {
      // Layers are touched only on a change. Hidden furniture also skips its model update, and
      // furniture hidden by another caller comes back here once the camera is outside its sphere.
      if (_shown[i] != 0) ShowFurniture(i, false);
      continue;
    }
    if (_shown[i] == 0) ShowFurniture(i, true);
    _furniture[i].model.Update(now);
  }
}

}  // namespace LumisongRoom
