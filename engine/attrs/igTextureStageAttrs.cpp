/*
 * Switches texturing per unit and selects where a unit's coordinates come from, carrying both
 * settings to and from the context and into display-list records. As with the other unit
 * attributes, `_unitID` addresses the context and `_cachedUnitID` has to match it, which setUnitID
 * and userResolve ensure. Recording fills the writer's staged slots first and then calls
 * writeRecord with the opcode that tells the records apart.
 */
#include "engine/attrs/igTextureStageAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igUnitField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// --- Texture state ------------------------------------------------------------------

IG_FIELDS(igTextureStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
    IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<igTextureStateAttr, &igTextureStateAttr::_unitID>),
};
IG_DEFINE_META(igTextureStateAttr, igVisualAttribute, .fields = &igTextureStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureStateAttr::apply(igVisualContext* context) { context->setTextureState(_unitID, _enabled); }

// Going through the virtual setEnabled lets an override see captured values as well as explicit
// ones.
void igTextureStateAttr::capture(igVisualContext* context) { setEnabled(context->getTextureState(_unitID)); }

void igTextureStateAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

bool igTextureStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedUByte = _enabled ? 1 : 0;
  writer->_stagedBytes[0] = static_cast<int8_t>(_unitID);
  return writer->writeRecord(kDLOpTextureState);
}

int igTextureStateAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

void igTextureStateAttr::userResolve() {
  igVisualAttribute::userResolve();
  // Runs after the base class has resolved, and narrows the loaded unit to 16 bits in both ids.
  setUnitID(static_cast<short>(_unitID));
}

void igTextureStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

// --- Texture coordinate source ------------------------------------------------------

IG_FIELDS(igTextureCoordSourceAttr) = {
    IG_FIELD(igEnumMetaField, _mode)
        .metaEnum(&getMetaEnum_IG_GFX_TEXTURE_COORD_SOURCE, IG_GFX_TEXTURE_COORD_SOURCE_VERTEX),
    IG_FIELD(igIntMetaField, _texCoordIndex),
    IG_FIELD(igIntMetaField, _unitID)
        .finish(&igUnitFieldRow<igTextureCoordSourceAttr, &igTextureCoordSourceAttr::_unitID>),
};
IG_DEFINE_META(igTextureCoordSourceAttr, igVisualAttribute, .fields = &igTextureCoordSourceAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igTextureCoordSourceAttr::apply(igVisualContext* context) {
  // The cast changes the type only, with no translation table, so the numbers in the two
  // enumerations have to agree for a mode to keep its meaning.
  context->setTextureCoordSource(_unitID, static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(_mode), _texCoordIndex);
}

void igTextureCoordSourceAttr::capture(igVisualContext* context) {
  // The context's enum type differs from that of `_mode`, so the call needs a local of its own.
  // Seeding both locals with the current values makes an output the context leaves alone copy back
  // unchanged.
  auto source = static_cast<IG_GFX_TEXTURE_COORD_SOURCE_PSP>(_mode);
  int index = _texCoordIndex;
  context->getTextureCoordSource(_unitID, source, index);
  _mode = static_cast<IG_GFX_TEXTURE_COORD_SOURCE>(source);
  _texCoordIndex = index;
}

void igTextureCoordSourceAttr::setUnitID(short unit) {
  _unitID = unit;
  _cachedUnitID = unit;
}

bool igTextureCoordSourceAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedUByte = static_cast<uint8_t>(_unitID);
  writer->_stagedBytes[0] = static_cast<int8_t>(_mode);
  // The index is cut to one byte: 300 would be recorded as 44. The unit and mode are narrowed in
  // the same way.
  writer->_stagedBytes[1] = static_cast<int8_t>(_texCoordIndex);
  return writer->writeRecord(kDLOpTextureCoordSource);
}

int igTextureCoordSourceAttr::getUnitCount(igCapabilityManager* capabilities) {
  return igUnitCapability(capabilities, IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES);
}

void igTextureCoordSourceAttr::userResolve() {
  igVisualAttribute::userResolve();
  setUnitID(static_cast<short>(_unitID));
}

void igTextureCoordSourceAttr::setMode(IG_GFX_TEXTURE_COORD_SOURCE mode) { _mode = mode; }

void igTextureCoordSourceAttr::setTexCoordIndex(int index) { _texCoordIndex = index; }

}  // namespace Gap::Attrs
