#include "tests/engine/attrs/igAttrsSweep.h"

#include <cstring>

#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igCoreState.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs::testing {

namespace {

using Core::igMetaField;
using Core::igMetaObject;
using Core::igObject;
using R = SweepRecord;
using P = SweepReplay;

// A binding's texture: a 2 x 2 image, so that configuring makes its handle.
void bindImageTexture(igVisualAttribute* attr) {
  igTextureAttr* texture = igTextureAttr::instantiateFromPool(nullptr);
  Gfx::igImage* image = Gfx::igImage::instantiateFromPool(nullptr);
  static const unsigned char kPixels[4] = {1, 2, 3, 4};
  image->setImage(kPixels, Gfx::IG_GFX_TEXTURE_FORMAT_L_8, Gfx::IG_GFX_IMAGE_ORDER_DEFAULT, 2, 2);
  image->setName("sweep.png");
  texture->setImage(image, 0);
  image->release();
  static_cast<igTextureBindAttr*>(attr)->setTexture(texture);
  texture->release();
}

// A light state's light, whose first apply makes its handle.
void switchALight(igVisualAttribute* attr) {
  static_cast<igLightStateAttr*>(attr)->_light = igLightAttr::instantiateFromPool(nullptr);
}

// One row per concrete visual attribute class, by name.
const std::vector<SweepRow>& sweepRows() {
  static const std::vector<SweepRow> rows = {
      // Inline records: the same calls replayed, except the records replay
      // skips and the texture binds, whose record binds only.
      {.name = "igAlphaStateAttr", .record = R::Inline, .opcode = kDLOpAlphaState},
      {.name = "igAlphaFunctionAttr", .record = R::Inline, .opcode = kDLOpAlphaFunction},
      {.name = "igBlendMatricesAttr", .record = R::Inline, .opcode = kDLOpBlendMatrices, .captureReadsNothing = true},
      {.name = "igBlendMatrixPaletteAttr",
       .record = R::Inline,
       .opcode = kDLOpBlendMatrices,
       .captureReadsNothing = true},
      {.name = "igBlendStateAttr", .record = R::Inline, .opcode = kDLOpBlendState},
      {.name = "igClippingStateAttr", .record = R::Inline, .opcode = kDLOpClippingState},
      // Capture reads the packed colour; the float colour stays.
      {.name = "igColorAttr", .record = R::Inline, .opcode = kDLOpColor, .captureKeeps = {"_color"}},
      {.name = "igCullFaceAttr", .record = R::Inline, .opcode = kDLOpCullFace},
      {.name = "igDepthFunctionAttr", .record = R::Inline, .opcode = kDLOpDepthFunction},
      {.name = "igDepthStateAttr", .record = R::Inline, .opcode = kDLOpDepthState},
      {.name = "igDepthWriteStateAttr", .record = R::Inline, .opcode = kDLOpDepthWriteState},
      // Only the console context keeps a dither matrix.
      {.name = "igDitherStateAttr",
       .record = R::Inline,
       .opcode = kDLOpDitherMatrix,
       .replay = P::Skipped,
       .captureKeeps = {"_matrix"}},
      {.name = "igFogAttr", .record = R::Inline, .opcode = kDLOpFog},
      {.name = "igFogStateAttr", .record = R::Inline, .opcode = kDLOpFogState},
      {.name = "igLightingStateAttr", .record = R::Inline, .opcode = kDLOpLightingState},
      // The flags are kept, never sent.
      {.name = "igMaterialAttr", .record = R::Inline, .opcode = kDLOpMaterial, .captureKeeps = {"_flags"}},
      {.name = "igMaterialModeAttr", .record = R::Inline, .opcode = kDLOpMaterialMode},
      {.name = "igMaterialSpecularStateAttr", .record = R::Inline, .opcode = kDLOpMaterialSpecularState},
      {.name = "igModelViewMatrixAttr", .record = R::Inline, .opcode = kDLOpModelViewMatrix},
      {.name = "igPolygonModeAttr", .record = R::Inline, .opcode = kDLOpPolygonMode},
      {.name = "igProjectionMatrixAttr", .record = R::Inline, .opcode = kDLOpProjectionMatrix},
      {.name = "igSceneAmbientColorAttr", .record = R::Inline, .opcode = kDLOpSceneAmbientColor},
      // The scissor's switch is kept and saved; apply and capture leave it.
      {.name = "igScissorAttr", .record = R::Inline, .opcode = kDLOpScissor, .captureKeeps = {"_enb"}},
      {.name = "igScissorTypeAttr", .record = R::Inline, .opcode = kDLOpScissorType},
      {.name = "igShadeModelAttr", .record = R::Inline, .opcode = kDLOpShadeModel},
      // Capture reads the reference and function; masks and operations stay.
      {.name = "igStencilFunctionAttr",
       .record = R::Inline,
       .opcode = kDLOpStencilFunction,
       .captureKeeps = {"_readMask", "_stenFailOp", "_stenPassZFailOp", "_stenPassZPassOp", "_writeMask"}},
      {.name = "igStencilStateAttr", .record = R::Inline, .opcode = kDLOpStencilState},
      {.name = "igTexGenMatrixAttr",
       .record = R::Inline,
       .opcode = kDLOpTexGenMatrix,
       .replay = P::Skipped,
       .captureReadsNothing = true},
      {.name = "igTextureCoordSourceAttr", .record = R::Inline, .opcode = kDLOpTextureCoordSource},
      // The output count and projective flag are not the context's state.
      {.name = "igTextureMatrixAttr",
       .record = R::Inline,
       .opcode = kDLOpTextureMatrix,
       .captureKeeps = {"_isProjective", "_outputElementCount"}},
      {.name = "igTextureMatrixStateAttr", .record = R::Inline, .opcode = kDLOpTextureMatrixState},
      {.name = "igTextureStateAttr", .record = R::Inline, .opcode = kDLOpTextureState},
      {.name = "igVertexBlendStateAttr", .record = R::Inline, .opcode = kDLOpVertexBlendState},
      {.name = "igViewportAttr", .record = R::Inline, .opcode = kDLOpViewport},
      // Acts on the console context only (igConsoleAttrs_test).
      {.name = "igMipMapAttr", .record = R::Inline, .opcode = kDLOpMipMap, .captureReadsNothing = true},
      // A new light state has no light to capture through.
      {.name = "igLightStateAttr",
       .record = R::InlineKept,
       .opcode = kDLOpLightState,
       .setup = &switchALight,
       .captureReadsNothing = true},
      // Bindings capture nothing; the compile creates their texture.
      {.name = "igTextureBindAttr",
       .record = R::InlineKept,
       .opcode = kDLOpTextureBind,
       .replay = P::PlainBind,
       .setup = &bindImageTexture,
       .captureReadsNothing = true},
      {.name = "igSubTextureBindAttr",
       .record = R::InlineKept,
       .opcode = kDLOpTextureBind,
       .replay = P::PlainBind,
       .setup = &bindImageTexture,
       .captureReadsNothing = true},
      // Nothing creates the texture of a binding by name, so nothing can be
      // bound in a context-mode stream.
      {.name = "igTextureBindAttr1_5",
       .record = R::PointerOrKept,
       .setup = &bindImageTexture,
       .captureReadsNothing = true},
      // Attribute-mode lists leave the blend function out.
      {.name = "igBlendFunctionAttr",
       .record = R::LeftOutThenInline,
       .opcode = kDLOpBlendFunction,
       .captureKeeps = {"_blendA", "_blendB", "_blendC", "_blendConstant", "_blendD"}},
      // Records written only in attribute mode, which replay skips.
      {.name = "igMacroTextureRegionAttr",
       .record = R::InlineAttributeOnly,
       .opcode = kDLOpMacroTextureRegion,
       .replay = P::Skipped,
       .captureReadsNothing = true},
      {.name = "igMatrixOptStateAttr",
       .record = R::InlineAttributeOnly,
       .opcode = kDLOpMatrixOptState,
       .replay = P::Skipped,
       .captureReadsNothing = true},
      {.name = "igMultiPassStateAttr",
       .record = R::InlineAttributeOnly,
       .opcode = kDLOpMultiPassState,
       .replay = P::Skipped,
       .captureReadsNothing = true},
      {.name = "igTextureAddressModeAttr",
       .record = R::InlineAttributeOnly,
       .opcode = kDLOpTextureAddressMode,
       .replay = P::Skipped,
       .captureReadsNothing = true},
      // Capture reads only the texture function; the combine stage stays.
      {.name = "igTextureFunctionAttr",
       .record = R::PointerAttributeOnly,
       .captureKeeps = {"_arg0", "_arg1", "_call_state", "_functionType", "_type"}},
      {.name = "igTextureFunctionAlphaAttr",
       .record = R::PointerAttributeOnly,
       .captureKeeps = {"_arg0", "_arg1", "_call_state", "_type"}},
      {.name = "igGeometryAttr2", .record = R::PointerAttributeOnly, .captureReadsNothing = true},
      // Capture takes the context's volume list, not what to do with it.
      {.name = "igVolumeListAttr", .record = R::Pointer, .captureKeeps = {"_type"}},
      {.name = "igMacroTextureRegionAttr1_5", .record = R::Fails, .captureReadsNothing = true},
      {.name = "igTessellationStateAttr", .record = R::Nothing, .captureReadsNothing = true},
      // The default record: kept behind a pointer in attribute mode, left
      // out of context-mode streams. The extended pipeline's attributes,
      // the destination-alpha attributes and the decal (without a captured
      // extension) carry values the context never sees.
      {.name = "igASPClutTextureBindAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPEnvMapAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPExpandMeshAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPGlossMapAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPLookupTextureBindAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPMaterialAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPNormalMapConfigAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPParallaxMapAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPReceiveShadowStateAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPRimSpecularAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPSwayAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPTextureCoordSourceAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPTextureFunctionAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igASPWaterAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igBlendingControlStateAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igBlendingCorrectionStateAttr", .record = R::Default, .captureReadsNothing = true},
      // Capture reads the clear values, not the mode, the accumulation or
      // the float colour, and sets the integer depth from the float one.
      {.name = "igClearAttr", .record = R::Default, .captureKeeps = {"_accum", "_clearMode", "_color", "_depth"}},
      {.name = "igColorMaskAttr", .record = R::Default, .captureKeeps = {"_unused"}},
      {.name = "igColorScalerStateAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igCopyRenderDestinationAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igDecalAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igDestinationAlphaAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igDestinationAlphaFunctionAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igDestinationAlphaStateAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igGeometryAttr1_5", .record = R::Default, .captureReadsNothing = true},
      {.name = "igGeometryMaskAttr", .record = R::Default},
      // Capture only forgets the handle.
      {.name = "igLightAttr", .record = R::Default, .captureReadsNothing = true},
      // A captured line width is always 1.
      {.name = "igLineWidthAttr", .record = R::Default, .captureKeeps = {"_width"}},
      {.name = "igMipMapParametersAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igMorphedGeometryAttr2", .record = R::Default, .captureReadsNothing = true},
      {.name = "igMultiSampleStateAttr", .record = R::Default, .captureReadsNothing = true},
      // Applies nothing; capture reads the context's own switch.
      {.name = "igNormalizeNormalsStateAttr", .record = R::Default, .captureKeeps = {"_enabled"}},
      {.name = "igPatchAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igPatchTesselationAttr", .record = R::Default},
      {.name = "igPipelineModeAttr", .record = R::Default},
      {.name = "igPixelPipelineModeAttr", .record = R::Default},
      {.name = "igPixelShaderAttr", .record = R::Default},
      {.name = "igPixelShaderBindAttr", .record = R::Default},
      // Capture reads the context's current destination, which applying
      // one does not make current; the type is not read.
      {.name = "igRenderDestinationAttr",
       .record = R::Default,
       .captureKeeps = {"_iAlphaBitCount", "_iColorBitCount", "_iDepthBitCount", "_iSizeX", "_iSizeY",
                        "_iStencilBitCount", "_iType"}},
      // Capturing without a destination attribute makes one.
      {.name = "igSetRenderDestinationAttr", .record = R::Default, .captureKeeps = {"_pRDAttr"}},
      {.name = "igShaderParametersAttr", .record = R::Default},
      {.name = "igSpriteAttr2", .record = R::Default, .captureReadsNothing = true},
      {.name = "igTextureAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igTextureCubeAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igTextureFilterAttr", .record = R::Default},
      {.name = "igTextureUnloadAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igTextureWrapAttr", .record = R::Default},
      {.name = "igTimeAttr", .record = R::Default},
      {.name = "igVertexBlendMatrixAttr", .record = R::Default},
      {.name = "igVertexBlendMatrixListAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igVertexPipelineModeAttr", .record = R::Default},
      {.name = "igVertexShaderAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igVertexShaderBindAttr", .record = R::Default, .captureReadsNothing = true},
      {.name = "igViewMatrixHintAttr", .record = R::Default},
  };
  return rows;
}

bool isNamed(igMetaField* field, const char* name) {
  const char* own = field->getFieldName();
  return own && std::strcmp(own, name) == 0;
}

template <class T>
T defaultOf(igMetaField* field) {
  T value{};
  if (field->_default) std::memcpy(&value, field->_default, sizeof(T));
  return value;
}

// Stores default + step in a numeric field of type T.
template <class T>
void stepNumber(igMetaField* field, void* address, int step) {
  const T value = static_cast<T>(defaultOf<T>(field) + static_cast<T>(step));
  std::memcpy(address, &value, sizeof(T));
}

// A float vector: each component 0 or 1 in an alternating pattern (exact
// through packed colours), or the pattern's inverse where it would be the
// default. A matrix: the default moved by (step, step + 1, step + 2).
void setFloatComponents(igMetaField* field, void* address, int count, int step) {
  std::vector<float> values(static_cast<std::size_t>(count));
  if (field->_default) std::memcpy(values.data(), field->_default, sizeof(float) * values.size());
  if (count == 16) {
    for (int i = 0; i < 3; ++i) values[12 + static_cast<std::size_t>(i)] += static_cast<float>(step + i);
  } else {
    std::vector<float> pattern(values.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = (i + static_cast<std::size_t>(step)) % 2 ? 0.f : 1.f;
    if (pattern == values)
      for (float& v : pattern) v = 1.f - v;
    values = pattern;
  }
  std::memcpy(address, values.data(), sizeof(float) * values.size());
}

// One field to a value other than its default; false for kinds left to the
// rows (references, blocks, strings).
bool giveNonDefaultValue(igObject* object, igMetaField* field, int step) {
  using namespace Core;
  void* address = field->getFieldAddress(object);
  if (dynamic_cast<igBoolMetaField*>(field)) {
    const bool value = !defaultOf<bool>(field);
    std::memcpy(address, &value, 1);
  } else if (dynamic_cast<igCharMetaField*>(field)) {
    stepNumber<int8_t>(field, address, step);
  } else if (dynamic_cast<igUnsignedCharMetaField*>(field)) {
    stepNumber<uint8_t>(field, address, step);
  } else if (dynamic_cast<igShortMetaField*>(field)) {
    stepNumber<int16_t>(field, address, step);
  } else if (dynamic_cast<igUnsignedShortMetaField*>(field)) {
    stepNumber<uint16_t>(field, address, step);
  } else if (dynamic_cast<igIntMetaField*>(field)) {
    stepNumber<int32_t>(field, address, step);
  } else if (dynamic_cast<igUnsignedIntMetaField*>(field)) {
    stepNumber<uint32_t>(field, address, step);
  } else if (dynamic_cast<igLongMetaField*>(field)) {
    stepNumber<int64_t>(field, address, step);
  } else if (dynamic_cast<igUnsignedLongMetaField*>(field)) {
    stepNumber<uint64_t>(field, address, step);
  } else if (dynamic_cast<igFloatMetaField*>(field)) {
    stepNumber<float>(field, address, step);
  } else if (dynamic_cast<igDoubleMetaField*>(field)) {
    stepNumber<double>(field, address, step);
  } else if (auto* enumField = dynamic_cast<igEnumMetaField*>(field)) {
    // The first or second enumerator, whichever is not the default: real
    // values, never a trailing count.
    igMetaEnum* values = enumField->getMetaEnum();
    if (!values || values->getCount() < 2) return false;
    const int first = values->getValueByIndex(0);
    const int value = first == defaultOf<int32_t>(field) ? values->getValueByIndex(1) : first;
    std::memcpy(address, &value, 4);
  } else if (dynamic_cast<Math::igMatrix44fMetaField*>(field)) {
    setFloatComponents(field, address, 16, step);
  } else if (dynamic_cast<Math::igVec2fMetaField*>(field) || dynamic_cast<Math::igVec3fMetaField*>(field) ||
             dynamic_cast<Math::igVec3fAlignedMetaField*>(field) || dynamic_cast<Math::igVec4fMetaField*>(field) ||
             dynamic_cast<Math::igVec4fAlignedMetaField*>(field)) {
    setFloatComponents(field, address, field->getComponentCount(), step);
  } else {
    return false;
  }
  return true;
}

}  // namespace

const SweepRow* findSweepRow(const char* name) {
  for (const SweepRow& row : sweepRows())
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

std::vector<igMetaObject*> registeredAttributeClasses() {
  std::vector<igMetaObject*> classes;
  igMetaObject* base = igVisualAttribute::getClassMeta();
  Core::__internalObjectList* list = Core::igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(list->get(i));
    if (meta && !meta->_abstractState && meta->isOfType(base)) classes.push_back(meta);
  }
  return classes;
}

igVisualAttribute* makeSweepAttribute(igMetaObject* meta, const SweepRow& row) {
  auto* attr = static_cast<igVisualAttribute*>(igMetaObject::createInstance(meta));
  if (!attr) return nullptr;
  int step = 1;
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (!field->_persistent || field->_isRunTime || isNamed(field, "_cachedUnitID")) continue;
    if (!giveNonDefaultValue(attr, field, step)) continue;
    ++step;
    // As a reflected set does: a unit field copies itself into the unit.
    if (field->_invarianceFunction) field->_invarianceFunction(attr);
  }
  if (row.setup) row.setup(attr);
  return attr;
}

std::vector<std::string> differingFields(igObject* a, igObject* b, bool storedOnly) {
  std::vector<std::string> names;
  igMetaObject* meta = a->getMeta();
  for (int i = igMetaObject::getObjectFieldCount(); i < meta->getMetaFieldCount(); ++i) {
    igMetaField* field = meta->getMetaField(i);
    if (storedOnly && (!field->_persistent || field->_isRunTime)) continue;
    if (!field->isAlikeDeepField(a, b)) names.emplace_back(field->getFieldName());
  }
  return names;
}

}  // namespace Gap::Attrs::testing
