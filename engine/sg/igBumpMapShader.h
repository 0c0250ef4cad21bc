// Bump mapping: carries its textures, lights and settings through scene
// files; drawing passes visit its children as those of a plain group.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igLightList;
class igModelViewMatrixAttrList;
class igTextureBindAttr;
class igTextureCoordSourceAttr;
}  // namespace Gap::Attrs

namespace Gap::Core {
class igBitMask;
class igFloatList;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igImage;
}  // namespace Gap::Gfx

namespace Gap::Math {
class igVec3fList;
}  // namespace Gap::Math

namespace Gap::Sg {

class igGeometryList;
class igTransformSource;

class igBumpMapShader : public igGroup {
  IG_DECLARE_META(igBumpMapShader)

 public:
  // --- Virtual operations after igGroup's -----------------------------------

  // Also keeps level 0 of the bound texture's image in `_bumpTexImage`
  // (none when the binding has no texture); a null binding leaves the
  // image as it is.
  virtual void setBumpTex(Attrs::igTextureBindAttr* bind);
  virtual void setBumpTexCoordIndex(int index);
  virtual void setReservedTexCoordIndex(int index);
  virtual void setInvBumpTex(Attrs::igTextureBindAttr* bind);

  // Reflected fields, after igGroup's ("made" = made with the owner).
  Attrs::igTextureBindAttr* _bumpTex;
  Attrs::igTextureBindAttr* _invBumpTex;
  Attrs::igModelViewMatrixAttrList* _mats;  // made; run-time
  igGeometryList* _geoms;                   // made; run-time
  int _bumpTexCoordIndex;
  int _reservedTexCoordIndex;
  Math::igVec3fList* _lightPositions;    // made
  Core::igFloatList* _lightIntensities;  // made
  uint8_t _lightMask;
  float _strength;
  uint8_t _ambient;
  float _diffuse;
  alignas(16) Math::igMatrix44f _m;
  igTransformSource* _ts;
  Attrs::igLightList* _lights;  // made
  Math::igVec3f _diffuseMaterial;
  Gfx::igImage* _bumpTexImage;
  Attrs::igTextureBindAttr* _bumpTex1;                          // run-time
  Attrs::igTextureBindAttr* _unused;                            // run-time
  Attrs::igTextureBindAttr* _materialTex;                       // run-time
  Attrs::igTextureCoordSourceAttr* _bumpTextureCoordSource;     // made
  Attrs::igTextureCoordSourceAttr* _shiftedTextureCoordSource;  // made
  Core::igBitMask* _geomHasTexture;                             // made; run-time
  Attrs::igTextureBindAttr* _bumpTex2;
  Attrs::igTextureBindAttr* _normalTexture;
};

}  // namespace Gap::Sg
