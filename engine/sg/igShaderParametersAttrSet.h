// An attribute set that carries shader parameters for its subtree.
#pragma once

#include "engine/sg/igAttrSet.h"

namespace Gap::Attrs {
class igShaderParametersAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igShaderParametersAttrSet : public igAttrSet {
  IG_DECLARE_META(igShaderParametersAttrSet)

 public:
  // Reflected field.
  Attrs::igShaderParametersAttr* _shaderParametersAttr = nullptr;
};

}  // namespace Gap::Sg
