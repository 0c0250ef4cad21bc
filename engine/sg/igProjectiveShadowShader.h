// Projected shadows: the shadow casters are drawn from the light into a
// shadow texture (optionally blurred), which is then projected onto the
// receivers. The render targets, textures and geometry are made on the
// first draw.
#pragma once

#include "engine/math/igVec3f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igColorAttr;
class igCopyRenderDestinationAttr;
class igGeometryAttr;
class igLightAttr;
class igModelViewMatrixAttr;
class igNonRefCountedAttrList;
class igProjectionMatrixAttr;
class igRenderDestinationAttr;
class igSetRenderDestinationAttr;
class igTextureAttr;
class igTextureBindAttr;
class igTextureMatrixAttr;
class igTextureUnloadAttr;
class igViewportAttr;
}  // namespace Gap::Attrs

namespace Gap::Gfx {
class igImage;
}  // namespace Gap::Gfx

namespace Gap::Sg {

class igGeometry;
class igTraversal;

class igProjectiveShadowShader : public igGroup {
  IG_DECLARE_META(igProjectiveShadowShader)

 public:
  // Size of the border the blur keeps free around the casters, in texels.
  static constexpr int kBlurBorder = 7;

  // The receivers read with the shader become its children.
  void userResolve() override;
  // The class's shared attributes go with its last instance.
  void userRelease() override;
  // Every attribute the shader holds lets its device resources go, then the
  // blur geometry; the shared attributes are dropped and the render set-up
  // runs again on the next draw.
  void releaseResources() override;

  // The drawing pass's step for the node; the pass does not visit the
  // children itself. Sets up the render targets once, places the light's
  // camera, renders the casters into the shadow texture (and blurs it) when
  // `_updateShadowMap`, then draws the receivers (the children) with the
  // texture projected from the light and multiplied in, all in one compound
  // package. A texture no larger than twice the blur border on either side
  // refuses the set-up: the receivers are drawn plainly.
  void draw(igTraversal* traversal);
  // The per-shader render set-up; false (nothing changed) when the texture
  // size leaves no room inside the blur border.
  bool setUpRendering();
  // The bind the receivers use: of the blur texture when `_blurState`, else
  // of the shadow texture.
  Attrs::igTextureBindAttr* resultBind() const;

  // Reflected fields, after igGroup's ("made" = made with the owner).
  Math::igVec3f _lightPos;
  Math::igVec3f _lightDir;
  float _cutoff;               // half the light projection's opening angle, in degrees
  igNodeList* _shadowCasters;  // made
  igNodeList* _shadowReceivers;
  float _shadowFactor;
  int _shadowTexW;
  int _shadowTexH;
  float _shadowLightness;
  Attrs::igNonRefCountedAttrList* _viewToProjectedLightTextureMatrixpAttrList;  // made; run-time
  Attrs::igModelViewMatrixAttr* _lightMVMAttr;                                  // made; run-time
  Attrs::igProjectionMatrixAttr* _lightProjAttr;                                // made; run-time
  Attrs::igModelViewMatrixAttr* _blurMVMAttr;                                   // made; run-time
  Attrs::igProjectionMatrixAttr* _blurProjAttr;                                 // made; run-time
  int _inited;                       // run-time: the per-shader resources exist
  igGeometry* _quadsGeom;            // made; run-time
  Attrs::igGeometryAttr* _unused;    // run-time
  Attrs::igColorAttr* _shadowColor;  // made; run-time
  bool _blurState;
  float _zNear;
  float _zFar;
  Math::igVec3f _upVector;
  Attrs::igTextureMatrixAttr* _viewToProjectedLightTextureMatrix;  // made; run-time
  bool _drawReceiver;
  bool _updateShadowMap;
  Attrs::igRenderDestinationAttr* _pShadowTexRD;        // made; run-time
  Attrs::igSetRenderDestinationAttr* _pSetShadowTexRD;  // made; run-time
  Attrs::igTextureAttr* _pShadowTex;                    // made; run-time
  Attrs::igTextureBindAttr* _pShadowTexBind;            // made; run-time
  Attrs::igRenderDestinationAttr* _pBlurTexRD;          // made; run-time
  Attrs::igSetRenderDestinationAttr* _pSetBlurTexRD;    // made; run-time
  Attrs::igTextureAttr* _pBlurTex;                      // made; run-time
  Attrs::igTextureBindAttr* _pBlurTexBind;              // made; run-time
  Attrs::igCopyRenderDestinationAttr* _shadowCopyBack;  // made; run-time
  Gfx::igImage* _shadowCopyBackImage;                   // made; run-time
  Attrs::igViewportAttr* _shadowViewport;               // made; run-time
  Attrs::igViewportAttr* _shadowInnerViewport;          // made; run-time
  Attrs::igLightAttr* _light;
  Attrs::igTextureBindAttr* _pShadowTexBind1;  // made; run-time
  bool _useOrthographic;                       // orthographic light projection bounded by the four below
  float _top;
  float _bottom;
  float _right;
  float _left;
  Attrs::igTextureUnloadAttr* _unloadShadowTexRD;  // made; run-time
  Attrs::igTextureUnloadAttr* _unloadBlurTexRD;    // made; run-time
  bool _releaseRenderDestinationAfterDraw;
  bool _useShadowFactor;  // run-time

 private:
  void renderShadowTexture(igTraversal* traversal);
  void drawReceivers(igTraversal* traversal, Attrs::igTextureBindAttr* bind);
};

}  // namespace Gap::Sg
