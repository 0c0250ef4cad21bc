/*
 * Switches a single light, or lighting as a whole, either directly in the context or as a compact
 * display-list record. The single-light switch works through the handle of its igLightAttr, so a
 * light without one must be created first, and each path checks for -1 before it uses the handle
 * in a switch or a record. The lighting switch has no such dependency and passes its flag straight
 * through.
 */
#include "engine/attrs/igLightStateAttrs.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

// --- One light
// ---------------------------------------------------------------------

IG_FIELDS(igLightStateAttr) = {
    IG_FIELD(igObjectRefMetaField, _light),
    IG_FIELD(igBoolMetaField, _enabled).value(true),
    IG_FIELD(igObjectRefMetaField, _internal).transient(),
};
IG_DEFINE_META(igLightStateAttr, igVisualAttribute, .fields = &igLightStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igLightStateAttr::apply(igVisualContext* context) {
  if (!_light) return;
  // Only a light without a handle is applied here; one that has a handle sends changed parameters
  // through its own apply.
  if (_light->_lightId == -1) _light->apply(context);
  // The context made no light: there is nothing to switch.
  if (_light->_lightId == -1) return;
  if (_enabled) {
    // Counts each apply with the flag on, even if the light was already on in the context.
    if (int64_t* counter = statisticCounter(kStatLightsSwitchedOn)) ++*counter;
  }
  context->setLightState(_light->_lightId, _enabled);
}

void igLightStateAttr::capture(igVisualContext* context) {
  if (_light) setEnabled(context->getLightState(_light->_lightId));
}

void igLightStateAttr::configure(igVisualContext* context) {
  if (_light) _light->configure(context);
}

bool igLightStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  if (!_light || _light->_lightId == -1) {
    if (writer->_mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE) return writer->writePointerRecord(this);
    // Nothing is written, yet the result is success, so a light without a handle does not count as
    // a failed record.
    writer->_pointerRecorded = true;
    return true;
  }
  // The record holds the handle's value and not the light, so a light recreated later under
  // another handle is not followed by it.
  writer->_stagedInts[0] = _light->_lightId;
  writer->_stagedUByte = _enabled ? 1 : 0;
  const bool written = writer->writeRecord(kDLOpLightState, 4);
  writer->_pointerRecorded = true;
  return written;
}

void igLightStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

// --- Lighting
// ----------------------------------------------------------------------

IG_FIELDS(igLightingStateAttr) = {
    IG_FIELD(igBoolMetaField, _enabled),
};
IG_DEFINE_META(igLightingStateAttr, igVisualAttribute, .fields = &igLightingStateAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igLightingStateAttr::apply(igVisualContext* context) { context->setLightingState(_enabled); }
void igLightingStateAttr::capture(igVisualContext* context) { setEnabled(context->getLightingState()); }
bool igLightingStateAttr::recordToDisplayList(igDisplayListWriter* writer) {
  // Staged as an explicit 0 or 1 byte, the form the record stores.
  writer->_stagedUByte = _enabled ? 1 : 0;
  return writer->writeRecord(kDLOpLightingState);
}
void igLightingStateAttr::setEnabled(bool enabled) { _enabled = enabled; }

}  // namespace Gap::Attrs
