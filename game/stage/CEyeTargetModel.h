// The model that carries a singer's eye targets: a looping model whose
// transforms "eye_L_ctrl" and "eye_R_ctrl" move the points the left and the
// right eye look at. A recorder hung under each keeps where it was drawn,
// so that the aim reads the points without searching the graph each frame.
// Shown in render-layer target 2 while used. Embedded in the singer; main
// thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformRecorder.h"
#include "game/app/scene/CModelObject.h"

namespace stage {

class CEyeTargetModel {
 public:
  // Results of Load.
  static constexpr int32_t kLoadBusy = 0;
  static constexpr int32_t kLoadDone = 1;
  // Loaded, but the model lacks a target transform (the other one works).
  static constexpr int32_t kLoadMissingTarget = -1;

  CEyeTargetModel() = default;
  CEyeTargetModel(const CEyeTargetModel&) = delete;
  CEyeTargetModel& operator=(const CEyeTargetModel&) = delete;

  // Polled once per frame: loads model file `fileId` (looping) and hangs a
  // recorder under each target transform. Done also after a failed read,
  // the model then unloaded (the loader's result tells the failure).
  int32_t Load(int32_t fileId);
  // The next Load starts a new request.
  void ResetLoadStep() { _model.ResetLoadStep(); }
  // Detaches the model, takes the recorders out and releases the model.
  void Unload();
  // Attaches the model to render-layer target 2 (on) or detaches it, when
  // the value changes and the model is loaded; unloaded, it stays hidden.
  void SetShown(bool on);
  // The position the left (right) target was last drawn at; false, `out`
  // unchanged, without its recorder.
  bool GetLeftTarget(Gap::Math::igVec3f& out) const;
  bool GetRightTarget(Gap::Math::igVec3f& out) const;

  bool IsShown() const { return _shown != 0; }
  bool IsLoaded() const { return _node != nullptr; }
  CModelObject& GetModel() { return _model; }
  Gap::Sg::igTransform* GetNode() const { return _node; }
  Gap::Sg::igTransformRecorder* GetLeftRecorder() const { return _leftRecorder; }
  Gap::Sg::igTransformRecorder* GetRightRecorder() const { return _rightRecorder; }

 private:
  uint8_t _shown = 0;
  CModelObject _model;
  CModelObject::NodeRef _node;
  // Held so that Unload can take the recorders out of them.
  CModelObject::NodeRef _leftTransform;
  CModelObject::NodeRef _rightTransform;
  Gap::Core::igSmartPointer<Gap::Sg::igTransformRecorder> _leftRecorder;
  Gap::Core::igSmartPointer<Gap::Sg::igTransformRecorder> _rightRecorder;
};

}  // namespace stage
