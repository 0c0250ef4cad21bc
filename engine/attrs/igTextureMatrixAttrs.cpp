/*
 * Keeps a texture unit's matrix and the switch that enables it, and moves both between scene
 * attributes, the rendering context and display lists. Apply and capture address the context by
 * `_unitID`, while the inherited `_cachedUnitID` mirrors it. The two ids are brought into step by
 * setUnitID, by the field row's hook on reflective sets, and by userResolve. The
 * texture-generation matrix follows the same unit rules but reaches only the display-list writer.
 */
#include "engine/attrs/igTextureMatrixAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

// The texture matrix of unit u is matrix stack 2 + u.
constexpr int kFirstTextureMatrixStack = 2;

}  // namespace

// --- Texture matrix -----------------------------------------------------------------

IG_FIELDS(igTextureMatrixAttr) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m).finish(&igIdentityMatrixDefault),
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igTextureMatrixAttr, &igTextureMatrixAttr::_unitID>),
    IG_FIELD(igShortMetaField, _outputElementCount).value(-1),
    IG_FIELD(igBoolMetaField, _isProjective),
};
IG_DEFINE_META(igTextureMatrixAttr, igVisualAttribute, .fields = &igTextureMatrixAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureMatrixAttr::apply(igVisualContext* context) {
  context->setMatrix(kFirstTextureMatrixStack + _unitID, _m);
}

// The local starts as identity because getMatrix may leave it untouched when the context holds no
// matrix for the stack. Unit 1, for example, reads stack 3. The result goes through the virtual
// setMatrix, so an override also sees captured matrices.
void igTextureMatrixAttr::capture(igVisualContext* context) {
  Math::igMatrix44f local;
  Math::igMatrix44f::makeIdentity(local);
  context->getMatrix(kFirstTextureMatrixStack + _unitID, local);
  setMatrix(local);
}

// Both ids are written together; setting only one would let apply address a different unit from
// the one the cached id reports.
void igTextureMatrixAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

bool igTextureMatrixAttr::recordToDisplayList(igDisplayListWriter* writer) {
  Math::igMatrix44f::copy(writer->_stagedMatrices[0], _m);
  // The default count of -1 is recorded as 0, and a count of 3 stays 3.
  writer->_stagedShorts[0] = _outputElementCount > 0 ? _outputElementCount : 0;
  // Only the low byte survives, so unit 257 would be recorded as 1.
  writer->_stagedUByte = static_cast<uint8_t>(_unitID);
  writer->_stagedBytes[0] = _isProjective ? 1 : 0;
  return writer->writeRecord(kDLOpTextureMatrix, 4);
}

int igTextureMatrixAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

void igTextureMatrixAttr::userResolve() {
  igVisualAttribute::userResolve();
  // The narrowed value is written back to both ids: a loaded 65537 becomes 1 in `_unitID` too,
  // whereas the field row's hook changes only the cached id.
  setUnitID(static_cast<short>(_unitID));
}

void igTextureMatrixAttr::setMatrix(const Math::igMatrix44f& m) { Math::igMatrix44f::copy(_m, m); }

// --- Texture matrix state -----------------------------------------------------------

IG_FIELDS(igTextureMatrixStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
    IG_FIELD(igIntMetaField, _unitID)
        .finish(&igUnitFieldRow<igTextureMatrixStateAttr, &igTextureMatrixStateAttr::_unitID>),
};
IG_DEFINE_META(igTextureMatrixStateAttr, igVisualAttribute, .fields = &igTextureMatrixStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureMatrixStateAttr::apply(igVisualContext* context) { context->setTextureMatrixState(_unitID, _enabled); }

void igTextureMatrixStateAttr::capture(igVisualContext* context) {
  setEnabled(context->getTextureMatrixState(_unitID));
}

void igTextureMatrixStateAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

bool igTextureMatrixStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedUByte = _enabled ? 1 : 0;
  // The slots are used the other way round from the matrix record: here the flag takes the
  // unsigned byte and the unit the signed one.
  writer->_stagedBytes[0] = static_cast<int8_t>(_unitID);
  return writer->writeRecord(kDLOpTextureMatrixState);
}

int igTextureMatrixStateAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

void igTextureMatrixStateAttr::userResolve() {
  igVisualAttribute::userResolve();
  setUnitID(static_cast<short>(_unitID));
}

void igTextureMatrixStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

// --- Texture-generation matrix ------------------------------------------------------

IG_FIELDS(igTexGenMatrixAttr) = {
    IG_FIELD(Math::igMatrix44fMetaField, m).finish(&igIdentityMatrixDefault),
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igTexGenMatrixAttr, &igTexGenMatrixAttr::_unitID>),
};
IG_DEFINE_META(igTexGenMatrixAttr, igVisualAttribute, .fields = &igTexGenMatrixAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTexGenMatrixAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

// Only the matrix is staged; the unit is not part of this record.
bool igTexGenMatrixAttr::recordToDisplayList(igDisplayListWriter* writer) {
  Math::igMatrix44f::copy(writer->_stagedMatrices[0], m);
  return writer->writeRecord(kDLOpTexGenMatrix, 4);
}

void igTexGenMatrixAttr::userResolve() {
  igVisualAttribute::userResolve();
  setUnitID(static_cast<short>(_unitID));
}

void igTexGenMatrixAttr::setMatrix(const Math::igMatrix44f& matrix) { Math::igMatrix44f::copy(m, matrix); }

}  // namespace Gap::Attrs
