// Attributes that keep their unit (texture stage, blend matrix slot, ...) in
// a reflected field of their own: setting that field through reflection
// copies it into the attribute's cached unit id, so that the attribute
// finds its stack by the unit it carries. A field row opts in with
//   IG_FIELD(igIntMetaField, _unitID).finish(&igUnitFieldRow<Class, &Class::_unitID>)
#pragma once

#include <cstdint>

#include "engine/core/object/igMetaField.h"
#include "engine/gfx/igCapabilityManagers.h"

namespace Gap::Attrs {

// The invariance function of a unit field: the cached unit id becomes the
// field's low 16 bits, sign-extended.
template <class Attr, auto Member>
void igCopyUnitFieldToCache(void* object) {
  auto* attr = static_cast<Attr*>(object);
  attr->_cachedUnitID = static_cast<int16_t>(attr->*Member);
}

// Finish hook of a unit field's row.
template <class Attr, auto Member>
void igUnitFieldRow(Core::igMetaField* field) {
  field->_invarianceFunction = &igCopyUnitFieldToCache<Attr, Member>;
}

// A unit count from the capability manager a caller hands in: its answer
// for the capability; 1 without a manager.
inline int igUnitCapability(Gfx::igCapabilityManager* capabilities, int capability) {
  return capabilities ? capabilities->getCapability(capability) : 1;
}

}  // namespace Gap::Attrs
