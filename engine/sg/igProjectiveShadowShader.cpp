/*
 * Projects the shadows of a list of casters onto the group's children by way of a texture. At each
 * draw the casters are rendered from the light in a flat grey on white, optionally blurred into a
 * second texture, and the result is multiplied into the receivers through a texture matrix that
 * leads from eye space to the light's view. The first draw sets up targets, viewports and blur
 * quads, and releaseResources makes the next draw do so again. Attributes that do not depend on
 * the instance sit in one static struct shared by the class. A white border around the casters'
 * area keeps everything outside the light's view unshadowed.
 */
#include "engine/sg/igProjectiveShadowShader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igCopyRenderDestinationAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/attrs/igTextureUnloadAttr.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLightProjection.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderSharedAttrs.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igTraversal.h"
#include "engine/sg/igTraversalFunctionList.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The light above the origin, shining down.
void lightAboveDefault(igMetaField* field) { Attrs::igSetVec3fDefault(field, 0.0f, 4.0f, 0.0f); }
void lightDownDefault(igMetaField* field) { Attrs::igSetVec3fDefault(field, 0.0f, -1.0f, 0.0f); }

// The holder owns the attributes and the raw pointers borrow them, so they must not be used after
// dropProjectiveShared. Names ending in 1 belong to texture unit 1, their counterparts to unit 0.
struct ProjectiveShadowShared {
  igShaderSharedAttrs holder;
  Attrs::igTextureStateAttr* textureOn = nullptr;
  Attrs::igTextureStateAttr* textureOn1 = nullptr;
  Attrs::igTextureStateAttr* textureOff = nullptr;
  Attrs::igBlendFunctionAttr* blendMultiply = nullptr;
  Attrs::igBlendFunctionAttr* blendAdd = nullptr;
  Attrs::igBlendStateAttr* blendOn = nullptr;
  Attrs::igLightingStateAttr* lightingOff = nullptr;
  Attrs::igDepthStateAttr* depthOff = nullptr;
  Attrs::igAlphaStateAttr* alphaTestOff = nullptr;
  Attrs::igClearAttr* clearWhite = nullptr;
  Attrs::igClearAttr* clearBlack = nullptr;
  Attrs::igTextureCoordSourceAttr* eyePosition = nullptr;
  Attrs::igTextureCoordSourceAttr* eyePosition1 = nullptr;
  Attrs::igTextureFunctionAttr* modulate = nullptr;
  Attrs::igTextureFunctionAttr* modulate1 = nullptr;
  Attrs::igTextureMatrixStateAttr* textureMatrixOn = nullptr;
  Attrs::igTextureMatrixStateAttr* textureMatrixOn1 = nullptr;
  Attrs::igTextureBindAttr* white = nullptr;
  // The border matrix of the last set-up: the inner viewport within the
  // whole texture.
  Math::igMatrix44f border;
};

ProjectiveShadowShared projectiveShared;

template <class T>
T* madeOnUnit(igShaderSharedAttrs& holder, int unit) {
  T* attr = holder.make<T>();
  attr->setUnitID(static_cast<short>(unit));
  return attr;
}

Attrs::igClearAttr* makeClear(igShaderSharedAttrs& holder, float level, float alpha) {
  auto* clear = holder.make<Attrs::igClearAttr>();
  clear->_clearMode = Attrs::igClearAttr::kClearColor;
  clear->_color = {level, level, level, alpha};
  // `_color` was written directly rather than through a setter, so the clear attribute has to be
  // repacked afterwards.
  clear->repack();
  return clear;
}

void makeProjectiveShared() {
  ProjectiveShadowShared& s = projectiveShared;
  if (s.holder.made()) return;
  igShaderSharedAttrs& h = s.holder;
  s.textureOn = h.makeState<Attrs::igTextureStateAttr>(true);
  s.textureOn1 = h.makeState<Attrs::igTextureStateAttr>(true, 1);
  s.textureOff = h.makeState<Attrs::igTextureStateAttr>(false);
  // Gives source x 0 + frame x source, a plain multiplication: a frame value of 0.8 under a shadow
  // texel of 0.3 becomes 0.24, and a white texel changes nothing.
  s.blendMultiply = h.make<Attrs::igBlendFunctionAttr>();
  s.blendMultiply->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_ZERO);
  s.blendMultiply->setDst(Gfx::IG_GFX_BLENDING_FUNCTION_SOURCE_COLOR);
  // Plain addition, by which the blur sums its eight quads.
  s.blendAdd = h.make<Attrs::igBlendFunctionAttr>();
  s.blendAdd->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_ONE);
  s.blendAdd->setDst(Gfx::IG_GFX_BLENDING_FUNCTION_ONE);
  s.blendOn = h.makeState<Attrs::igBlendStateAttr>(true);
  s.lightingOff = h.makeState<Attrs::igLightingStateAttr>(false);
  s.depthOff = h.makeState<Attrs::igDepthStateAttr>(false);
  s.alphaTestOff = h.makeState<Attrs::igAlphaStateAttr>(false);
  // White means unshadowed, so the shadow texture starts from it. The blur texture starts from
  // black because the quads are added to it.
  s.clearWhite = makeClear(h, 1.0f, 1.0f);
  s.clearBlack = makeClear(h, 0.0f, 0.0f);
  // Vertices use their eye-space position as texture coordinate, so receivers need no coordinates
  // of their own for the shadow. The texture matrix turns that position into a place in the shadow
  // texture.
  s.eyePosition = madeOnUnit<Attrs::igTextureCoordSourceAttr>(h, 0);
  s.eyePosition->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION);
  s.eyePosition1 = madeOnUnit<Attrs::igTextureCoordSourceAttr>(h, 1);
  s.eyePosition1->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION);
  s.modulate = madeOnUnit<Attrs::igTextureFunctionAttr>(h, 0);
  s.modulate->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA;
  s.modulate1 = madeOnUnit<Attrs::igTextureFunctionAttr>(h, 1);
  s.modulate1->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA;
  s.textureMatrixOn = h.makeState<Attrs::igTextureMatrixStateAttr>(true);
  s.textureMatrixOn1 = h.makeState<Attrs::igTextureMatrixStateAttr>(true, 1);
  // The white texture the receivers' unit 0 shows in the one-pass form.
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleStatic);
  Gfx::igImage* image = Gfx::igImage::instantiateFromPool(pool);
  const unsigned char white[3] = {255, 255, 255};
  image->setImageFromMemory(white, Gfx::IG_GFX_TEXTURE_FORMAT_RGB_888_24, 1, 1);
  Attrs::igTextureAttr* texture = Attrs::igTextureAttr::instantiateFromPool(pool);
  texture->setImage(image, 0);
  // The texture now holds the image, so the creator's reference goes; the same happens with the
  // texture once the bind holds it.
  image->release();
  texture->setMagFilter(Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  texture->setMinFilter(Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  texture->setWrapS(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  texture->setWrapT(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  s.white = madeOnUnit<Attrs::igTextureBindAttr>(h, 0);
  s.white->setTexture(texture);
  texture->release();
  // The identity maps the light's view onto the whole texture until setUpRendering puts in the
  // real border.
  Math::igMatrix44f::makeIdentity(s.border);
  h.markMade();
}

void dropProjectiveShared() {
  // Released first, since the assignment overwrites the holder. Afterwards the pointers are null
  // and makeProjectiveShared can build the set again.
  projectiveShared.holder.release();
  projectiveShared = {};
}

// The blur's eight sample offsets, in texels, and the border they need.
constexpr float kBlurSamples[8][2] = {{0.5625f, 0.4375f}, {0.0625f, 0.9375f}, {0.3125f, 0.6875f}, {0.6875f, 0.8125f},
                                      {0.8125f, 0.1875f}, {0.9375f, 0.5625f}, {0.4375f, 0.0625f}, {0.1875f, 0.3125f}};
// The table holds fractions of this spread; a sample's offset in texels is the product, at most 6
// x 0.9375 = 5.625.
constexpr float kBlurSpread = 6.0f;

// The largest offset, 5.625, rounds up to 6, and one more texel leaves room for the linear
// filter's neighbour, so the border is 7. With a border this wide, the outermost texels of the
// blurred texture are made from white samples alone. Changing the samples or the spread changes
// the border with them.
int blurBorder() {
  int border = 1;
  for (const auto& sample : kBlurSamples) {
    border = std::max(border, static_cast<int>(std::ceil(kBlurSpread * sample[0])) + 1);
    border = std::max(border, static_cast<int>(std::ceil(kBlurSpread * sample[1])) + 1);
  }
  return border;
}

// Eight full-screen quads, each reading the shadow texture at one sample's
// offset and adding an eighth of it (a little more, so that white stays
// white).
Attrs::igGeometryAttr1_5* makeBlurQuads(int width, int height) {
  auto* attr = Attrs::igGeometryAttr1_5::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleAttribute));
  if (!attr) return nullptr;
  // 48 vertices are 8 quads of 6 each, two triangles without shared vertices; the primitive count
  // of 16 below has to agree.
  attr->configureVertexArray(0x1 | 0x10 | 0x10000, 48, 0, 0);
  // configureVertexArray makes an array of this kind.
  auto* vertices = static_cast<Gfx::igVertexArray1_1*>(attr->_vertexArray);
  if (!vertices) {
    attr->release();
    return nullptr;
  }
  // The corners span -1 to 1 to match the orthographic projection in setUpRendering, so each quad
  // fills the viewport exactly.
  const Math::igVec3f corners[6] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}};
  const float bases[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 0}};
  // An exact eighth is 31.875 of 255; cut to 31, eight of them reach only 248. This share is about
  // 32.19; cut to 32, eight give 256, which clamps to full white.
  const float share = 1.01f / 8.0f;
  for (int k = 0; k < 8; ++k) {
    const float ox = kBlurSpread * kBlurSamples[k][0];
    const float oy = kBlurSpread * kBlurSamples[k][1];
    for (int c = 0; c < 6; ++c) {
      const auto v = static_cast<unsigned>(6 * k + c);
      vertices->setPosition(v, corners[c]);
      vertices->setColorVec4(v, {share, share, share, 1.0f});
      // Offsets become texture coordinates by dividing by the size: 3.375 texels in a width of 128
      // shift u by about 0.026. v runs from 1 downwards as the quad goes up. Coordinates that
      // leave the texture are clamped to its white edge.
      vertices->setTextureCoord(
          0, v, {bases[c][0] + ox / static_cast<float>(width), 1.0f - (bases[c][1] + oy / static_cast<float>(height))});
    }
  }
  attr->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 16, 0);
  return attr;
}

// Describes a texture target without depth or stencil bits, which is enough because
// renderShadowTexture draws with depth testing off. The target takes a counted reference to its
// texture.
void setUpTarget(Attrs::igRenderDestinationAttr* target, Attrs::igTextureAttr* texture, int width, int height) {
  target->_iSizeX = width;
  target->_iSizeY = height;
  target->_bEnabled = true;
  target->_iType = Gfx::IG_GFX_RENDERDESTINATION_TEXTURE;
  target->_iCreateMode = Attrs::RENDERDESTINATION_CREATE_MODE_AUTONOMOUS;
  target->_iTexCreateMode = Attrs::RENDERDESTINATION_TEXTURE_CREATE_MODE_AUTO_CREATE;
  target->_iRDHandle = -1;
  target->_iDepthBitCount = 0;
  target->_iStencilBitCount = 0;
  igSetCountedRef(target->_pTex, texture);
}

// Clamping matters here: a receiver outside the light's view reads the nearest edge texel, which
// the border keeps white, so it is not darkened. The buffer source says that the texels come from
// rendering and not from an image.
void setUpShadowTexture(Attrs::igTextureAttr* texture, Attrs::igTextureBindAttr* bind, int unit) {
  texture->setMagFilter(Gfx::IG_GFX_TEXTURE_FILTER_LINEAR);
  texture->setMinFilter(Gfx::IG_GFX_TEXTURE_FILTER_LINEAR);
  texture->setWrapS(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  texture->setWrapT(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  texture->_source = Gfx::IG_GFX_TEXTURE_SOURCE_BUFFER;
  bind->setTexture(texture);
  bind->setUnitID(static_cast<short>(unit));
}

// While the casters draw, shaders only configure and update: their
// children draw without passes.
int drawCasterShader(igTraversal* traversal, igNode* node) {
  auto* shader = static_cast<igShader2*>(node);
  // A shader may be met here before it is ever drawn normally, so it is configured on demand just
  // as in a normal draw.
  if (shader->needsConfiguration()) shader->configure(static_cast<igCommonTraversal*>(traversal)->_capabilityManager);
  shader->update(traversal);
  return igTraversal::traverseChildren(traversal, node);
}

// Swaps the traversal's functions of the ini-built shader classes for
// drawCasterShader while it lives.
class CasterShaderFunctions {
 public:
  // Remembers each replaced function so that the destructor can put it back. A class without a
  // function is left alone, and its null entry tells the destructor to skip it.
  explicit CasterShaderFunctions(igTraversal* traversal) : _list(traversal->_travProcs) {
    if (!_list) return;
    for (int i = 0; i < 2; ++i) {
      _ids[i] = classes()[i]->_id;
      _saved[i] = _list->getFunction(_ids[i]);
      if (_saved[i]) _list->setFunction(_ids[i], &drawCasterShader);
    }
  }
  // The same traversal goes on to draw the receivers, whose shaders need their normal functions,
  // so the object must not outlive the casters' loop.
  ~CasterShaderFunctions() {
    if (!_list) return;
    for (int i = 0; i < 2; ++i)
      if (_saved[i]) _list->setFunction(_ids[i], _saved[i]);
  }
  // A copy would restore the functions a second time, possibly while the original still needs them
  // swapped.
  CasterShaderFunctions(const CasterShaderFunctions&) = delete;
  CasterShaderFunctions& operator=(const CasterShaderFunctions&) = delete;

 private:
  static const std::array<igMetaObject*, 2>& classes() {
    static const std::array<igMetaObject*, 2> metas = {igSimpleShader::getClassMeta(),
                                                       igInterpretedShader::getClassMeta()};
    return metas;
  }
  igTraversalFunctionList* _list;
  int _ids[2] = {};
  igTraversalFunction _saved[2] = {};
};

// Null entries are skipped, so optional attributes can be named without a test. popOverrides skips
// them in the same way, which keeps pushes and pops balanced as long as no listed pointer changes
// in between.
void pushOverrides(igAttrStackManager* stacks, std::initializer_list<Attrs::igAttr*> attrs) {
  for (Attrs::igAttr* attr : attrs)
    if (attr) stacks->pushOverride(attr);
}

// Pops the attributes in the reverse of the order given.
void popOverrides(igAttrStackManager* stacks, std::initializer_list<Attrs::igAttr*> attrs) {
  for (auto it = std::rbegin(attrs); it != std::rend(attrs); ++it)
    if (*it) stacks->popOverride(*it);
}

}  // namespace

// `_shadowCasters` is made with the owner but `_shadowReceivers` is not, so the latter can be
// null. The x-axis up vector suits the default light, which shines down the y axis: a view needs
// an up vector that is not parallel to its direction.
IG_FIELDS(igProjectiveShadowShader) = {
    IG_FIELD(Math::igVec3fMetaField, _lightPos).finish(&lightAboveDefault),
    IG_FIELD(Math::igVec3fMetaField, _lightDir).finish(&lightDownDefault),
    IG_FIELD(igFloatMetaField, _cutoff).value(30.0f),
    IG_FIELD(igObjectRefMetaField, _shadowCasters).constructed(),
    IG_FIELD(igObjectRefMetaField, _shadowReceivers),
    IG_FIELD(igFloatMetaField, _shadowFactor).value(0.3f),
    IG_FIELD(igIntMetaField, _shadowTexW).value(128),
    IG_FIELD(igIntMetaField, _shadowTexH).value(128),
    IG_FIELD(igFloatMetaField, _shadowLightness).value(0.5f),
    IG_FIELD(igObjectRefMetaField, _viewToProjectedLightTextureMatrixpAttrList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _lightMVMAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _lightProjAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blurMVMAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blurProjAttr).constructed().transient(),
    IG_FIELD(igIntMetaField, _inited).transient(),
    IG_FIELD(igObjectRefMetaField, _quadsGeom).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _unused).transient(),
    IG_FIELD(igObjectRefMetaField, _shadowColor).constructed().transient(),
    IG_FIELD(igBoolMetaField, _blurState).value(true),
    IG_FIELD(igFloatMetaField, _zNear).value(0.1f),
    IG_FIELD(igFloatMetaField, _zFar).value(1000.0f),
    IG_FIELD(Math::igVec3fMetaField, _upVector).finish(&igXAxisDefault),
    IG_FIELD(igObjectRefMetaField, _viewToProjectedLightTextureMatrix).constructed().transient(),
    IG_FIELD(igBoolMetaField, _drawReceiver).value(true),
    IG_FIELD(igBoolMetaField, _updateShadowMap).value(true),
    IG_FIELD(igObjectRefMetaField, _pShadowTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pSetShadowTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pShadowTex).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pShadowTexBind).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pBlurTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pSetBlurTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pBlurTex).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pBlurTexBind).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowCopyBack).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowCopyBackImage).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowViewport).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowInnerViewport).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _light),
    IG_FIELD(igObjectRefMetaField, _pShadowTexBind1).constructed().transient(),
    IG_FIELD(igBoolMetaField, _useOrthographic),
    IG_FIELD(igFloatMetaField, _top).value(5.0f),
    IG_FIELD(igFloatMetaField, _bottom).value(-5.0f),
    IG_FIELD(igFloatMetaField, _right).value(5.0f),
    IG_FIELD(igFloatMetaField, _left).value(-5.0f),
    IG_FIELD(igObjectRefMetaField, _unloadShadowTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _unloadBlurTexRD).constructed().transient(),
    IG_FIELD(igBoolMetaField, _releaseRenderDestinationAfterDraw),
    IG_FIELD(igBoolMetaField, _useShadowFactor).value(true).transient(),
};
IG_DEFINE_META(igProjectiveShadowShader, igGroup, .fields = &igProjectiveShadowShader::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igProjectiveShadowShader::userResolve() {
  // Receivers listed separately become ordinary children, the only place the drawing code looks
  // for them. Casters stay in their own list and are drawn into the shadow texture alone, unless
  // they also hang elsewhere in the graph.
  igGroup::userResolve();
  if (!_shadowReceivers) return;
  for (int i = 0; i < _shadowReceivers->getCount(); ++i)
    if (auto* node = static_cast<igNode*>(_shadowReceivers->get(i))) appendChild(node);
  // Emptied so that resolving again does not append the same nodes twice.
  _shadowReceivers->clear();
}

void igProjectiveShadowShader::userRelease() {
  // The released instance is no longer counted.
  if (getClassMeta()->getInstanceCount(true) == 0) dropProjectiveShared();
  igGroup::userRelease();
}

void igProjectiveShadowShader::releaseResources() {
  // The attributes themselves stay; only their resources are released. Clearing `_inited` at the
  // end makes the next draw run setUpRendering again, which rebuilds the quads and targets.
  igGroup::releaseResources();
  for (Attrs::igAttr* attr : std::initializer_list<Attrs::igAttr*>{_lightMVMAttr,
                                                                   _lightProjAttr,
                                                                   _blurMVMAttr,
                                                                   _blurProjAttr,
                                                                   _unused,
                                                                   _shadowColor,
                                                                   _viewToProjectedLightTextureMatrix,
                                                                   _pShadowTexRD,
                                                                   _pSetShadowTexRD,
                                                                   _pShadowTex,
                                                                   _pShadowTexBind,
                                                                   _pBlurTexRD,
                                                                   _pSetBlurTexRD,
                                                                   _pBlurTex,
                                                                   _pBlurTexBind,
                                                                   _shadowCopyBack,
                                                                   _shadowViewport,
                                                                   _shadowInnerViewport,
                                                                   _light,
                                                                   _pShadowTexBind1,
                                                                   _unloadShadowTexRD,
                                                                   _unloadBlurTexRD})
    if (attr) attr->releaseResources();
  if (_quadsGeom) _quadsGeom->releaseResources();
  // Other instances may still be drawing with the shared set; they get a new one because draw
  // calls makeProjectiveShared each time.
  dropProjectiveShared();
  _inited = 0;
}

bool igProjectiveShadowShader::setUpRendering() {
  const int width = _shadowTexW;
  const int height = _shadowTexH;
  // With the border of 7, a side of 14 texels or less is refused, while the default 128 leaves an
  // inner area of 114.
  const int border = blurBorder();
  // A texture with no room inside the border would give an empty or
  // negative inner viewport and divide by zero.
  if (width <= 2 * border || height <= 2 * border) return false;
  // All of these are checked before anything is changed, so a failure leaves the old set-up as it
  // was. draw then shows the children without shadows and tries again next time.
  if (!_quadsGeom || !_pShadowTexRD || !_pBlurTexRD || !_pShadowTex || !_pBlurTex || !_pSetShadowTexRD ||
      !_pSetBlurTexRD || !_pShadowTexBind || !_pBlurTexBind || !_pShadowTexBind1 || !_shadowViewport ||
      !_shadowInnerViewport || !_unloadShadowTexRD || !_unloadBlurTexRD)
    return false;
  makeProjectiveShared();
  Attrs::igGeometryAttr1_5* quads = makeBlurQuads(width, height);
  if (!quads) return false;
  while (_quadsGeom->_attributes && _quadsGeom->_attributes->getCount() > 0) _quadsGeom->removeAttrByIndex(0);
  // The loop above has emptied the geometry. Old quads left in place would be added to the blur as
  // well and double its sum.
  _quadsGeom->appendAttr(quads);
  quads->release();
  _quadsGeom->setFlag(4, true);
  // Both targets are set up whatever `_blurState` says, so the blur can be switched between draws
  // without another set-up.
  setUpTarget(_pShadowTexRD, _pShadowTex, width, height);
  setUpTarget(_pBlurTexRD, _pBlurTex, width, height);
  igSetCountedRef(_pSetShadowTexRD->_pRDAttr, _pShadowTexRD);
  igSetCountedRef(_pSetBlurTexRD->_pRDAttr, _pBlurTexRD);
  _unloadShadowTexRD->setTexture(_pShadowTex);
  _unloadBlurTexRD->setTexture(_pBlurTex);
  // The full viewport serves the clear and the blur, the inner one the casters. At 128 x 128 the
  // inner one starts at (7, 7) and measures 114 x 114.
  _shadowViewport->setViewport(0, 0, width, height, 0.0f, 1.0f);
  _shadowInnerViewport->setViewport(border, border, width - 2 * border, height - 2 * border, 0.0f, 1.0f);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const auto c = static_cast<float>(border);
  // Squeezes coordinates from 0 to 1 into the inner viewport, scaling first and shifting second.
  // For 128 texels the scale is 114 / 128 = 0.8906 and the shift 7 / 128 = 0.0547, so 0 goes to
  // 0.0547, 1 to 0.9453, and the centre 0.5 stays put.
  Math::igMatrix44f::makeScale(projectiveShared.border, {(w - 2 * c) / w, (h - 2 * c) / h, 1.0f});
  Math::igMatrix44f::postTranslate(projectiveShared.border, {c / w, c / h, 0.0f});
  Math::igMatrix44f matrix;
  // The eye at z = 5 looks at quads lying at z = 0, well inside the depth range of 8 either way.
  Math::igMatrix44f::makeOrtho(matrix, -1.0f, 1.0f, -1.0f, 1.0f, -8.0f, 8.0f);
  if (_blurProjAttr) _blurProjAttr->setMatrix(matrix);
  Math::igMatrix44f::makeLookAt(matrix, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  if (_blurMVMAttr) _blurMVMAttr->setMatrix(matrix);
  // The light's cone is a perspective projection, so the coordinates have to be divided by their
  // last component for each pixel.
  if (_viewToProjectedLightTextureMatrix) _viewToProjectedLightTextureMatrix->_isProjective = true;
  setUpShadowTexture(_pShadowTex, _pShadowTexBind, 0);
  setUpShadowTexture(_pBlurTex, _pBlurTexBind, 0);
  // This bind gets its texture only in drawReceivers, which knows whether the blurred or the plain
  // result is wanted.
  _pShadowTexBind1->setUnitID(1);
  return true;
}

Attrs::igTextureBindAttr* igProjectiveShadowShader::resultBind() const {
  return _blurState ? _pBlurTexBind : _pShadowTexBind;
}

void igProjectiveShadowShader::draw(igTraversal* traversal) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  // The texture size is read only during set-up, so a later change to `_shadowTexW` or
  // `_shadowTexH` has no effect until releaseResources clears `_inited`.
  if (!_inited) {
    if (!setUpRendering()) {
      igTraversal::traverseChildren(traversal, this);
      return;
    }
    _inited = 1;
  }
  // Needed even after set-up, because another instance may have dropped the shared set since the
  // last draw.
  makeProjectiveShared();
  // An attached light overwrites position, direction and cutoff at every draw; without one, the
  // stored fields describe the light.
  if (_light) {
    _lightPos = _light->_cachedPosition;
    _lightDir = _light->_cachedDirection;
    _cutoff = _light->_cutoff;
  }
  Math::igMatrix44f view;
  Math::igMatrix44f projection;
  igMakeLightView(view, _lightPos, _lightDir, _upVector);
  // The orthographic box takes its sides from `_left`, `_right`, `_bottom` and `_top` and ignores
  // `_cutoff`; the cone does the opposite. Both use the near and far distances.
  if (_useOrthographic)
    Math::igMatrix44f::makeOrtho(projection, _left, _right, _bottom, _top, _zNear, _zFar);
  else
    igMakeLightCone(projection, _cutoff, _zNear, _zFar);
  if (_lightMVMAttr) _lightMVMAttr->setMatrix(view);
  if (_lightProjAttr) _lightProjAttr->setMatrix(projection);
  Math::igMatrix44f toTexture;
  // The receivers' coordinates are eye-space positions, so the chain starts with the inverse view
  // to reach world space before the light's view and projection apply. The border comes last
  // because it works on finished texture coordinates.
  igMakeLightTextureMatrix(toTexture, pass->_viewMatInv, view, projection);
  Math::igMatrix44f matrix;
  Math::igMatrix44f::multiply(matrix, toTexture, projectiveShared.border);
  if (_viewToProjectedLightTextureMatrix) _viewToProjectedLightTextureMatrix->setMatrix(matrix);
  igSorter* sorter = pass->_sorter;
  // The compound encloses the texture's draws, the receivers and the unloading, which depend on
  // one another in that order.
  if (sorter) sorter->beginCompound(false, false);
  // With `_updateShadowMap` off the receivers go on using the texture from an earlier draw, which
  // saves drawing the casters while they and the light stand still.
  if (_updateShadowMap && pass->_attrStack) renderShadowTexture(traversal);
  drawReceivers(traversal, resultBind());
  // Queued after the receivers, since they still read the textures.
  if (_releaseRenderDestinationAfterDraw && sorter && pass->_attrStack) {
    sorter->addDrawAttr(_unloadShadowTexRD, pass->_attrStack);
    sorter->addDrawAttr(_unloadBlurTexRD, pass->_attrStack);
  }
  if (sorter) sorter->endCompound();
}

void igProjectiveShadowShader::renderShadowTexture(igTraversal* traversal) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igAttrStackManager* stacks = pass->_attrStack;
  igSorter* sorter = pass->_sorter;
  const ProjectiveShadowShared& s = projectiveShared;
  if (sorter) sorter->beginCompound(false, false);
  // The factor is the brightness left in shadow: at 0.3 a receiver keeps 30 percent, and 1 would
  // make the shadow vanish.
  if (_shadowColor) _shadowColor->setColor(_shadowFactor, _shadowFactor, _shadowFactor, 1.0f);
  // The clear runs with the full viewport so that the border turns white too. That viewport is
  // then popped, and the casters get the inner one, which keeps them out of the border.
  pushOverrides(stacks, {_pShadowTexRD, _pSetShadowTexRD, _shadowViewport});
  if (sorter) sorter->addDrawAttr(s.clearWhite, stacks);
  popOverrides(stacks, {_shadowViewport});
  // Casters become flat silhouettes. Where two overlap they write the same colour, so their order
  // does not matter and no depth test is needed.
  pushOverrides(stacks, {s.lightingOff, s.depthOff, s.textureOff});
  // The light's matrices are pushed, not overridden, so that transforms inside the casters can
  // build on the light's view.
  if (_lightMVMAttr) stacks->pushAttr(_lightMVMAttr);
  if (_lightProjAttr) stacks->pushAttr(_lightProjAttr);
  // With the factor off there is no colour override, and the casters leave their own colours in
  // the texture.
  Attrs::igColorAttr* casterColor = _useShadowFactor ? _shadowColor : nullptr;
  pushOverrides(stacks, {casterColor, _shadowInnerViewport});
  {
    CasterShaderFunctions casterFunctions(traversal);
    for (int i = 0; _shadowCasters && i < _shadowCasters->getCount(); ++i)
      if (auto* caster = static_cast<igNode*>(_shadowCasters->get(i))) traversal->traverseNode(caster);
  }
  popOverrides(stacks, {casterColor, _shadowInnerViewport});
  if (_lightProjAttr) stacks->popAttr(_lightProjAttr);
  if (_lightMVMAttr) stacks->popAttr(_lightMVMAttr);
  // The first target has to be out of force before the blur, which reads its texture while drawing
  // into the other one.
  popOverrides(stacks, {s.lightingOff, s.depthOff, _pShadowTexRD, _pSetShadowTexRD, s.textureOff});
  if (_blurState) {
    pushOverrides(stacks, {_pBlurTexRD, _pSetBlurTexRD, _shadowViewport});
    if (sorter) sorter->addDrawAttr(s.clearBlack, stacks);
    // One list serves both push and pop so that they cannot drift apart. Each quad multiplies a
    // shadow sample by its vertex colour and adds it: with three of eight samples at 0.3 and five
    // at 1, the sum is 5.9 x 0.12625, about 0.74, a soft edge between shadow and light.
    const std::initializer_list<Attrs::igAttr*> blur = {s.blendAdd,   s.blendOn,       s.depthOff,
                                                        s.textureOn,  _pShadowTexBind, s.modulate,
                                                        _blurMVMAttr, _blurProjAttr,   s.lightingOff};
    pushOverrides(stacks, blur);
    // Has to come between the push and the pop, because the sorter takes the quads' state from the
    // stacks passed here.
    if (sorter && _quadsGeom) sorter->addGeometry(_quadsGeom, stacks);
    popOverrides(stacks, blur);
    popOverrides(stacks, {_pBlurTexRD, _pSetBlurTexRD, _shadowViewport});
  }
  if (sorter) sorter->endCompound();
}

void igProjectiveShadowShader::drawReceivers(igTraversal* traversal, Attrs::igTextureBindAttr* bind) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igAttrStackManager* stacks = pass->_attrStack;
  const ProjectiveShadowShared& s = projectiveShared;
  // Without a capability manager a single stage is assumed, which leads to the two-pass form.
  const int stages =
      pass->_capabilityManager ? pass->_capabilityManager->getCapability(Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES) : 1;
  if (!stacks) {
    if (_drawReceiver) igTraversal::traverseChildren(traversal, this);
    return;
  }
  // The one-pass form draws the receivers themselves, so it does not fit when `_drawReceiver` is
  // off; in that case only the multiplying pass below runs.
  if (_drawReceiver && stages > 1) {
    // One pass: unit 1 multiplies each receiver by the projected shadow.
    _pShadowTexBind1->setTexture(bind ? bind->_texture : nullptr);
    // The one matrix attribute serves unit 1 here and unit 0 in the two-pass form, so its unit is
    // set at every draw.
    _viewToProjectedLightTextureMatrix->setUnitID(1);
    const std::initializer_list<Attrs::igAttr*> shadow = {
        s.textureOn1,      _pShadowTexBind1, s.eyePosition1, s.modulate1, _viewToProjectedLightTextureMatrix,
        s.textureMatrixOn1};
    pushOverrides(stacks, shadow);
    // Unit 0's state is pushed and not overridden, so a receiver's own texture replaces the white
    // one. A receiver without a texture is multiplied by white and keeps its colour.
    stacks->pushAttr(s.textureOn);
    stacks->pushAttr(s.white);
    igTraversal::traverseChildren(traversal, this);
    stacks->popAttr(s.white);
    stacks->popAttr(s.textureOn);
    popOverrides(stacks, shadow);
    return;
  }
  // Two passes: the receivers, then the frame multiplied by the shadow.
  if (_drawReceiver) igTraversal::traverseChildren(traversal, this);
  _viewToProjectedLightTextureMatrix->setUnitID(0);
  const std::initializer_list<Attrs::igAttr*> shadow = {
      s.textureOn,       bind,      s.eyePosition,   s.modulate,    _viewToProjectedLightTextureMatrix,
      s.textureMatrixOn, s.blendOn, s.blendMultiply, s.alphaTestOff};
  // The children are traversed again under this state. Blending and the multiply function are
  // overrides, so the receivers' own blend settings do not replace the multiplication.
  pushOverrides(stacks, shadow);
  igTraversal::traverseChildren(traversal, this);
  popOverrides(stacks, shadow);
}

}  // namespace Gap::Sg
