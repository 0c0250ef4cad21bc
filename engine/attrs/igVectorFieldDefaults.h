// Finish hooks that give a vector field row its default, for the field kinds
// whose row has no value setting. A row names a hook:
//   IG_FIELD(Math::igVec4fMetaField, _color).finish(&igOpaqueBlackDefault)
// and a class with its own values writes a small named hook over the setters.
#pragma once

#include "engine/core/object/igMetaField.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

inline void igSetVec3fDefault(Core::igMetaField* field, float x, float y, float z) {
  static_cast<Math::igVec3fMetaField*>(field)->setDefault(Math::igVec3f(x, y, z));
}

inline void igSetVec4fDefault(Core::igMetaField* field, float x, float y, float z, float w) {
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(x, y, z, w));
}

// (0, 0, 0, 1): the colours' default.
inline void igOpaqueBlackDefault(Core::igMetaField* field) { igSetVec4fDefault(field, 0.0f, 0.0f, 0.0f, 1.0f); }

}  // namespace Gap::Attrs
