// An environment-mapped group: a diffuse pass, a reflection pass weighted by
// `_reflectionAmount` and an optional gloss map. The class is abstract:
// creating it yields the console's igPSPEnvironmentMapShader. The shader
// configures on its first draw and again after any of its setters.
#pragma once

#include "engine/core/object/igObjectList.h"
#include "engine/sg/igGroup.h"

namespace Gap::Gfx {
class igCapabilityManager;
}  // namespace Gap::Gfx

namespace Gap::Attrs {
class igAttr;
class igAttrList;
class igAttrListList;
class igBlendStateAttr;
class igTextureAttr;
class igTextureBindAttr;
class igTextureCoordSourceAttr;
class igTextureCubeAttr;
class igTextureFunctionAttr;
class igTextureStateAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igTraversal;

class igEnvironmentMapShader2 : public igGroup {
  IG_DECLARE_META(igEnvironmentMapShader2)

 public:
  // Empties both pass lists; the last instance of the class also drops the
  // class's shared attributes.
  void userRelease() override;
  // The reflection depends on the eye: transforms are not folded into the
  // subtree.
  bool canApplyTransform() override;
  // The passes are rebuilt on the next draw.
  void releaseResources() override;

  // --- Virtual operations after igGroup's; each setter clears `_configured` -

  // Also marks the texture's apply type NOT_SET and, when the texture has no
  // main image, builds its sphere image at once.
  virtual void setEnvMapTexture(Attrs::igTextureCubeAttr* texture);
  virtual void setDiffuseTextureBind(Attrs::igTextureBindAttr* bind);
  virtual void setDiffuseTextureCoordIndex(int index);
  virtual void setGlossMapTexture(Attrs::igTextureAttr* texture);
  virtual void setGlossTextureCoordIndex(int index);
  virtual void setReflectionAmount(float amount);
  virtual void setIsTransparent(bool on);
  // The drawing pass's step for the node: configures when needed, updates,
  // then draws the children once per pass (each pass pushes its push list
  // and pops its pop list in reverse), in one compound package when
  // `_useRenderPackage`. Without a pass the children are drawn plainly.
  virtual void apply(igTraversal* traversal);
  // Per-frame step before the passes (nothing here).
  virtual void update(igTraversal* traversal);
  // Rebuilds the attributes and the passes for the context's capabilities
  // (which may be null); sets `_configured`. Here: one additive pass of the
  // environment map on unit 0; the texture becomes a sphere map.
  virtual void configure(Gfx::igCapabilityManager* capabilities);
  // The class's shared attributes, made when missing / dropped.
  virtual void createSharedAttrs();
  virtual void releaseSharedAttrs();
  // The per-instance attributes from the fields / dropped with the passes.
  virtual void createAttrs();
  virtual void releaseAttrs();

  // A new pass at the end of both pass lists; its push and pop lists.
  void addPass(Attrs::igAttrList*& push, Attrs::igAttrList*& pop);
  // The shared texture-on (unit 0), blend-on, blend-off and alpha-test-off
  // attributes; null before createSharedAttrs.
  static Attrs::igTextureStateAttr* sharedTextureOn();
  static Attrs::igBlendStateAttr* sharedBlendOn();
  static Attrs::igBlendStateAttr* sharedBlendOff();
  static Attrs::igAttr* sharedAlphaTestOff();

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
