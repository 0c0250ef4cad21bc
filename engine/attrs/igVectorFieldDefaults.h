// Finish hooks that give a vector field row its default, for the field kinds
// whose row has no value setting:
//   IG_FIELD(Math::igVec4fMetaField, _color).finish(&igVec4fDefault<0.0f, 0.0f, 0.0f, 1.0f>)
#pragma once

#include "engine/core/object/igMetaField.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

template <float X, float Y, float Z>
void igVec3fDefault(Core::igMetaField* field) {
  static_cast<Math::igVec3fMetaField*>(field)->setDefault(Math::igVec3f(X, Y, Z));
}

template <float X, float Y, float Z, float W>
void igVec4fDefault(Core::igMetaField* field) {
  static_cast<Math::igVec4fMetaField*>(field)->setDefault(Math::igVec4f(X, Y, Z, W));
}

}  // namespace Gap::Attrs
