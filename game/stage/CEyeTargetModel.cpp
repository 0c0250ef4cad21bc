#include "game/stage/CEyeTargetModel.h"

#include "engine/math/igMatrix44f.h"
#include "game/app/scene/CRenderLayers.h"

namespace stage {

using Gap::Sg::igTransformRecorder;

namespace {

// A new recorder under `transform` when there is one.
void HangRecorder(Gap::Core::igSmartPointer<igTransformRecorder>& recorder, Gap::Sg::igTransform* transform) {
  if (!transform) return;
  recorder.adopt(igTransformRecorder::instantiateFromPool(nullptr));
  transform->appendChild(recorder);
}

bool RecordedPosition(igTransformRecorder* recorder, Gap::Math::igVec3f& out) {
  if (!recorder) return false;
  Gap::Math::igMatrix44f m;
  recorder->getMatrix(m);
  Gap::Math::igMatrix44f::getTranslation(m, out);
  return true;
}

}  // namespace

int32_t CEyeTargetModel::Load(int32_t fileId) {
  CModelObject::NodeRef node;
  CModelObject::Load(node, &_model, fileId, kPlayLoop, false, false);
  if (!node) return kLoadBusy;
  _node = node;
  // A failed or refused read, or a file without a scene, leaves an empty
  // model.
  if (!_model.GetSceneInfo()) {
    Unload();
    return kLoadDone;
  }
  _leftTransform = _model.FindTransform("eye_L_ctrl");
  _rightTransform = _model.FindTransform("eye_R_ctrl");
  HangRecorder(_leftRecorder, _leftTransform);
  HangRecorder(_rightRecorder, _rightTransform);
  return _leftTransform && _rightTransform ? kLoadDone : kLoadMissingTarget;
}

void CEyeTargetModel::Unload() {
  if (_node) GetRenderLayers().DetachNode(_node, kCharacterTarget);
  if (_leftTransform && _leftRecorder) _leftTransform->removeChild(_leftRecorder);
  if (_rightTransform && _rightRecorder) _rightTransform->removeChild(_rightRecorder);
  _model.Release();
  _shown = 0;
  _node = nullptr;
  _leftTransform = nullptr;
  _rightTransform = nullptr;
  _leftRecorder = nullptr;
  _rightRecorder = nullptr;
}

void CEyeTargetModel::SetShown(bool on) {
  if (!_node || on == (_shown != 0)) return;
  _shown = on ? 1 : 0;
  if (on) {
    GetRenderLayers().AttachNode(_node, kCharacterTarget);
  } else {
    GetRenderLayers().DetachNode(_node, kCharacterTarget);
  }
}

bool CEyeTargetModel::GetLeftTarget(Gap::Math::igVec3f& out) const { return RecordedPosition(_leftRecorder, out); }

bool CEyeTargetModel::GetRightTarget(Gap::Math::igVec3f& out) const { return RecordedPosition(_rightRecorder, out); }

}  // namespace stage
