// A sub-graph that follows one bone: its children are drawn with the
// model-view matrix P[`_matrixIndex`] x P[0] of the bone-matrix palette P
// current during the traversal.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/sg/igGroup.h"

namespace Gap::Sg {

class igModelViewMatrixBoneSelect : public igGroup {
  IG_DECLARE_META(igModelViewMatrixBoneSelect)

 public:
  // Reflected field, after igGroup's.
  int _matrixIndex;
};

class igModelViewMatrixBoneSelectList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igModelViewMatrixBoneSelectList)
};

}  // namespace Gap::Sg
