/*
 * Carries the source and destination blend factors between an attribute, the visual context and
 * display lists. Capture reads the factors back and fetches the blend-equation extension into one
 * holder for the whole class; apply sends the factors and then, if the holder has an extension,
 * this attribute's equation through it. Because the holder is shared, what one instance fetches or
 * drops changes what apply does for the others. The unit lives both in a registered field and in
 * the cached unit, and the setter and the resolve step keep the two in line.
 */
#include "engine/attrs/igBlendFunctionAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igSharedContextExt.h"
#include "engine/attrs/igUncomparedField.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/services/igCoreLibrary.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// The extension every blend-function attribute shares.
igSharedContextExt equationExtension;

// The integer constant follows the float set through its field.
void blendConstantFromFloat(void* object) {
  auto* attr = static_cast<igBlendFunctionAttr*>(object);
  // The cast truncates instead of rounding: 0.5 gives 127.5 and is stored as 127, while 1.0 gives
  // 255. The float is expected to lie between 0 and 1.
  attr->_blendConstant = static_cast<uint8_t>(static_cast<int>(attr->_blendConstantFloat * 255.0f));
}
// A write through the field runs the conversion; a direct store to the member does not, and leaves
// the byte as it was.
void blendConstantFloatRow(igMetaField* field) { field->_invarianceFunction = &blendConstantFromFloat; }

}  // namespace

igMetaEnum* getMetaEnum_BLENDING_FUNCTION_COLOR_PSX2() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_BLENDING_COLOR_SOURCE),
      IG_ENUMERATOR(IG_BLENDING_COLOR_DESTINATION),
      IG_ENUMERATOR(IG_BLENDING_COLOR_ZERO),
  };
  // Built on the first call and kept in the static, so later calls hand back the same enum object.
  if (!kept) kept = igMetaEnum::create("BLENDING_FUNCTION_COLOR_PSX2", rows);
  return kept;
}

igMetaEnum* getMetaEnum_BLENDING_FUNCTION_ALPHA_PSX2() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_BLENDING_ALPHA_SOURCE),
      IG_ENUMERATOR(IG_BLENDING_ALPHA_DESTINATION),
      IG_ENUMERATOR(IG_BLENDING_ALPHA_FIX),
  };
  if (!kept) kept = igMetaEnum::create("BLENDING_FUNCTION_ALPHA_PSX2", rows);
  return kept;
}

// The default factors give ordinary transparency: with a source alpha of 0.25, the result takes a
// quarter of the source and three quarters of the destination. The float constant is transient,
// but the byte derived from it is not.
IG_FIELDS(igBlendFunctionAttr) = {
    IG_FIELD(igEnumMetaField, _src)
        .metaEnum(&getMetaEnum_IG_GFX_BLENDING_FUNCTION, IG_GFX_BLENDING_FUNCTION_SOURCE_ALPHA),
    IG_FIELD(igEnumMetaField, _dst)
        .metaEnum(&getMetaEnum_IG_GFX_BLENDING_FUNCTION, IG_GFX_BLENDING_FUNCTION_ONE_MINUS_SOURCE_ALPHA),
    // An enumeration without named values.
    IG_FIELD(igEnumMetaField, _eq).metaEnum(&igGetEmptyMetaEnum, 0),
    IG_FIELD(igObjectRefMetaField, _blendEquationExt)
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits)
        .finish(&igUncomparedFieldRow),
    IG_FIELD(igUnsignedCharMetaField, _blendConstant),
    IG_FIELD(igShortMetaField, _blendStage)
        .finish(&igUnitFieldRow<igBlendFunctionAttr, &igBlendFunctionAttr::_blendStage>),
    IG_FIELD(igFloatMetaField, _blendConstantFloat).transient().finish(&blendConstantFloatRow),
    IG_FIELD(igEnumMetaField, _blendA).metaEnum(&getMetaEnum_BLENDING_FUNCTION_COLOR_PSX2, IG_BLENDING_COLOR_SOURCE),
    IG_FIELD(igEnumMetaField, _blendB).metaEnum(&getMetaEnum_BLENDING_FUNCTION_COLOR_PSX2, IG_BLENDING_COLOR_ZERO),
    IG_FIELD(igEnumMetaField, _blendC).metaEnum(&getMetaEnum_BLENDING_FUNCTION_ALPHA_PSX2, IG_BLENDING_ALPHA_FIX),
    IG_FIELD(igEnumMetaField, _blendD)
        .metaEnum(&getMetaEnum_BLENDING_FUNCTION_COLOR_PSX2, IG_BLENDING_COLOR_DESTINATION),
};
IG_DEFINE_META(igBlendFunctionAttr, igVisualAttribute, .fields = &igBlendFunctionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igBlendFunctionAttr::apply(igVisualContext* context) {
  context->setBlendFunction(_src, _dst);
  if (auto* extension = equationExtension.get<igBlendEquationExt>()) {
    // The extension has a single equation slot for all attributes, so it is filled right before
    // its apply; otherwise the equation of whichever attribute used it last would go out.
    extension->_equation = static_cast<IG_GFX_BLENDING_EQUATION>(_eq);
    extension->apply();
  }
}

void igBlendFunctionAttr::setUnitID(short unit) {
  // userResolve takes the unit from this field, so without this store a later resolve would bring
  // back the old unit.
  _blendStage = unit;
  igVisualAttribute::setUnitID(unit);
}

void igBlendFunctionAttr::capture(igVisualContext* context) {
  IG_GFX_BLENDING_FUNCTION src = IG_GFX_BLENDING_FUNCTION_ZERO, dst = IG_GFX_BLENDING_FUNCTION_ZERO;
  context->getBlendFunction(src, dst);
  // Going through the virtual setters lets a derived class that overrides them see captured
  // factors too.
  setSrc(src);
  setDst(dst);
  equationExtension.fetch(context, "igBlendEquationExt", igBlendEquationExt::getClassMeta());
}

// This empties the holder for every instance, not just this one: later applies send the factors
// alone until a capture finds the extension again.
void igBlendFunctionAttr::releaseResources() { equationExtension.drop(); }

bool igBlendFunctionAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Attribute-mode lists leave the blend factors out: nothing is written
  // and the attribute leaves the list.
  if (writer->_mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return true;
  // Each factor is narrowed to one byte and staged before writeRecord, which is passed only the
  // opcode. The equation is not staged, so the record holds the factors alone.
  writer->_stagedUByte = static_cast<uint8_t>(_src);
  writer->_stagedBytes[0] = static_cast<int8_t>(_dst);
  return writer->writeRecord(kDLOpBlendFunction);
}

void igBlendFunctionAttr::setSrc(IG_GFX_BLENDING_FUNCTION src) { _src = src; }

void igBlendFunctionAttr::setDst(IG_GFX_BLENDING_FUNCTION dst) { _dst = dst; }

void igBlendFunctionAttr::userResolve() {
  igVisualAttribute::userResolve();
  // Written after the base class has resolved, so the stored stage has the last word on the unit.
  _cachedUnitID = _blendStage;
}

void igBlendFunctionAttr::userRelease() {
  // The released instance is no longer counted.
  equationExtension.dropWhenNoneLeft(getClassMeta());
  igVisualAttribute::userRelease();
}

igBlendEquationExt* igBlendFunctionAttr::sharedExtension() { return equationExtension.get<igBlendEquationExt>(); }

}  // namespace Gap::Attrs
