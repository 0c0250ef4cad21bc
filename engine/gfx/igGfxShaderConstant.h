// Shader descriptions: the constants a shader reads from the rendering
// state, the defines it was built with, and the transforms applied to a
// state value before it is loaded. Their fields arrive with the shader
// attributes.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igGfxShaderConstant : public Core::igNamedObject {
  IG_DECLARE_META(igGfxShaderConstant)
};

class igGfxShaderConstantList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igGfxShaderConstantList)
};

class igGfxShaderDefine : public Core::igNamedObject {
  IG_DECLARE_META(igGfxShaderDefine)
};

class igGfxShaderDefineList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igGfxShaderDefineList)
};

// IG_GFX_STATE_MODIFIER values, 4 bytes each, applied in list order.
class igGfxStateModifierList : public Core::igDataList {
  IG_DECLARE_META(igGfxStateModifierList)

 public:
  static constexpr int kElementSize = 4;

  int getElementSize() override;
  void trimMemory() override;
};

}  // namespace Gap::Gfx
