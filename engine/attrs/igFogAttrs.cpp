/*
 * Moves the fog parameters and the fog switch between attribute objects and a visual context, or
 * packs them into display-list records. Applying pushes the stored values out, capturing
 * overwrites them from the context, and recording fills the writer's staging slots before
 * writeRecord is called with the opcode. The parameters and the switch are separate attributes, so
 * each can be applied, captured and recorded without the other.
 */
#include "engine/attrs/igFogAttrs.h"

#include <cstring>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// Far starts at 1000 and the mode at EXP2; near and density name no default here, and the colour's
// is filled in by the finish hook.
IG_FIELDS(igFogAttr) = {
    IG_FIELD(igEnumMetaField, _mode).metaEnum(&getMetaEnum_IG_GFX_FOG_MODE, IG_GFX_FOG_MODE_EXP2),
    IG_FIELD(igFloatMetaField, _nearVal),
    IG_FIELD(igFloatMetaField, _farVal).value(1000.0f),
    IG_FIELD(igFloatMetaField, _density),
    IG_FIELD(Math::igVec4fMetaField, _color).finish(&igOpaqueBlackDefault),
};
IG_DEFINE_META(igFogAttr, igVisualAttribute, .fields = &igFogAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igFogAttr::apply(igVisualContext* context) {
  context->setFogMode(_mode);
  context->setFogDensity(_density);
  context->setFogColor(_color);
  context->setFogNear(_nearVal);
  context->setFogFar(_farVal);
}

void igFogAttr::capture(igVisualContext* context) {
  _mode = context->getFogMode();
  _density = context->getFogDensity();
  context->getFogColor(_color);
  _farVal = context->getFogFar();
  _nearVal = context->getFogNear();
}

// The staging slots belong to the writer and are shared by its records, so every value has to be
// in place before writeRecord runs. The mode is narrowed to one byte.
bool igFogAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedFloats[0] = _nearVal;
  writer->_stagedFloats[1] = _farVal;
  writer->_stagedFloats[2] = _density;
  std::memcpy(&writer->_stagedColors[0], &_color, sizeof _color);
  writer->_stagedUByte = static_cast<uint8_t>(_mode);
  return writer->writeRecord(kDLOpFog, 4);
}

IG_FIELDS(igFogStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igFogStateAttr, igVisualAttribute, .fields = &igFogStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igFogStateAttr::apply(igVisualContext* context) { context->setFogState(_enabled); }
void igFogStateAttr::capture(igVisualContext* context) { setEnabled(context->getFogState()); }
bool igFogStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpFogState);
}
void igFogStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
