// Field-row hook for matrix fields whose default is the identity.
#pragma once

#include "engine/core/object/igMetaField.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathMetaFields.h"

namespace Gap::Attrs {

// A matrix row's .finish() hook: new objects get the identity.
inline void igIdentityMatrixDefault(Core::igMetaField* field) {
  static_cast<Math::igMatrix44fMetaField*>(field)->setDefault(Math::kIGIdentityMatrix);
}

}  // namespace Gap::Attrs
