// Pixel shaders: one shader's program (text or binary), entry point,
// samplers, constants and defines; the attribute that selects one; and the
// catalogue through which scene files refer to shaders of other files by
// the file-name part of their path. This platform has no pixel shaders:
// the classes load, save and resolve, and applying them does nothing.
#pragma once

#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/io/igInfo.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {
class igUnsignedCharList;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igGfxShaderConstantList;
class igGfxShaderDefineList;
class igTextureSamplerSourceList;
class igVisualContext;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

class igPixelShaderAttrList;

class igPixelShaderAttr : public igVisualAttribute {
  IG_DECLARE_META(igPixelShaderAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Drops the context of a shader that holds a handle; the handle becomes -1.
  void releaseResources() override;
  void configure(Gfx::igVisualContext* context) override;
  void userRelease() override;

  int _iHandle;
  Gfx::igVisualContext* _visualContext;
  Core::igStringRef _textDefinition;
  Core::igStringRef _entryPoint;
  Core::igStringRef _profile;
  Gfx::igTextureSamplerSourceList* _samplerList;
  Gfx::igGfxShaderConstantList* _stateList;
  Gfx::igGfxShaderDefineList* _defineList;
  Core::igUnsignedCharList* _binaryDefinition;
  // The shader's path; its file-name part is its catalogue key.
  Core::igStringRef _name;
};

// Selects a pixel shader.
class igPixelShaderBindAttr : public igVisualAttribute {
  IG_DECLARE_META(igPixelShaderBindAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Configures the bound shader, when there is one.
  void configure(Gfx::igVisualContext* context) override;

  igPixelShaderAttr* _pixelShader;
};

// The pixel-shader catalogue of a file. A shader is known as "__PSH_KEY_"
// and the file-name part of its `_name`.
class igPixelShaderInfo : public Core::igInfo {
  IG_DECLARE_META(igPixelShaderInfo)

 public:
  static constexpr const char* kReferencePrefix = "__PSH_KEY_";

  // Records a listed shader in the directory being written under its key;
  // false (nothing recorded) for an empty list or an object that is not a
  // listed shader.
  bool exportReference(Core::igDirectory* directory, Core::igObject* object) override;
  // The first listed shader whose file-name part is the key's after the
  // prefix; null for another key or an empty list.
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;

  // --- Virtual operations after igInfo's -----------------------------------
  // The listed shader of the same key, else `shader` appended; null for null.
  virtual igPixelShaderAttr* addPixelShader(igPixelShaderAttr* shader);

  // Reflected field, after igInfo's (constructed).
  igPixelShaderAttrList* _pixelShaderList;
};

}  // namespace Gap::Attrs
