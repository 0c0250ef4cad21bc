/*
 * Moves culling, decal and depth state between attribute fields and the rendering context. The
 * cull and depth attributes push their fields into the context in `apply`, read them back in
 * `capture` through their own virtual setters, and can write themselves into a display list as
 * short inline records. The decal attribute goes through one extension shared by its whole class,
 * so a capture has to find that extension before an apply has any effect. The destination-alpha
 * attributes at the end only store values.
 */
#include "engine/attrs/igCullDepthAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igSharedContextExt.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igContextExtensions.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// The decal extension every decal attribute shares.
igSharedContextExt decalExtension;

// A one- or two-byte inline record: the opcode, then the bytes.
bool writeByteRecord(igDisplayListWriter* writer, igDisplayListOpcode op, uint8_t first) {
  // `writeRecord` is given only the opcode, so the payload has to be staged on the writer before
  // the call.
  writer->_stagedUByte = first;
  return writer->writeRecord(op);
}

}  // namespace

// --- Cull face ---------------------------------------------------------------------

IG_FIELDS(igCullFaceAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getMetaEnum_IG_GFX_CULL_FACE_MODE, IG_GFX_CULL_FACE_MODE_BACK),
};
IG_DEFINE_META(igCullFaceAttr, igVisualAttribute, .fields = &igCullFaceAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igCullFaceAttr::apply(igVisualContext* context) {
  // Both values are sent even when culling is off, so the mode in the context matches the
  // attribute once culling is enabled.
  context->setCullFaceState(_enabled);
  context->setCullFaceMode(_mode);
}

void igCullFaceAttr::capture(igVisualContext* context) {
  // Going through the virtual setters lets a subclass that overrides them see captured values too.
  setEnabled(context->getCullFaceState());
  setMode(context->getCullFaceMode());
}

bool igCullFaceAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The second payload byte is staged here, before the helper stages the first and writes the
  // record; staged afterwards, it would miss its record. The mode is narrowed to one byte, so its
  // values must fit in an int8_t.
  writer->_stagedBytes[0] = static_cast<int8_t>(_mode);
  return writeByteRecord(writer, kDLOpCullFace, _enabled ? 1 : 0);
}

void igCullFaceAttr::setMode(IG_GFX_CULL_FACE_MODE mode) { _mode = mode; }
void igCullFaceAttr::setEnabled(bool enabled) { _enabled = enabled; }

// --- Decal -------------------------------------------------------------------------

IG_FIELDS(igDecalAttr) = {
    IG_FIELD(igUnsignedIntMetaField, _decalOffset),
};
IG_DEFINE_META(igDecalAttr, igVisualAttribute, .fields = &igDecalAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igDecalAttr::apply(igVisualContext*) {
  // The context argument is not used: the offset goes to the extension that the last successful
  // fetch left in `decalExtension`, whichever context is being applied to.
  if (auto* extension = decalExtension.get<igDecalExt>()) extension->setDecalOffset(_decalOffset);
}

void igDecalAttr::capture(igVisualContext* context) {
  // The fetch comes first because `get` can only answer what has been fetched. When there is still
  // no extension, `_decalOffset` keeps its earlier value.
  decalExtension.fetch(context, "igDecalExt", igDecalExt::getClassMeta());
  if (auto* extension = decalExtension.get<igDecalExt>()) _decalOffset = extension->_decalOffset;
}

void igDecalAttr::userRelease() {
  // The released instance is no longer counted.
  decalExtension.dropWhenNoneLeft(getClassMeta());
  // The base release runs last, after the count of remaining decal attributes has been checked.
  igVisualAttribute::userRelease();
}

igDecalExt* igDecalAttr::sharedExtension() { return decalExtension.get<igDecalExt>(); }

// --- Depth -------------------------------------------------------------------------

IG_FIELDS(igDepthFunctionAttr) = {
    IG_FIELD(igEnumMetaField, _func)
        .metaEnum(&getMetaEnum_IG_GFX_DEPTH_TEST_FUNCTION, IG_GFX_DEPTH_TEST_FUNCTION_LEQUAL),
};
IG_DEFINE_META(igDepthFunctionAttr, igVisualAttribute, .fields = &igDepthFunctionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igDepthFunctionAttr::apply(igVisualContext* context) { context->setDepthFunction(_func); }
void igDepthFunctionAttr::capture(igVisualContext* context) { setFunc(context->getDepthFunction()); }
bool igDepthFunctionAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // The function is stored as a single byte, so its enum values must stay within 0 to 255.
  return writeByteRecord(writer, kDLOpDepthFunction, static_cast<uint8_t>(_func));
}
void igDepthFunctionAttr::setFunc(IG_GFX_DEPTH_TEST_FUNCTION func) { _func = func; }

// The depth test defaults to on, as depth writes do below, so a new attribute of either class
// enables its state when applied.
IG_FIELDS(igDepthStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
};
IG_DEFINE_META(igDepthStateAttr, igVisualAttribute, .fields = &igDepthStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igDepthStateAttr::apply(igVisualContext* context) { context->setDepthTestState(_enabled); }
void igDepthStateAttr::capture(igVisualContext* context) { setEnabled(context->getDepthTestState()); }
bool igDepthStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  return writeByteRecord(writer, kDLOpDepthState, _enabled ? 1 : 0);
}
void igDepthStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

IG_FIELDS(igDepthWriteStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
};
IG_DEFINE_META(igDepthWriteStateAttr, igVisualAttribute, .fields = &igDepthWriteStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igDepthWriteStateAttr::apply(igVisualContext* context) { context->setDepthWriteState(_enabled); }
void igDepthWriteStateAttr::capture(igVisualContext* context) { setEnabled(context->getDepthWriteState()); }
bool igDepthWriteStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // A field read from a file may hold any byte: replay reads 0 or 1.
  const uint8_t raw = *reinterpret_cast<const uint8_t*>(&_enabled);
  // The byte is read as a uint8_t because a compiler may assume that a bool holds only 0 or 1 and
  // copy it unchanged. A field holding 0x40 is recorded as 1 this way.
  return writeByteRecord(writer, kDLOpDepthWriteState, raw != 0 ? 1 : 0);
}
void igDepthWriteStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

// --- Destination alpha (data only) -------------------------------------------------

IG_FIELDS(igDestinationAlphaAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
    IG_FIELD(igUnsignedCharMetaField, _alpha).value(255),
};
// The alpha defaults to 255, the largest value its byte can hold.
IG_DEFINE_META(igDestinationAlphaAttr, igVisualAttribute, .fields = &igDestinationAlphaAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

IG_FIELDS(igDestinationAlphaFunctionAttr) = {
    IG_FIELD(igFloatMetaField, _refValue).value(1.0f),
};
// The reference value is a float that defaults to 1.0, unlike the byte-sized alpha above. Setting
// it changes only the field, because `apply` is empty.
IG_DEFINE_META(igDestinationAlphaFunctionAttr, igVisualAttribute, .fields = &igDestinationAlphaFunctionAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igDestinationAlphaFunctionAttr::setRefValue(float refValue) { _refValue = refValue; }

IG_FIELDS(igDestinationAlphaStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled).value(true),
};
IG_DEFINE_META(igDestinationAlphaStateAttr, igVisualAttribute, .fields = &igDestinationAlphaStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igDestinationAlphaStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
