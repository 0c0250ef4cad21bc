/*
 * Sends the colour or alpha combine of a texture unit to the context and records it in display
 * lists. The two classes share the helpers in the unnamed namespace, but each keeps its own
 * extension holder. A capture reads the unit's function and fetches the extension; until one has
 * been found, apply falls back to the context's plain texture function. _call_state decides how
 * much of the stage apply sends, and setStageType sets it to the full stage.
 */
#include "engine/attrs/igTextureFunctionAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igSharedContextExt.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igContextExtensions.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// Each class's multitexture extension.
igSharedContextExt colorFunctionExtension;
// Kept apart from the colour one because each holder is dropped by its own class's instance count;
// a shared one could go while the other class still needs it.
igSharedContextExt alphaFunctionExtension;

void fetchMultiTextureExtension(igSharedContextExt& extension, igVisualContext* context) {
  extension.fetch(context, "igMultiTextureExt", igMultiTextureExt::getClassMeta());
}

// The combine stage of a unit, as much of it as the call state asks for;
// without an extension only the context's texture function.
void applyTextureFunction(igMultiTextureExt* extension, igVisualContext* context, int unit, int functionType,
                          TEXTURE_FUNCTION_PSP mode, TEXTURE_ARGUMENT arg0, TEXTURE_ARGUMENT arg1,
                          TEXTURE_STAGE_TYPE type, uint8_t callState) {
  // Stage type, arguments and function type do not reach the context on this path, so a colour and
  // an alpha attribute with the same unit and mode make the same call.
  if (!extension) {
    context->setTextureFunction(unit, static_cast<IG_GFX_TEXTURE_FUNCTION_PSP>(mode));
    return;
  }
  // Less is sent as the call state rises: 0 sends the type, both arguments and the function, 1
  // leaves out the type, and 2 or more sends the function alone.
  if (callState == kTextureCallEverything) extension->setStageType(unit, functionType, type);
  if (callState == kTextureCallEverything || callState == kTextureCallArguments) {
    extension->setStageArgument(unit, functionType, 0, arg0, 0);
    extension->setStageArgument(unit, functionType, 1, arg1, 0);
  }
  extension->setStageFunction(unit, functionType, mode);
}

// The pointer record in ATTRIBUTE mode; the other modes cannot hold the
// attribute.
bool recordTextureFunctionByPointer(igAttr* attr, igDisplayListWriter* writer) {
  if (writer->_mode != IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return false;
  return writer->writePointerRecord(attr);
}

}  // namespace

// --- Colour combine ---------------------------------------------------------------

IG_FIELDS(igTextureFunctionAttr) = {
    IG_FIELD(igEnumMetaField, _mode)
        .metaEnum(&getMetaEnum_TEXTURE_FUNCTION_PSP, IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA),
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igTextureFunctionAttr, &igTextureFunctionAttr::_unitID>),
    IG_FIELD(igEnumMetaField, _arg0)
        .metaEnum(&getMetaEnum_TEXTURE_ARGUMENT, IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT),
    IG_FIELD(igEnumMetaField, _arg1)
        .metaEnum(&getMetaEnum_TEXTURE_ARGUMENT, IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT),
    IG_FIELD(igEnumMetaField, _type).metaEnum(&getMetaEnum_TEXTURE_STAGE_TYPE, IG_MULTITEXTURE_STAGE_DISABLE),
    IG_FIELD(igUnsignedCharMetaField, _call_state).value(kTextureCallFunction),
    IG_FIELD(igEnumMetaField, _functionType)
        .metaEnum(&getMetaEnum_TEXTURE_FUNCTION_TYPE, IG_MULTITEXTURE_FUNCTION_TYPE_COLOR),
};
IG_DEFINE_META(igTextureFunctionAttr, igVisualAttribute, .fields = &igTextureFunctionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureFunctionAttr::apply(igVisualContext* context) {
  applyTextureFunction(colorFunctionExtension.get<igMultiTextureExt>(), context, _unitID, _functionType, _mode, _arg0,
                       _arg1, _type, _call_state);
}

void igTextureFunctionAttr::capture(igVisualContext* context) {
  // The context's value is taken over by number, the reverse of the cast in applyTextureFunction's
  // fallback, so a captured mode applied that way passes the same number back.
  _mode = static_cast<TEXTURE_FUNCTION_PSP>(context->getTextureFunction(_unitID));
  fetchMultiTextureExtension(colorFunctionExtension, context);
}

void igTextureFunctionAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

bool igTextureFunctionAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The inline record carries only unit and mode, so the other settings must have the one
  // combination it stands for. Changing a single one, such as _arg1 to the texture, sends the
  // attribute to the pointer form.
  const bool inlineForm = _arg0 == IG_MULTITEXTURE_ARGUMENT_TEXTURE &&
                          _arg1 == IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT &&
                          getStageType() == IG_MULTITEXTURE_STAGE_COMBINE2 &&
                          getFunctionType() == IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA;
  if (!inlineForm) return recordTextureFunctionByPointer(this, writer);
  // Only the low byte of the unit is kept: 3 stays 3, but 257 would become 1.
  writer->_stagedUByte = static_cast<uint8_t>(_unitID);
  writer->_stagedBytes[0] = static_cast<int8_t>(_mode);
  return writer->writeRecord(kDLOpTextureFunction);
}

int igTextureFunctionAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

void igTextureFunctionAttr::userInitialize(bool fromFile) {
  igVisualAttribute::userInitialize(fromFile);
  // An attribute read from a file keeps the configuration it was saved with.
  if (fromFile) return;
  // These replace the field defaults, which have a disabled stage and the previous stage's output
  // for both arguments. _call_state is left at its default, function only, so apply does not send
  // the values set here to the extension until that state changes, as setStageType does.
  _arg0 = IG_MULTITEXTURE_ARGUMENT_TEXTURE;
  _arg1 = IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT;
  _type = IG_MULTITEXTURE_STAGE_COMBINE2;
  _functionType = IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA;
}

void igTextureFunctionAttr::userResolve() {
  igVisualAttribute::userResolve();
  setUnitID(static_cast<short>(_unitID));
}

void igTextureFunctionAttr::userRelease() {
  // The released instance is no longer counted.
  colorFunctionExtension.dropWhenNoneLeft(getClassMeta());
  igVisualAttribute::userRelease();
}

void igTextureFunctionAttr::setStageType(TEXTURE_STAGE_TYPE type) {
  _type = type;
  // apply does not change this back, so later applies keep sending the type and both arguments
  // along with the function.
  _call_state = kTextureCallEverything;
}

TEXTURE_STAGE_TYPE igTextureFunctionAttr::getStageType() { return _type; }

// _call_state can stay as it is: the function type is an argument of each extension call that
// apply makes, whatever the state.
void igTextureFunctionAttr::setFunctionType(TEXTURE_FUNCTION_TYPE type) { _functionType = type; }

TEXTURE_FUNCTION_TYPE igTextureFunctionAttr::getFunctionType() { return _functionType; }

igMultiTextureExt* igTextureFunctionAttr::sharedExtension() { return colorFunctionExtension.get<igMultiTextureExt>(); }

// --- Alpha combine ----------------------------------------------------------------

IG_FIELDS(igTextureFunctionAlphaAttr) = {
    IG_FIELD(igEnumMetaField, _mode)
        .metaEnum(&getMetaEnum_TEXTURE_FUNCTION_PSP, IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA),
    IG_FIELD(igIntMetaField, _unitID)
        .finish(&igUnitFieldRow<igTextureFunctionAlphaAttr, &igTextureFunctionAlphaAttr::_unitID>),
    IG_FIELD(igEnumMetaField, _arg0)
        .metaEnum(&getMetaEnum_TEXTURE_ARGUMENT, IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT),
    IG_FIELD(igEnumMetaField, _arg1)
        .metaEnum(&getMetaEnum_TEXTURE_ARGUMENT, IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT),
    IG_FIELD(igEnumMetaField, _type).metaEnum(&getMetaEnum_TEXTURE_STAGE_TYPE, IG_MULTITEXTURE_STAGE_DISABLE),
    IG_FIELD(igUnsignedCharMetaField, _call_state).value(kTextureCallFunction),
};
IG_DEFINE_META(igTextureFunctionAlphaAttr, igVisualAttribute, .fields = &igTextureFunctionAlphaAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureFunctionAlphaAttr::apply(igVisualContext* context) {
  // The function type is a constant because this class, unlike the colour one, has no field for
  // it.
  applyTextureFunction(alphaFunctionExtension.get<igMultiTextureExt>(), context, _unitID,
                       IG_MULTITEXTURE_FUNCTION_TYPE_COLOR_AND_ALPHA, _mode, _arg0, _arg1, _type, _call_state);
}

void igTextureFunctionAlphaAttr::capture(igVisualContext* context) {
  _mode = static_cast<TEXTURE_FUNCTION_PSP>(context->getTextureFunction(_unitID));
  // Fills the alpha holder only; a capture by a colour attribute does not give this class an
  // extension, nor the other way round.
  fetchMultiTextureExtension(alphaFunctionExtension, context);
}

void igTextureFunctionAlphaAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

bool igTextureFunctionAlphaAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // There is no inline form even for the configuration of a new attribute, so outside ATTRIBUTE
  // mode this writes nothing and returns false.
  return recordTextureFunctionByPointer(this, writer);
}

int igTextureFunctionAlphaAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

void igTextureFunctionAlphaAttr::userInitialize(bool fromFile) {
  igVisualAttribute::userInitialize(fromFile);
  if (fromFile) return;
  _arg0 = IG_MULTITEXTURE_ARGUMENT_TEXTURE;
  _arg1 = IG_MULTITEXTURE_ARGUMENT_PREV_STAGE_OUTPUT;
  _type = IG_MULTITEXTURE_STAGE_COMBINE2;
}

void igTextureFunctionAlphaAttr::userResolve() {
  igVisualAttribute::userResolve();
  setUnitID(static_cast<short>(_unitID));
}

void igTextureFunctionAlphaAttr::userRelease() {
  // The check uses this class's meta object, not the colour class's, because the holder belongs to
  // the alpha attributes alone.
  alphaFunctionExtension.dropWhenNoneLeft(getClassMeta());
  igVisualAttribute::userRelease();
}

void igTextureFunctionAlphaAttr::setStageType(TEXTURE_STAGE_TYPE type) {
  _type = type;
  _call_state = kTextureCallEverything;
}

TEXTURE_STAGE_TYPE igTextureFunctionAlphaAttr::getStageType() { return _type; }

igMultiTextureExt* igTextureFunctionAlphaAttr::sharedExtension() {
  // The pointer is borrowed from the alpha holder, so it should not be kept beyond the last alpha
  // attribute.
  return alphaFunctionExtension.get<igMultiTextureExt>();
}

}  // namespace Gap::Attrs
