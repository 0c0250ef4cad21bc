/*
 * Moves surface material settings between attributes, the rendering context and display lists. The
 * material attribute sends its four colours and shininess in one call, but captures them one by
 * one through its setters, which clamp the colours. Applying and recording use the fields as they
 * stand, so a colour written without a setter goes out unclamped. The mode and specular-state
 * attributes each carry a single value, recorded as one byte.
 */
#include "engine/attrs/igMaterialAttrs.h"

#include <cstring>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igMathConstants.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// Each component into the engine's colour range: below the lower bound it
// takes the lower bound, then above the upper bound the upper bound.
void clampToColorRange(Math::igVec4f& color) {
  // Pointers to the components let one loop write back into the colour, each against its own
  // bound.
  float* components[] = {&color.x, &color.y, &color.z, &color.w};
  const float lower[] = {Math::kIGColorMin.x, Math::kIGColorMin.y, Math::kIGColorMin.z, Math::kIGColorMin.w};
  const float upper[] = {Math::kIGColorMax.x, Math::kIGColorMax.y, Math::kIGColorMax.z, Math::kIGColorMax.w};
  for (int i = 0; i < 4; ++i) {
    // The bounds are tested in turn, so with a range of 0 to 1 a component of -0.5 becomes 0 and
    // 1.5 becomes 1. A NaN fails both comparisons and stays as it is.
    if (*components[i] < lower[i]) *components[i] = lower[i];
    if (*components[i] > upper[i]) *components[i] = upper[i];
  }
}

// The material count of the list's statistics block.
constexpr int kMaterialRecordCount = 1;

}  // namespace

// --- Material ----------------------------------------------------------------------

IG_FIELDS(igMaterialAttr) = {
    IG_FIELD(igFloatMetaField, _shininess),
    IG_FIELD(Math::igVec4fMetaField, _diffuse).finish(&igOpaqueBlackDefault),
    IG_FIELD(Math::igVec4fMetaField, _ambient).finish(&igOpaqueBlackDefault),
    IG_FIELD(Math::igVec4fMetaField, _emission).finish(&igOpaqueBlackDefault),
    IG_FIELD(Math::igVec4fMetaField, _specular).finish(&igOpaqueBlackDefault),
    IG_FIELD(igUnsignedIntMetaField, _flags),
};
IG_DEFINE_META(igMaterialAttr, igVisualAttribute, .fields = &igMaterialAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igMaterialAttr::apply(igVisualContext* context) {
  // The lookup may give no counter; the material is applied all the same.
  if (int64_t* counter = statisticCounter(kStatMaterialApplications)) ++*counter;
  context->setMaterial(_ambient, _diffuse, _specular, _emission, _shininess);
}

void igMaterialAttr::capture(igVisualContext* context) {
  // The getters fill a local, not the field, so that each value still passes through its setter
  // and is clamped. Starting from the present value means a getter that wrote nothing would leave
  // the colour as it was, apart from clamping.
  Math::igVec4f color = _ambient;
  context->getMaterialAmbient(color);
  setAmbient(color);
  color = _diffuse;
  context->getMaterialDiffuse(color);
  setDiffuse(color);
  color = _specular;
  context->getMaterialSpecular(color);
  setSpecular(color);
  color = _emission;
  context->getMaterialEmission(color);
  setEmission(color);
  setShininess(context->getMaterialShininess());
}

bool igMaterialAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Each colour takes four consecutive slots: ambient from 0, diffuse from 4, specular from 8,
  // emission from 12. This order differs from the field order, and whatever reads the record must
  // use the same one.
  std::memcpy(&writer->_stagedColors[0], &_ambient, sizeof _ambient);
  std::memcpy(&writer->_stagedColors[4], &_diffuse, sizeof _diffuse);
  std::memcpy(&writer->_stagedColors[8], &_specular, sizeof _specular);
  std::memcpy(&writer->_stagedColors[12], &_emission, sizeof _emission);
  writer->_stagedFloats[0] = _shininess;
  // Counted before the write, so a record that then fails is still included; a writer without a
  // statistics block skips the count.
  if (writer->_statistics) ++writer->_statistics[kMaterialRecordCount];
  return writer->writeRecord(kDLOpMaterial, 4);
}

// Stored as given: the colour range does not apply to shininess.
void igMaterialAttr::setShininess(float shininess) { _shininess = shininess; }

void igMaterialAttr::setDiffuse(const Math::igVec4f& color) {
  // Stored first and clamped in place, so the caller's colour is not modified.
  _diffuse = color;
  clampToColorRange(_diffuse);
}

void igMaterialAttr::setEmission(const Math::igVec4f& color) {
  _emission = color;
  clampToColorRange(_emission);
}

void igMaterialAttr::setAmbient(const Math::igVec4f& color) {
  _ambient = color;
  clampToColorRange(_ambient);
}

void igMaterialAttr::setSpecular(const Math::igVec4f& color) {
  _specular = color;
  clampToColorRange(_specular);
}

// --- Material mode and specular state ----------------------------------------------

IG_FIELDS(igMaterialModeAttr) = {
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getMetaEnum_IG_GFX_MATERIAL_COMPONENT, IG_GFX_MATERIAL_COMPONENT_NONE),
};
IG_DEFINE_META(igMaterialModeAttr, igVisualAttribute, .fields = &igMaterialModeAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igMaterialModeAttr::apply(igVisualContext* context) { context->setMaterialMode(_mode); }
void igMaterialModeAttr::capture(igVisualContext* context) { _mode = context->getMaterialMode(); }
bool igMaterialModeAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The enum is narrowed to one byte, so a mode must lie within 0 to 255 to survive recording.
  writer->_stagedUByte = static_cast<uint8_t>(_mode);
  return writer->writeRecord(kDLOpMaterialMode);
}

IG_FIELDS(igMaterialSpecularStateAttr) = {
    IG_FIELD(igBoolMetaField, _state),
};
IG_DEFINE_META(igMaterialSpecularStateAttr, igVisualAttribute, .fields = &igMaterialSpecularStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igMaterialSpecularStateAttr::apply(igVisualContext* context) { context->setMaterialSpecularState(_state); }
void igMaterialSpecularStateAttr::capture(igVisualContext* context) { _state = context->getMaterialSpecularState(); }
bool igMaterialSpecularStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The flag is staged as 0 or 1, and the writer's result is returned unchanged so that the caller
  // learns of a failed write.
  writer->_stagedUByte = _state ? 1 : 0;
  return writer->writeRecord(kDLOpMaterialSpecularState);
}

}  // namespace Gap::Attrs
