// Programmable vertex shaders. This context runs none: the classes load,
// save, copy and resolve, and applying them does nothing. The catalogue
// igVertexShaderInfo lets scene files refer to a shader of another file by
// the key "__VSH_KEY_" plus the file-name part of the shader's `_name`.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {
class igUnsignedCharList;
class igUnsignedIntList;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igGfxShaderConstantList;
class igGfxShaderDefineList;
class igTrackedElementList;
class igVertexDataList;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igVertexShaderAttrList;

class igVertexShaderAttr : public igVisualAttribute {
  IG_DECLARE_META(igVertexShaderAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // Forgets the handle and its context (nothing is destroyed in a context).
  void releaseResources() override;
  // Its own apply.
  void configure(Gfx::igVisualContext* context) override;
  void userRelease() override;

  Core::igUnsignedCharList* _binaryDefinition;
  Core::igStringRef _textDefinition;
  Core::igStringRef _entryPoint;
  Core::igStringRef _profile;
  Core::igUnsignedIntList* _dxDeclaration;
  int _vertexShaderHandle;
  uint32_t _usageFlags;
  Gfx::igTrackedElementList* _trackedElements;
  Gfx::igGfxShaderConstantList* _stateList;
  Gfx::igVertexDataList* _inputList;
  Gfx::igGfxShaderDefineList* _defineList;
  Gfx::igVisualContext* _visualContext;
  // The shader's path; its file-name part is the catalogue key.
  Core::igStringRef _name;
};

class igVertexShaderBindAttr : public igVisualAttribute {
  IG_DECLARE_META(igVertexShaderBindAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // Configures the bound shader, when there is one.
  void configure(Gfx::igVisualContext* context) override;

  igVertexShaderAttr* _vertexShader;
};

class igVertexShaderInfo : public Core::igInfo {
  IG_DECLARE_META(igVertexShaderInfo)

 public:
  // Records a listed shader in the directory being written under its key;
  // false for anything else.
  bool exportReference(Core::igDirectory* directory, Core::igObject* object) override;
  // The first listed shader whose file-name part is the key's rest; null for
  // another key or none.
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;
  // The listed shader of the same key, else `shader`, which is appended:
  // `result` receives it retained. Answers 0.
  virtual int addVertexShader(igVertexShaderAttr*& result, igVertexShaderAttr* shader);

  igVertexShaderAttrList* _vertexShaderList;
};

}  // namespace Gap::Attrs
