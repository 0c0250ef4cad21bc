// Shader descriptions: the constants a shader reads from the rendering
// state, the defines it was built with, and the transforms applied to a
// state value before it is loaded into constant registers.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Gfx {

class igGfxStateModifierList;

// One constant a shader reads; its name is the constant's name.
class igGfxShaderConstant : public Core::igNamedObject {
  IG_DECLARE_META(igGfxShaderConstant)

 public:
  // Reflected fields, in registration order.
  unsigned int _baseRegister;          // first constant register
  Core::igStringRef _parameterName;    // name of the shader parameter
  unsigned int _elementSize;           // registers per element
  unsigned int _vectorWidth;           // components per register
  unsigned int _elementIndex;          // first element
  unsigned int _elementCount;          // number of elements
  igGfxStateModifierList* _modifiers;  // applied to the value in list order; made with the constant
  unsigned int _reserved;
  int _stateFieldHandle;  // the state value feeding the constant; -1 for none
  int _cachedIndex;       // look-up cache; not written to files
};

class igGfxShaderConstantList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igGfxShaderConstantList)
};

// A preprocessor define a shader was built with; its name is the define's.
class igGfxShaderDefine : public Core::igNamedObject {
  IG_DECLARE_META(igGfxShaderDefine)

 public:
  // Reflected fields, in registration order.
  Core::igObject* _value;
  bool _enabledState;  // whether the define is in effect
};

class igGfxShaderDefineList : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igGfxShaderDefineList)
};

// IG_GFX_STATE_MODIFIER values, 4 bytes each, applied in list order; the
// elements read, write and print as that enumeration.
class igGfxStateModifierList : public Core::igDataList {
  IG_DECLARE_META(igGfxStateModifierList)

 public:
  static constexpr int kElementSize = 4;

  int getElementSize() override;
  void trimMemory() override;
};

}  // namespace Gap::Gfx
