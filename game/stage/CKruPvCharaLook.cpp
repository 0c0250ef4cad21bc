// The singer's head turn towards the camera and its eyes: the two eye
// controllers and the eye-target model.
#include "engine/sg/igActor.h"
#include "game/app/files/CKruFile.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/LookAtBasis.h"
#include "game/ui/InterpolateMatrix.h"

namespace stage {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// Turns the head and aims the eyes at a target. For the head, StartLookAtCamera puts the modifier
// built during loading into the body actor's list, LookAtCameraWeight advances the blend timer,
// and UpdateLookAtCamera writes the turn at the given weight until StopLookAtCamera removes the
// modifier. The eyes run apart from this: SetEyeFollow enters the singer in the render layers'
// pass, and UpdateEyeLook feeds both controllers.
void CKruPvChara::StartLookAtCamera(float seconds) {
  if (_lookActive || !_headModifier || !_actor || !_actor->_modifierList) return;
  _actor->_modifierList->append(_headModifier);
  _lookTimer = 0.0f;
  _lookTime = seconds;
  _lookActive = 1;
}

void CKruPvChara::StopLookAtCamera() {
  if (!_lookActive) return;
  if (_actor && _actor->_modifierList) _actor->_modifierList->remove(_headModifier);
  _lookTimer = 1.0f;
  _lookTime = 1.0f;
  _lookActive = 0;
}

float CKruPvChara::LookAtCameraWeight(float frameTime) {
  // The test on _lookTime also keeps the division below from zero. With a blend time of 0.5 and
  // frames of 0.1, the first call gives 0.2 and the second 0.4.
  if (!_lookActive || _lookTime <= 0.0f || _lookTimer >= _lookTime) return 1.0f;
  _lookTimer += frameTime;
  const float weight = _lookTimer / _lookTime;
  return weight < 1.0f ? weight : 1.0f;
}

void CKruPvChara::UpdateLookAtCamera(float weight) {
  if (!_lookActive || !_actor || !_headModifierNode) return;
  igMatrix44f neck;
  if (!GetBoneWorldMatrix(_actor, _neckBone, neck)) return;
  igVec3f eye;
  GetSceneCamera().GetWorldEye(eye);
  igMatrix44f turn;
  if (!LookAtBasis(neck, eye, turn)) return;
  igMatrix44f rest;
  igMatrix44f::makeIdentity(rest);
  // Identity is the starting point of the blend, so a small weight gives only a slight turn.
  ui::InterpolateMatrix(_headModifierNode->_m, rest, turn, weight);
}

void CKruPvChara::SetEyeFollow(bool on, float blendTime) {
  _leftEye.SetFollow(on, blendTime);
  _rightEye.SetFollow(on, blendTime);
  if (on)
    GetRenderLayers().AddPassSinger(this);
  else
    GetRenderLayers().RemovePassSinger(this);
}

void CKruPvChara::SetEyeClamp(bool on) {
  _leftEye.SetClamp(on);
  _rightEye.SetClamp(on);
}

void CKruPvChara::SetEyeFold(bool on) {
  _leftEye.SetFold(on);
  _rightEye.SetFold(on);
}

void CKruPvChara::UpdateEyeLook(float frameTime) {
  igVec3f left(0.0f, 0.0f, 0.0f);
  igVec3f right(0.0f, 0.0f, 0.0f);
  if (_eyesAtCamera) {
    GetSceneCamera().GetWorldEye(left);
    right = left;
  } else {
    // A missing target point falls back to the world origin.
    if (!_eyeTargets.GetLeftTarget(left)) left = igVec3f(0.0f, 0.0f, 0.0f);
    if (!_eyeTargets.GetRightTarget(right)) right = igVec3f(0.0f, 0.0f, 0.0f);
  }
  _leftEye.SetTarget(left);
  _rightEye.SetTarget(right);
  _leftEye.Update(frameTime);
  _rightEye.Update(frameTime);
}

bool CKruPvChara::LoadEyeTargets(int32_t fileId) {
  if (fileId == _eyeTargetId) return true;
  if (_eyeTargets.Load(fileId) == 0) return false;
  // After a failed read the id becomes -1, so asking for the same file again starts a new load.
  if (GetKruFile().IsLoadOk())
    _eyeTargetId = fileId;
  else
    StopEyeTargets();
  return true;
}

void CKruPvChara::StopEyeTargets() {
  SetEyeFollow(false, 0.0f);
  _eyeTargets.Unload();
  _eyesAtCamera = 0;
  _eyeTargetId = -1;
}

}  // namespace stage
