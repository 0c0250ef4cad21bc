// An environment-mapped group: a diffuse pass, a reflection pass weighted by
// `_reflectionAmount` and an optional gloss map. The class is abstract:
// creating it yields the console's igPSPEnvironmentMapShader. The shader
// configures on its first draw and again after any of its setters.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igAttrListList;
class igBlendStateAttr;
class igTextureAttr;
class igTextureBindAttr;
class igTextureCoordSourceAttr;
class igTextureCubeAttr;
class igTextureFunctionAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igTraversal;

class igEnvironmentMapShader2 : public igGroup {
  IG_DECLARE_META(igEnvironmentMapShader2)

 public:
  // --- Virtual operations after igGroup's; each setter clears `_configured` -

  virtual void setEnvMapTexture(Attrs::igTextureCubeAttr* texture);
  virtual void setDiffuseTextureBind(Attrs::igTextureBindAttr* bind);
  virtual void setDiffuseTextureCoordIndex(int index);
  virtual void setGlossMapTexture(Attrs::igTextureAttr* texture);
  virtual void setGlossTextureCoordIndex(int index);
  virtual void setReflectionAmount(float amount);
  virtual void setIsTransparent(bool on);
  // The drawing pass's step for the node. The environment passes come with
  // the environment-map services; until then the children are drawn plainly.
  virtual void apply(igTraversal* traversal);

  // Reflected fields, after igGroup's.
  Attrs::igTextureCubeAttr* _envMapTexture;
  Attrs::igTextureBindAttr* _diffuseTextureBind;  // the first pass's texture
  int _diffuseTextureCoordIndex;
  float _reflectionAmount;  // weight of the environment pass
  bool _isTransparent;
  Attrs::igTextureAttr* _glossMapTexture;  // optional
  int _glossTextureCoordIndex;
  // Run-time.
  bool _configured;
  Attrs::igAttrListList* _attrPushLists;  // made with the owner; per pass
  Attrs::igAttrListList* _attrPopLists;   // made with the owner; per pass
  bool _useRenderPackage;
  bool _discardUnusedImages;
  Attrs::igTextureBindAttr* _envMapTextureBind;
  Attrs::igTextureCoordSourceAttr* _envMapCoordSource;
  Attrs::igTextureFunctionAttr* _envMapTextureFunc;
  Attrs::igTextureCoordSourceAttr* _diffuseCoordSource;
  Attrs::igTextureFunctionAttr* _diffuseTextureFunc;
  Attrs::igBlendStateAttr* _diffuseBlendState;
  Attrs::igTextureBindAttr* _glossMapTextureBind;
  Attrs::igTextureCoordSourceAttr* _glossMapCoordSource;
  Attrs::igTextureFunctionAttr* _glossMapTextureFunc;
};

class igEnvironmentMapShader2List : public Core::igObjectList {
  IG_DECLARE_OBJECT_LIST(igEnvironmentMapShader2List)
};

}  // namespace Gap::Sg
