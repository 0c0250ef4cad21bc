// Depth of field: carries its settings through scene files; drawing passes
// visit its children as those of a plain group.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igNonRefCountedAttrList;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igDOFShader : public igGroup {
  IG_DECLARE_META(igDOFShader)

 public:
  // Reflected fields, after igGroup's.
  bool _bEnabled;
  float _fBlurriness;
  float _fFocusRange;
  float _fHFOV;
  float _fVFOV;
  float _fNearClip;
  float _fFarClip;
  float _fAspectRatio;
  bool _bChanged;  // run-time
  float _fSmallHFOV;
  float _fSmallVFOV;
  Attrs::igNonRefCountedAttrList* _pTmpAttrList;  // made with the owner; run-time
};

}  // namespace Gap::Sg
