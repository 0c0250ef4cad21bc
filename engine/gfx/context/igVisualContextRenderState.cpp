// The render-state reset by groups, and the pipeline modes, both in terms of
// the context's own setters, so that a platform context sees ordinary
// setter calls.
#include "engine/core/services/igRegistry.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

namespace {

// Puts render state back to fixed defaults, one group per bit of a flag word, and maps a single
// pipeline mode to a vertex and pixel pair and back. The groups are tested independently, so flags
// can be combined: 0x84 resets texturing and stencil and leaves the rest alone. Most values are
// constants, but shading, culling and fill mode come from the registry each time their group is
// reset, and the number of texture units comes from getCapability. No state is stored here; each
// change goes out through a setter.
constexpr unsigned int kLightingGroup = 0x01;
constexpr unsigned int kMaterialGroup = 0x02;
constexpr unsigned int kTexturingGroup = 0x04;
constexpr unsigned int kBlendingGroup = 0x08;
constexpr unsigned int kFogGroup = 0x10;
constexpr unsigned int kFrameGroup = 0x20;
constexpr unsigned int kRasterGroup = 0x40;
constexpr unsigned int kStencilGroup = 0x80;

// The registry value, or `value` unchanged without a registry; a missing key
// is added with `value`.
int registryInt(const char* key, int value) {
  // `value` is passed twice, as the place for the answer and as the default, so the parameter
  // itself carries the result to the return.
  if (Core::igRegistry* registry = igVisualContext::gfxRegistry())
    registry->getIntValue(igVisualContext::kRegistrySection, key, value, value, true);
  return value;
}

// Follows the same rule as registryInt: a missing key is added with the default, and without a
// registry the default comes back.
bool registryBool(const char* key, bool value) {
  if (Core::igRegistry* registry = igVisualContext::gfxRegistry())
    registry->getBoolValue(igVisualContext::kRegistrySection, key, value, value, true);
  return value;
}

// Units the texturing group resets: an answer above 512 is not a count and
// stands for 1; at most 16; at least 1.
int resetTextureUnitCount(int capability) {
  // This test has to come before the one against 16, or 600 would give 16 instead of 1. Traced:
  // 513 gives 1, 512 gives 16, 8 gives 8, and 0 or -1 gives 1.
  if (capability > 512) return 1;
  if (capability > 16) return 16;
  return capability < 1 ? 1 : capability;
}

}  // namespace

// Flags of 0 change nothing, 0xFF resets all eight groups, and bits above 0x80 are ignored.
void igVisualContext::setDefaultRenderState(unsigned int flags) {
  const Math::igVec4f black = {0.0f, 0.0f, 0.0f, 0.0f};
  const Math::igVec4f opaqueBlack = {0.0f, 0.0f, 0.0f, 1.0f};
  const Math::igVec4f white = {1.0f, 1.0f, 1.0f, 1.0f};

  if (flags & kLightingGroup) {
    setLightingState(false);
    setNormalizeNormalsState(false);
    setSceneAmbientColor(black);
  }
  if (flags & kMaterialGroup) {
    setColor(white);
    setMaterialShininess(0.0f);
    setMaterialDiffuse(white);
    setMaterialEmission(opaqueBlack);
    setMaterialAmbient(opaqueBlack);
    setMaterialSpecular(opaqueBlack);
    setMaterialSpecularState(true);
    setMaterialMode(IG_GFX_MATERIAL_COMPONENT_NONE);
  }
  if (flags & kTexturingGroup) {
    const int units = resetTextureUnitCount(getCapability(IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES));
    for (int unit = 0; unit < units; ++unit) {
      setTextureState(unit, false);
      setTextureFunction(unit, IG_GFX_TEXTURE_FUNCTION_MODULATE_PSP);
      // The constant belongs to another enumeration than the parameter, hence the cast.
      setTextureCoordSource(unit, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(IG_GFX_TEXTURE_COORD_SOURCE_VERTEX), 0);
      setTextureMatrixState(unit, false);
    }
  }
  if (flags & kBlendingGroup) {
    setBlendingState(false);
    // The factors are set although blending is off, so enabling it later gives ordinary
    // transparency: a source alpha of 0.25 mixes a quarter of the source with three quarters of
    // the destination.
    setBlendFunction(IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA, IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA);
  }
  if (flags & kStencilGroup) {
    setStencilState(false);
    setStencilReference(0);
    setStencilFunction(IG_GFX_STENCIL_FUNCTION_ALWAYS);
    setStencilMask(0xFFFFFFFFu);
    setStencilWriteMask(0xFFFFFFFFu);
    setStencilOperations(IG_GFX_STENCIL_OPERATION_KEEP, IG_GFX_STENCIL_OPERATION_KEEP, IG_GFX_STENCIL_OPERATION_KEEP);
  }
  if (flags & kFogGroup) {
    setFogState(false);
    setFogDensity(0.0f);
    setFogMode(IG_GFX_FOG_MODE_EXP2);
    setFogColor(opaqueBlack);
    setFogNear(1.0f);
    setFogFar(1000.0f);
  }
  if (flags & kFrameGroup) {
    // Read on each reset of this group, so a changed registry value takes effect at the next reset
    // and not before.
    const int shadingMode = registryInt("shadingMode", IG_GFX_SHADING_MODE_SMOOTH);
    setGeometryMask(0xFFFFFFFFu);
    setClearColor(opaqueBlack);
    setClearDepth(1.0f);
    setClearStencil(0);
    setVertexBlendState(false);
    setClippingState(true);
    setColorMask(true, true, true, true);
    setShadingMode(static_cast<IG_GFX_SHADING_MODE>(shadingMode));
  }
  if (flags & kRasterGroup) {
    const bool cullEnable = registryBool("cullEnable", false);
    const int cullMode = registryInt("cullMode", IG_GFX_CULL_FACE_MODE_BACK);
    const int fillMode = registryInt("fillMode", IG_GFX_RENDER_MODE_FILL);
    setAlphaTestState(false);
    // With the reference at 0.0, greater-or-equal passes any alpha from 0 to 1, so turning the
    // test on alone rejects nothing.
    setAlphaFunction(IG_GFX_ALPHA_FUNCTION_GEQUAL);
    setAlphaReference(0.0f);
    setCullFaceState(cullEnable);
    setCullFaceMode(static_cast<IG_GFX_CULL_FACE_MODE>(cullMode));
    setDepthTestState(true);
    setDepthFunction(IG_GFX_DEPTH_TEST_FUNCTION_LEQUAL);
    setDepthWriteState(true);
    setRenderMode(static_cast<IG_GFX_RENDER_MODE>(fillMode));
    setDitherState(false);
    setScissorType(IG_GFX_SCISSOR_TYPE_EQUALS_VIEWPORT);
    // Clears each stream slot from 0 to kVertexStreamSlots - 1, so arrays set through
    // setVertexArray2 must be set again after a raster reset.
    for (int stream = 0; stream < kVertexStreamSlots; ++stream) setVertexArray2(nullptr, stream);
  }
}

void igVisualContext::setPipelineMode(IG_GFX_PIPELINE_MODE mode) {
  struct Modes {
    IG_GFX_VERTEX_PIPELINE_MODE vertex;
    IG_GFX_PIXEL_PIPELINE_MODE pixel;
  };
  // Indexed by the numeric value of the mode, so the rows must stay in the order of that
  // enumeration. The pixel modes must also stay distinct, because getPipelineMode recognises a row
  // by its pixel mode alone.
  static constexpr Modes kModes[] = {
      {IG_GFX_VERTEX_PIPELINE_MODE_DEFAULT, IG_GFX_PIXEL_PIPELINE_MODE_DEFAULT},
      {IG_GFX_VERTEX_PIPELINE_MODE_SHADER, IG_GFX_PIXEL_PIPELINE_MODE_SHADER},
      {IG_GFX_VERTEX_PIPELINE_MODE_DEFAULT, IG_GFX_PIXEL_PIPELINE_MODE_PSX2_MULTISTAGE},
      {IG_GFX_VERTEX_PIPELINE_MODE_SHADER, IG_GFX_PIXEL_PIPELINE_MODE_NULL_SHADER},
      {IG_GFX_VERTEX_PIPELINE_MODE_ASP, IG_GFX_PIXEL_PIPELINE_MODE_ASP},
  };
  // The two texture-lookup modes and unknown values change nothing.
  if (mode < 0 || mode >= static_cast<int>(sizeof kModes / sizeof kModes[0])) return;
  setVertexPipelineMode(kModes[mode].vertex);
  setPixelPipelineMode(kModes[mode].pixel);
}

// The vertex mode is not consulted, since default and shader each occur in two rows of kModes and
// could not tell them apart. A vertex mode set separately afterwards therefore does not change the
// answer.
IG_GFX_PIPELINE_MODE igVisualContext::getPipelineMode() {
  switch (getPixelPipelineMode()) {
    case IG_GFX_PIXEL_PIPELINE_MODE_SHADER:
      return IG_GFX_PIPELINE_MODE_SHADER;
    case IG_GFX_PIXEL_PIPELINE_MODE_PSX2_MULTISTAGE:
      return IG_GFX_PIPELINE_MODE_PSX2_MULTISTAGE;
    case IG_GFX_PIXEL_PIPELINE_MODE_NULL_SHADER:
      return IG_GFX_PIPELINE_MODE_SHADER_PIXEL_NULL;
    case IG_GFX_PIXEL_PIPELINE_MODE_ASP:
      return IG_GFX_PIPELINE_MODE_ASP;
    // Also takes in any pixel mode that has no case above.
    default:
      return IG_GFX_PIPELINE_MODE_DEFAULT;
  }
}

}  // namespace Gap::Gfx
