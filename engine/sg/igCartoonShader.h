// Cartoon shading: carries its textures, light and settings through scene
// files; drawing passes visit its children as those of a plain group.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igLightAttr;
class igModelViewMatrixAttrList;
class igTextureBindAttr;
class igTextureCoordSourceAttr;
}  // namespace Gap::Attrs

namespace Gap::Core {
class igMetaObjectList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igGeometryList;
class igTransformSource;
class igTraversalFunctionList;

class igCartoonShader : public igGroup {
  IG_DECLARE_META(igCartoonShader)

 public:
  // --- Virtual operations after igGroup's -----------------------------------

  virtual void setOTex(Attrs::igTextureBindAttr* bind);
  virtual void setSTex(Attrs::igTextureBindAttr* bind);
  virtual void setOTexCoordIndex(int index);
  virtual void setSTexCoordIndex(int index);

  // Reflected fields, after igGroup's ("made" = made with the owner).
  Attrs::igTextureBindAttr* _oTex;
  Attrs::igTextureBindAttr* _sTex;
  Attrs::igModelViewMatrixAttrList* _mats;  // made; run-time
  igGeometryList* _geoms;                   // made; run-time
  int _oTexCoordIndex;
  int _sTexCoordIndex;
  Math::igVec4f _lightPosition;
  alignas(16) Math::igMatrix44f _m;
  igTransformSource* _ts;
  Attrs::igLightAttr* _light;
  igTraversalFunctionList* _savedTraversalFunctions;  // made
  Core::igMetaObjectList* _geometryMetaObjects;       // made
  Attrs::igTextureCoordSourceAttr* _tcs0;             // made; run-time
  Attrs::igTextureCoordSourceAttr* _tcs1;             // made; run-time
};

}  // namespace Gap::Sg
